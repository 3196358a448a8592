#pragma once

// The page image record of the image library: a small heap record pointing
// to one malloc'ed block laid out as a packed Windows DIB (40-byte
// BITMAPINFOHEADER, colour table, pixel rows bottom-up, each padded to 4
// bytes, 1-bit pixels most significant bit first). In the library a set bit
// is a black pixel. C-style functions: results are status codes (0 success,
// -1 out of memory or refused size, -4 bad argument or unsupported kind) or
// pointers, never exceptions. A record is used by one thread at a time.

#include <cstddef>
#include <cstdint>

namespace ov {

struct ImageRecord {
    std::uint8_t* block; // owned; null in an empty record
    std::uint8_t* pixels; // first byte of the bottom row
    std::int32_t stride; // bytes per row, a multiple of 4
    std::uint8_t* topRow; // first byte of the top row
    std::int32_t tag; // the owner's; zeroed by CreateImage, carried by copies
    double offsetX; // where a point of the parent picture lies here (pixels)
    double offsetY;
    double angle; // radians
};

// Kinds, by bits per pixel (GetImageKind).
constexpr int kImageBilevel = 0; // 1 bit
constexpr int kImageGrey = 1; // 8 bits, grey ramp colour table
constexpr int kImageRgb = 2; // 24 bits
constexpr int kImagePalette = 3; // 8 bits, any other colour table
constexpr int kImageGrey16Levels = 4; // 4 bits
constexpr int kImageRgb32 = 6; // 32 bits
constexpr int kImageGreyAlpha = 7; // 16 bits, grey then alpha

// Status codes.
constexpr int kImageOk = 0;
constexpr int kImageNoMemory = -1;
constexpr int kImageBadArgument = -4;

// Bytes of the DIB header.
constexpr int kImageHeaderBytes = 40;

// A heap record with every field zero, or null.
ImageRecord* NewImageRecord();
// Allocates the block of an empty record for the kind: header, the kind's
// colour table and height rows (left uninitialised). -4 for an unknown kind
// or a side below 1; -1 past the caps of ImageLimits.h (checked before any
// allocation) or when memory runs out.
int CreateImage(ImageRecord* record, int height, int width, int kind);
// A heap bilevel record, or null.
ImageRecord* NewBilevelImage(int height, int width);
// Frees the block only (records inside other objects), leaving the record
// empty.
void FreeImageBlock(ImageRecord* record);
// Frees the block and the heap record; null is ignored.
void FreeImageRecord(ImageRecord* record);

// A deep copy into an empty target: pixels, colour table, the resolution
// rounded down to a multiple of 39, tag and transform.
int CopyImage(ImageRecord* target, const ImageRecord* source);
// The rectangle (inside the source) into an empty target of the source's
// kind and dots per inch; kinds 0, 1, 2, 6 and 7. Bit-exact at any x.
int CropImage(ImageRecord* target, const ImageRecord* source, int x, int y, int width, int height);
// As CropImage into a new heap record, the size first cut at the right and
// bottom edges; null when the rectangle starts outside the picture, the kind
// is not supported or memory runs out.
ImageRecord* CopyImageRect(const ImageRecord* source, int x, int y, int width, int height);

int GetImageKind(const ImageRecord* record);
int GetImageWidth(const ImageRecord* record);
int GetImageHeight(const ImageRecord* record);
void GetImageSize(const ImageRecord* record, int* width, int* height);
// Bits per pixel, 0 for a null or empty record.
int GetImageBitCount(const ImageRecord* record);
// The block: the header followed by the colour table.
std::uint8_t* GetImageHeader(const ImageRecord* record);
// The bottom row.
std::uint8_t* GetImageBits(const ImageRecord* record);
// Row y counted from the top.
std::uint8_t* GetImageRow(const ImageRecord* record, int y);
// -stride: from a row to the one below it.
int GetImageRowStep(const ImageRecord* record);
// The colour table and its entry count as the header says (colours used,
// or 2^bits for 8 bits or fewer when that is 0), cut to the block.
std::uint8_t* GetImageColorTable(const ImageRecord* record);
int GetImageColorCount(const ImageRecord* record);
// Header fields a reader of the block needs.
std::int32_t GetImageXPelsPerMeter(const ImageRecord* record);
std::int32_t GetImageYPelsPerMeter(const ImageRecord* record);

// Resolution: the header fields hold dots per inch x 39.
int GetImageXDpi(const ImageRecord* record);
int GetImageYDpi(const ImageRecord* record);
void SetImageXDpi(ImageRecord* record, int dpi);
void SetImageYDpi(ImageRecord* record, int dpi);
// Store the value as it is.
void SetImageXPelsPerMeter(ImageRecord* record, std::int32_t value);
void SetImageYPelsPerMeter(ImageRecord* record, std::int32_t value);

// True pixels per metre to and from dots per inch, rounded (11811 <-> 300);
// 0 for values below 1. Every import and export of a real resolution goes
// through these.
int DpiFromPelsPerMeter(std::int32_t pelsPerMeter);
std::int32_t PelsPerMeterFromDpi(int dpi);

// The target is derived from the source by a move (dx, dy) and a turn
// (radians): composes the source's transform with it and carries the tag.
void ComposeImageTransform(const ImageRecord* source, ImageRecord* target, double dx, double dy, double angle);

// Sets (value non-zero) or clears the bits of the rectangle, clipped to the
// picture; bilevel records only (-1 otherwise).
int FillImageRect(ImageRecord* record, int x, int y, int width, int height, int value);

} // namespace ov
