#pragma once

// Conversions between Windows colour values (0x00BBGGRR, the top byte an
// inverted alpha) and QColor, used for every pen, brush and colour of the
// drawing layer and of the Qt kit.

#include "Mac/MacMFC/WinTypes.h"

#include <QtGui/QColor>

namespace ov {

// Red from bits 0 to 7, green from 8 to 15, blue from 16 to 23, alpha
// 255 minus bits 24 to 31 (so an ordinary colour value is opaque).
QColor ColorRefToQColor(COLORREF color);

// The inverse: red | green << 8 | blue << 16 | (255 - alpha) << 24.
COLORREF QColorToColorRef(const QColor& color);

} // namespace ov
