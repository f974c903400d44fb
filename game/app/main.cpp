// Process entry: the engine's main runs the registered application main and
// its result becomes the process status.
#include "engine/core/KelEngine.h"
#ifdef KEL_HAVE_SDL
#include "engine/render/gl/KCGLDevice.h"
#endif

int main(int argc, char** argv) {
#ifdef KEL_HAVE_SDL
    KEL::SetRenderDeviceFactory(&KEL::CreateGLDevice);
#endif
    return KEL::ToProcessStatus(KEL::Main(argc, argv));
}
