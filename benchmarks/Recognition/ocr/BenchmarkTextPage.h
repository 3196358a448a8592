#pragma once

// The page of the text-recognition benchmarks: an A4 page at 300 dpi
// (2480 x 3508 pixels) carrying a tempo word above each of twelve text bands
// of lyrics and expression words, drawn in free fonts by the tests' text
// pictures; grey and black and white (ink set). Built on first use; the
// benchmark program's Qt application must exist.

#include "Mac/MacMFC/Rect.h"

#include <QImage>

#include <vector>

namespace ov {

class CImage;

const QImage& BenchmarkTextPageGrey();
const CImage& BenchmarkTextPage();
// The text bands of the page, top to bottom, in page pixels.
const std::vector<CRect>& BenchmarkTextBands();

} // namespace ov
