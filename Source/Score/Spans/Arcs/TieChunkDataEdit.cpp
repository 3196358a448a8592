/*
 * Creates, deletes, moves and pastes ties through the operation recorder. Note heads reach
 * creation and deletion through the one object that GetTieSpanOperations returns, which passes
 * glissandi on to their own code. A new span exists before its heads are associated, start first
 * and end second; Delete takes the end off first, then the start, then the span.
 */
#include "Score/Spans/Arcs/TieChunkData.h"

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Spans/GlissChunkData.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// Null for a missing head as well as for one outside any measure or staff, so FollowStaff can
// compare the two results directly.
const CStaff* TieHeadStaff(const CNoteChunk* note)
{
    const CMeasure* measure = note != nullptr ? note->GetMeasure() : nullptr;
    return measure != nullptr ? measure->GetStaff() : nullptr;
}

// The span operations the note heads ask to create and delete ties and
// glissandi.
class CTieSpanOperations final : public INoteSpanOperations {
public:
    INoteSpan* CreateTie(COperationRecorder& recorder, CStaff& staff, DWORD id, CNoteChunk& start, CNoteChunk& end,
                         bool hidden, int placement) override
    {
        auto* tie = dynamic_cast<CTieChunkData*>(RecordSpanCreation(&recorder, staff, MakeKind("tie-"), id, 0));
        if (tie == nullptr)
            return nullptr;
        // When either head is refused, the half-made span is deleted again, so the caller gets a
        // tie with both heads or null.
        if (!tie->Associate(recorder, start) || !tie->Associate(recorder, end)) {
            RecordSpanDeletion(recorder, *tie);
            return nullptr;
        }
        tie->SetHidden(recorder, hidden);
        tie->SetProperty(recorder, CTieChunkData::kPropertyBelow, placement);
        // Comes after the below flag because the flag sets the sign of the arc height: for a
        // length between one and four line spacings, placement 0 gives 128 where the default gives
        // -128.
        tie->RebuildChunks();
        return tie;
    }
    INoteSpan* CreateGlissando(COperationRecorder& recorder, CStaff& staff, DWORD id, CNoteChunk& start,
                               CNoteChunk& end) override
    {
        return CreateGlissandoSpan(recorder, staff, id, start, end);
    }
    bool DeleteSpan(COperationRecorder& recorder, INoteSpan& span) override
    {
        // The object's real class decides; a span that is neither a glissando nor a tie is left
        // alone and answers false.
        if (auto* glissando = dynamic_cast<CGlissChunkData*>(&span))
            return glissando->Delete(recorder, 0);
        auto* tie = dynamic_cast<CTieChunkData*>(&span);
        return tie != nullptr && tie->Delete(recorder, 0);
    }
};

} // namespace

INoteSpanOperations& GetTieSpanOperations()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static CTieSpanOperations operations;
    return operations;
}

bool CTieChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    recorder.Begin(kDeleteTieStep);
    if (recorder.HasUndoHistory()) {
        // Sets the flag to the value it already has, so the tie looks the same and only the record
        // is gained.
        SetProperty(recorder, kPropertyBelow, m_below ? 1 : 0);
        SetHidden(recorder, false);
    }
    RecordPoints(recorder);
    // The null test lets a tie with one head or none be deleted too.
    for (const std::size_t index : { 1u, 0u }) {
        if (m_notes[index] != nullptr)
            Deassociate(recorder, *m_notes[index]);
    }
    const bool deleted = RecordSpanRemoval(recorder, *this);
    recorder.End();
    return deleted;
}

void CTieChunkData::FollowStaff(COperationRecorder& recorder)
{
    if (m_notes[0] == nullptr || m_notes[1] == nullptr)
        return;
    const CStaff* startStaff = TieHeadStaff(m_notes[0]);
    const CStaff* endStaff = TieHeadStaff(m_notes[1]);
    if (startStaff != endStaff) {
        Delete(recorder, 0);
        return;
    }
    // Both staves are equal here, so null means that neither head has one and there is nowhere to
    // move.
    if (startStaff == nullptr || startStaff == GetStaff())
        return;
    auto* target = const_cast<CStaff*>(startStaff);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpLongChunkChangeStaff>(*this, *target); },
        [&] { return SetStaff(target); });
    RebuildChunks();
}

bool CTieChunkData::PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map)
{
    if (staff.IsTablature())
        return false;
    CNoteChunk* mapped[2] = { nullptr, nullptr };
    for (std::size_t index = 0; index < 2; ++index) {
        // A head the map does not know, or one mapped to an object of another class, leaves its
        // entry null.
        if (m_notes[index] != nullptr)
            mapped[index] = dynamic_cast<CNoteChunk*>(map.FindObject(m_notes[index]->GetId()));
    }
    // Associating takes the first head as the start: without the start
    // head the end head would become one.
    if (mapped[0] == nullptr)
        return false;
    auto* tie = dynamic_cast<CTieChunkData*>(RecordSpanCreation(&recorder, staff, MakeKind("tie-"), recorder.NewId(), 0));
    if (tie == nullptr)
        return false;
    tie->SetProperty(recorder, kPropertyBelow, m_below ? 1 : 0);
    tie->Associate(recorder, *mapped[0]);
    // A missing end head does not stop the copy; such a tie answers true from IsHidden.
    if (mapped[1] != nullptr)
        tie->Associate(recorder, *mapped[1]);
    return true;
}

} // namespace ov
