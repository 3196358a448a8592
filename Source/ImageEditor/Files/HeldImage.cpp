/*
 * Works directly on page records: making them bilevel or grey, inverting, normalising, building
 * them from packed DIBs, rotating them and counting the pages of a file. Functions that make a
 * page bilevel or build one end in NormaliseRecord, which puts the paper in set bits; the clipping
 * rotation counts on that when it fills vacated pixels. Records are changed in place, so the
 * caller's pointer stays valid, and only MakePageFromDib hands out a new record, which the caller
 * then owns.
 */
#include "ImageEditor/Files/HeldImage.h"

#include "ImageEditor/Files/Gear.h"
#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/ImageEditorLogging.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageHeaderFields.h"
#include "ImageEditor/Records/ImageImport.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageRotation.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/Records/ImageShift.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Files/BmpPageFile.h"
#include "Mac/MacMFC/WinApi/GlobalMemory.h"

#include <cmath>
#include <cstring>

namespace ov {

namespace {

constexpr double kShearPi = 3.14159265359;

// Entries 0 and 1 of a normalised page: white, then black (blue, green,
// red, reserved), the table the page carries once inverted back for a file.
constexpr std::uint8_t kNormalColours[8] = { 255, 255, 255, 0, 0, 0, 0, 0 };

// The value rounded to the nearest pixel, held within [-limit, limit], so
// that a shift of any size (an angle near 180 degrees makes the tangent
// explode) stays an int that moves everything out at most. Rounding down
// from value + 0.5 (not toward zero) keeps the shifts one straight
// staircase across the page centre: truncation gave the rows or columns
// just past the centre the same shift as the centre, tearing every line
// that crosses it by a pixel.
int ClampedShift(double value, int limit)
{
    // Floor sends -0.7 to floor(-0.2) = -1, where truncation would give 0; halves go up, so 2.5
    // gives 3 and -2.5 gives -2.
    const double shift = std::floor(value + 0.5);
    // Both limits are tested while the value is still a double, since converting one out of range
    // to int is undefined. Written with a negation, the test also catches a NaN.
    if (!(shift >= -limit))
        return -limit;
    if (shift > limit)
        return limit;
    return static_cast<int>(shift);
}

void NormaliseRecord(ImageRecord* record)
{
    if (GetImageKind(record) != kImageBilevel)
        return;
    // A page with 8% of its bits set has its ink there and is inverted; one at exactly half stays
    // as it is. The colours are written either way, so both cases end with the same table.
    if (GetSetBitRatio(record) < 0.5)
        InvertImage(record);
    if (GetImageColorCount(record) >= 2)
        std::memcpy(GetImageColorTable(record), kNormalColours, sizeof kNormalColours);
}

// Turns the page by three shears, rows, columns, rows, each moving whole lines by whole pixels, so
// no second buffer for the page is needed. The order matters: the column shear has to lie between
// two equal row shears for the result to be a rotation. At 10 degrees a is about -0.0875 and b
// about 0.1736, so row 0 of 1000 shifts by -44 and column 0 of 800 by 69.
void RotateByShears(ImageRecord* record, double degrees)
{
    const int width = GetImageWidth(record);
    const int height = GetImageHeight(record);
    const int bits = GetImageBitCount(record);
    const double t = degrees / 180.0 * kShearPi;
    const double a = -std::tan(t / 2.0);
    const double b = std::sin(t);
    const std::uint32_t padding = RowPaddingMask(width, bits);
    auto shearRows = [&] {
        for (int i = 0; i < height; ++i)
            ShiftImageRow(record->pixels + std::int64_t(i) * record->stride, width, bits,
                          ClampedShift((height / 2 - i) * a, width), padding);
    };
    shearRows();
    // Neighbouring columns mostly move by one shift: each run of them moves
    // together.
    for (int j = 0; j < width;) {
        // The limit is the height here because columns move vertically. As b never exceeds 1 in
        // size, neighbouring shifts differ by at most one; at 10 degrees a run is five or six
        // columns wide.
        const int shift = ClampedShift((width / 2 - j) * b, height);
        int end = j + 1;
        while (end < width && ClampedShift((width / 2 - end) * b, height) == shift)
            ++end;
        ShiftImageColumns(record->pixels, j, end - j, bits, height, record->stride, shift);
        j = end;
    }
    shearRows();
}

} // namespace

int BinarizeHeldImage(ImageRecord** page, int threshold)
{
    if (page == nullptr || *page == nullptr)
        return -1;
    // A page that is bilevel already returns before NormaliseRecord, so one the user has inverted
    // on purpose is not turned back.
    const bool wasBilevel = GetImageKind(*page) == kImageBilevel;
    if (wasBilevel)
        return 0;
    if (BinarizeImage(*page, threshold) != kImageOk)
        return -1;
    NormaliseRecord(*page);
    return 0;
}

int InvertHeldImage(ImageRecord** page)
{
    // A null record behind a valid address is caught by InvertRecord, which also gives -1.
    return page != nullptr ? InvertRecord(*page) : -1;
}

int InvertRecord(ImageRecord* record)
{
    if (record == nullptr)
        return -1;
    InvertImage(record);
    return 0;
}

int MakeHeldImageGrey(ImageRecord** page)
{
    if (page == nullptr || *page == nullptr)
        return -1;
    return ConvertToGrey(*page) == kImageOk ? 0 : -1;
}

int IsPlainBilevel(CGear& holder)
{
    const std::uint8_t* header = holder.GetHeader();
    // An empty holder and a page of another kind both return 0; only the status tells them apart.
    holder.m_nStatus = header != nullptr ? 0 : -1;
    if (header == nullptr)
        return 0;
    return ReadDibUInt16(header + kDibBitCount) == 1 && ReadDibInt32(header + kDibCompression) == 0 ? 1 : 0;
}

void NormaliseBilevel(ImageRecord** page, ImageRecord** source)
{
    if (page == nullptr || *page == nullptr)
        return;
    // Passing a source address selects copying the colours only: the bits are not touched, even
    // when the source is empty or has too few colours.
    if (source != nullptr) {
        if (*source != nullptr && GetImageColorCount(*source) >= 2 && GetImageColorCount(*page) >= 2)
            std::memcpy(GetImageColorTable(*page), GetImageColorTable(*source), 8);
        return;
    }
    NormaliseRecord(*page);
}

int DibColourCount(const BITMAPINFOHEADER* header)
{
    if (header == nullptr)
        return 0;
    // A used-colour count of 0 means the full table for the bit depth. The count is passed on
    // unchecked, so a caller that sizes memory by it has to bound it first.
    if (header->biClrUsed != 0)
        return static_cast<int>(header->biClrUsed);
    switch (header->biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

int MakePageFromDib(int height, int width, const BITMAPINFOHEADER* packedDib, ImageRecord** out)
{
    if (out == nullptr)
        return -1;
    *out = nullptr;
    if (packedDib == nullptr) {
        *out = NewBilevelImage(height, width);
    } else {
        // Sized in 64 bits and held to the caps before anything is copied.
        const std::int64_t dibWidth = packedDib->biWidth;
        // A negative height marks a top-down bitmap. The absolute value is taken in 64 bits
        // because that of the smallest 32-bit height does not fit an int.
        const std::int64_t dibHeight = std::llabs(std::int64_t(packedDib->biHeight));
        // Read from the header directly, since a huge count would turn negative in
        // DibColourCount's int and slip under the limit of 256.
        const std::int64_t colours = packedDib->biClrUsed != 0 ? std::int64_t(packedDib->biClrUsed)
                                                               : DibColourCount(packedDib);
        if (dibWidth <= 0 || dibWidth > kImageMaxSide || dibHeight == 0 || dibHeight > kImageMaxSide
            || packedDib->biSize < DWORD(kImageHeaderBytes) || colours > 256)
            return -1;
        // Rows are padded to whole 32-bit words: 1001 pixels of 1 bit give (1001 + 31) / 32 = 32
        // words, or 128 bytes.
        const std::int64_t rowWords = (dibWidth * packedDib->biBitCount + 31) / 32;
        if (4 * rowWords * dibHeight > kImageMaxPixelBytes)
            return -1;
        // Header, colours and rows: with 700 such rows, 2 colours and a 40-byte header, 40 + 4 *
        // (2 + 22400) = 89648 bytes. The caller's block must hold at least that many, as all of
        // them are copied.
        const std::uint64_t size = std::uint64_t(packedDib->biSize) + 4 * std::uint64_t(colours + rowWords * dibHeight);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        if (block == nullptr)
            return -1;
        void* bytes = GlobalLock(block);
        if (bytes != nullptr) {
            std::memcpy(bytes, packedDib, size);
            GlobalUnlock(block);
            *out = PackedDibToImageRecord(block);
        }
        // Reached after a failed lock as well; the result is then still null and gives -1 below.
        GlobalFree(block);
    }
    if (*out == nullptr)
        return -1;
    NormaliseRecord(*out);
    return 0;
}

int GetRecordBits(const ImageRecord* record, std::uint8_t** bits)
{
    if (record == nullptr || bits == nullptr)
        return -1;
    *bits = GetImageBits(record);
    return 0;
}

int GetRecordHeader(const ImageRecord* record, std::uint8_t** header)
{
    if (record == nullptr || header == nullptr)
        return -1;
    *header = GetImageHeader(record);
    return 0;
}

int GetHeldImageInfo(CGear& holder, int* widthHeight)
{
    // Zeroed first, so the pair is defined for an empty holder too. On success the holder's status
    // is left as it was.
    if (widthHeight != nullptr)
        widthHeight[0] = widthHeight[1] = 0;
    if (holder.m_pPage == nullptr) {
        holder.m_nStatus = -1;
        return 0;
    }
    if (widthHeight != nullptr)
        GetImageSize(holder.m_pPage, &widthHeight[0], &widthHeight[1]);
    return GetImageBitCount(holder.m_pPage);
}

int GetPageCount(const char* path, int* count)
{
    if (count == nullptr)
        return -1;
    *count = 0;
    // Cleared first so that the reason logged below cannot be one left by an earlier file.
    ClearPageFileFault();
    if (path == nullptr)
        return -1;
    // Counting a file by loading it holds all its pages at once: a long one
    // is refused on its directories.
    const int directories = CountTiffPages(path, kImageMaxPages + 1);
    int status = 0;
    if (directories > kImageMaxPages) {
        NotePageFileFault(
            QStringLiteral("it holds more than the %1 pages an image document holds").arg(kImageMaxPages));
        status = kPageCountTooManyPages;
    } else {
        // Starts at 0 because the loader leaves it alone when the file cannot be read; a stale
        // value could pass for a compressed bitmap.
        std::uint16_t compression = 0;
        ImageShell* pages = LoadImagePagesBilevel(path, false, &compression);
        *count = GetShellCount(pages);
        FreeImageShell(pages);
        status = compression == kBmpCompressed ? kPageCountCompressedBitmap : (*count > 0 ? 0 : -1);
    }
    if (status != 0)
        qCWarning(lcImage).noquote() << QString::fromUtf8(path) + QStringLiteral(": ")
                                            + PageFileFaultOr(QStringLiteral("it holds no page"));
    return status;
}

int DpiToPixelsPerMetre(int dpi)
{
    // 300 dpi give 11811 and 96 dpi give 3779 (from 3779.5).
    return static_cast<int>(dpi / 0.0254);
}

int RotateHeldImage(ImageRecord* record, double degrees, bool expand)
{
    if (record == nullptr || record->block == nullptr)
        return -1;
    if (expand) {
        // Ink is in set bits while RotateImage runs, so area it leaves clear comes back as paper.
        // The second inversion runs before the status is looked at, so a failed turn does not
        // leave the page inverted.
        InvertImage(record);
        // The angle loses its fraction and is taken the other way round: 12.7 becomes 348. The
        // shears below use the fraction as well.
        const int status = RotateImage(record, 360.0 - std::trunc(degrees));
        InvertImage(record);
        return status == kImageOk ? 0 : -1;
    }
    RotateByShears(record, degrees);
    return 0;
}

} // namespace ov
