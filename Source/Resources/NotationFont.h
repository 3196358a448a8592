#pragma once

// The notation font "Belmor12", embedded in the program as the resource
// ":/fonts/Belmor12.ttf". Its symbols lie at U+F000 + the codes of the glyph
// table (NotationGlyphCode.h); fonts of the symbol character set draw it.

namespace ov {

// The family name the score drawing asks for.
constexpr const char* kNotationFontFamily = "Belmor12";

// Registers the embedded font with the application's font database; true
// when the family is available afterwards. Registering again does nothing.
// GUI thread, after the Qt application exists.
bool RegisterNotationFont();

} // namespace ov
