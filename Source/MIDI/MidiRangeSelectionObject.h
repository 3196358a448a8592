#pragma once

// CMidiRangeSelectionObject: the base of the MIDI model, its parts, tracks
// and measures. It keeps the marked tick range (-1 on a side leaves that side
// open; model, part and track store model ticks, a measure ticks from its
// system's start) and the operations that select, mark and pick everything
// beneath an object, recursing down the tree: a model into its parts, a part
// into its tracks, a track into its measures, a measure into its events.
//
// GUI thread.

#include "MIDI/MidiObject.h"

#include <functional>

namespace ov {

class CMidiRangeSelectionObject : public CMidiObject {
public:
    explicit CMidiRangeSelectionObject(LONG id = -1) : CMidiObject(id) {}

    LONG GetRangeStart() const { return m_rangeStart; }
    LONG GetRangeEnd() const { return m_rangeEnd; }

    // With self the object's own flag too: selected before the children,
    // deselected, unmarked and picked after them.
    virtual void SelectAll(bool self);
    virtual void DeselectAll(bool self);
    // Stores the range (or none when it starts past the object's end),
    // marks the object and passes the range to the children it overlaps. A
    // channel event is marked only when the bit of its channel (mod 32) is
    // set in the mask.
    virtual void MarkRange(LONG start, LONG end, DWORD channelMask) = 0;
    // The range becomes none.
    virtual void MarkAll(bool self);
    virtual void UnmarkAll(bool self);
    virtual void SetPickedAll(bool picked, bool self);
    virtual void PickMarkedAll(bool self);

protected:
    void SetRange(LONG start, LONG end)
    {
        m_rangeStart = start;
        m_rangeEnd = end;
    }
    // The range, or none when it starts at or past the end tick.
    void StoreRangeWithin(LONG start, LONG end, LONG endTick);
    // The objects beneath in order: parts, tracks or measures.
    virtual void ForEachChild(const std::function<void(CMidiRangeSelectionObject&)>& /*visit*/) {}
    // The events of a measure in list order.
    virtual void ForEachEvent(const std::function<void(CMidiObject&)>& /*visit*/) {}

private:
    LONG m_rangeStart = -1;
    LONG m_rangeEnd = -1;
};

} // namespace ov
