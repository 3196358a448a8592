#pragma once

// A glyph of the program's notation font drawn at a pixel size and cut to
// its ink (ink in set bits), for the classifier and segno search suites.

#include "ImageEditor/Records/Image.h"

namespace ov::test {

// The glyph of the notation glyph id at the size in pixels.
CImage NotationGlyphImage(int id, double pixels);

} // namespace ov::test
