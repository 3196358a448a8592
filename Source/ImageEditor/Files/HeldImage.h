#pragma once

// Functions on held pages (see Gear.h for the bit convention: paper in set
// bits). Most take the address of a held page, normally CGear's page
// address. Results are 0 or -1 unless said otherwise. One thread at a time
// per page.

#include "Mac/MacMFC/GDI/GdiTypes.h"

#include <cstdint>

namespace ov {

class CGear;
struct ImageRecord;

// GetPageCount's result for a bitmap with compressed pixels.
constexpr int kPageCountCompressedBitmap = -2040;
// GetPageCount's result for a file of more pages than an image document
// holds.
constexpr int kPageCountTooManyPages = -2041;

// Makes the held record black and white at the threshold (colour made grey
// first); a record that became bilevel here is normalised, one that was
// bilevel already is left as it was.
int BinarizeHeldImage(ImageRecord** page, int threshold);
int InvertHeldImage(ImageRecord** page);
int InvertRecord(ImageRecord* record);
// The held record made 8-bit grey in place.
int MakeHeldImageGrey(ImageRecord** page);
// 1 for an uncompressed one-bit page, else 0; the holder's status becomes
// -1 when it is empty, 0 otherwise.
int IsPlainBilevel(CGear& holder);
// With a source: its first two colour-table entries go to the held record.
// Without: a bilevel held record is inverted when fewer than half of its
// bits (whole bytes of each row) are set, and its entries 0 and 1 become
// white and black.
void NormaliseBilevel(ImageRecord** page, ImageRecord** source = nullptr);
// With a packed DIB (header, colour table, pixels): a page from a copy of
// it; without: a new bilevel page of the size. A bilevel result is
// normalised. -1 without an out pointer, for a size past the image caps or
// when memory runs out.
int MakePageFromDib(int height, int width, const BITMAPINFOHEADER* packedDib, ImageRecord** out);
// The header's used-colour count, else 2, 16 or 256 for 1, 4 or 8 bits.
int DibColourCount(const BITMAPINFOHEADER* header);
int GetRecordBits(const ImageRecord* record, std::uint8_t** bits);
int GetRecordHeader(const ImageRecord* record, std::uint8_t** header);
// The held page's bits per pixel, its width and height into the pair when
// given; 0 and (0, 0) with status -1 when the holder is empty.
int GetHeldImageInfo(CGear& holder, int* widthHeight = nullptr);
// Counts the pages of a TIFF or bitmap file by loading them black and
// white: 0; kPageCountCompressedBitmap (count 0) for a compressed bitmap;
// kPageCountTooManyPages (count 0) for a file of more than kImageMaxPages
// pages, refused before any page is decoded; -1 (count 0) when the file
// yields no pages, or without an out pointer (nothing loaded). A file
// refused has its name and the reason logged (GetPageFileFault keeps it).
int GetPageCount(const char* path, int* count);
// dpi / 0.0254, truncated.
int DpiToPixelsPerMetre(int dpi);
// Rotates the record by degrees. Expand: the whole fraction-less turn into
// a larger page whose added area is paper. Clip: three shears in place about
// the page centre, keeping the size; a positive angle turns clockwise on
// the screen, vacated pixels become paper (set bits) below 8 bits per pixel
// and 0 above.
int RotateHeldImage(ImageRecord* record, double degrees, bool expand);

} // namespace ov
