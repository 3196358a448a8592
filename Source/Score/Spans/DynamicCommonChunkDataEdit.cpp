// CDynamicCommonChunkData: creation of a span with its markers and the
// paste of a copy into another staff.

#include "Score/Spans/DynamicCommonChunkData.h"

#include "Score/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/PasteAssociationsMap.h"
#include "Score/Spans/CrescendoChunkData.h"
#include "Score/Spans/HairpinChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staff.h"

namespace ov {

namespace {

// The span data of the family under the id in the staff's span list; none
// when the staff refuses it. Span creation is not recorded yet.
CDynamicCommonChunkData* MakeDynamicSpan(COperationRecorder& recorder, CStaff& staff,
                                         const CDynamicCommonChunkData::ChunkTypes& types, int subType)
{
    recorder.WarnUnrecorded("recorded span creation");
    CDynamicCommonChunkData* span = types.Create(recorder.NewId(), subType);
    // A refused span has no staff to hold it, so it is deleted here and the callers get null
    // before any marker is made.
    if (!span->SetStaff(&staff)) {
        delete span;
        return nullptr;
    }
    return span;
}

// A marker of the kind at the position of the measure, attached to the
// span and the measure. Marker creation is not recorded yet.
void AddDynamicMarker(COperationRecorder& recorder, CDynamicCommonChunkData& span, DWORD kind, CMeasure& measure,
                      int position)
{
    recorder.WarnUnrecorded("recorded span marker creation");
    auto* marker = new CLongChunkEnd(kind, recorder.NewId());
    // The position is set before the marker joins the span and the measure, so neither receives it
    // at a default place.
    marker->SetPositionDirect(position);
    span.AttachMarker(*marker);
    marker->AttachToMeasure(measure);
}

} // namespace

// Returns null only when the staff refuses the span. Both marker places are worked out before
// either marker is made, so a place that cannot be found returns a copy that is already in the
// staff but has no markers, pieces or copied properties.
CDynamicCommonChunkData* CDynamicCommonChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder,
                                                            CPasteAssociationsMap& map, int offset)
{
    CDynamicCommonChunkData* copy = MakeDynamicSpan(recorder, staff, m_types, m_subType);
    if (copy == nullptr)
        return nullptr;
    CMeasure* measures[2] = { nullptr, nullptr };
    int positions[2] = { 0, 0 };
    const CLongChunkEnd* markers[2] = { GetStartMarker(), GetEndMarker() };
    for (int index = 0; index < 2; ++index) {
        const CLongChunkEnd* marker = markers[index];
        if (marker == nullptr || marker->GetMeasure() == nullptr)
            return copy;
        // The map is asked with the unshifted source position; the offset is added afterwards and
        // may still move the marker into a later measure.
        CMeasure* measure = map.FindMeasure(marker->GetMeasure()->GetId(), marker->GetPosition());
        int position = marker->GetPosition() + offset;
        // A position beyond kMeasureEnd is carried on: kMeasureEnd + 10 becomes 10 in the next
        // measure. Exactly kMeasureEnd stays where it is. When the staff runs out of measures, the
        // loop ends with null.
        while (measure != nullptr && position > CMeasureChunk::kMeasureEnd) {
            measure = measure->GetNext();
            position -= CMeasureChunk::kMeasureEnd;
        }
        if (measure == nullptr)
            return copy;
        measures[index] = measure;
        positions[index] = position;
    }
    // Keeps the end from lying before the begin inside one measure: with the begin at 30 and the
    // end at 10, the end moves to kMeasureEnd.
    if (measures[0] == measures[1] && positions[1] < positions[0])
        positions[1] = CMeasureChunk::kMeasureEnd;
    AddDynamicMarker(recorder, *copy, m_types.BeginKind(), *measures[0], positions[0]);
    AddDynamicMarker(recorder, *copy, m_types.EndKind(), *measures[1], positions[1]);
    // The pieces run from marker to marker, so both markers have to be in their measures first.
    copy->RebuildChunks();
    copy->CopyPropertiesFrom(recorder, *this);
    return copy;
}

// Takes the staff from the begin measure and opens no undo step itself. If the end measure cannot
// be reached going forward from the begin measure, RebuildChunks leaves the span without pieces,
// yet the span is returned; null means no staff, or one that refused the span.
CDynamicCommonChunkData* CreateDynamicSpan(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                           CMeasure& endMeasure, int endPosition,
                                           const CDynamicCommonChunkData::ChunkTypes& types, int subType)
{
    CStaff* staff = beginMeasure.GetStaff();
    if (staff == nullptr)
        return nullptr;
    CDynamicCommonChunkData* span = MakeDynamicSpan(recorder, *staff, types, subType);
    if (span == nullptr)
        return nullptr;
    AddDynamicMarker(recorder, *span, types.BeginKind(), beginMeasure, beginPosition);
    AddDynamicMarker(recorder, *span, types.EndKind(), endMeasure, endPosition);
    span->RebuildChunks();
    return span;
}

// Crescendo and hairpin spans share all of CreateDynamicSpan; the types object alone decides which
// span is created and the kinds of its markers.
CDynamicCommonChunkData* CreateCrescendoSpan(COperationRecorder& recorder, CMeasure& beginMeasure,
                                             int beginPosition, CMeasure& endMeasure, int endPosition, int subType)
{
    return CreateDynamicSpan(recorder, beginMeasure, beginPosition, endMeasure, endPosition,
                             CCrescendoChunkData::CCrescendoTypes(), subType);
}

CDynamicCommonChunkData* CreateHairpinSpan(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                           CMeasure& endMeasure, int endPosition, int subType)
{
    return CreateDynamicSpan(recorder, beginMeasure, beginPosition, endMeasure, endPosition,
                             CHairpinChunkData::CHairpinTypes(), subType);
}

} // namespace ov
