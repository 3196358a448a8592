// Device contexts: object selection, colours, modes and coordinates.

#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/NotImplemented.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>

namespace ov {

// Only the pointer is stored; drawing methods such as LineTo hand the pen to the painter when they
// run. The pen must therefore outlive its selection. The previous pointer is returned so that the
// caller can select it back, and null deselects.
CPen* CDC::SelectPen(CPen* pen)
{
    CPen* previous = m_pPen;
    m_pPen = pen;
    return previous;
}

CBrush* CDC::SelectBrush(CBrush* brush)
{
    CBrush* previous = m_pBrush;
    m_pBrush = brush;
    return previous;
}

CFont* CDC::SelectFont(CFont* font)
{
    CFont* previous = m_pFont;
    m_pFont = font;
    return previous;
}

// The runtime class decides which slot is replaced, and checking it first is what makes each
// static_cast valid. A null result is ambiguous: it comes back for no object and for another kind
// of object, but also when the slot was empty before a successful selection.
CGdiObject* CDC::SelectGdiObject(CGdiObject* object)
{
    CGdiObject* handle = CGdiObject::GetSafeHandle(object);
    if (!handle)
        return nullptr;
    if (handle->IsKindOf(RUNTIME_CLASS(CBrush)))
        return SelectBrush(static_cast<CBrush*>(handle));
    if (handle->IsKindOf(RUNTIME_CLASS(CPen)))
        return SelectPen(static_cast<CPen*>(handle));
    if (handle->IsKindOf(RUNTIME_CLASS(CFont)))
        return SelectFont(static_cast<CFont*>(handle));
    return nullptr;
}

void CDC::AddOwnedObject(CGdiObject* object)
{
    if (object)
        m_ownedObjects.push_back(object);
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_bkColor;
    m_bkColor = color;
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_textColor;
    m_textColor = color;
    return previous;
}

int CDC::SetBkMode(int mode)
{
    const int previous = m_bkMode;
    m_bkMode = mode;
    return previous;
}

UINT CDC::SetTextAlign(UINT flags)
{
    const UINT previous = m_textAlign;
    m_textAlign = flags;
    return previous;
}

// The mode is stored even without a painter. Any mode outside the three handled ones leaves both
// the stored mode and the painter unchanged and is only reported.
int CDC::SetROP2(int drawMode)
{
    const int previous = m_drawMode;
    if (drawMode == R2_NOT || drawMode == R2_XORPEN || drawMode == R2_COPYPEN) {
        m_drawMode = drawMode;
        if (m_pOutputPainter) {
            m_pOutputPainter->setCompositionMode(drawMode == R2_NOT      ? QPainter::RasterOp_NotSource
                                                 : drawMode == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                                         : QPainter::CompositionMode_SourceOver);
        }
    } else {
        NotImplementedWarn("SetROP2::Mode", __FILE__, __LINE__);
    }
    return previous;
}

// Returns 0 without a painter or device and for any other index, so a caller that divides by the
// result has to check it.
int CDC::GetDeviceCaps(int index) const
{
    const QPaintDevice* device = m_pOutputPainter ? m_pOutputPainter->device() : nullptr;
    if (!device)
        return 0;
    switch (index) {
    case LOGPIXELSX:
        return device->logicalDpiX();
    case LOGPIXELSY:
        return device->logicalDpiY();
    default:
        return 0;
    }
}

// Affects only later conversions by ToDevice and ToDeviceRect. The painter's transformation is
// untouched, and the current position, held in device coordinates, stays where it was.
CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint previous = m_viewportOrg;
    m_viewportOrg = CPoint(x, y);
    return previous;
}

CPoint CDC::SetViewportOrgPoint(POINT origin)
{
    return SetViewportOrg(origin.x, origin.y);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint previous = m_viewportOrg;
    m_viewportOrg.Offset(dx, dy);
    return previous;
}

CSize CDC::SetViewportExtSize(SIZE size)
{
    return SetViewportExt(size.cx, size.cy);
}

CSize CDC::SetWindowExtSize(SIZE size)
{
    return SetWindowExt(size.cx, size.cy);
}

// The position is converted at once, so a later change of the viewport origin does not move the
// start of the next line. No painter is needed.
CPoint CDC::MoveTo(int x, int y)
{
    const CPoint previous = m_currentPosition;
    m_currentPosition = CPoint(ToDevice(x, y));
    return previous;
}

CPoint CDC::MoveToPoint(POINT point)
{
    return MoveTo(point.x, point.y);
}

// A pure shift, with no scaling: with the origin at (5, 3), the point (10, 10) becomes (15, 13).
QPoint CDC::ToDevice(int x, int y) const
{
    return QPoint(x + m_viewportOrg.x, y + m_viewportOrg.y);
}

// Sorts the corners before shifting, so callers may pass them in either order: (20, 5, 10, 15)
// with the origin at (3, 0) becomes (13, 5, 23, 15).
CRect CDC::ToDeviceRect(int left, int top, int right, int bottom) const
{
    CRect rect(left, top, right, bottom);
    rect.NormalizeRect();
    rect.OffsetRect(m_viewportOrg);
    return rect;
}

} // namespace ov
