#pragma once
// Writes a baked font's description as XML under a root element "font".
// The game form holds "info", "common", "pages", "chars" and "kernings"; the
// widget form holds only "common", "pages" and "chars" (no kerning is applied
// by the widgets' font).
#include <string>

#include "tools/fontbaker/KCFontBaker.h"

namespace KELTools {

enum class KEFontForm { Game, Gui };

class KCFontDescription {
public:
    // pageFile: the atlas file's name as recorded in "pages".
    static std::string Write(const KSBakedFont& font, KEFontForm form, const std::string& pageFile);
};

}  // namespace KELTools
