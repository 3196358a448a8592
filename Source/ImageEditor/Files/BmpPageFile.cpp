/*
 * Reads a Windows bitmap into a list of one page and writes the first page of a list as a bitmap
 * file. LoadBmpPages fetches the bytes and ParseBmpPages turns them into a record, which
 * OnePageList puts into a shell; LoadBmpPagesBilevel then converts that page to black and white.
 * ReadBmpRecord checks sizes and offsets before it allocates or copies, and reports a refusal as a
 * record without a block, with the reason left through NotePageFileFault. SaveBmpFile builds
 * headers and colour table in memory and writes them ahead of the pixel block.
 */
#include "ImageEditor/Files/BmpPageFile.h"

#include "ImageEditor/Files/PageBilevel.h"
#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageHeaderFields.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace ov {

namespace {

constexpr int kBmpFileHeaderBytes = 14;
constexpr int kBmpHeadersBytes = kBmpFileHeaderBytes + kImageHeaderBytes;
constexpr int kBmpSaveFailed = -2;
// The largest file worth reading: the largest pixel block with the largest
// colour table and headers of any known version around it.
constexpr std::int64_t kBmpMaxFileBytes = kImageMaxPixelBytes + 65536;

// Kind of the record for a bit count; -1 for bit counts the files do not use.
int BmpKind(int bits)
{
    switch (bits) {
    case 1: return kImageBilevel;
    case 4: return kImageGrey16Levels;
    case 8: return kImagePalette;
    case 16: return kImageGreyAlpha;
    case 24: return kImageRgb;
    case 32: return kImageRgb32;
    default: return -1;
    }
}

// Colour entry 0 darker than entry 1: blue + green + red smaller.
bool FirstEntryDarker(const std::uint8_t* table)
{
    // Entries are four bytes apart and the fourth byte is left out of the sum. The caller must
    // make sure that eight bytes of table exist.
    return table[0] + table[1] + table[2] < table[4] + table[5] + table[6];
}

// Takes charge of the record's block: when the shell cannot be made or filled, the block is freed
// here and the caller has nothing left to release.
ImageShell* OnePageList(ImageRecord& record)
{
    ImageShell* list = NewImageShell();
    if (list == nullptr || AddImage(list, &record) != kImageOk) {
        FreeImageShell(list);
        FreeImageBlock(&record);
        return nullptr;
    }
    return list;
}

// The page of a checked file, or an empty record.
ImageRecord ReadBmpRecord(const std::uint8_t* data, std::size_t size, std::uint16_t* compression)
{
    ImageRecord record{};
    // Such data is taken for another kind of file and no fault is noted. Fewer than 8 bytes count
    // as that too, even when they begin with BM.
    if (size < 8 || data[0] != 'B' || data[1] != 'M')
        return record;
    if (size < kBmpHeadersBytes) {
        NotePageFileFault(QStringLiteral("it is cut short: a bitmap whose headers break off"));
        return record;
    }
    const std::uint8_t* info = data + kBmpFileHeaderBytes;
    // The sizes and the offset are taken as unsigned, so a field with its top bit set becomes a
    // huge number and fails the comparisons below instead of passing as negative.
    const std::uint32_t fileSize = static_cast<std::uint32_t>(ReadDibInt32(data + 2));
    const std::uint32_t pixelOffset = static_cast<std::uint32_t>(ReadDibInt32(data + 10));
    const std::uint32_t headerSize = static_cast<std::uint32_t>(ReadDibInt32(info + kDibSize));
    // A stated size below the real one is accepted. With 1000 bytes at hand, a stated size of 0
    // and a pixel offset of 2000, the message names 2001 bytes, the least that would reach a first
    // pixel.
    if (fileSize > size || pixelOffset >= size) {
        NotePageFileFault(QStringLiteral("it is cut short: a bitmap of %1 bytes that says it holds %2")
                              .arg(size)
                              .arg(std::max<std::uint64_t>(fileSize, std::uint64_t(pixelOffset) + 1)));
        return record;
    }
    // The info header must end at or before the pixels. The sum is made in 64 bits so that it
    // cannot wrap, and the colour table length computed further down relies on this check to stay
    // at zero or above.
    if (headerSize < kImageHeaderBytes || headerSize > size
        || kBmpFileHeaderBytes + std::uint64_t(headerSize) > pixelOffset) {
        NotePageFileFault(QStringLiteral("it is a bitmap whose header is damaged"));
        return record;
    }
    if (ReadDibInt32(info + kDibCompression) != 0) {
        if (compression != nullptr)
            *compression = kBmpCompressed;
        NotePageFileFault(QStringLiteral("it is a compressed bitmap"));
        return record;
    }
    const int bits = ReadDibUInt16(info + kDibBitCount);
    const int kind = BmpKind(bits);
    const std::int32_t width = ReadDibInt32(info + kDibWidth);
    const std::int32_t storedHeight = ReadDibInt32(info + kDibHeight);
    if (kind < 0) {
        NotePageFileFault(QStringLiteral("it is a bitmap of %1 bits a pixel, which no page has").arg(bits));
        return record;
    }
    // This value has no positive counterpart in 32 bits, so the negation below would overflow.
    if (storedHeight == std::numeric_limits<std::int32_t>::min()) {
        NotePageFileFault(QStringLiteral("it is a bitmap whose header is damaged"));
        return record;
    }
    // A negative height marks a file stored from the top row down; the sign is looked at again
    // when the rows are copied.
    const int height = storedHeight < 0 ? -storedHeight : storedHeight;
    // CreateImage checks the sizes against the caps before allocating; the
    // rows must then all be in the file.
    if (width < 1 || height < 1) {
        NotePageFileFault(QStringLiteral("it is a bitmap without pixels"));
        return record;
    }
    if (width > kImageMaxSide || height > kImageMaxSide) {
        NotePageFileFault(QStringLiteral("it is too large: a bitmap of %1 x %2 pixels, more than %3 a side")
                              .arg(width)
                              .arg(height)
                              .arg(kImageMaxSide));
        return record;
    }
    const std::int64_t stride = DibStride(width, bits);
    // Stored rows are padded to 4 bytes: a 1-bit page 33 pixels wide takes 8 bytes a row, so 10
    // rows need 80 bytes after the pixel offset. The product is formed in 64 bits.
    if (stride * height > static_cast<std::int64_t>(size - pixelOffset)) {
        NotePageFileFault(QStringLiteral("it is cut short: its rows need %1 bytes, it holds %2")
                              .arg(stride * height)
                              .arg(size - pixelOffset));
        return record;
    }
    if (CreateImage(&record, height, width, kind) != kImageOk) {
        NotePageFileFault(QStringLiteral("it is too large: a bitmap of %1 x %2 pixels that cannot be held")
                              .arg(width)
                              .arg(height));
        return record;
    }
    const std::uint8_t* rows = data + pixelOffset;
    // In a bottom-up file of height 3, y = 0 takes stored row 2 and y = 2 takes stored row 0; a
    // top-down file is copied in order.
    for (int y = 0; y < height; ++y) {
        // Row y from the top: the last stored row of a bottom-up file.
        const int stored = storedHeight < 0 ? y : height - 1 - y;
        // The padding is copied along, so a row of the record must have room for the whole stride.
        std::memcpy(GetImageRow(&record, y), rows + stored * stride, static_cast<std::size_t>(stride));
    }
    SetImageXDpi(&record, DpiFromPelsPerMeter(ReadDibInt32(info + kDibXPelsPerMeter)));
    SetImageYDpi(&record, DpiFromPelsPerMeter(ReadDibInt32(info + kDibYPelsPerMeter)));

    // Set bits are black: a bilevel file whose entry 0 is the darker one is
    // inverted. An 8-bit page keeps its values under a rising grey palette
    // (entry 0 darker) and is inverted under any other; other kinds keep
    // their bytes.
    const std::uint8_t* table = data + kBmpFileHeaderBytes + headerSize;
    // The table is read only if two entries fit before the pixels. With a 40-byte header, an
    // offset of 62 leaves 8 bytes and so two entries; an offset of 54 leaves none, and then a
    // bilevel page stays as it is while an 8-bit page is inverted.
    const bool darker = (pixelOffset - kBmpFileHeaderBytes - headerSize) / 4 >= 2 && FirstEntryDarker(table);
    if ((kind == kImageBilevel && darker) || (kind == kImagePalette && !darker))
        Invert(&record);
    return record;
}

// True means that the bytes may go to the parser, not that they are the whole file; false means
// that opening or reading failed.
bool ReadWholeFile(const char* name, std::vector<std::uint8_t>& bytes)
{
    QFile file(QString::fromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The head tells a bitmap; a file of another kind is not read on.
    const qint64 size = file.size();
    // A file shorter than the headers is read as far as it goes, and the parser judges what is
    // there.
    const qint64 first = std::min<qint64>(size, kBmpHeadersBytes);
    bytes.resize(static_cast<std::size_t>(first));
    if (file.read(reinterpret_cast<char*>(bytes.data()), first) != first)
        return false;
    if (first < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return true;
    // Only the head is in the buffer at this point, and the parser refuses it: the pixel offset
    // lies either past these bytes or inside the headers.
    if (size > kBmpMaxFileBytes) {
        NotePageFileFault(QStringLiteral("it is too large: a bitmap file of %1 bytes").arg(size));
        return true;
    }
    // Growing the buffer keeps the head, and the second read carries on where the first one
    // stopped.
    bytes.resize(static_cast<std::size_t>(size));
    const qint64 rest = size - first;
    return file.read(reinterpret_cast<char*>(bytes.data()) + first, rest) == rest;
}

void AppendInt32(QByteArray& bytes, std::int32_t value)
{
    std::uint8_t field[4];
    WriteDibInt32(field, value);
    bytes.append(reinterpret_cast<const char*>(field), 4);
}

void AppendUInt16(QByteArray& bytes, std::uint16_t value)
{
    std::uint8_t field[2];
    WriteDibUInt16(field, value);
    bytes.append(reinterpret_cast<const char*>(field), 2);
}

} // namespace

ImageShell* ParseBmpPages(const std::uint8_t* data, std::size_t size, std::uint16_t* compression)
{
    // Set before the parse, so that ReadBmpRecord can replace it when it meets a compressed
    // bitmap.
    if (compression != nullptr)
        *compression = kBmpLooked;
    ImageRecord record = ReadBmpRecord(data, size, compression);
    if (record.block == nullptr)
        return nullptr;
    return OnePageList(record);
}

ImageShell* LoadBmpPages(const char* name, std::uint16_t* compression)
{
    std::vector<std::uint8_t> bytes;
    // A file that cannot be read returns before the parser runs, so *compression keeps the value
    // the caller gave it.
    if (name == nullptr || !ReadWholeFile(name, bytes))
        return nullptr;
    return ParseBmpPages(bytes.data(), bytes.size(), compression);
}

ImageShell* LoadBmpPagesBilevel(const char* name, std::uint16_t* compression)
{
    ImageShell* list = LoadBmpPages(name, compression);
    if (list == nullptr)
        return nullptr;
    // No threshold dialog for a bitmap.
    if (MakePageBilevel(*GetShellImage(list, 0), false) == kImageOk)
        return list;
    // The message asks the page for its bit count, so it has to be made before the list is freed.
    NotePageFileFault(QStringLiteral("it is a bitmap of %1 bits a pixel that is not black and white, grey or colour")
                          .arg(GetImageBitCount(GetShellImage(list, 0))));
    FreeImageShell(list);
    return nullptr;
}

int SaveBmpFile(const char* name, const ImageShell* list)
{
    // An empty list is refused here, since the code below reads page 0 without a further check;
    // later pages of the list are not saved.
    if (name == nullptr || GetShellCount(list) < 1)
        return kImageBadArgument;
    const ImageRecord* page = GetShellImage(list, 0);
    const std::uint8_t* header = GetImageHeader(page);
    const int bits = GetImageBitCount(page);
    const int width = GetImageWidth(page);
    const int height = GetImageHeight(page);
    // Four bytes an entry: 1 bit gives 8 bytes, 4 bits 64, 8 bits 1024, and 16 bits or more none.
    const int tableBytes = bits == 0 ? 4 : (bits <= 8 ? 4 << bits : 0);
    const std::int64_t pixelBytes = DibStride(width, bits) * height;
    QByteArray bytes;
    bytes.reserve(static_cast<int>(kBmpHeadersBytes + tableBytes));
    bytes.append("BM", 2);
    // The appends from BM to the pixel offset make up the 14-byte file header, and those after it
    // the info header. Their order and widths are the file format itself, so none may be moved or
    // resized.
    AppendInt32(bytes, static_cast<std::int32_t>(kBmpHeadersBytes + tableBytes + pixelBytes));
    AppendUInt16(bytes, 0);
    AppendUInt16(bytes, 0);
    AppendInt32(bytes, kBmpHeadersBytes + tableBytes);
    AppendInt32(bytes, ReadDibInt32(header + kDibSize));
    AppendInt32(bytes, width);
    // A positive height declares the bottom row to be stored first, and the pixel block is written
    // as it stands, so GetImageBits has to supply the rows in that order.
    AppendInt32(bytes, height);
    AppendUInt16(bytes, ReadDibUInt16(header + kDibPlanes));
    AppendUInt16(bytes, static_cast<std::uint16_t>(bits));
    AppendInt32(bytes, ReadDibInt32(header + kDibCompression));
    AppendInt32(bytes, ReadDibInt32(header + kDibSizeImage));
    // The record holds dots per inch x 39; the file the true value.
    AppendInt32(bytes, PelsPerMeterFromDpi(GetImageXDpi(page)));
    AppendInt32(bytes, PelsPerMeterFromDpi(GetImageYDpi(page)));
    AppendInt32(bytes, ReadDibInt32(header + kDibClrUsed));
    AppendInt32(bytes, ReadDibInt32(header + kDibClrImportant));
    // The table as the record holds it, as far as it reaches.
    QByteArray table(tableBytes, '\0');
    // The smaller of the two lengths is copied. An 8-bit page with 2 colours fills 8 of the 1024
    // bytes and the rest stay zero, so the pixels still begin at the offset stated in the header.
    std::memcpy(table.data(), GetImageColorTable(page),
                static_cast<std::size_t>(std::min(tableBytes, 4 * GetImageColorCount(page))));
    bytes.append(table);

    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed save
    // leaves an earlier file of that name as it was.
    QSaveFile file(QString::fromUtf8(name));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size()
        || file.write(reinterpret_cast<const char*>(GetImageBits(page)), pixelBytes) != pixelBytes) {
        file.cancelWriting();
        return kBmpSaveFailed;
    }
    // Commit can still fail when the data is flushed or the file renamed, so its result decides
    // the return value.
    return file.commit() ? kImageOk : kBmpSaveFailed;
}

} // namespace ov
