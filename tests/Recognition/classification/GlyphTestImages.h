#pragma once

// Small bilevel pictures (ink in set bits) for the glyph view, feature and
// classifier suites.

#include "ImageEditor/Records/Image.h"

#include <utility>
#include <vector>

namespace ov::test {

// A blank picture of the size.
inline CImage BlankGlyphImage(int width, int height)
{
    CImage image(width, height);
    image.Fill(0);
    return image;
}

// Inks the rectangle [x, x + width) x [y, y + height).
inline void InkBox(CImage& image, int x, int y, int width, int height)
{
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column)
            image.SetPixel(column, row, 1);
    }
}

} // namespace ov::test
