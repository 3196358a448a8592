#pragma once

// The recorded steps that the spans joining two objects (glissandi and
// two-note tremolos) share besides their creation (CreateSpanInStaff):
// deleting the span and moving it into another staff. With an undo history
// each performs its operation (COpLongChunkDel, COpLongChunkChangeStaff);
// without one it makes the same change through the routine the operation
// applies. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CLongChunkData;
class COperationRecorder;
class CStaff;

// The span leaves its staff and is destroyed.
void DeleteJoiningSpan(COperationRecorder& recorder, CLongChunkData& span);
// The span goes into the staff and rebuilds its pieces there.
void MoveJoiningSpan(COperationRecorder& recorder, CLongChunkData& span, CStaff& staff);

} // namespace ov
