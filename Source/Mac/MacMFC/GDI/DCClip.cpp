// Device contexts: the clip region and its application to the painter.

#include "Mac/MacMFC/GDI/DC.h"

#include <QtGui/QPainter>

namespace ov {

namespace {

// The area of a context that has none of its own: large enough for any
// device, small enough that its width still fits in 32 bits.
constexpr int kUnbounded = 0x3FFFFFFF;

// The painter settings that a change of the clip keeps: the clip lives in a
// painter state of its own, and popping that state must not undo the pen,
// brush, font, drawing mode or transformation set since it was pushed.
class PainterSettings {
public:
    explicit PainterSettings(const QPainter& painter)
        : m_pen(painter.pen()), m_brush(painter.brush()), m_font(painter.font()),
          m_background(painter.background()), m_backgroundMode(painter.backgroundMode()),
          m_compositionMode(painter.compositionMode()), m_transform(painter.worldTransform()),
          m_brushOrigin(painter.brushOrigin()), m_opacity(painter.opacity()), m_renderHints(painter.renderHints())
    {
    }

    void RestoreTo(QPainter& painter) const
    {
        painter.setPen(m_pen);
        painter.setBrush(m_brush);
        painter.setFont(m_font);
        painter.setBackground(m_background);
        painter.setBackgroundMode(m_backgroundMode);
        painter.setCompositionMode(m_compositionMode);
        painter.setWorldTransform(m_transform);
        painter.setBrushOrigin(m_brushOrigin);
        painter.setOpacity(m_opacity);
        painter.setRenderHints(m_renderHints);
    }

private:
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QBrush m_background;
    Qt::BGMode m_backgroundMode;
    QPainter::CompositionMode m_compositionMode;
    QTransform m_transform;
    QPointF m_brushOrigin;
    qreal m_opacity;
    QPainter::RenderHints m_renderHints;
};

} // namespace

void CDC::ApplyClipRegion(const CRgn& region)
{
    if (!m_pOutputPainter)
        return;
    QPainter& painter = *m_pOutputPainter;
    if (m_clipSaved) {
        const PainterSettings settings(painter);
        painter.restore();
        m_clipSaved = false;
        settings.RestoreTo(painter);
    }
    if (region.IsNull())
        return;
    painter.save();
    m_clipSaved = true;
    painter.setClipping(true);
    painter.setClipRegion(region.ToQRegion(), Qt::ReplaceClip);
}

int CDC::SelectClipRgn(const CRgn* region)
{
    if (region) {
        m_clipRegion.CopyRgn(region);
        m_clipRegion.SetNull(false);
    } else {
        if (m_pWnd)
            ResetClipToWindow();
        m_clipRegion.SetNull(true);
    }
    ApplyClipRegion(m_clipRegion);
    return 1;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    if (!m_pWnd && m_clipRegion.IsNull())
        m_clipRegion.CreateRectRgn(-kUnbounded, -kUnbounded, kUnbounded, kUnbounded);
    m_clipRegion.IntersectWithRect(CRect(left, top, right, bottom));
    ApplyClipRegion(m_clipRegion);
    return 1;
}

int CDC::IntersectClipRect(LPCRECT rect)
{
    return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : RGN_ERROR;
}

int CDC::GetClipBox(LPRECT rect) const
{
    return m_clipRegion.GetRgnBox(rect);
}

} // namespace ov
