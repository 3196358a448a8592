#pragma once

// Page records to and from device bitmaps (CBitmap pixel buffers), the way
// every drawn edit of the image window reaches the page: a page is drawn into
// a bitmap, painted on there, and read back as a record of 1 bit or of grey.
// GUI thread only (CBitmap holds a QPixmap).

#include "Mac/MacMFC/Rect.h"

#include <cstdint>

namespace ov {

class CBitmap;
struct ImageRecord;

// The bitmap's picture becomes the record's pixels scaled from the source
// size to the target size (opaque: black ink, white or grey paper). 0
// without a header or pixels, or for a kind other than bilevel and grey.
int RecordToBitmapScaled(CBitmap& bitmap, const ImageRecord* record, const CRect& source, const CRect& target);
// At the record's own size.
int RecordToBitmap(CBitmap& bitmap, const ImageRecord* record);
// A new heap record of the bitmap's whole picture: 1 bit (set bits black)
// when bilevel is set, else 8-bit grey, with the given pixels-per-metre
// fields. Null without a pixel buffer or when memory runs out.
ImageRecord* RecordFromBitmap(const CBitmap& bitmap, bool bilevel, std::int32_t xPelsPerMeter,
                              std::int32_t yPelsPerMeter);

// The bitmap's picture replaces the record (freed), read back in the
// record's kind and with its pixels-per-metre fields; 0 with the record
// kept.
int ReplaceRecordFromBitmap(ImageRecord*& record, const CBitmap& bitmap);

} // namespace ov
