/*
 * Turns image records into TIFF pages, either as a whole file in one call or page by page on a
 * handle the caller opened for writing. Both routes choose a compression from the save type, check
 * each record's kind against it and let CompressTIFF set the tags and write the rows. The handle's
 * failed flag links the steps: once set, no further page is written, and CloseTiff settles the
 * outcome. Bitmap saves branch off to the bitmap writer before any of this.
 */
#include "ImageEditor/Files/TiffPageFile.h"

#include "ImageEditor/Files/BmpPageFile.h"
#include "ImageEditor/Files/TiffHandle.h"
#include "ImageEditor/ImageMessages.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"

#include <QDateTime>

#include <tiffio.h>

namespace ov {

namespace {

// The Software tag of every page written.
constexpr char kTiffSoftware[] = "TALVE";

// The TIFF Compression of a save type; 0 for the bitmap and unknown types.
int CompressionOfSaveType(int saveType)
{
    switch (saveType) {
    case kSaveTiffNone:
    case kSaveTiffNoneFlagged: return COMPRESSION_NONE;
    case kSaveTiffGroup4:
    case kSaveTiffGroup4Flagged: return COMPRESSION_CCITTFAX4;
    case kSaveTiffLzw:
    case kSaveTiffLzwFlagged: return COMPRESSION_LZW;
    case kSaveTiffPackBits:
    case kSaveTiffPackBitsFlagged: return COMPRESSION_PACKBITS;
    // 0 can stand for "no TIFF" because it is no Compression value: COMPRESSION_NONE is 1.
    default: return 0;
    }
}

// Bilevel records pass under each compression, grey ones under all but CCITT group 4, and other
// kinds under none.
bool Writable(const ImageRecord* record, int compression)
{
    const int kind = GetImageKind(record);
    return kind == kImageBilevel || (kind == kImageGrey && compression != COMPRESSION_CCITTFAX4);
}

// The record as the next page of the write handle; a failure marks the
// handle so that its close keeps the old file.
int WriteTiffPageAs(STiffHandle* handle, const ImageRecord* record, int compression)
{
    // The flag is tested first, so after one failure later calls neither compress nor write a
    // directory. TIFFWriteDirectory closes the page's tags and lets the next page start with fresh
    // ones.
    handle->failed = handle->failed || CompressTIFF(handle->tiff, record, compression) != kImageOk
                     || TIFFWriteDirectory(handle->tiff) != 1;
    return handle->failed ? kTiffWriteFailed : kImageOk;
}

// The pages as one multi-page TIFF file; pages of kinds TIFF pages do not
// hold are left out. Grey pages under CCITT group 4 refuse the whole file.
int WriteTiffPages(const char* name, ImageRecord* const* records, int count, int compression)
{
    // The kinds are checked before OpenTiffWrite, so a refused list opens no file. A bilevel, an
    // RGB and a grey record under LZW count as 2 pages; under group 4 the grey one refuses all
    // three.
    int pages = 0;
    for (int i = 0; i < count; ++i) {
        if (compression == COMPRESSION_CCITTFAX4 && GetImageKind(records[i]) == kImageGrey)
            return kImageBadArgument;
        pages += Writable(records[i], compression) ? 1 : 0;
    }
    if (pages == 0)
        return kImageBadArgument;
    STiffHandle* handle = OpenTiffWrite(name);
    if (handle == nullptr)
        return compression == COMPRESSION_CCITTFAX4 ? kImageNoMemory : kTiffWriteFailed;
    // The result of each page can be ignored here: a failure stays in handle->failed, which ends
    // the loop and is still set when CloseTiff runs.
    for (int i = 0; i < count && !handle->failed; ++i) {
        if (Writable(records[i], compression))
            WriteTiffPageAs(handle, records[i], compression);
    }
    return CloseTiff(handle);
}

int SaveRecords(const char* name, ImageRecord* const* records, int count, int saveType)
{
    if (name == nullptr || records == nullptr || count < 1)
        return kImageBadArgument;
    if (saveType == kSaveBitmap) {
        // The shell on the stack only borrows the caller's array and gives its count as 1, so of
        // three records just the first reaches the bitmap writer.
        ImageShell list{ 1, 1, const_cast<ImageRecord**>(records) };
        return SaveBmpFile(name, &list);
    }
    const int compression = CompressionOfSaveType(saveType);
    if (compression == 0)
        return kImageBadArgument;
    return WriteTiffPages(name, records, count, compression);
}

} // namespace

// Writes the tags and rows of one page but not its directory, which is left to the caller. An
// error may come after some rows are written, so callers must mark the handle failed.
int CompressTIFF(TIFF* tiff, const ImageRecord* record, int compression)
{
    const int kind = GetImageKind(record);
    if (kind != kImageBilevel && kind != kImageGrey) {
        ImageMessage("CompressTIFF", kImageLevelError, "Ne gere pas ce type d'image");
        return kImageBadArgument;
    }
    // CCITT group 4 codes bilevel pages only.
    if (!Writable(record, compression))
        return kImageBadArgument;
    const int width = GetImageWidth(record);
    const int height = GetImageHeight(record);
    // libtiff needs the layout and compression tags before the first scanline, since they set the
    // row size and the codec.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(compression));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, static_cast<std::uint16_t>(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(1));
    // Bilevel pages as WhiteIsZero: a set bit (black) is written as it is.
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(kind == kImageBilevel ? 1 : 8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 static_cast<std::uint16_t>(kind == kImageBilevel ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK));
    // The whole page is one strip: a page of 3508 rows gets 3508 rows per strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(height));
    // The TIFF DateTime field has a fixed form of 19 characters and a closing null, with colons in
    // the date too.
    const QByteArray dateTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    TIFFSetField(tiff, TIFFTAG_DATETIME, dateTime.constData());
    TIFFSetField(tiff, TIFFTAG_SOFTWARE, kTiffSoftware);
    const int xDpi = GetImageXDpi(record);
    const int yDpi = GetImageYDpi(record);
    // Resolution is written for both axes or neither: 300 by 0 leaves out both tags.
    if (xDpi != 0 && yDpi != 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(xDpi));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(yDpi));
    }
    for (int y = 0; y < height; ++y) {
        if (TIFFWriteScanline(tiff, GetImageRow(record, y), static_cast<std::uint32_t>(y), 0) != 1)
            return kTiffWriteFailed;
    }
    return kImageOk;
}

int WriteTiffPage(STiffHandle* handle, const ImageRecord* record, int saveType)
{
    const int compression = CompressionOfSaveType(saveType);
    // A refused record does not mark the handle failed, so the pages already written can still be
    // kept. Writable comes last because it needs a record.
    if (handle == nullptr || !handle->writing || record == nullptr || compression == 0 || !Writable(record, compression))
        return kImageBadArgument;
    return WriteTiffPageAs(handle, record, compression);
}

// Only sets the flag: the caller must still close the handle, and pages offered after this return
// kTiffWriteFailed.
void AbandonTiffWrite(STiffHandle* handle)
{
    if (handle != nullptr && handle->writing)
        handle->failed = true;
}

int SaveImagePages(const char* name, ImageRecord* const* records, int count, int saveType)
{
    return SaveRecords(name, records, count, saveType);
}

int SaveImageShell(const char* name, const ImageShell* list, int saveType)
{
    if (list == nullptr)
        return kImageBadArgument;
    return SaveRecords(name, list->records, list->count, saveType);
}

int SaveImageTiff(const char* name, const ImageRecord* record, int saveType)
{
    if (name == nullptr || record == nullptr)
        return kImageBadArgument;
    // Save types other than kSaveTiffNoneFlagged mean group 4 here, so a grey record is accepted
    // with that one type alone.
    const int compression = saveType == kSaveTiffNoneFlagged ? COMPRESSION_NONE : COMPRESSION_CCITTFAX4;
    if (!Writable(record, compression)) {
        if (GetImageKind(record) != kImageGrey)
            ImageMessage("CompressTIFF", kImageLevelError, "Ne gere pas ce type d'image");
        return kImageBadArgument;
    }
    STiffHandle* handle = OpenTiffWrite(name);
    if (handle == nullptr)
        return kTiffWriteFailed;
    // TIFFWriteDirectory is not called for this single page, so its directory is still pending
    // when CloseTiff runs.
    handle->failed = CompressTIFF(handle->tiff, record, compression) != kImageOk;
    return CloseTiff(handle);
}

} // namespace ov
