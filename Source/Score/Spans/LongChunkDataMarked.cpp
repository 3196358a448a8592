// CLongChunkData: the pieces, events and paste of the spans drawn from
// marker to marker (dynamics, tempo changes).

#include "Score/Spans/LongChunkData.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

// Both markers are needed to bound the range. With either one missing, two null measures go to
// RebuildPieces, so it gets a full range or none and never half of one.
void CLongChunkData::RebuildMarkerPieces(const std::function<CLongChunk*(DWORD id)>& make)
{
    const CLongChunkEnd* begin = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    if (begin != nullptr && end != nullptr)
        RebuildPieces(begin->GetMeasure(), end->GetMeasure(), make);
    else
        RebuildPieces(nullptr, nullptr, make);
}

void CLongChunkData::LayMarkerPieces()
{
    const std::vector<CLongChunk*>& pieces = GetPieces();
    if (pieces.empty())
        return;
    // Without a marker the pieces run from the start of the first measure
    // or to the end of the last.
    const CMeasure* last = pieces.back()->GetMeasure();
    // The start X counts in the first piece's measure and the end X in the last piece's, so the
    // two can't be compared with each other when the span crosses a bar line.
    const int startX = GetStartMarker() != nullptr ? GetStartMarker()->GetX() : 0;
    const int endX = GetEndMarker() != nullptr ? GetEndMarker()->GetX() : last != nullptr ? last->GetWidth() : 0;
    LayPiecesEndToEnd(startX, endX);
}

// Walks the chunk lists from the start marker's measure onward and collects the 'vert' chunks that
// stand after the start marker and before the end marker in list order. Positions are not
// compared.
std::vector<CVerticalEventChunk*> CLongChunkData::GetEventsBetweenMarkers() const
{
    std::vector<CVerticalEventChunk*> events;
    const CLongChunkEnd* begin = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    // A single marker in both roles would enclose nothing, and a missing one leaves the walk
    // without a bound.
    if (begin == nullptr || end == nullptr || begin == end)
        return events;
    const CMeasure* last = end->GetMeasure();
    bool started = false;
    for (CMeasure* measure = begin->GetMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (CScoreObject* object : measure->GetChunks()) {
            if (object == begin) {
                started = true;
                continue;
            }
            // The usual exit. If the end marker is listed ahead of the start marker in one
            // measure, the walk stops here with an empty result.
            if (object == end)
                return events;
            if (started && object->GetKind() == MakeKind("vert"))
                events.push_back(static_cast<CVerticalEventChunk*>(object));
        }
        // A marker that is not in its measure's list ends the walk.
        if (measure == last || !started)
            break;
    }
    return events;
}

CLongChunkData* CLongChunkData::PasteMarkedCopy(CStaff& staff, COperationRecorder& recorder,
                                                CPasteAssociationsMap& map, int offset) const
{
    CLongChunkData* copy = RecordSpanCreation(&recorder, staff, GetKind(), recorder.NewId(), GetSubType());
    if (copy != nullptr)
        PasteMarkersInto(*copy, recorder, map, offset);
    return copy;
}

// Works out both places before it records anything, so a false result means that the copy got
// neither marker.
bool CLongChunkData::PasteMarkersInto(CLongChunkData& copy, COperationRecorder& recorder,
                                      const CPasteAssociationsMap& map, int offset) const
{
    CMeasure* measures[2] = { nullptr, nullptr };
    int positions[2] = { 0, 0 };
    const CLongChunkEnd* markers[2] = { GetStartMarker(), GetEndMarker() };
    for (int index = 0; index < 2; ++index) {
        const CLongChunkEnd* marker = markers[index];
        if (marker == nullptr || marker->GetMeasure() == nullptr)
            return false;
        CMeasure* measure = map.FindMeasure(marker->GetMeasure()->GetId(), marker->GetPosition());
        int position = marker->GetPosition() + offset;
        // Carries an overflow into the following measures. With a measure end of 0x8000, position
        // 0x7000 and offset 0x2000 give 0x9000, which becomes 0x1000 of the next measure; exactly
        // 0x8000 stays where it is.
        while (measure != nullptr && position > CMeasureChunk::kMeasureEnd) {
            measure = measure->GetNext();
            position -= CMeasureChunk::kMeasureEnd;
        }
        if (measure == nullptr)
            return false;
        measures[index] = measure;
        positions[index] = position;
    }
    // Two source measures can map to the same target. A start at 0x6000 and an end at 0x2000 would
    // then be reversed, so the end goes to the measure's end.
    if (measures[0] == measures[1] && positions[1] < positions[0])
        positions[1] = CMeasureChunk::kMeasureEnd;
    RecordMarkerCreation(recorder, copy, *measures[0], copy.GetStartMarkerKind(), positions[0]);
    RecordMarkerCreation(recorder, copy, *measures[1], copy.GetEndMarkerKind(), positions[1]);
    return true;
}

} // namespace ov
