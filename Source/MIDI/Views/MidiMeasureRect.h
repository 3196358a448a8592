#pragma once

// CMidiMeasureRect: one measure of one row of a graphical MIDI view, in
// absolute logical units (ticks from the part's start across, row units
// from the first row's top down), holding the item rectangles of the
// events the view shows there in the order the view added them (event
// time order). A measure that repeats the previous one shows only the
// measure-repeat sign.
//
// The view owns its measure rectangles, a measure rectangle its items; the
// events' per-view records of the items are removed before the items go.
// GUI thread.

#include "Mac/MacMFC/Rect.h"

#include <memory>
#include <vector>

namespace ov {

class CDC;
class CMidiMeasure;
class CMidiRect;
class CMidiViewBase;
class CNotationFontSet;

class CMidiMeasureRect : public CRect {
public:
    CMidiMeasureRect(CMidiMeasure* measure, const CMidiViewBase* view) : m_pMeasure(measure), m_pView(view) {}
    virtual ~CMidiMeasureRect();
    CMidiMeasureRect(const CMidiMeasureRect&) = delete;
    CMidiMeasureRect& operator=(const CMidiMeasureRect&) = delete;

    // Takes the item, makes itself its owner and records it as its event's
    // rectangle for the view; the item as handed in.
    CMidiRect* AddRect(std::unique_ptr<CMidiRect> rect);
    // Every item goes, its event's record for the view first.
    void RemoveAll();
    // The first item whose pixel box holds the point (pixels of the data
    // area), right and bottom edges included; none when no item does.
    CMidiRect* HitTest(int x, int y, double h, double v) const;
    // The items with the device origin moved to the rectangle's corner, with
    // a white hairline as the outline pen; for a measure that repeats the
    // previous one only the measure-repeat sign of the notation font,
    // centred, through the view's font set.
    virtual void Draw(CDC& dc, double h, double v, CNotationFontSet& fonts) const;

    CMidiMeasure* GetMeasure() const { return m_pMeasure; }
    const CMidiViewBase* GetView() const { return m_pView; }
    const std::vector<std::unique_ptr<CMidiRect>>& GetItems() const { return m_items; }
    int GetCount() const { return static_cast<int>(m_items.size()); }

    // Handed to every item's Draw.
    int m_nOutline = 0;

private:
    CMidiMeasure* m_pMeasure;
    const CMidiViewBase* m_pView;
    std::vector<std::unique_ptr<CMidiRect>> m_items;
};

} // namespace ov
