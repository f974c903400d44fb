#pragma once
// Packs text with the packer tool's code, for files written by tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/packer/KCPacker.h"

namespace KELTest {

inline std::string Packed(const std::string& bytes) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(KelPack::PackBytes(bytes.data(), bytes.size(), out));
    return std::string(out.begin(), out.end());
}

}  // namespace KELTest
