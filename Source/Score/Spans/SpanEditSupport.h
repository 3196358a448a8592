#pragma once

// What the span kinds share when they make themselves and their markers:
// span data made in a staff (recorded with a history), a marker placed in
// its measure, and a pasted position carried into the following measures.
// GUI thread, or the worker thread that builds a score no view shows yet.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CLongChunkData;
class CLongChunkEnd;
class CMeasure;
class COperationRecorder;
class CPasteAssociationsMap;
class CStaff;

// Span data of the kind with the id in the staff: a COpLongChunkCreate
// performed with a recorder that keeps a history, else made directly. The
// span, or none when the staff refuses it.
CLongChunkData* CreateSpanInStaff(COperationRecorder* recorder, CStaff& staff, DWORD kind, DWORD id);
// A new marker of the kind at the position, attached to the span and to
// the measure, without recording.
CLongChunkEnd* AddSpanMarker(CLongChunkData& span, DWORD kind, DWORD id, CMeasure& measure, int position);
// Moves a position above 0x8000 into the following measures of the staff,
// 0x8000 at a time, while there is a next measure.
void CarrySpanPosition(CMeasure*& measure, int& position);
// A pasted copy of the span made in the staff (recorded), its markers (of
// the two kinds) in the measures the map gives for the original's, moved
// by shift and carried on; an end before the start in one measure goes to
// the measure's end. With both markers placed the copy takes the
// original's properties. The copy, or none when the staff refuses it.
CLongChunkData* PasteMarkedSpan(const CLongChunkData& original, CStaff& staff, COperationRecorder& recorder,
                                const CPasteAssociationsMap& map, int shift, DWORD startKind, DWORD endKind);

} // namespace ov
