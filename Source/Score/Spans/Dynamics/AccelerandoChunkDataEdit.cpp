// CAccelerandoChunkData: creation with its markers, deletion, copies and
// paste.

#include "Score/Spans/Dynamics/AccelerandoChunkData.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/ModelOperations/Chunks/TempoOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

namespace ov {

bool CAccelerandoChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(GetDeleteStepName(m_kind));
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpAccelBeginEndValues>(*this, GetStartPercent(), GetEndPercent()));
        SetBasePitch(recorder, GetBasePitch());
        SetHidden(recorder, false);
        SetUncommonName(recorder, CString());
    }
    // The span is gone after this.
    const bool deleted = RecordSpanDeletion(recorder, *this);
    recorder.End();
    return deleted;
}

void CAccelerandoChunkData::CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other)
{
    const auto* source = dynamic_cast<const CTempoChunkData*>(&other);
    if (source == nullptr)
        return;
    SetBasePitch(recorder, source->GetBasePitch());
    const int start = source->GetStartPercent();
    const int end = source->GetEndPercent();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpAccelBeginEndValues>(*this, start, end); },
        [&] {
            SetStartPercentDirect(start);
            SetEndPercentDirect(end);
        });
    SetUncommonName(recorder, source->GetUncommonName());
    SetStartEndPercent(recorder, start, end);
}

CAccelerandoChunkData* CAccelerandoChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder,
                                                        CPasteAssociationsMap& map, int offset)
{
    auto* copy = dynamic_cast<CAccelerandoChunkData*>(PasteMarkedCopy(staff, recorder, map, offset));
    if (copy != nullptr && copy->GetStartMarker() != nullptr && copy->GetEndMarker() != nullptr)
        copy->CopyPropertiesFrom(recorder, *this);
    return copy;
}

CAccelerandoChunkData* CreateAccelerandoSpan(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                             CMeasure& endMeasure, int endPosition, int kind)
{
    CStaff* staff = beginMeasure.GetStaff();
    if (staff == nullptr)
        return nullptr;
    auto* span = dynamic_cast<CAccelerandoChunkData*>(
        RecordSpanCreation(&recorder, *staff, MakeKind("acc-"), recorder.NewId(), kind));
    if (span == nullptr)
        return nullptr;
    RecordMarkerCreation(recorder, *span, beginMeasure, MakeKind("acc["), beginPosition);
    RecordMarkerCreation(recorder, *span, endMeasure, MakeKind("acc]"), endPosition);
    return span;
}

} // namespace ov
