// kel_fontbaker: bakes a TrueType font into a PNG atlas and its XML description.
//   kel_fontbaker --font FILE.ttf --size PX --png OUT.png --xml OUT.xml [--gui] [--chars TEXT]
// --gui writes the widgets' form of the description (no "info", no kernings).
// --chars bakes only the characters of TEXT (UTF-8) instead of the game's
// whole character set.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/fontbaker/KCFontBaker.h"
#include "tools/fontbaker/KCFontDescription.h"
#include "tools/fontbaker/KCPngFile.h"

namespace {

// Gives 2 for a bad command line, so that a calling script can tell it from a failed bake, which
// gives 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: kel_fontbaker --font FILE.ttf --size PX --png OUT.png --xml OUT.xml [--gui] "
                 "[--chars TEXT]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontFile, pngFile, xmlFile;
    std::string chars;
    bool someChars = false;
    int size = 0;
    KELTools::KEFontForm form = KELTools::KEFontForm::Game;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches no branch below and so ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--gui") form = KELTools::KEFontForm::Gui;
        else if (arg == "--font" && hasValue) fontFile = argv[++i];
        else if (arg == "--png" && hasValue) pngFile = argv[++i];
        else if (arg == "--xml" && hasValue) xmlFile = argv[++i];
        else if (arg == "--chars" && hasValue) {
            chars = argv[++i];
            someChars = true;
            if (chars.empty()) return Usage();
        }
        else if (arg == "--size" && hasValue) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            // "12px" fails because end stops at the 'p', and an empty value fails because it
            // converts to 0. The upper bound also catches strtol's saturated result and keeps the
            // cast to int lossless.
            if (*end != '\0' || v <= 0 || v > 100000) return Usage();
            size = static_cast<int>(v);
        } else {
            return Usage();
        }
    }
    // An accepted size is at least 1, so 0 can only mean that --size was not given.
    if (fontFile.empty() || pngFile.empty() || xmlFile.empty() || size == 0) return Usage();

    try {
        const std::vector<char32_t> codes = someChars ? KELTools::KCFontBaker::CharactersOf(chars)
                                                      : KELTools::KCFontBaker::GameCharacters();
        const KELTools::KSBakedFont font = KELTools::KCFontBaker::Bake(fontFile, size, codes);
        // Missing glyphs only cause a warning; both files are still written and the exit status
        // can still be 0.
        if (!font.missing.empty()) {
            std::string list;
            for (char32_t c : font.missing) list += " " + KELTools::KCFontBaker::CodeName(c);
            std::fprintf(stderr, "kel_fontbaker: %s has no glyph for%s\n", fontFile.c_str(), list.c_str());
        }
        if (!KELTools::KCPngFile::Write(pngFile, font.scaleW, font.scaleH, font.rgba)) {
            std::fprintf(stderr, "kel_fontbaker: cannot write %s\n", pngFile.c_str());
            return 1;
        }
        // The description names the atlas without its folder, so "out/clue.png" is recorded as
        // "clue.png".
        const std::string page = std::filesystem::path(pngFile).filename().string();
        const std::string xml = KELTools::KCFontDescription::Write(font, form, page);
        std::ofstream out(xmlFile, std::ios::binary | std::ios::trunc);
        out << xml;
        // Closing flushes the buffer, so a full disk shows in the stream state tested next; the
        // destructor would drop that error silently. The PNG is already on disk by then.
        out.close();
        if (!out) {
            std::fprintf(stderr, "kel_fontbaker: cannot write %s\n", xmlFile.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kel_fontbaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
