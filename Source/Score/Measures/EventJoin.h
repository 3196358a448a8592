#pragma once

// Joining one vertical event into another: the measure's snapping of close
// events and the joining of columns after recognition share it.

namespace ov {

class COperationRecorder;
class CVerticalEventChunk;

// Every voice of the event joins the base (its spans now begin and end
// there) and its syllables are joined to the base's verse by verse. The
// event is left without voices.
void JoinEventInto(COperationRecorder& recorder, CVerticalEventChunk& event, CVerticalEventChunk& base);

} // namespace ov
