#pragma once

// The picture the networks look at, and the rectangles asked about. The image
// type is CImg's; files that touch its pixels include TarvixCImg.h.

namespace cimg_library {
template <typename T>
struct CImg;
} // namespace cimg_library

namespace ov::tarvix {

// One channel of unsigned bytes, depth 1, stored row by row (pixel (x, y) at
// index y * width + x); 0 is black, 255 white. The page handed to an engine
// has a bright background and dark ink.
using Image = cimg_library::CImg<unsigned char>;

// A rectangle of the page image in pixels: top-left corner and size.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace ov::tarvix
