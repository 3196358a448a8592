/*
 * Builds pens from Windows values and keeps those values beside a matching QPen. Both creating
 * functions end in Create, which fills the two together and then sets the handle, while GetLogPen
 * reads back the stored values and not the QPen.
 */
#include "Mac/MacMFC/GDI/Pen.h"

#include "Mac/MacMFC/GDI/ColorRef.h"

namespace ov {

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

namespace {

// The thinnest pen width: a width of 0 still draws a visible line.
constexpr float kMinimumWidth = 0.9F;

Qt::PenStyle QtPenStyle(int style)
{
    switch (style) {
    case PS_DASH:
        return Qt::DashLine;
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case PS_NULL:
        return Qt::NoPen;
    // PS_SOLID, PS_INSIDEFRAME and unknown styles draw solid.
    default:
        return Qt::SolidLine;
    }
}

} // namespace

CPen::CPen(int style, int width, COLORREF color)
{
    CreatePen(style, width, color);
}

void CPen::Create(int style, int width, COLORREF color)
{
    // Dividing by 256 is exact in a float, so GetLogPen recovers each component: 255 becomes
    // 0.99609375, and times 256 is 255 again.
    m_red = static_cast<float>(GetRValue(color)) / 256.0F;
    m_green = static_cast<float>(GetGValue(color)) / 256.0F;
    m_blue = static_cast<float>(GetBValue(color)) / 256.0F;
    m_width = static_cast<float>(width) > kMinimumWidth ? static_cast<float>(width) : kMinimumWidth;
    m_style = style;
    m_pen = QPen(ColorRefToQColor(color), static_cast<qreal>(m_width), QtPenStyle(style));
    SetCreated();
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    Create(style, width, color);
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    if (!logPen)
        return FALSE;
    // Sets the handle as CreatePen does: a context selects only objects
    // with a handle, and a pen made here must be selectable.
    Create(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
    return TRUE;
}

int CPen::GetLogPen(LOGPEN* logPen) const
{
    if (!logPen)
        return FALSE;
    logPen->lopnStyle = static_cast<UINT>(m_style);
    // Truncation turns the 0.9 stored for a width of 0 back into 0; whole widths that a float
    // holds exactly return unchanged.
    const LONG width = static_cast<LONG>(m_width);
    logPen->lopnWidth = POINT{width, width};
    logPen->lopnColor = static_cast<COLORREF>(m_red * 256.0F) + static_cast<COLORREF>(m_green * 256.0F) * 0x100
                        + static_cast<COLORREF>(m_blue * 256.0F) * 0x10000;
    return TRUE;
}

BOOL CPen::CreateStockObject(int index)
{
    if (index != NULL_PEN)
        return FALSE;
    // Only the style changes; colour and width keep their earlier values.
    m_style = PS_NULL;
    m_pen.setStyle(Qt::NoPen);
    SetCreated();
    return TRUE;
}

} // namespace ov
