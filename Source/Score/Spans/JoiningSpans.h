#pragma once

// The recorded steps that the spans joining two objects (glissandi and
// two-note tremolos) share: creating the empty span in a staff, deleting it
// and moving it into another staff. With an undo history each performs its
// operation (COpLongChunkCreate, COpLongChunkDel, COpLongChunkChangeStaff);
// without one it makes the same change through the routine the operation
// applies. GUI thread.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CLongChunkData;
class COperationRecorder;
class CStaff;

// The new empty span of the kind under the id in the staff; none when the
// staff refuses it.
CLongChunkData* CreateJoiningSpan(COperationRecorder& recorder, CStaff& staff, DWORD kind, DWORD id);
// The span leaves its staff and is destroyed.
void DeleteJoiningSpan(COperationRecorder& recorder, CLongChunkData& span);
// The span goes into the staff and rebuilds its pieces there.
void MoveJoiningSpan(COperationRecorder& recorder, CLongChunkData& span, CStaff& staff);

} // namespace ov
