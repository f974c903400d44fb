// Image files from data: the formats the data uses decode, the others and
// pictures whose header claims more than the limits are refused before any
// pixel is allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/KelImage.h"
#include "tests/support/TestImages.h"

namespace {

// An uncompressed 32-bit TGA header of the size, followed by `pixelBytes`.
std::string Tga(int width, int height, std::size_t pixelBytes) {
    std::string b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int v : {width, height}) {
        b += static_cast<char>(v & 255);
        b += static_cast<char>((v >> 8) & 255);
    }
    b += static_cast<char>(32);
    b += static_cast<char>(8);
    for (std::size_t i = 0; i < pixelBytes; ++i) b += static_cast<char>(i * 7);
    return b;
}

TEST(ImageDecode, OtherFormatsAndOversizedPicturesAreRefused) {
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
    const std::vector<std::uint8_t> png = KELTest::EncodePng(3, 1, rgb);
    struct Case {
        const char* what;
        std::string bytes;
        bool decoded;
        int width, height;
    };
    const Case cases[] = {
        {"png", std::string(png.begin(), png.end()), true, 3, 1},
        {"tga", Tga(2, 2, 16), true, 2, 2},
        {"tga 8192 x 1, the widest", Tga(8192, 1, 8192 * 4), true, 8192, 1},
        {"tga 8193 x 1", Tga(8193, 1, 16), false, 0, 0},
        {"tga 4097 x 4096 claimed by a few bytes", Tga(4097, 4096, 16), false, 0, 0},
        // Seventeen bytes that claimed 65535 x 3592 pixels (found by the
        // image fuzz target: a gigabyte allocated and seconds of decoding).
        {"tga 65535 x 3592", std::string("\x00\x00\x02\xfa\xff\xff\xff\xff\x00\x02\xfa\xff\xff\xff\x08\x0e\x0f", 17),
         false, 0, 0},
        {"gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                            ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 43),
         false, 0, 0},
        {"ppm", std::string("P6\n1 1\n255\n\x01\x02\x03", 14), false, 0, 0},
        {"text", "not an image", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KEL::KS_IMAGE image;
        EXPECT_EQ(KEL::DecodeImage(c.bytes.data(), c.bytes.size(), &image), c.decoded);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 4);
    }
}

}  // namespace
