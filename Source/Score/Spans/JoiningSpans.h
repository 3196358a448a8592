#pragma once

// The recorded step that the spans joining two objects (glissandi and
// two-note tremolos) share besides their creation (RecordSpanCreation) and
// deletion (RecordSpanRemoval): moving the span into another staff. With an
// undo history it performs COpLongChunkChangeStaff; without one it makes the
// same change through the routine the operation applies. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CLongChunkData;
class COperationRecorder;
class CStaff;

// The span goes into the staff and rebuilds its pieces there.
void MoveJoiningSpan(COperationRecorder& recorder, CLongChunkData& span, CStaff& staff);

} // namespace ov
