/* The floor under any SDL2 and OpenGL 3.3 program's first frame: SDL's video
 * start, a 1024 x 768 window, a GL 3.3 core context, one frame of two
 * colours presented. first_frame_phases.sh times its first frame beside the
 * game's, the same way.
 *   gl_floor   (runs until the window is closed or the process is ended) */
#include <SDL.h>
#include <SDL_opengl.h>

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                          SDL_WINDOW_OPENGL);
    if (window == NULL) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == NULL) return 1;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1024, 768);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 512, 384);
    glClearColor(0.9f, 0.8f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) break;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
