#pragma once

// Page images from pictures in memory: device-independent bitmaps given by
// header and pixels (drawing surfaces, callers' own buffers), packed DIBs in
// global memory (the clipboard), and Qt images (the scanner). Each gives a
// new heap record, or null. Any thread.

#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/WinApi/GlobalMemory.h"

class QImage;

namespace ov {

struct ImageRecord;

// A record of the header's size and bit count (1, 4, 8, 16, 24 or 32) with
// stride x height bytes from the pixels, the header's pixels-per-metre
// values copied as they are. When a colour table is given and its entry 0
// is darker than entry 1, the picture is inverted. Null for a null header
// or pixels, another bit count, a bad size or no memory.
ImageRecord* DibToImageRecord(const BITMAPINFOHEADER* header, const RGBQUAD* colours, const void* pixels);
// A packed DIB (header, colour table, pixels) in a global memory block,
// checked against the block's size. Resolution converted from true pixels
// per metre; a 1-, 4-, 24- or 32-bit picture whose entry 0 is darker is
// inverted; 8-bit pictures keep their bytes.
ImageRecord* PackedDibToImageRecord(HGLOBAL handle);
// A Qt image of depth 1, 8, 16, 24 or 32, bottom row first as in every
// record; the resolution converted from the image's dots per metre. A
// picture other than 8-bit whose colour entry 0 is darker than entry 1 is
// inverted.
ImageRecord* ImageFromQImage(const QImage& image);

} // namespace ov
