// Device contexts: lines, shapes, fills, frames and bitmaps. Coordinates
// get the viewport origin added; adding 0.5 puts a coordinate on the centre
// of its pixel, so one-pixel outlines cover whole pixels.

#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace ov {

namespace {

// Adding 0.5 to the left and top and taking 1 from each extent runs the stroke through the centres
// of the edge pixels. A rect from 10 to 20 gives an outline from 10.5 to 19.5, so a one-pixel pen
// covers columns 10 to 19 and leaves the excluded column 20 alone. The rect has to be in device
// coordinates already.
QRectF CentredOutline(const CRect& rect)
{
    return QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1);
}

// DrawBitmap takes such a source rectangle to mean the whole pixmap, the same as a null one.
bool IsAllZero(const RECT& rect)
{
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// An alpha of 51 out of 255 is 20 percent, so whatever was drawn under the focus rectangle still
// shows through.
const QColor kFocusFill(127, 127, 255, 51);
const QColor kFocusOutline(127, 127, 255, 229);

} // namespace

// Draws from the stored position to the given point and then makes that point the new start, so
// successive calls join up. Without a painter the position does not move; without a selected pen
// the painter keeps the one it has.
BOOL CDC::LineTo(int x, int y)
{
    if (!m_pOutputPainter)
        return FALSE;
    QPainter& painter = *m_pOutputPainter;
    if (m_pPen)
        painter.setPen(m_pPen->GetQPen());
    const QPoint to = ToDevice(x, y);
    // The stored position is already in device coordinates, so only the half pixel is added here;
    // adding the viewport origin again would shift the start of the line.
    painter.drawLine(QPointF(m_currentPosition.x + 0.5, m_currentPosition.y + 0.5),
                     QPointF(to.x() + 0.5, to.y() + 0.5));
    m_currentPosition = CPoint(to);
    return TRUE;
}

BOOL CDC::LineToPoint(POINT point)
{
    return LineTo(point.x, point.y);
}

// Fills first and strokes the outline over the fill. Without a selected brush the painter's
// current one fills; without a selected pen the outline is thin and black.
BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_pOutputPainter)
        return FALSE;
    QPainter& painter = *m_pOutputPainter;
    const CRect rect = ToDeviceRect(left, top, right, bottom);
    // ToDeviceRect has put the corners in order, so swapped corners do not end up here; only a
    // zero width or height does, and that counts as success with nothing drawn.
    if (rect.IsRectEmpty())
        return TRUE;
    if (m_pBrush)
        painter.setBrush(m_pBrush->GetQBrush());
    // The last column and row are left to the outline: a rect from 0 to 10 is filled over columns
    // 0 to 8, and the stroke covers column 9. With a PS_NULL pen that edge stays unpainted, and a
    // rect one pixel wide gets no fill at all.
    painter.fillRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1), painter.brush());

    // Declared outside the choice below because the reference may bind to it and is used until the
    // outline is drawn.
    const CPen thinBlack(PS_SOLID, 0, 0);
    const CPen& pen = m_pPen ? *m_pPen : thinBlack;
    painter.setPen(pen.GetQPen());
    if (pen.GetStyle() != PS_NULL && (rect.Width() == 1 || rect.Height() == 1)) {
        // One pixel wide or high, the outline is the whole figure: Qt strokes
        // such a flat rectangle without its first pixel (and a single pixel
        // not at all), so its pixels are filled in the pen's colour, each
        // whole, as a line of the antialiased painter would not be.
        painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), painter.pen().color());
    } else if (pen.GetStyle() != PS_NULL) {
        // drawRect would fill the interior a second time with the painter's brush, which would
        // show with a translucent one. The brush is put back afterwards so that it remains the
        // painter's current brush.
        const QBrush brush = painter.brush();
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(CentredOutline(rect));
        painter.setBrush(brush);
    }
    return TRUE;
}

BOOL CDC::RectangleRect(LPCRECT rect)
{
    return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

// One call both fills and strokes. Without a selected pen or brush the painter's current one is
// used, so there is no black fallback as in Rectangle.
BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_pOutputPainter)
        return FALSE;
    QPainter& painter = *m_pOutputPainter;
    if (m_pBrush)
        painter.setBrush(m_pBrush->GetQBrush());
    if (m_pPen)
        painter.setPen(m_pPen->GetQPen());
    painter.drawEllipse(CentredOutline(ToDeviceRect(left, top, right, bottom)));
    return TRUE;
}

BOOL CDC::EllipseRect(LPCRECT rect)
{
    return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE;
}

// Qt closes the figure from the last point to the first. With the odd-even rule, areas enclosed an
// even number of times stay unfilled, such as the centre of a five-pointed star drawn in one
// stroke.
BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!m_pOutputPainter || !points || count < 1)
        return FALSE;
    QPainter& painter = *m_pOutputPainter;
    if (m_pPen)
        painter.setPen(m_pPen->GetQPen());
    if (m_pBrush)
        painter.setBrush(m_pBrush->GetQBrush());
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon[i] = ToDevice(points[i].x, points[i].y);
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    return TRUE;
}

// Points 0 and 3 are the ends of the curve and points 1 and 2 its control points, hence the
// minimum of four.
BOOL CDC::PolyBezier(const POINT* points, int count)
{
    if (!m_pOutputPainter || !points || count < 4)
        return FALSE;
    QPainter& painter = *m_pOutputPainter;
    if (m_pPen)
        painter.setPen(m_pPen->GetQPen());
    QPainterPath path(QPointF(points[0].x + m_viewportOrg.x + 0.5, points[0].y + m_viewportOrg.y + 0.5));
    path.cubicTo(ToDevice(points[1].x, points[1].y), ToDevice(points[2].x, points[2].y),
                 ToDevice(points[3].x, points[3].y));
    // drawPath would fill the area between the curve and the straight line joining its ends, so
    // the brush is taken off for this one call. The pen was set before the save and therefore
    // stays on the painter.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
    return TRUE;
}

// The right and bottom edges are excluded: a rect from 10 to 20 fills columns 10 to 19. A null
// brush means the painter's current brush, and a given one stays set on the painter afterwards.
void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (!m_pOutputPainter || !rect)
        return;
    QPainter& painter = *m_pOutputPainter;
    if (brush)
        painter.setBrush(brush->GetQBrush());
    const QPoint topLeft = ToDevice(rect->left, rect->top);
    painter.fillRect(QRect(topLeft.x(), topLeft.y(), rect->right - rect->left, rect->bottom - rect->top),
                     painter.brush());
}

// The rectangle is passed on in logical coordinates because FillRect adds the viewport origin;
// adding it here too would shift the fill twice. With no brush selected, FillRect falls back to
// the painter's current one.
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD)
{
    if (!m_pOutputPainter)
        return FALSE;
    const RECT rect{x, y, x + width, y + height};
    FillRect(&rect, m_pBrush);
    return TRUE;
}

// The colour stays behind as the painter's brush, so a later shape drawn with no brush selected is
// filled with it.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    if (!m_pOutputPainter)
        return;
    QPainter& painter = *m_pOutputPainter;
    const QBrush brush(ColorRefToQColor(color));
    painter.setBrush(brush);
    // Whole pixels: the fill covers x <= column < x + cx, like FillRect.
    const QPoint topLeft = ToDevice(x, y);
    painter.fillRect(QRect(topLeft.x(), topLeft.y(), cx, cy), brush);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (rect)
        FillSolidRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, color);
}

// The brush becomes the ink of a one-pixel pen, so a patterned brush gives a patterned frame.
// Unlike in FillRect, a null brush draws nothing. The save and restore keep the painter's own pen
// and brush.
void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (!m_pOutputPainter || !rect || !brush)
        return;
    QPainter& painter = *m_pOutputPainter;
    painter.save();
    painter.setPen(QPen(brush->GetQBrush(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(CentredOutline(ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom)));
    painter.restore();
}

// The outline is two pixels wide and centred on the middle of the edge pixels, so it reaches half
// a pixel outside the rectangle. Its pen and the empty brush stay set on the painter.
void CDC::DrawFocusRect(LPCRECT rect)
{
    if (!m_pOutputPainter || !rect)
        return;
    QPainter& painter = *m_pOutputPainter;
    const QPoint topLeft = ToDevice(rect->left, rect->top);
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    painter.fillRect(QRect(topLeft.x(), topLeft.y(), width, height), kFocusFill);
    painter.setPen(QPen(kFocusOutline, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(topLeft.x() + 0.5, topLeft.y() + 0.5, width - 1, height - 1));
}

// The pixmap is scaled when the source and destination sizes differ.
void CDC::DrawBitmap(LPCRECT destination, const CBitmap* bitmap, LPCRECT source)
{
    if (!m_pOutputPainter || !destination || !bitmap || !bitmap->HasPixmap())
        return;
    const QPixmap& pixmap = *bitmap->GetPixmap();
    const QRect target = CRect(*destination).ToQRect();
    const QRect from = !source || IsAllZero(*source) ? pixmap.rect() : CRect(*source).ToQRect();
    // Qt reads a source width or height of zero or less as reaching to the end of the pixmap, so
    // an empty source would draw a picture instead of nothing.
    if (target.isEmpty() || from.isEmpty())
        return;
    m_pOutputPainter->drawPixmap(target, pixmap, from);
}

// Works on the painter's brush and not on the selected CBrush, so the next shape that applies a
// selected brush overrides it. A patterned or textured brush turns into a solid one.
void CDC::MakeBrushOpaque()
{
    if (!m_pOutputPainter)
        return;
    QColor color = m_pOutputPainter->brush().color();
    color.setAlpha(255);
    m_pOutputPainter->setBrush(QBrush(color, Qt::SolidPattern));
}

// Only the alpha changes; red, green and blue are kept, so a later MakeBrushOpaque brings the same
// colour back.
void CDC::MakeBrushTransparent()
{
    if (!m_pOutputPainter)
        return;
    QColor color = m_pOutputPainter->brush().color();
    color.setAlpha(0);
    m_pOutputPainter->setBrush(QBrush(color, Qt::SolidPattern));
}

} // namespace ov
