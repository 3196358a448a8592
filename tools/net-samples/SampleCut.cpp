/*
 * Copies a grey page into the network library's own image, from which rectangles are then cut as
 * fixed-size network inputs.
 */
#include "net-samples/SampleCut.h"

#include "Recognition/networks/InputScaling.h"
#include "Recognition/networks/TarvixCImg.h"

#include <QImage>

#include <algorithm>

namespace ov::samples {

void PageImageDeleter::operator()(tarvix::Image* image) const
{
    delete image;
}

PageImage ToPageImage(const QImage& grey)
{
    // The row copy below needs one byte per pixel; it goes row by row because QImage pads rows to
    // four bytes, so a 29-pixel row takes 32.
    const QImage page = grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8);
    PageImage image(new tarvix::Image(static_cast<unsigned>(page.width()), static_cast<unsigned>(page.height()), 1, 1));
    for (int y = 0; y < page.height(); ++y)
        std::copy_n(page.constScanLine(y), page.width(), image->data(0, static_cast<unsigned>(y)));
    return image;
}

bool CutSample(const tarvix::Image& page, const QRect& rect, std::array<std::uint8_t, kSampleBytes>& input)
{
    const tarvix::Image cut = tarvix::CutSymbol(page, tarvix::Rect { rect.x(), rect.y(), rect.width(), rect.height() });
    // Must come before the copy, which reads kSampleBytes whatever size the cut has.
    if (cut.width() != kSampleSide || cut.height() != kSampleSide || cut.spectrum() != 1)
        return false;
    std::copy_n(cut.data(), kSampleBytes, input.begin());
    return true;
}

} // namespace ov::samples
