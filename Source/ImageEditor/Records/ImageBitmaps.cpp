/*
 * Carries page records into CBitmap pictures and back. Drawing picks the bitmap call by bit count;
 * reading back goes through a temporary DIB, which DibToImageRecord turns into a record that is
 * then inverted or reduced to grey. ReplaceRecordFromBitmap relies on that read-back to swap a
 * page's record after it has been painted on.
 */
#include "ImageEditor/Records/ImageBitmaps.h"

#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageImport.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"

#include <cstddef>
#include <new>
#include <vector>

namespace ov {

int RecordToBitmapScaled(CBitmap& bitmap, const ImageRecord* record, const CRect& source, const CRect& target)
{
    if (GetImageHeader(record) == nullptr || GetImageBits(record) == nullptr)
        return 0;
    const BYTE* bits = GetImageBits(record);
    switch (GetImageBitCount(record)) {
    case 1:
        return bitmap.CreateFromBilevelScaled(target.Width(), target.Height(), source.Width(), source.Height(), bits,
                                              0, false) != FALSE;
    case 8:
        return bitmap.CreateFromGreyScaled(target.Width(), target.Height(), source.Width(), source.Height(), bits,
                                           0) != FALSE;
    default:
        return 0;
    }
}

int RecordToBitmap(CBitmap& bitmap, const ImageRecord* record)
{
    // Equal source and target sizes make the scaled call draw one to one.
    const CRect size(0, 0, GetImageWidth(record), GetImageHeight(record));
    return RecordToBitmapScaled(bitmap, record, size, size);
}

ImageRecord* RecordFromBitmap(const CBitmap& bitmap, bool bilevel, std::int32_t xPelsPerMeter,
                              std::int32_t yPelsPerMeter)
{
    const CSize size = bitmap.GetPixelBufferSize();
    if (size.cx < 1 || size.cy < 1)
        return nullptr;
    // Zeroed fields mean no compression and no colour count, and the positive height asks for
    // bottom-up rows, the order the records keep.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = size.cx;
    header.biHeight = size.cy;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bilevel ? 1 : 24);
    header.biXPelsPerMeter = xPelsPerMeter;
    header.biYPelsPerMeter = yPelsPerMeter;
    // Rows are padded to four bytes: 100 pixels take 16 bytes at 1 bit and 300 at 24 bits.
    const std::size_t stride = ((static_cast<std::size_t>(size.cx) * header.biBitCount + 31) / 32) * 4;
    std::vector<BYTE> rows;
    try {
        rows.resize(stride * static_cast<std::size_t>(size.cy));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (bitmap.GetDIBBits(&header, rows.data()) == 0)
        return nullptr;
    // The read-back sets the bits of light pixels, and gives colour for
    // grey: the library keeps ink in set bits and grey in one byte.
    ImageRecord* record = DibToImageRecord(&header, nullptr, rows.data());
    if (record == nullptr)
        return nullptr;
    // Inverting turns the set bits of light pixels into set bits for ink; it works in place, so
    // the same record is returned.
    if (bilevel) {
        InvertImage(record);
        return record;
    }
    // The 24-bit record is freed by this call even when it gives null, so nothing is left to
    // release here.
    return RgbImageToGrey(record);
}

int ReplaceRecordFromBitmap(ImageRecord*& record, const CBitmap& bitmap)
{
    // A record whose bit count is not 1 comes back as 8-bit grey. The resolution is read from the
    // old record, which must therefore still be alive.
    ImageRecord* replacement = RecordFromBitmap(bitmap, GetImageBitCount(record) == 1, GetImageXPelsPerMeter(record),
                                                GetImageYPelsPerMeter(record));
    if (replacement == nullptr)
        return 0;
    // Freed only once the replacement exists, so a failed read-back leaves the caller's record
    // untouched.
    FreeImageRecord(record);
    record = replacement;
    return 1;
}

} // namespace ov
