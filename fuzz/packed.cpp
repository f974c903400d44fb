// Fuzzes the packed-file reader through a resource load from a folder.
#include <cstdlib>

#include "engine/platform/KelFiles.h"
#include "engine/resources/KCResource.h"
#include "fuzz/FuzzResourcesFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    KelFuzz::WriteResource("input.bin", data, size);
    KCResource r;
    r.name = "input.bin";
    int rc = KCPaths::Instance().LoadResource(&r);
    if (rc == KEL::kFileLoaded) {
        // The data is whole and terminated.
        if (r.data == nullptr || r.size < 1 || static_cast<unsigned char*>(r.data)[r.size - 1] != 0) std::abort();
    } else if (r.data != nullptr) {
        std::abort();  // a failure leaves nothing behind
    }
    r.FreePayload(false);
    return 0;
}
