/*
 * Makes solid brushes; the colour constructor goes through CreateSolidBrush, which sets pattern,
 * colour and created mark together.
 */
#include "Mac/MacMFC/GDI/Brush.h"

#include "Mac/MacMFC/GDI/ColorRef.h"

namespace ov {

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CBrush::CBrush(COLORREF color)
{
    CreateSolidBrush(color);
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    m_brush.setStyle(Qt::SolidPattern);
    m_brush.setColor(ColorRefToQColor(color));
    SetCreated();
    return TRUE;
}

} // namespace ov
