#pragma once
// The bitmap font of the text widgets (line box, list box), made from a font
// description named as a resource.
#include <string>

class KCBitmapFont;
struct KS_TEXTURE;

namespace KEL {

// A new font over the texture from the "font" element of the named
// description; the description's reference is given back at once. A named
// description that is missing or cannot be read is the fatal load error
// naming its path; no name (or no resource manager) gives a font without
// glyphs, which draws nothing. Never null.
KCBitmapFont* NewGuiFont(const std::string& description, KS_TEXTURE* texture);

}  // namespace KEL
