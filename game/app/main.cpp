// Process entry: the game enters the folder of its data set (beside the
// executable, else the current directory), then the engine's main runs the
// registered application main and its result becomes the process status.
// The game runs in a real SDL window drawn through OpenGL, with OpenAL sound;
// the engine itself stays headless and silent unless told otherwise (tests).
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/KelEngine.h"
#include "engine/platform/KIWindowBackend.h"
#include "engine/platform/KelMemory.h"
#include "game/app/gcDataFolder.h"
#ifdef KEL_HAVE_SDL
#include "engine/platform/sdl/KCSdlWindow.h"
#include "engine/render/gl/KCGLDevice.h"
#include "engine/sound/openal/KCOpenALBackend.h"
#endif

int main(int argc, char** argv) {
    KEL::ShareOneHeap();
    if (!gcDataFolder::EnterDataFolder()) return 1;
#ifdef KEL_HAVE_SDL
    // The display stays held until the game has ended: its window cannot
    // open on a windowless driver, which no player could see or close.
    std::string reason;
    std::unique_ptr<KEL::KCSdlWindow> display = KEL::HoldSdlDisplay(&reason);
    if (display == nullptr) {
        std::fprintf(stderr, "Kelvane: no display to open the game window on (%s)\n", reason.c_str());
        return 1;
    }
    KEL::SetWindowBackendFactory(&KEL::CreateSdlWindowBackend);
    KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
    KEL::SetSoundBackendFactory(&KEL::CreateOpenALBackend);
#endif
    return KEL::ToProcessStatus(KEL::Main(argc, argv));
}
