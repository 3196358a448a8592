/*
 * Converts packed colour values to QColor and back by shifting bytes and inverting alpha.
 */
#include "Mac/MacMFC/GDI/ColorRef.h"

namespace ov {

QColor ColorRefToQColor(COLORREF color)
{
    // 0x000080FF becomes red 255, green 128, blue 0, alpha 255.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF), 255 - static_cast<int>((color >> 24) & 0xFF));
}

COLORREF QColorToColorRef(const QColor& color)
{
    // Colours held in another model, such as HSV, are converted first.
    const QColor rgb = color.toRgb();
    return static_cast<COLORREF>(rgb.red()) | (static_cast<COLORREF>(rgb.green()) << 8)
           | (static_cast<COLORREF>(rgb.blue()) << 16) | (static_cast<COLORREF>(255 - rgb.alpha()) << 24);
}

} // namespace ov
