/*
 * Edits a note head: its position, accidental, head shape, velocity, pitch, ties and glissandi.
 * Single values pass through RecordParam, which either records a COpNoteParam or calls ApplyParam
 * at once. The pitch functions sit on top: SetPitch picks the heads that need respelling,
 * SpellPitch turns each pitch into a position and an accidental, and SetPosition and SetAccidental
 * record those. Ties and glissandi are made and deleted by the installed span operations, not
 * here.
 */
#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/OpNoteParam.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ov {

namespace {

constexpr UINT kNoteInsertAccidentalStep = 44046;
constexpr UINT kNoteInsertTieStep = 44050;
// Ties above heads up to the middle line, below heads above it.
constexpr int kNoteMiddleLineStep = 0x8004;

} // namespace

// Only kParamPosition spreads along the tie chain; each head reached is stored with
// kParamPositionOnly. For a chain A, B, C at 0x88004, moving B to 0x88005 stores B and C in the
// first walk and A in the second.
void CNoteChunk::ApplyParam(int kind, int value)
{
    if (kind != kParamPosition) {
        SetParamRaw(kind, value);
        return;
    }
    // The whole tie chain moves; a head already there ends the walk.
    std::set<const CNoteChunk*> visited;
    for (CNoteChunk* head = this; head != nullptr && head->m_position != value && visited.insert(head).second;
         head = head->GetTiedTo())
        head->SetParamRaw(kParamPositionOnly, value);
    // The backward walk starts at the head before this one, because this head already has the new
    // position and would end the walk at once. The set bounds the walk even if the links ran in a
    // circle.
    visited.clear();
    visited.insert(this);
    for (CNoteChunk* head = GetTiedFrom(); head != nullptr && head->m_position != value && visited.insert(head).second;
         head = head->GetTiedFrom())
        head->SetParamRaw(kParamPositionOnly, value);
}

// Both ways take the same kind and value, so a position spreads over the chain in ApplyParam and
// callers need not record the other heads.
bool CNoteChunk::RecordParam(COperationRecorder& recorder, int kind, int value)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpNoteParam>(*this, kind, value); },
        [&] { ApplyParam(kind, value); });
}

bool CNoteChunk::SetPosition(COperationRecorder& recorder, int position, bool thisOnly)
{
    CStemChunk* stem = m_pStem;
    CBeamChunkData* beam = stem != nullptr ? stem->GetBeam() : nullptr;
    // The head on the beam's side of the chord: the lowest of a stem
    // pointing down, the highest of one pointing up.
    const bool down = stem != nullptr && stem->IsStemDown();
    // Called only when there is a beam, which implies a stem, so the pointer is not tested here.
    const auto beamSide = [stem, down] { return down ? stem->GetBottomPosition() : stem->GetTopPosition(); };
    const int before = beam != nullptr ? beamSide() : 0;
    const bool done = RecordParam(recorder, thisOnly ? kParamPositionOnly : kParamPosition, position);
    // The stem is asked for its beam again after the change; the old pointer is used only if it is
    // still the stem's beam.
    if (beam == nullptr || stem->GetBeam() != beam)
        return done;
    const int after = beamSide();
    // The beam follows a change within one staff.
    if (after == before || (after & kSelectorMask) != (before & kSelectorMask))
        return done;
    // Moving an inner head leaves the outer position as it was and has returned above. An outer
    // head going from 0x88004 to 0x88006 shifts the beam's end by 2 x kStepUnit. A stem in the
    // middle of the beam changes neither end.
    const int shift = (after - before) * CStemChunk::kStepUnit;
    if (beam->IsFirstStem(*stem))
        beam->SetStartHeight(recorder, beam->GetStartHeight() + shift);
    if (beam->IsLastStem(*stem))
        beam->SetEndHeight(recorder, beam->GetEndHeight() + shift);
    return done;
}

bool CNoteChunk::SetAccidental(COperationRecorder& recorder, int accidental)
{
    recorder.Begin(kNoteInsertAccidentalStep);
    bool done = true;
    // The heads this one is tied to take the same accidental.
    std::set<const CNoteChunk*> visited;
    // The walk goes forward only: heads tied into this one keep their accidental. RecordParam
    // stands before "&& done" so that one failure does not skip the heads after it.
    for (CNoteChunk* head = this; head != nullptr && visited.insert(head).second; head = head->GetTiedTo())
        done = head->RecordParam(recorder, kParamAccidental, accidental) && done;
    recorder.End();
    return done;
}

bool CNoteChunk::SetOwnAccidental(COperationRecorder& recorder, int accidental)
{
    return RecordParam(recorder, kParamAccidental, accidental);
}

void CNoteChunk::SetAccidentalRaw(int accidental)
{
    SetParamRaw(kParamAccidental, accidental);
}

bool CNoteChunk::SetHeadShape(COperationRecorder& recorder, int shape)
{
    return RecordParam(recorder, kParamHeadShape, shape);
}

bool CNoteChunk::SetVelocity(COperationRecorder& recorder, int velocity)
{
    return RecordParam(recorder, kParamVelocity, velocity);
}

// The spelling is worked out before anything is recorded, so a pitch without a position leaves the
// head untouched.
bool CNoteChunk::SpellPitch(int pitch, COperationRecorder& recorder)
{
    const SSpelling spelling = SpellPitchPosition(pitch);
    if (!spelling.found)
        return false;
    // On a percussion staff the position alone carries the pitch.
    const bool percussion = GetClefKindInForce() == CClefChunk::kPercussion;
    // Passing false moves the whole tie chain. The result is kept in a variable so that the
    // accidental is still recorded when the move fails.
    const bool moved = SetPosition(recorder, spelling.position, false);
    return (percussion || SetAccidental(recorder, spelling.accidental)) && moved;
}

// An accidental also affects later heads of its measure, so the sounding pitches are all collected
// before the first change. With no key signature and two heads on F, raising the first from 65 to
// 66 would raise the second too; its target stays 65, so it is respelled with a natural.
bool CNoteChunk::SetPitch(int pitch, COperationRecorder& recorder)
{
    CMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return SpellPitch(pitch, recorder);
    CMeasure* first = nullptr;
    CMeasure* last = nullptr;
    measure->GetTieRange(first, last);
    // Every head of the range with the pitch it sounds now; the chain of
    // this head with the new one.
    std::vector<std::pair<CNoteChunk*, int>> targets;
    // The last measure is included: the step after it yields null and ends the loop.
    for (CMeasure* current = first; current != nullptr; current = current == last ? nullptr : current->GetNext()) {
        for (CScoreObject* object : current->GetChunks()) {
            const auto* event = dynamic_cast<CVerticalEventChunk*>(object);
            for (int voice = 0; event != nullptr && voice < CVerticalEventChunk::kVoiceCount; ++voice) {
                const auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(voice));
                for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
                    CNoteChunk* head = stem->GetNoteHead(index);
                    if (head != nullptr)
                        targets.emplace_back(head, ChainContains(*head, 0) ? pitch : head->GetMidiPitch(false));
                }
            }
        }
    }
    recorder.Begin(0);
    bool done = true;
    // Each head is tested only when its turn comes, so respellings made earlier in the loop count.
    // Heads that already sound their target are left as they are.
    for (const auto& [head, target] : targets) {
        if (head->GetMidiPitch(true) != target)
            done = head->SpellPitch(target, recorder) && done;
    }
    recorder.End();
    RefreshMidiNote();
    return done;
}

// A tie that lacks its far end does not block a new one; only a complete tie at this head's
// outgoing side or the other's incoming side does. The new tie belongs to this head's staff, so a
// head outside a measure or staff gets none.
INoteSpan* CNoteChunk::CreateTie(COperationRecorder& recorder, CNoteChunk& other, bool hidden, int placement)
{
    if ((m_pTieOut != nullptr && m_pTieOut->GetEndNote() != nullptr)
        || (other.m_pTieIn != nullptr && other.m_pTieIn->GetStartNote() != nullptr))
        return nullptr;
    CMeasure* measure = GetMeasure();
    CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    if (staff == nullptr)
        return nullptr;
    recorder.Begin(kNoteInsertTieStep);
    INoteSpan* tie =
        GetNoteSpanOperations().CreateTie(recorder, *staff, recorder.NewId(), *this, other, hidden, placement);
    recorder.End();
    return tie;
}

INoteSpan* CNoteChunk::CreateTieTo(COperationRecorder& recorder, CNoteChunk& other, bool hidden)
{
    return CreateTie(recorder, other, hidden, GetStaffStep() <= kNoteMiddleLineStep ? 1 : 0);
}

// False also when there is no span to delete.
bool CNoteChunk::DeleteSpanOut(COperationRecorder& recorder, INoteSpan* span)
{
    return span != nullptr && GetNoteSpanOperations().DeleteSpan(recorder, *span);
}

bool CNoteChunk::DeleteTieOut(COperationRecorder& recorder)
{
    return DeleteSpanOut(recorder, m_pTieOut);
}

bool CNoteChunk::DeleteGlissandoOut(COperationRecorder& recorder)
{
    return DeleteSpanOut(recorder, m_pGlissOut);
}

} // namespace ov
