// kelpack: packs data files into the engine's LZO form.
//   kelpack INPUT OUTPUT
#include <cstdio>
#include <string>

#include "tools/packer/KCPacker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelpack INPUT OUTPUT\n");
        return 2;
    }
    std::string error = KelPack::PackFile(argv[1], argv[2]);
    if (!error.empty()) {
        std::fprintf(stderr, "kelpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
