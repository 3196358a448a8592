/*
 * Applies the select, mark and pick flags to a whole subtree. Each operation visits the children,
 * which recurse with the same self value, and then the object's own events. So self governs the
 * container flags at every level, while events are changed either way. The default visitors do
 * nothing, so a class supplies only the levels it has.
 */
#include "MIDI/MidiRangeSelectionObject.h"

namespace ov {

void CMidiRangeSelectionObject::SelectAll(bool self)
{
    if (self)
        Select();
    ForEachChild([self](CMidiRangeSelectionObject& child) { child.SelectAll(self); });
    ForEachEvent([](CMidiObject& event) { event.Select(); });
}

void CMidiRangeSelectionObject::DeselectAll(bool self)
{
    ForEachChild([self](CMidiRangeSelectionObject& child) { child.DeselectAll(self); });
    ForEachEvent([](CMidiObject& event) { event.Deselect(); });
    if (self)
        Deselect();
}

void CMidiRangeSelectionObject::MarkAll(bool self)
{
    // The stored range is cleared at each level even when self is false, so no old partial range
    // outlives a full mark.
    SetRange(-1, -1);
    if (self)
        Mark();
    ForEachChild([self](CMidiRangeSelectionObject& child) { child.MarkAll(self); });
    ForEachEvent([](CMidiObject& event) { event.Mark(); });
}

void CMidiRangeSelectionObject::UnmarkAll(bool self)
{
    SetRange(-1, -1);
    ForEachChild([self](CMidiRangeSelectionObject& child) { child.UnmarkAll(self); });
    ForEachEvent([](CMidiObject& event) { event.Unmark(); });
    if (self)
        Unmark();
}

void CMidiRangeSelectionObject::SetPickedAll(bool picked, bool self)
{
    ForEachChild([picked, self](CMidiRangeSelectionObject& child) { child.SetPickedAll(picked, self); });
    ForEachEvent([picked](CMidiObject& event) { event.SetPicked(picked); });
    if (self)
        SetPicked(picked);
}

void CMidiRangeSelectionObject::PickMarkedAll(bool self)
{
    ForEachChild([self](CMidiRangeSelectionObject& child) { child.PickMarkedAll(self); });
    // This copies the flag rather than adding to it: an unmarked event loses its picked flag.
    ForEachEvent([](CMidiObject& event) { event.PickMarked(); });
    if (self)
        PickMarked();
}

void CMidiRangeSelectionObject::StoreRangeWithin(LONG start, LONG end, LONG endTick)
{
    // With an end tick of 960, a start of 960 stores no range, while 480 to 1200 is stored whole:
    // the end is not cut to the object.
    if (start >= endTick)
        SetRange(-1, -1);
    else
        SetRange(start, end);
}

} // namespace ov
