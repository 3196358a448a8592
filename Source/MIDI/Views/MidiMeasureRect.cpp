/*
 * Holds the item rectangles of one measure and keeps each event's per-view record pointing at its
 * rectangle for as long as that exists. Items lie relative to the measure's corner, so hit testing
 * subtracts the corner from the point, while drawing moves the device origin there. Both scale
 * with MidiToPixels, which keeps the clickable boxes in line with the drawn ones.
 */
#include "MIDI/Views/MidiMeasureRect.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include <algorithm>

namespace ov {

namespace {

constexpr COLORREF kItemPenColour = 0xFFFFFF;
// The measure-repeat sign: staff spacing one sixteenth of the row's pixel
// height, at the notation fonts' full scale.
constexpr int kRepeatSignDivisor = 16;
constexpr double kRepeatSignScale = 100.0;

} // namespace

CMidiMeasureRect::~CMidiMeasureRect()
{
    RemoveAll();
}

CMidiRect* CMidiMeasureRect::AddRect(std::unique_ptr<CMidiRect> rect)
{
    if (rect == nullptr)
        return nullptr;
    rect->SetOwner(this);
    if (CMidiTrackEvent* event = rect->GetEvent())
        event->SetViewRect(m_pView, rect.get());
    // Moving the unique_ptr, or growing the vector later, leaves the rectangle at its address, so
    // the pointer recorded in the event stays valid.
    m_items.push_back(std::move(rect));
    return m_items.back().get();
}

void CMidiMeasureRect::RemoveAll()
{
    for (const std::unique_ptr<CMidiRect>& item : m_items) {
        CMidiTrackEvent* event = item->GetEvent();
        // The record is cleared only if it still names this item; the event may have been given
        // another rectangle for the view since.
        if (event != nullptr && event->GetViewRect(m_pView) == item.get())
            event->RemoveViewRect(m_pView);
    }
    m_items.clear();
}

CMidiRect* CMidiMeasureRect::HitTest(int x, int y, double h, double v) const
{
    const int px = x - MidiToPixels(left, h);
    const int py = y - MidiToPixels(top, v);
    // Where boxes overlap or share an edge, the item added first wins.
    for (const std::unique_ptr<CMidiRect>& item : m_items) {
        if (MidiToPixels(item->left, h) <= px && px <= MidiToPixels(item->right, h) &&
            MidiToPixels(item->top, v) <= py && py <= MidiToPixels(item->bottom, v))
            return item.get();
    }
    return nullptr;
}

void CMidiMeasureRect::Draw(CDC& dc, double h, double v, CNotationFontSet& fonts) const
{
    CPen pen(PS_SOLID, 0, kItemPenColour);
    CPen* previous = dc.SelectPen(&pen);
    const CRect box(MidiToPixels(left, h), MidiToPixels(top, v), MidiToPixels(right, h), MidiToPixels(bottom, v));
    if (m_pMeasure != nullptr && m_pMeasure->RepeatsLast()) {
        // A box 160 pixels high gives a spacing of 10; one below 16 pixels would give 0 and is
        // raised to 1.
        const int spacing = std::max(1, box.Height() / kRepeatSignDivisor);
        fonts.SetFontScale(&dc, spacing, spacing, kRepeatSignScale);
        fonts.DrawMeasureRepeat((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    } else {
        const CPoint origin = dc.OffsetViewportOrg(box.left, box.top);
        for (const std::unique_ptr<CMidiRect>& item : m_items)
            item->Draw(dc, h, v, m_nOutline != 0);
        // The origin goes back to its earlier value, or the next measure would be drawn shifted.
        dc.SetViewportOrg(origin.x, origin.y);
    }
    // The pen is a local object and must be out of the device context before it is destroyed.
    dc.SelectPen(previous);
}

} // namespace ov
