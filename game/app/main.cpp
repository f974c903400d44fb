// Process entry: the engine's main runs the registered application main and
// its result becomes the process status. The game runs in a real SDL window
// and draws through OpenGL; the engine itself stays headless unless told
// otherwise (tests).
#include <cstdio>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/platform/KIWindowBackend.h"
#ifdef KEL_HAVE_SDL
#include "engine/platform/sdl/KCSdlWindow.h"
#include "engine/render/gl/KCGLDevice.h"
#endif

int main(int argc, char** argv) {
#ifdef KEL_HAVE_SDL
    std::string reason;
    if (!KEL::SdlDisplayAvailable(&reason)) {
        std::fprintf(stderr, "Kelvane: no display to open the game window on (%s)\n", reason.c_str());
        return 1;
    }
    KEL::SetWindowBackendFactory(&KEL::CreateSdlWindowBackend);
    KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
#endif
    return KEL::ToProcessStatus(KEL::Main(argc, argv));
}
