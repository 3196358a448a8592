// CDynamicCommonChunkData: creation of a span with its markers and the
// paste of a copy into another staff.

#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"

#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// A new span of the family in the staff under a new id (recorded with an
// undo history); none when the staff refuses it.
CDynamicCommonChunkData* MakeDynamicSpan(COperationRecorder& recorder, CStaff& staff,
                                         const CDynamicCommonChunkData::ChunkTypes& types, int subType)
{
    return dynamic_cast<CDynamicCommonChunkData*>(
        RecordSpanCreation(&recorder, staff, types.DataKind(), recorder.NewId(), subType));
}

} // namespace

CDynamicCommonChunkData* CDynamicCommonChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder,
                                                            CPasteAssociationsMap& map, int offset)
{
    auto* copy = dynamic_cast<CDynamicCommonChunkData*>(PasteMarkedCopy(staff, recorder, map, offset));
    if (copy != nullptr && copy->GetStartMarker() != nullptr && copy->GetEndMarker() != nullptr)
        copy->CopyPropertiesFrom(recorder, *this);
    return copy;
}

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
    RecordMarkerCreation(recorder, *span, beginMeasure, types.BeginKind(), beginPosition);
    RecordMarkerCreation(recorder, *span, endMeasure, types.EndKind(), endPosition);
    return span;
}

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
