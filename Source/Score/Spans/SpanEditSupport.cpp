/*
 * Places the copy of a marked span in its pasted measures. PasteMarkedSpan makes the bare span
 * first, looks up both measures, shifts and carries the two positions, then creates the markers
 * and copies the properties. If a marker or measure is missing it stops early and returns the copy
 * bare, so a result does not prove that markers exist.
 */
#include "Score/Spans/SpanEditSupport.h"

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <memory>

namespace ov {

void CarrySpanPosition(CMeasure*& measure, int& position)
{
    while (measure != nullptr && position > CMeasureChunk::kMeasureEnd) {
        CMeasure* next = measure->GetNext();
        // Checked before either value changes, so measure and position stay a matching pair. At
        // the staff's last measure the position is left above 0x8000; elsewhere 0x9000 becomes
        // 0x1000 in the next measure.
        if (next == nullptr)
            break;
        position -= CMeasureChunk::kMeasureEnd;
        measure = next;
    }
}

CLongChunkData* PasteMarkedSpan(const CLongChunkData& original, CStaff& staff, COperationRecorder& recorder,
                                const CPasteAssociationsMap& map, int shift, DWORD startKind, DWORD endKind)
{
    CLongChunkData* copy = RecordSpanCreation(&recorder, staff, original.GetKind(), recorder.NewId());
    if (copy == nullptr)
        return nullptr;
    const CLongChunkEnd* start = original.GetStartMarker();
    const CLongChunkEnd* end = original.GetEndMarker();
    if (start == nullptr || end == nullptr || start->GetMeasure() == nullptr || end->GetMeasure() == nullptr)
        return copy;
    // A marker just before the measure's first note (position -1) lands
    // with the measure's start.
    CMeasure* startMeasure = map.FindMeasure(start->GetMeasure()->GetId(), std::max(start->GetPosition(), 0));
    CMeasure* endMeasure = map.FindMeasure(end->GetMeasure()->GetId(), std::max(end->GetPosition(), 0));
    int startPos = start->GetPosition() + shift;
    int endPos = end->GetPosition() + shift;
    CarrySpanPosition(startMeasure, startPos);
    CarrySpanPosition(endMeasure, endPos);
    if (startMeasure == nullptr || endMeasure == nullptr)
        return copy;
    // Compared after the carrying, when both positions count from the same measure. A start at
    // 0x6000 with an end at 0x2000 gets its end at 0x8000.
    if (startMeasure == endMeasure && endPos < startPos)
        endPos = CMeasureChunk::kMeasureEnd;
    RecordMarkerCreation(recorder, *copy, *startMeasure, startKind, startPos);
    RecordMarkerCreation(recorder, *copy, *endMeasure, endKind, endPos);
    copy->CopyPropertiesFrom(recorder, original);
    return copy;
}

} // namespace ov
