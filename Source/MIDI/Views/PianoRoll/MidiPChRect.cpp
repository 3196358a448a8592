/*
 * Draws the triangle of a program change and tells where it lies. Draw works in pixels relative to
 * the measure rectangle, while GetScreenRect and HitTest use OwnerOrigin to deal in pixels of the
 * data area. Each takes the half width from the height, so the shape follows the vertical zoom.
 */
#include "MIDI/Views/PianoRoll/MidiPChRect.h"

#include "MIDI/Views/MidiMeasureRect.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <cstdlib>

namespace ov {

namespace {

constexpr int kMarkedPenWidth = 2;

} // namespace

// A rectangle without an owner counts from (0, 0).
CPoint CMidiPChRect::OwnerOrigin(double h, double v) const
{
    const CRect* owner = GetOwner();
    return owner != nullptr ? CPoint(MidiToPixels(owner->left, h), MidiToPixels(owner->top, v)) : CPoint(0, 0);
}

CRect CMidiPChRect::GetScreenRect(double h, double v) const
{
    const int centre = CentreX(h);
    const int half = HalfWidth(v);
    CRect screen(centre - half, MidiToPixels(top, v), centre + half, MidiToPixels(bottom, v));
    screen.OffsetRect(OwnerOrigin(h, v));
    return screen;
}

bool CMidiPChRect::HitTest(int x, int y, double h, double v) const
{
    const CPoint origin = OwnerOrigin(h, v);
    const int px = x - origin.x;
    const int py = y - origin.y;
    const int centre = CentreX(h);
    const int half = HalfWidth(v);
    // The lower limit rises two pixels for each pixel off the centre. In a triangle 20 high, a
    // point 4 off the centre hits down to 12 below the top.
    return px >= centre - half && px <= centre + half && py >= MidiToPixels(top, v) &&
        py <= MidiToPixels(bottom, v) - 2 * std::abs(centre - px);
}

void CMidiPChRect::Draw(CDC& dc, double h, double v, bool /*outline*/) const
{
    const int apex = MidiToPixels(left, h);
    const int topY = MidiToPixels(top, v);
    const int bottomY = MidiToPixels(bottom, v);
    const int half = (bottomY - topY) / 2;
    CPen markPen;
    CPen* previousPen = nullptr;
    const bool marked = IsMarked();
    if (marked) {
        markPen.CreatePen(PS_SOLID, kMarkedPenWidth, m_outlineColour);
        previousPen = dc.SelectPen(&markPen);
    }
    CBrush brush(IsHighlighted() ? m_highlightColour : m_fillColour);
    CBrush* previousBrush = dc.SelectBrush(&brush);
    const POINT corners[] = { { apex - half, topY }, { apex, bottomY }, { apex + half, topY } };
    dc.Polygon(corners, 3);
    // The old brush and pen go back before the local ones are destroyed.
    dc.SelectBrush(previousBrush);
    if (marked)
        dc.SelectPen(previousPen);
}

} // namespace ov
