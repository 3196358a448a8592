// CLongChunkData: the pieces, events and paste of the spans drawn from
// marker to marker (dynamics, tempo changes).

#include "Score/Spans/LongChunkData.h"

#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ObjectIds.h"
#include "Score/Operations/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/PasteAssociationsMap.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

void CLongChunkData::RebuildMarkerPieces(const std::function<CLongChunk*(DWORD id)>& make)
{
    std::vector<CLongChunk*> kept = GetPieces();
    std::vector<CLongChunk*> pieces;
    const CLongChunkEnd* begin = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
    const CPart* part = GetStaff() != nullptr ? GetStaff()->GetPart() : nullptr;
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    LONG* counter = score != nullptr ? score->GetIdCounter() : nullptr;
    bool reachedEnd = false;
    if (begin != nullptr && end != nullptr && end->GetMeasure() != nullptr) {
        for (CMeasure* measure = begin->GetMeasure(); measure != nullptr && !reachedEnd; measure = measure->GetNext()) {
            reachedEnd = measure == end->GetMeasure();
            const auto reused = std::find_if(kept.begin(), kept.end(),
                                             [measure](const CLongChunk* piece) { return piece->GetMeasure() == measure; });
            if (reused != kept.end()) {
                pieces.push_back(*reused);
                kept.erase(reused);
            } else if (counter != nullptr) {
                if (CLongChunk* piece = make(NextObjectId(*counter))) {
                    piece->PlaceInMeasure(measure);
                    pieces.push_back(piece);
                }
            }
        }
    }
    // An end marker before the begin marker leaves the span without pieces:
    // the ones just made go, the kept ones go with the old list.
    if (!reachedEnd) {
        const std::vector<CLongChunk*>& old = GetPieces();
        for (CLongChunk* piece : pieces) {
            if (std::find(old.begin(), old.end(), piece) == old.end())
                delete piece;
        }
        pieces.clear();
    }
    ReplacePieces(std::move(pieces));
}

void CLongChunkData::LayMarkerPieces()
{
    const std::vector<CLongChunk*>& pieces = GetPieces();
    if (pieces.empty())
        return;
    std::vector<int> starts;
    std::vector<int> ends;
    for (const CLongChunk* piece : pieces) {
        starts.push_back(0);
        ends.push_back(piece->GetMeasure() != nullptr ? piece->GetMeasure()->GetWidth() : 0);
    }
    if (GetStartMarker() != nullptr)
        starts.front() = GetStartMarker()->GetX();
    if (GetEndMarker() != nullptr)
        ends.back() = GetEndMarker()->GetX();
    const std::size_t count = pieces.size();
    std::vector<int> before(count, 0);
    std::vector<int> after(count, 0);
    for (std::size_t index = 1; index < count; ++index)
        before[index] = before[index - 1] + ends[index - 1] - starts[index - 1];
    for (std::size_t index = count - 1; index > 0; --index)
        after[index - 1] = after[index] + ends[index] - starts[index];
    for (std::size_t index = 0; index < count; ++index)
        pieces[index]->SetGeometry(starts[index], ends[index], before[index], after[index]);
}

std::vector<CVerticalEventChunk*> CLongChunkData::GetEventsBetweenMarkers() const
{
    std::vector<CVerticalEventChunk*> events;
    const CLongChunkEnd* begin = GetStartMarker();
    const CLongChunkEnd* end = GetEndMarker();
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
        while (measure != nullptr && position > CMeasureChunk::kMeasureEnd) {
            measure = measure->GetNext();
            position -= CMeasureChunk::kMeasureEnd;
        }
        if (measure == nullptr)
            return false;
        measures[index] = measure;
        positions[index] = position;
    }
    if (measures[0] == measures[1] && positions[1] < positions[0])
        positions[1] = CMeasureChunk::kMeasureEnd;
    RecordMarkerCreation(recorder, copy, *measures[0], copy.GetStartMarkerKind(), positions[0]);
    RecordMarkerCreation(recorder, copy, *measures[1], copy.GetEndMarkerKind(), positions[1]);
    return true;
}

} // namespace ov
