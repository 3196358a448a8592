#pragma once

// A sample's network input: the caller's rectangle cut from the page and
// fitted to 29 x 29 by the network library's own CutSymbol, so that the
// stored bytes are exactly what the program would classify.

#include "Recognition/networks/TarvixImage.h"
#include "net-samples/SampleSet.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <memory>

class QImage;

namespace ov::samples {

// The page as the network library's image; the caller keeps it while it
// cuts. Owned through a unique pointer, so that CImg stays out of callers.
struct PageImageDeleter {
    void operator()(tarvix::Image* image) const;
};
using PageImage = std::unique_ptr<tarvix::Image, PageImageDeleter>;

// A grey page (Format_Grayscale8) as the library's one-channel image.
PageImage ToPageImage(const QImage& grey);

// Cuts the rectangle as LearnedNet::Classify does; false (and `input`
// untouched) for a rectangle the library refuses (empty, too large).
bool CutSample(const tarvix::Image& page, const QRect& rect, std::array<std::uint8_t, kSampleBytes>& input);

} // namespace ov::samples
