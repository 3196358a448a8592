#pragma once

// Scaling of black-and-white page images: to grey by averaging boxes of
// source pixels (previews, the grey copy recognition measures on), and back
// to black and white at a threshold. Status codes as in ImageRecord.h.

#include <cstdint>

namespace ov {

struct ImageRecord;

// A grey picture of width x height in an empty target, each pixel the share
// of clear (white) source pixels of its box: 255 all white, 0 all black. The
// exact halving (width = W / 2, height = H / 2) goes through a table of byte
// pairs, built once per process (safe when threads ask for it first at the
// same time); other sizes through ScaleBilevelToGreyBoxes. Keeps the
// source's dots per inch.
int ScaleBilevelToGrey(ImageRecord* target, const ImageRecord* source, int width, int height);
// The box path for any size: column i covers source columns i x W / w up to
// the next column's start, row bands likewise, each at least one pixel.
int ScaleBilevelToGreyBoxes(ImageRecord* target, const ImageRecord* source, int width, int height);
// A new heap bilevel record: the source scaled to grey at the size and
// binarised at the threshold; null on failure.
ImageRecord* ScaleBilevel(const ImageRecord* source, int width, int height, int threshold);

// Set bits of columns [from, to) of a bilevel row.
int CountSetBits(const std::uint8_t* row, int from, int to);

} // namespace ov
