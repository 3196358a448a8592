#include "Score/Spans/SpanEditSupport.h"

#include "Score/Measure.h"
#include "Score/Operations/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staff.h"

#include <memory>

namespace ov {

CLongChunkData* CreateSpanInStaff(COperationRecorder* recorder, CStaff& staff, DWORD kind, DWORD id)
{
    const bool made = RecordOrApply(
        recorder, [&] { return std::make_unique<COpLongChunkCreate>(staff, kind, id); },
        [&] { return staff.CreateSpanDirect(kind, id); });
    return made ? dynamic_cast<CLongChunkData*>(staff.FindSpanData(id)) : nullptr;
}

CLongChunkEnd* AddSpanMarker(CLongChunkData& span, DWORD kind, DWORD id, CMeasure& measure, int position)
{
    auto* marker = new CLongChunkEnd(kind, id);
    marker->SetPositionDirect(position);
    span.AttachMarker(*marker);
    marker->AttachToMeasure(measure);
    return marker;
}

void CarrySpanPosition(CMeasure*& measure, int& position)
{
    while (measure != nullptr && position > CMeasureChunk::kMeasureEnd) {
        CMeasure* next = measure->GetNext();
        if (next == nullptr)
            break;
        position -= CMeasureChunk::kMeasureEnd;
        measure = next;
    }
}

} // namespace ov
