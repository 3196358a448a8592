// CGlissChunkData: creation between two heads, deletion, paste and the
// move into the staff of its heads, each as undoable operations.

#include "Score/Spans/GlissChunkData.h"

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/JoiningSpans.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

CStaff* GlissHeadStaff(const CNoteChunk* note)
{
    const CMeasure* measure = note != nullptr ? note->GetMeasure() : nullptr;
    return measure != nullptr ? measure->GetStaff() : nullptr;
}

} // namespace

CGlissChunkData* CreateGlissandoSpan(COperationRecorder& recorder, CStaff& staff, DWORD id, CNoteChunk& start,
                                     CNoteChunk& end)
{
    auto* glissando = dynamic_cast<CGlissChunkData*>(RecordSpanCreation(&recorder, staff, MakeKind("gli-"), id));
    if (glissando == nullptr)
        return nullptr;
    // The order matters: AddGlissNote makes the first head associated the start and the second the
    // end.
    glissando->Associate(recorder, start);
    glissando->Associate(recorder, end);
    return glissando;
}

bool CGlissChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(kDeleteGlissandoStep);
    // The list copies both pointers before the loop, so clearing the slots does not disturb it.
    // Taking the end off first means that undoing the steps in reverse associates the start first,
    // and each head returns to its own slot.
    for (CNoteChunk* note : { m_notes[1], m_notes[0] }) {
        if (note != nullptr)
            Deassociate(recorder, *note);
    }
    RecordSpanRemoval(recorder, *this);
    recorder.End();
    return true;
}

void CGlissChunkData::FollowStaff(COperationRecorder& recorder)
{
    if (!IsComplete())
        return;
    CStaff* startStaff = GlissHeadStaff(m_notes[0]);
    CStaff* endStaff = GlissHeadStaff(m_notes[1]);
    if (startStaff != endStaff) {
        // The method leaves right after the deletion and does not touch the span again.
        Delete(recorder, 0);
        return;
    }
    // Heads that both lack a staff compare equal above and end here with no change.
    if (startStaff != nullptr && startStaff != GetStaff())
        MoveJoiningSpan(recorder, *this, *startStaff);
}

CGlissChunkData* CGlissChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder,
                                            const CPasteAssociationsMap& map)
{
    auto* copy = dynamic_cast<CGlissChunkData*>(RecordSpanCreation(&recorder, staff, GetKind(), recorder.NewId()));
    if (copy == nullptr)
        return nullptr;
    // Heads are looked up in start, end order, which decides their slots in the copy. A head the
    // map does not know is skipped, and a copy left without both heads has no pieces.
    for (const CNoteChunk* note : m_notes) {
        auto* mapped = note != nullptr ? dynamic_cast<CNoteChunk*>(map.FindObject(note->GetId())) : nullptr;
        if (mapped != nullptr)
            copy->Associate(recorder, *mapped);
    }
    return copy;
}

} // namespace ov
