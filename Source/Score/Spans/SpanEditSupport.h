#pragma once

// What the span kinds share when they paste themselves: a pasted position
// carried into the following measures, and the copy of a span drawn from
// marker to marker.
// GUI thread, or the worker thread that builds a score no view shows yet.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CLongChunkData;
class CMeasure;
class COperationRecorder;
class CPasteAssociationsMap;
class CStaff;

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
