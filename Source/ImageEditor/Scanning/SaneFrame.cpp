/*
 * Converts the raw bytes of a scanned frame into an image. The frame kind and the sizes are
 * checked first, then the target format is chosen by depth and channels, and the rows are copied
 * or narrowed to 8 bits one at a time.
 */
#include "ImageEditor/Scanning/SaneFrame.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstring>

namespace ov {

namespace {

constexpr double kInchesPerMetre = 1.0 / 0.0254;

// Bytes of one row's samples, or -1 for a frame kind not converted.
std::int64_t SampleBytesPerLine(const SANE_Parameters& parameters)
{
    const std::int64_t pixels = parameters.pixels_per_line;
    const int channels = parameters.format == SANE_FRAME_RGB ? 3 : 1;
    // Packed bits round up to whole bytes: 10 pixels take (10 + 7) / 8 = 2.
    if (parameters.depth == 1 && channels == 1)
        return (pixels + 7) / 8;
    if (parameters.depth == 8 || parameters.depth == 16)
        return pixels * channels * (parameters.depth / 8);
    return -1;
}

// The high byte of a 16-bit sample in the host's byte order.
std::uint8_t HighByte(const char* sample)
{
    std::uint16_t value = 0;
    // Copied rather than cast, since the sample may lie at an address not aligned for 16 bits.
    std::memcpy(&value, sample, sizeof(value));
    return static_cast<std::uint8_t>(value >> 8);
}

} // namespace

bool IsSupportedSaneFrame(const SANE_Parameters& parameters)
{
    if (parameters.format == SANE_FRAME_GRAY)
        return parameters.depth == 1 || parameters.depth == 8 || parameters.depth == 16;
    if (parameters.format == SANE_FRAME_RGB)
        return parameters.depth == 8 || parameters.depth == 16;
    return false;
}

QImage SaneFrameToImage(const SANE_Parameters& parameters, int lines, const QByteArray& bytes, double dpi)
{
    if (!IsSupportedSaneFrame(parameters) || parameters.pixels_per_line <= 0 || lines <= 0)
        return QImage();
    const std::int64_t sampleBytes = SampleBytesPerLine(parameters);
    const std::int64_t lineBytes = parameters.bytes_per_line;
    // A scanner's line may be longer than its samples, but not shorter. The product is taken in 64
    // bits, so large sizes cannot wrap round and pass the check.
    if (sampleBytes < 0 || lineBytes < sampleBytes || lineBytes * lines > bytes.size())
        return QImage();
    const int width = parameters.pixels_per_line;
    const bool colour = parameters.format == SANE_FRAME_RGB;
    QImage image;
    if (parameters.depth == 1) {
        image = QImage(width, lines, QImage::Format_Mono);
        if (!image.isNull())
            image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    } else {
        image = QImage(width, lines, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    }
    if (image.isNull())
        return QImage();
    const int samples = width * (colour ? 3 : 1);
    for (int y = 0; y < lines; ++y) {
        const char* source = bytes.constData() + lineBytes * y;
        std::uint8_t* target = image.scanLine(y);
        if (parameters.depth == 16) {
            for (int i = 0; i < samples; ++i)
                target[i] = HighByte(source + 2 * i);
        } else {
            // Row by row, because the padding at the end of a source line and of a QImage line can
            // differ; only the samples are copied.
            std::memcpy(target, source, static_cast<std::size_t>(sampleBytes));
        }
    }
    // Qt keeps the resolution per metre, rounded here to the nearest whole number: 300 dpi gives
    // 11811.
    const int dotsPerMetre = static_cast<int>(dpi * kInchesPerMetre + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

} // namespace ov
