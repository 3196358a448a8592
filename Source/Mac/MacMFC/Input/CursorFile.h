#pragma once

// Reading the hot spot of a cursor file (.cur) of the program's resources.
// The resources are single-image cursor files: a 6-byte header (reserved 0,
// type 2, one image), one 16-byte directory entry (width, height, colour
// count, a reserved byte, then the hot spot as two signed 16-bit
// little-endian values, the image's size and offset) and 4-byte-aligned
// image data, so their length leaves remainder 2 when divided by 4.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

// Reads the hot spot of the cursor file at the path (a ":" path names a Qt
// resource). FALSE, with the point unchanged, for a file that does not
// open, whose length does not leave remainder 2 when divided by 4, that is
// shorter than its header, directory entry and image header, or whose
// header is not that of a cursor file with one image.
BOOL ReadCursorHotSpot(LPCSTR lpszPath, CPoint& hotSpot);

} // namespace ov
