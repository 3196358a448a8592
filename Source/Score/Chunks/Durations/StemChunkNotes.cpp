// CStemChunk: what the stem does through its note heads: the accidentals
// and pitches its column asks of it, head shapes, the recognition's nearest
// head, vertical moves and paste.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Events/VisitingVe.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <set>

namespace ov {

namespace {

// The middle line of a five-line own staff.
constexpr int kStemMiddleLine = 0x88004;

// The staff selector of a head; a position without one counts as the own
// staff.
int StemHeadSelector(const CNoteChunk& head)
{
    const int selector = head.GetStaffSelector();
    return selector != 0 ? selector : CNoteChunk::kOwnStaff;
}

// Whether a head before this one in its tie chain is selected (it then
// moves the chain itself).
bool StemChainMovesWithEarlierHead(const CNoteChunk& head)
{
    // Starting the set with the head itself ends the walk when the ties form a ring, which would
    // otherwise loop forever.
    std::set<const CNoteChunk*> visited{ &head };
    for (const CNoteChunk* from = head.GetTiedFrom(); from != nullptr && visited.insert(from).second;
         from = from->GetTiedFrom()) {
        if (from->IsSelected())
            return true;
    }
    return false;
}

} // namespace

CNoteChunk* CStemChunk::GetNoteHead(int index) const
{
    return AsNote(GetNote(index));
}

int CStemChunk::CountNotes() const
{
    return GetNoteCount();
}

// Enters the accidentals written on this chord into the running state of one staff, so the caller
// can carry them on to later chords. Heads on other staves are passed over, because their steps
// have to be read with another clef.
void CStemChunk::ApplyVoiceAccidentals(AccidentalState& state, int selector)
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    if (event == nullptr)
        return;
    const CVeBaseChunk* context = event;
    // A head drawn on a neighbouring staff is read with the clef found through the event's proxy
    // for that staff.
    if (selector != CNoteChunk::kOwnStaff)
        context = event->GetProxy(selector);
    const CClefChunk* clef = context != nullptr ? context->GetClef() : nullptr;
    // Without a clef the steps are read as treble.
    const int clefKind = clef != nullptr ? clef->GetClefKind() : CClefChunk::kTreble;
    // These clefs leave the state untouched.
    if (clefKind == CClefChunk::kTablature || clefKind == CClefChunk::kPercussion)
        return;
    for (int index = 0; index < GetNoteCount(); ++index) {
        const CNoteChunk* head = GetNoteHead(index);
        if (head == nullptr || StemHeadSelector(*head) != selector)
            continue;
        const int accidental = CNoteChunk::SoundingAccidental(head->GetAccidental());
        const int step = CClefChunk::StaffStepToPitchStepOfKind(clefKind, head->GetStaffStep());
        // A head without an accidental must not clear its entry, or an earlier accidental would
        // stop counting for it. The test for a negative step also keeps the index below from going
        // negative.
        if (accidental == 0 || step < 0)
            continue;
        // One entry per letter and octave. Steps beyond the last octave wrap round to the first,
        // so the index stays within letters times octaves.
        const std::size_t entry = static_cast<std::size_t>(
            step % kAccidentalLetters + (step / kAccidentalLetters) % kAccidentalOctaves * kAccidentalLetters);
        // When two heads share an entry, the later one in the list wins.
        state[entry] = static_cast<signed char>(CNoteChunk::AlterationOf(accidental));
    }
}

// Refreshes only the heads on the given staff, with the same selector rule as
// ApplyVoiceAccidentals, so both passes cover the same heads.
void CStemChunk::UpdateVoicePitches(int selector)
{
    for (int index = 0; index < GetNoteCount(); ++index) {
        CNoteChunk* head = GetNoteHead(index);
        if (head != nullptr && StemHeadSelector(*head) == selector)
            head->RefreshMidiNote();
    }
}

// The widest room the accidentals take, never below 0. A negative offset adds to it: a width of
// 300 with an offset of -100 needs 400.
int CStemChunk::GetAccidentalExtent() const
{
    int extent = 0;
    for (int index = 0; index < GetNoteCount(); ++index) {
        const CNoteChunk* head = GetNoteHead(index);
        if (head == nullptr || head->GetAccidental() == 0)
            continue;
        extent = std::max(extent, CNoteChunk::GetAccidentalSize(head->GetAccidental()).width
                                      - head->GetAccidentalOffset());
    }
    return extent;
}

// A tie in either direction on a single head is enough.
bool CStemChunk::HasTies() const
{
    for (int index = 0; index < GetNoteCount(); ++index) {
        const CNoteChunk* head = GetNoteHead(index);
        if (head != nullptr && (head->GetTieIn() != nullptr || head->GetTieOut() != nullptr))
            return true;
    }
    return false;
}

// With a null note every head takes the shape. Otherwise the note serves as a pattern: the whole
// stem is skipped unless duration, dots and beaming agree, and then only heads with the same
// position, accidental and pitch change. A note without a stem matches nothing.
void CStemChunk::SetHeadShapeLike(COperationRecorder& recorder, const CNoteChunk* note, int shape)
{
    const auto* other = note != nullptr ? note->GetStem() : nullptr;
    if (note != nullptr
        && (other == nullptr || other->GetDurationCode() != GetDurationCode() || other->GetDots() != GetDots()
            || other->IsBeamed() != IsBeamed()))
        return;
    for (int index = 0; index < GetNoteCount(); ++index) {
        CNoteChunk* head = GetNoteHead(index);
        if (head == nullptr)
            continue;
        if (note != nullptr
            && (head->GetPosition() != note->GetPosition() || head->GetAccidental() != note->GetAccidental()
                || head->GetMidiPitch(false) != note->GetMidiPitch(false)))
            continue;
        head->SetHeadShape(recorder, shape);
    }
}

// Gives the head closest to the located points, the earlier one on equal distance. The distance is
// an output only: it is first read after a head has been found, and stays untouched when the
// result is null.
CNoteChunk* CStemChunk::FindNoteNear(const CNoteChunk::SLocatedPoints& located, int side, int& distance) const
{
    CNoteChunk* nearest = nullptr;
    for (int index = 0; index < GetNoteCount(); ++index) {
        CNoteChunk* head = GetNoteHead(index);
        int headDistance = 0;
        if (head != nullptr && head->FindNearPoint(located, side, headDistance)
            && (nearest == nullptr || headDistance < distance)) {
            nearest = head;
            distance = headDistance;
        }
    }
    return nearest;
}

void CStemChunk::MoveVertically(COperationRecorder& recorder, int steps)
{
    MoveVertically(recorder, steps, 0);
}

// Moves the heads by steps and by whole staves, then turns the stem if the chord has crossed the
// middle line. Heads whose tie chain already moves through an earlier selected head are left out,
// as they would otherwise move twice.
void CStemChunk::MoveVertically(COperationRecorder& recorder, int steps, int staffDelta)
{
    if (m_notes.empty())
        return;
    // Kept from before the moves, since the crossing is judged by comparing the highest head
    // before and after.
    const int oldHighest = m_highestPosition;
    bool skipped = false;
    // A copy is walked, so changes to m_notes during the moves can't upset the loop.
    const std::vector<CChunk*> notes = m_notes;
    for (CChunk* note : notes) {
        auto* head = AsNote(note);
        if (head == nullptr)
            continue;
        if (StemChainMovesWithEarlierHead(*head)) {
            skipped = true;
            continue;
        }
        // The head's present staff counts as -1 above, 0 own and 1 below, and is added to
        // staffDelta. With a delta of 1 a head above lands on the own staff and one on the own
        // staff goes below; a head already below gives 2 and stays below.
        int offset = staffDelta;
        if (head->GetStaffSelector() == CNoteChunk::kStaffAbove)
            offset -= 1;
        else if (head->GetStaffSelector() == CNoteChunk::kStaffBelow)
            offset += 1;
        const int selector = offset > 0 ? CNoteChunk::kStaffBelow
                                        : (offset < 0 ? CNoteChunk::kStaffAbove : CNoteChunk::kOwnStaff);
        head->SetPosition(recorder, (head->GetStaffStep() + steps) | selector, false);
    }
    // The limit 0x88004 includes the own-staff selector, so full position codes are compared here
    // and not plain steps.
    const bool wasHigh = oldHighest >= kStemMiddleLine;
    const bool isHigh = m_highestPosition >= kStemMiddleLine;
    // If any head was left to its tie chain, the chord has moved only in part, so the stem keeps
    // its direction.
    if (!skipped && !m_notes.empty() && wasHigh != isHigh) {
        FlipStem(recorder, false);
        // The high side takes the voice number itself and the low side 4 more: voice 1 gets key 1
        // or 5.
        SetOrderKeyRecorded(recorder, isHigh ? GetVoice() : GetVoice() + 4);
    }
    // This comes after the possible flip, because the slur sides follow the stem's direction.
    UpdateSlurSides(recorder);
}

// Builds a copy of the stem in the given slot, then lets each head paste itself into that copy. A
// tablature target needs other chunk classes and takes the converting path instead.
void CStemChunk::PasteInto(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                           CPasteAssociationsMap& map)
{
    if (event.IsTablature()) {
        PasteIntoTablature(event, slot, recorder, map);
        return;
    }
    auto* copy = dynamic_cast<CStemChunk*>(Insert(recorder, event, slot, GetDurationCode()));
    // A failed insert ends the paste before anything is entered in the map.
    if (copy == nullptr)
        return;
    map.AddAssociation(GetId(), copy);
    // The stored length is copied; a length imposed by a beam stays behind.
    copy->SetStemLength(recorder, m_stemLength);
    copy->SetParam(recorder, kParamOrderKey, GetOrderKey());
    copy->SetParam(recorder, kParamFermata, GetFermata());
    copy->SetParam(recorder, kParamFermataLength, GetFermataLength());
    copy->SetParam(recorder, kParamDots, GetDots());
    copy->SetArticulations(recorder, m_articulations);
    // The heads come last, since they are pasted into a copy that must already exist, and they
    // record their own associations in the same map.
    for (int index = 0; index < GetNoteCount(); ++index) {
        if (CNoteChunk* head = GetNoteHead(index))
            head->PasteInto(*copy, recorder, map, nullptr);
    }
}

// Only duration, dots and the converted heads go over. Stem length, fermata, articulations and
// order key are not carried across.
void CStemChunk::PasteIntoTablature(CVerticalEventChunk& event, int slot, COperationRecorder& recorder,
                                    CPasteAssociationsMap& map)
{
    // A tablature staff has two voices.
    if (slot < 0 || slot > 1)
        return;
    auto* copy =
        dynamic_cast<CTabulatureStemChunk*>(CTabulatureStemChunk::Insert(&recorder, event, slot, GetDurationCode()));
    if (copy == nullptr)
        return;
    map.AddAssociation(GetId(), copy);
    copy->SetParam(recorder, kParamDots, GetDots());
    for (int index = 0; index < GetNoteCount(); ++index) {
        if (const CNoteChunk* head = GetNoteHead(index))
            head->PasteConverted(*copy, recorder, map);
    }
}

} // namespace ov
