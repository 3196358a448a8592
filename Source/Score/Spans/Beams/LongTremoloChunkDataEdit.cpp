// CLongTremoloChunkData: creation between two stems, deletion, paste and
// the move into the staff of its stems, each as undoable operations.

#include "Score/Spans/Beams/LongTremoloChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/JoiningSpans.h"
#include "Score/Staves/Staff.h"

namespace ov {

// The checks stand before Begin, so a refusal opens no undo step: a first stem without a staff,
// the same stem twice, or a stem that already carries a tremolo. The staff comes from the first
// stem alone.
CLongTremoloChunkData* CLongTremoloChunkData::CreateTremolo(COperationRecorder& recorder, CStemChunk& firstStem,
                                                            CStemChunk& secondStem)
{
    CMeasure* measure = firstStem.GetMeasure();
    CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    if (staff == nullptr || &firstStem == &secondStem || firstStem.GetTremolo() != nullptr
        || secondStem.GetTremolo() != nullptr)
        return nullptr;
    recorder.Begin(kInsertTremoloStep);
    auto* tremolo =
        dynamic_cast<CLongTremoloChunkData*>(RecordSpanCreation(&recorder, *staff, MakeKind("tre-"), recorder.NewId()));
    // The cast gives null when no tremolo was created; the stems are then left alone, but End
    // still runs to close the step begun above.
    if (tremolo != nullptr) {
        tremolo->Associate(recorder, firstStem);
        tremolo->Associate(recorder, secondStem);
    }
    recorder.End();
    return tremolo;
}

bool CLongTremoloChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(kDeleteTremoloStep);
    // Undo brings the strokes back.
    SetProperty(recorder, kPropertyStrokes, 1);
    // The braces copy both pointers before the loop starts, so Deassociate may change m_stems
    // without disturbing the walk. Releasing the second stem first lets an undo, which runs
    // backwards, attach the first stem first, as CreateTremolo does.
    for (CStemChunk* stem : { m_stems[1], m_stems[0] }) {
        if (stem != nullptr)
            Deassociate(recorder, *stem);
    }
    RecordSpanRemoval(recorder, *this);
    recorder.End();
    return true;
}

void CLongTremoloChunkData::FollowStaff(COperationRecorder& recorder)
{
    // This guard is what lets the lines below use both stems without a null check.
    if (!IsComplete())
        return;
    const CMeasure* first = m_stems[0]->GetMeasure();
    const CMeasure* second = m_stems[1]->GetMeasure();
    CStaff* firstStaff = first != nullptr ? first->GetStaff() : nullptr;
    CStaff* secondStaff = second != nullptr ? second->GetStaff() : nullptr;
    // Two stems without a staff compare equal and leave the tremolo as it is; if just one has a
    // staff, they differ and the tremolo goes. The return matters, because the span has then been
    // removed and must not be moved or laid out.
    if (firstStaff != secondStaff) {
        Delete(recorder, 0);
        return;
    }
    if (firstStaff != nullptr && firstStaff != GetStaff()) {
        MoveJoiningSpan(recorder, *this, *firstStaff);
        UpdateGeometry();
    }
}

CLongTremoloChunkData* CLongTremoloChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder,
                                                        const CPasteAssociationsMap& map)
{
    auto* copy =
        dynamic_cast<CLongTremoloChunkData*>(RecordSpanCreation(&recorder, staff, GetKind(), recorder.NewId()));
    if (copy == nullptr)
        return nullptr;
    copy->SetProperty(recorder, kPropertyStrokes, m_strokes);
    for (const CStemChunk* stem : m_stems) {
        // A source stem that is missing or has no counterpart in the map is skipped, so the copy
        // can come back with one stem or none.
        auto* mapped = stem != nullptr ? AsStem(map.FindObject(stem->GetId())) : nullptr;
        if (mapped != nullptr)
            copy->Associate(recorder, *mapped);
    }
    return copy;
}

} // namespace ov
