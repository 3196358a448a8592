#pragma once

// Bringing a glyph to a network's input size. The trained values rest on
// exactly this preparation (its rounding, its last row and column), so the
// sample generator and the trainer call these very functions.

#include "Recognition/networks/TarvixImage.h"

namespace ov::tarvix {

// The side of a network's square input, in pixels.
inline constexpr int kInputSize = 29;

// Scales a one-channel image to targetWidth x targetHeight: by area averaging
// when the width shrinks or stays, by CImg's linear resize when it grows.
// With keepAspect the target shrinks in one direction so that the image keeps
// its proportions. Targets below 1 become 1. Throws std::runtime_error
// "only scaling grayscale images supported" for any other channel count.
Image ScaleGray(const Image& image, int targetWidth, int targetHeight, bool keepAspect);

// The image scaled with its aspect kept into boxWidth x boxHeight and centred
// on a white canvas of exactly that size (sides below 1 become 1).
Image FitToBox(const Image& image, int boxWidth, int boxHeight);

// The longest side of a rectangle that CutSymbol cuts: the page recogniser's
// rectangles are 16-bit, and a larger one would only allocate a huge cut.
inline constexpr int kMaxCutSide = 32767;

// The network input of a rectangle of the page: the rectangle cut out, black
// (0) where it lies outside the page, then fitted into inputWidth x
// inputHeight unless it has that size already. Empty when the page is empty,
// the rectangle is narrower or lower than 1, a side is longer than
// kMaxCutSide or it reaches past the range of int coordinates.
Image CutSymbol(const Image& page, const Rect& rect, int inputWidth = kInputSize, int inputHeight = kInputSize);

} // namespace ov::tarvix
