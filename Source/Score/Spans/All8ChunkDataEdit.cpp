// CAll8ChunkData: creation, deletion and paste of ottava lines.

#include "Score/Spans/All8ChunkData.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

constexpr UINT kDeleteOttavaAltaStep = 44073;
constexpr UINT kDeleteOttavaBassaStep = 44075;

// A new line of the kind under an id from the recorder in the staff's span
// list (recorded with an undo history); none when the staff refuses it.
CAll8ChunkData* MakeOttava(COperationRecorder& recorder, CStaff& staff, int kind)
{
    return dynamic_cast<CAll8ChunkData*>(
        RecordSpanCreation(&recorder, staff, MakeKind("al8-"), recorder.NewId(), kind));
}

} // namespace

CAll8ChunkData* CreateOttavaSpan(COperationRecorder& recorder, CMeasure& beginMeasure, int beginPosition,
                                 CMeasure& endMeasure, int endPosition, int kind)
{
    CStaff* staff = beginMeasure.GetStaff();
    CAll8ChunkData* ottava = staff != nullptr ? MakeOttava(recorder, *staff, kind) : nullptr;
    if (ottava == nullptr)
        return nullptr;
    RecordMarkerCreation(recorder, *ottava, beginMeasure, ottava->GetStartMarkerKind(), beginPosition);
    RecordMarkerCreation(recorder, *ottava, endMeasure, ottava->GetEndMarkerKind(), endPosition);
    return ottava;
}

bool CAll8ChunkData::Delete(COperationRecorder& recorder, int flag)
{
    recorder.Begin(IsAlta() ? kDeleteOttavaAltaStep : kDeleteOttavaBassaStep);
    if (recorder.HasUndoHistory()) {
        // Undo brings back the voice, the shown state and the height.
        SetVoice(recorder, -1);
        SetHidden(recorder, false);
        SetBasePitch(recorder, kDefaultBasePitch);
    }
    const bool deleted = CLongChunkData::Delete(recorder, flag);
    recorder.End();
    return deleted;
}

void CAll8ChunkData::CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& source)
{
    SetVoice(recorder, source.GetVoice());
}

CAll8ChunkData* CAll8ChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                          int offset)
{
    CAll8ChunkData* copy = MakeOttava(recorder, staff, m_kind);
    if (copy == nullptr)
        return nullptr;
    PasteMarkersInto(*copy, recorder, map, offset);
    copy->CopyPropertiesFrom(recorder, *this);
    return copy;
}

} // namespace ov
