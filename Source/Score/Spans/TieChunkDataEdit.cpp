/*
 * Creates, deletes, moves and pastes ties between two note heads. Note heads reach the creation
 * and deletion through an INoteSpanOperations object that is registered during static
 * initialization. A new tie first gets its staff, then its heads and properties, and has its
 * chunks rebuilt last. Deletion runs through CTieChunkData::Delete, which FollowStaff also uses
 * when the heads end up in different staves.
 */
#include "Score/Spans/TieChunkData.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/NoteChunk.h"
#include "Score/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/PasteAssociationsMap.h"
#include "Score/Staff.h"

namespace ov {

namespace {

// A missing head and a head without a measure both give null, so FollowStaff handles them alike.
const CStaff* TieHeadStaff(const CNoteChunk* note)
{
    const CMeasure* measure = note != nullptr ? note->GetMeasure() : nullptr;
    return measure != nullptr ? measure->GetStaff() : nullptr;
}

// The span operations the note heads ask to create and delete ties.
class CTieSpanOperations final : public INoteSpanOperations {
public:
    INoteSpan* CreateTie(COperationRecorder& recorder, CStaff& staff, DWORD id, CNoteChunk& start, CNoteChunk& end,
                         bool hidden, int placement) override
    {
        recorder.WarnUnrecorded("recorded tie creation");
        auto* tie = new CTieChunkData(id);
        // The short circuit fixes the order: staff, start head, end head. The first refusal
        // destroys the half-built tie, and the caller gets null.
        if (!tie->SetStaff(&staff) || !tie->AddNote(start) || !tie->AddNote(end)) {
            delete tie;
            return nullptr;
        }
        tie->SetHidden(recorder, hidden);
        tie->SetProperty(recorder, CTieChunkData::kPropertyBelow, placement);
        tie->RebuildChunks();
        return tie;
    }
    INoteSpan* CreateGlissando(COperationRecorder& /*recorder*/, CStaff& /*staff*/, DWORD /*id*/,
                               CNoteChunk& /*start*/, CNoteChunk& /*end*/) override
    {
        NotImplementedWarn("glissando span data", __FILE__, __LINE__);
        return nullptr;
    }
    bool DeleteSpan(COperationRecorder& recorder, INoteSpan& span) override
    {
        // The interface covers several kinds of span, so the cast picks out the ties; another kind
        // is left untouched and answers false.
        auto* tie = dynamic_cast<CTieChunkData*>(&span);
        if (tie == nullptr) {
            NotImplementedWarn("deleting glissando span data", __FILE__, __LINE__);
            return false;
        }
        return tie->Delete(recorder, 0);
    }
};

// Must stay above the flag that registers its address, because objects in one source file are
// initialized in order of definition.
CTieSpanOperations g_tieSpanOperations;
// The ties serve the note heads from the library's start.
const bool g_tieSpanOperationsInstalled = (SetNoteSpanOperations(&g_tieSpanOperations), true);

} // namespace

bool CTieChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(kDeleteTieStep);
    // With a history, the placement is set to the value it already has and the hidden state is
    // cleared through the recorder, while the tie still has its heads.
    if (recorder.HasUndoHistory()) {
        SetProperty(recorder, kPropertyBelow, m_below ? 1 : 0);
        SetHidden(recorder, false);
    }
    RecordPoints(recorder);
    // The end head is released before the start head; an empty slot is skipped.
    for (const int index : { 1, 0 }) {
        if (m_notes[static_cast<std::size_t>(index)] == nullptr)
            continue;
        recorder.WarnUnrecorded("recorded removal of a tied head");
        SetNote(index, nullptr);
    }
    recorder.WarnUnrecorded("recorded tie deletion");
    Remove(nullptr);
    recorder.End();
    return true;
}

void CTieChunkData::FollowStaff(COperationRecorder& recorder)
{
    if (m_notes[0] == nullptr || m_notes[1] == nullptr)
        return;
    const CStaff* startStaff = TieHeadStaff(m_notes[0]);
    const CStaff* endStaff = TieHeadStaff(m_notes[1]);
    // If just one head has a staff, the two also differ and the tie goes. If neither has one, they
    // compare equal and the next test leaves the tie alone.
    if (startStaff != endStaff) {
        Delete(recorder, 0);
        return;
    }
    if (startStaff == nullptr || startStaff == GetStaff())
        return;
    recorder.WarnUnrecorded("recorded move of a tie into another staff");
    SetStaff(const_cast<CStaff*>(startStaff));
    RebuildChunks();
}

bool CTieChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map)
{
    if (staff.IsTablature())
        return false;
    recorder.WarnUnrecorded("recorded tie creation");
    auto* tie = new CTieChunkData(recorder.NewId());
    if (!tie->SetStaff(&staff)) {
        delete tie;
        return false;
    }
    tie->SetBelow(m_below);
    for (std::size_t index = 0; index < 2; ++index) {
        // Heads are looked up by the id of the original; one without a counterpart in the map
        // leaves its slot in the new tie empty.
        auto* mapped = m_notes[index] != nullptr ? dynamic_cast<CNoteChunk*>(map.FindObject(m_notes[index]->GetId()))
                                                 : nullptr;
        if (mapped != nullptr)
            tie->SetNote(static_cast<int>(index), mapped);
    }
    tie->RebuildChunks();
    return true;
}

} // namespace ov
