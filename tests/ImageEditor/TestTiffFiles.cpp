/*
 * Creates TIFF files for the tests and compares what comes back. WriteTiff goes through libtiff
 * and takes its pixels in the arrangement PatternRows produces: rows of LineBytes each, one plane
 * after another. HandMadeTiff lays the bytes down itself, so its header can state sizes and
 * offsets that the pixel data does not match. The remaining helpers read and write whole files and
 * compare records by their pixels.
 */
#include "ImageEditor/TestTiffFiles.h"

#include "ImageEditor/Records/ImageRecord.h"

#include <cstring>

namespace ov {
namespace test {

// Bytes of one row of one plane, rounded up: 10 pixels of 1 bit take 2 bytes. Three 8-bit samples
// at that width take 30 bytes together, but 10 when each plane is stored separately.
std::uint32_t LineBytes(const STiffPageLayout& page)
{
    const std::uint32_t samples = page.planar == PLANARCONFIG_SEPARATE ? 1 : page.samples;
    return (page.width * page.bits * samples + 7) / 8;
}

std::vector<std::uint8_t> PatternRows(const STiffPageLayout& page, const std::function<std::uint8_t(std::size_t)>& pattern)
{
    const std::size_t planes = page.planar == PLANARCONFIG_SEPARATE ? page.samples : 1;
    std::vector<std::uint8_t> rows(LineBytes(page) * page.height * planes);
    // The index runs on through the whole buffer, across rows and planes, so a pattern can make
    // each row different.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = pattern(i);
    return rows;
}

bool WriteTiff(const QString& path, const std::vector<STiffPageLayout>& pages)
{
    TIFF* tiff = TIFFOpen(path.toUtf8().constData(), "w");
    if (tiff == nullptr)
        return false;
    for (const STiffPageLayout& page : pages) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, page.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, page.planar);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, page.compression);
        // Comes after the compression because libtiff knows this tag only once a codec that uses
        // it is chosen. As with the other optional fields below, zero leaves the tag out of the
        // file.
        if (page.predictor != 0)
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, page.predictor);
        // Puts the whole page, or each of its planes, into a single strip.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.height);
        if (page.orientation != 0)
            TIFFSetField(tiff, TIFFTAG_ORIENTATION, page.orientation);
        if (page.unit != 0)
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, page.unit);
        if (page.xResolution != 0.0F)
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, page.xResolution);
        if (page.yResolution != 0.0F)
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, page.yResolution);
        // The second sample has to be declared as an extra one, here as alpha not multiplied into
        // the grey.
        if (page.samples == 2) {
            const std::uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        std::vector<std::uint16_t> map(256);
        if (page.photometric == PHOTOMETRIC_PALETTE) {
            for (int i = 0; i < 256; ++i)
                map[i] = static_cast<std::uint16_t>((255 - i) * 257);
            TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
        }
        const std::uint32_t lineBytes = LineBytes(page);
        const std::uint16_t planes = page.planar == PLANARCONFIG_SEPARATE ? page.samples : 1;
        std::vector<std::uint8_t> line(lineBytes);
        for (std::uint16_t plane = 0; plane < planes; ++plane) {
            for (std::uint32_t y = 0; y < page.height; ++y) {
                // libtiff may change the buffer it is given, so each row goes through a scratch
                // line and the caller's data stays intact. With 4 rows of 10 bytes, row 2 of plane
                // 1 starts at (4 + 2) * 10 = 60.
                std::memcpy(line.data(), page.rows.data() + (plane * page.height + y) * lineBytes, lineBytes);
                if (TIFFWriteScanline(tiff, line.data(), y, plane) != 1) {
                    TIFFClose(tiff);
                    return false;
                }
            }
        }
        // Closes this page and starts an empty directory, which is why the loop sets the tags
        // afresh for each page.
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return true;
}

bool WriteBlankPages(const QString& path, std::uint32_t width, std::uint32_t height, int count, bool bigTiff)
{
    TIFF* tiff = TIFFOpen(path.toUtf8().constData(), bigTiff ? "w8" : "w");
    if (tiff == nullptr)
        return false;
    // Zero bits are white under the photometric set below, so this one row serves every line.
    std::vector<std::uint8_t> row((width + 7) / 8, 0);
    bool written = true;
    for (int page = 0; page < count && written; ++page) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
        for (std::uint32_t y = 0; y < height && written; ++y)
            written = TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
        // A failed row skips the directory and ends both loops, and the file is still closed
        // below.
        written = written && TIFFWriteDirectory(tiff) == 1;
    }
    TIFFClose(tiff);
    return written;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as a file without content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A partial write counts as a failure. Opening this way empties a file that already exists.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool SamePixels(const ImageRecord* a, const ImageRecord* b)
{
    if (GetImageKind(a) != GetImageKind(b) || GetImageWidth(a) != GetImageWidth(b)
        || GetImageHeight(a) != GetImageHeight(b))
        return false;
    // Leaves out the padding bytes, as the strides may differ, but the unused bits of the last
    // byte do count: 10 pixels of 1 bit compare 2 whole bytes. Resolution and palette are not
    // compared.
    const int bytes = (GetImageWidth(a) * GetImageBitCount(a) + 7) / 8;
    for (int y = 0; y < GetImageHeight(a); ++y) {
        if (std::memcmp(GetImageRow(a, y), GetImageRow(b, y), static_cast<std::size_t>(bytes)) != 0)
            return false;
    }
    return true;
}

QByteArray HandMadeTiff(std::uint32_t width, std::uint32_t height, std::uint16_t compression, std::uint32_t stripBytes,
                        const float* xResolution, std::uint32_t stripAt)
{
    // The length is given because the signature ends in a zero byte, which a plain C string would
    // lose.
    QByteArray bytes("II*\0", 4);
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&bytes](std::uint16_t value) {
        bytes.append(static_cast<char>(value & 0xFF));
        bytes.append(static_cast<char>(value >> 8));
    };
    put32(8);
    struct Entry {
        std::uint16_t tag;
        std::uint16_t type;
        std::uint32_t value;
    };
    // TIFF wants the entries in ascending tag order, so the optional 282 can simply be added at
    // the end. Tag 273, the strip's position, is worked out later because it depends on the number
    // of entries.
    std::vector<Entry> entries = { { 256, 4, width }, { 257, 4, height }, { 258, 3, 1 },   { 259, 3, compression },
                                   { 262, 3, 0 },     { 273, 4, 0 },      { 277, 3, 1 },   { 278, 4, height },
                                   { 279, 4, stripBytes } };
    if (xResolution != nullptr) {
        std::uint32_t bits = 0;
        // Copies the float's bit pattern unchanged; an ordinary conversion would store the rounded
        // number.
        std::memcpy(&bits, xResolution, 4);
        entries.push_back({ 282, 11, bits });
    }
    const std::uint32_t count = static_cast<std::uint32_t>(entries.size());
    // Header, entry count, 12 bytes an entry and the link to the next directory: nine entries put
    // the data at 122, ten at 134.
    const std::uint32_t dataAt = 8 + 2 + count * 12 + 4;
    put16(static_cast<std::uint16_t>(count));
    for (const Entry& entry : entries) {
        put16(entry.tag);
        put16(entry.type);
        put32(1);
        // A given stripAt changes only the stated position; the data still follows the directory.
        const std::uint32_t value = entry.tag == 273 ? (stripAt != 0 ? stripAt : dataAt) : entry.value;
        // A 16-bit value fills the first half of the four-byte field, and the rest is zero.
        if (entry.type == 3) {
            put16(static_cast<std::uint16_t>(value));
            put16(0);
        } else {
            put32(value);
        }
    }
    // No further directory follows, so the file has one page.
    put32(0);
    bytes.append(QByteArray(static_cast<int>(stripBytes), '\0'));
    return bytes;
}

} // namespace test
} // namespace ov
