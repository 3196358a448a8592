#pragma once

// Joining one vertical event into another: the measure's snapping of close
// events and the joining of columns after recognition share it.

namespace ov {

class CMeasure;
class COperationRecorder;
class CVerticalEventChunk;

// Every voice of the event joins the base (its spans now begin and end
// there) and its syllables are joined to the base's verse by verse. The
// event is left without voices.
void JoinEventInto(COperationRecorder& recorder, CVerticalEventChunk& event, CVerticalEventChunk& base);

// An event emptied by joining leaves the measure: with an undo history as a
// recorded deletion, so that undo finds it again for the voices that come
// back.
void RemoveJoinedEvent(COperationRecorder& recorder, CMeasure& measure, CVerticalEventChunk& event);

} // namespace ov
