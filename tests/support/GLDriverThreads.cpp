// Built into every test program that loads the GL driver (kel_test ... GL).
//
// Mesa's llvmpipe starts rasteriser and compute threads, and a thread for
// its shader cache, and they are all still there when the program ends.
// LeakSanitizer stops every thread at the end to look for leaks; its tracer
// can crash when threads come and go while it stops them, and then fails a
// test that passed. Told before the driver loads, llvmpipe draws on the
// calling thread and keeps no shader cache, so the program ends with its one
// thread and keeps its leak check. The pictures are the same. A value set
// from outside is kept.
#include <cstdlib>

namespace {

struct DriverOnTheDrawingThread {
    DriverOnTheDrawingThread() {
        setenv("LP_NUM_THREADS", "0", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    }
};
const DriverOnTheDrawingThread g_DriverOnTheDrawingThread;

}  // namespace
