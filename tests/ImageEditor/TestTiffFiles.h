#pragma once

// TIFF files the page-image suites write with libtiff, page by page, to
// feed the readers exactly the tags they test.

#include <QByteArray>
#include <QString>

#include <tiffio.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ov {
namespace test {

// One page as the test writes it with libtiff; rows are scanlines (for
// separate planes: every plane's scanlines, plane after plane).
struct STiffPageLayout {
    std::uint32_t width = 16;
    std::uint32_t height = 4;
    std::uint16_t bits = 1;
    std::uint16_t samples = 1;
    std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t orientation = 0; // 0: no tag
    std::uint16_t unit = 0; // 0: no tag
    float xResolution = 0.0F; // 0: no tag
    float yResolution = 0.0F;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t predictor = 0; // 0: no tag
    std::vector<std::uint8_t> rows;
};

// Bytes of one scanline of the page.
std::uint32_t LineBytes(const STiffPageLayout& page);
// Rows of a pattern: byte i of the whole page is pattern(i).
std::vector<std::uint8_t> PatternRows(const STiffPageLayout& page, const std::function<std::uint8_t(std::size_t)>& pattern);
// Writes the pages as one file; false when libtiff refuses.
bool WriteTiff(const QString& path, const std::vector<STiffPageLayout>& pages);
// Blank Group 4 bilevel pages written a row at a time, as a classic or a
// big TIFF; false when libtiff refuses.
bool WriteBlankPages(const QString& path, std::uint32_t width, std::uint32_t height, int count, bool bigTiff = false);
// A little-endian TIFF of one bilevel page built byte by byte, so that its
// tags can say what no writer would; an X resolution given as a float is
// written with that float's bits. The strip's bytes follow the directory,
// where its offset points unless another is given.
QByteArray HandMadeTiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression, std::uint32_t stripBytes,
                        const float* xResolution = nullptr, std::uint32_t stripAt = 0);

} // namespace test
} // namespace ov
