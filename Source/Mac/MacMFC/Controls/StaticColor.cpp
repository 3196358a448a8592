/*
 * Colours a swatch through its widget's palette and auto-fill, and replaces the tag left by the
 * CStatic constructor with the swatch's own.
 */
#include "Mac/MacMFC/Controls/StaticColor.h"

#include "Mac/MacMFC/GDI/ColorRef.h"

#include <QtGui/QPalette>

namespace ov {

IMPLEMENT_DYNAMIC(CStaticColor, CStatic)

CStaticColor::CStaticColor()
{
    SetKindTag(kKindStaticColor);
}

void CStaticColor::SetColor(COLORREF color)
{
    QWidget* widget = m_hWnd;
    if (widget == nullptr)
        return;
    widget->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, ColorRefToQColor(color));
    widget->setPalette(palette);
}

} // namespace ov
