#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/DrumMap.h"
#include "Score/PitchSpelling.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

constexpr int kNoteStepsPerOctave = 7;

// The entry of a diatonic step in an accidental state: letter + octave x 7,
// octaves beyond the table's eleven wrapping round.
int NoteStateIndex(int step)
{
    return step % kNoteStepsPerOctave + ((step / kNoteStepsPerOctave) % CVeBaseChunk::kOctaves) * kNoteStepsPerOctave;
}

} // namespace

int CNoteChunk::GetClefKindInForce() const
{
    // A head on the staff above or below reads that staff's clef through
    // the column's proxy there.
    const CVerticalEventChunk* event = GetVerticalEvent();
    const CClefChunk* clef = nullptr;
    if (event != nullptr)
        clef = event->GetPitchContext(GetStaffSelector()).GetClef();
    else if (const CMeasure* measure = GetMeasure())
        clef = measure->GetStartClef();
    return clef != nullptr ? clef->GetClefKind() : CClefChunk::kTreble;
}

int CNoteChunk::GetPitchStep(int position) const
{
    return CClefChunk::StaffStepToPitchStepOfKind(GetClefKindInForce(), position & ~kSelectorMask);
}

int CNoteChunk::GetAlterationInForce(int step, bool before) const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    if (event == nullptr || step < 0)
        return 0;
    const CVeBaseChunk& context = event->GetPitchContext(GetStaffSelector());
    const CVeBaseChunk::AccidentalState& state =
        before ? context.GetAccidentalsBefore() : context.GetAccidentalsAfter();
    return state[static_cast<std::size_t>(NoteStateIndex(step))];
}

int CNoteChunk::GetDrumPitch() const
{
    const CMeasure* measure = GetMeasure();
    const CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    // The map answers 0 outside its 25 positions.
    return staff != nullptr ? staff->GetDrumMap().GetKey(measure->GetVisibleLineCount(), m_position) : 0;
}

int CNoteChunk::ComputeMidiPitch(int position, int accidental) const
{
    const int clefKind = GetClefKindInForce();
    if (clefKind == CClefChunk::kPercussion)
        return GetDrumPitch();
    if (clefKind == CClefChunk::kTablature)
        return 0;
    const int step = CClefChunk::StaffStepToPitchStepOfKind(clefKind, position & ~kSelectorMask);
    if (step < 0)
        return 0;
    const int sounding = SoundingAccidental(accidental);
    const int alteration = sounding == 0 ? GetAlterationInForce(step, false) : AlterationOf(sounding);
    // The ottava lines over the stem shift the sounding pitch by octaves.
    return alteration + SemitoneOfNoteName(step) + step / kNoteStepsPerOctave * 12 + 12 * GetOttavaShift();
}

int CNoteChunk::GetOttavaShift() const
{
    return m_pStem != nullptr ? m_pStem->GetOctaveOffset() : 0;
}

int CNoteChunk::GetMidiPitch(bool ownOnly) const
{
    // Every head of a tie chain sounds like the chain's first head; a head
    // no tie comes into starts its own.
    const CNoteChunk* head = ownOnly || m_pTieIn == nullptr ? this : GetChainStart();
    return head->ComputeMidiPitch(head->m_position, head->m_accidental);
}

int CNoteChunk::GetSoundingPitch() const
{
    return GetMidiPitch(false);
}

CNoteChunk::SSpelling CNoteChunk::SpellPitchPosition(int pitch) const
{
    SSpelling spelling;
    spelling.position = m_position;
    spelling.accidental = m_accidental;
    const int clefKind = GetClefKindInForce();
    if (clefKind == CClefChunk::kPercussion) {
        const CMeasure* measure = GetMeasure();
        const CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
        const int position =
            staff != nullptr && pitch > 0 ? staff->GetDrumMap().FindPosition(measure->GetVisibleLineCount(), pitch) : -1;
        spelling.found = position >= 0;
        if (spelling.found)
            spelling.position = position;
        return spelling;
    }
    const CMeasure* measure = GetMeasure();
    const CKeySignatureChunk* key = measure != nullptr ? measure->GetKeySignature() : nullptr;
    const SSpelledPitch spelled =
        SpellPitchInKey(pitch - 12 * GetOttavaShift(), key != nullptr ? key->GetAccidentalKind() : 0, key != nullptr ? key->GetCount() : 0);
    const int staffStep = CClefChunk::PitchStepToStaffStepOfKind(clefKind, spelled.noteName, spelled.octave);
    spelling.found = true;
    spelling.position = (m_position & kSelectorMask) | (staffStep & 0xFFFF);
    const int step = spelled.noteName + spelled.octave * kNoteStepsPerOctave;
    const int inForce = GetAlterationInForce(step, true);
    int accidental = spelled.accidental;
    if (inForce == 1 || inForce == -1) {
        const int same = inForce == 1 ? kSharp : kFlat;
        accidental = accidental == same ? 0 : (accidental == 0 ? kNatural : accidental);
    } else if (inForce != 0 && accidental == 0) {
        accidental = kNatural;
    }
    spelling.accidental = accidental;
    return spelling;
}

void CNoteChunk::RefreshPitchCaches()
{
    if (GetVerticalEvent() == nullptr)
        return;
    const int clefKind = GetClefKindInForce();
    const bool percussion = clefKind == CClefChunk::kPercussion || clefKind == CClefChunk::kTablature;
    m_step = percussion ? m_step : GetPitchStep(m_position);
    // A head with an accidental of its own sounds it, as its MIDI pitch
    // does, also where another head of the column puts a different one on
    // the same step (a natural in one voice against a flat in another).
    const int own = SoundingAccidental(m_accidental);
    int alteration = percussion ? 0 : own != 0 ? AlterationOf(own) : GetAlterationInForce(m_step, false);
    // A continuation head without an accidental of its own sounds the
    // alteration of the head it is tied from on its step, whatever the key
    // or the accidentals in force where it stands: the tie carries a
    // natural or a sharp over the barline. That head's alteration is worked
    // out here, not read from its cache, which holds whatever it had when
    // it was last refreshed: the saved alteration would otherwise depend on
    // the order the heads are written in. A head tied from another step
    // keeps its own. The walk is bounded, as a damaged file may tie a chain
    // into a ring.
    constexpr int kLongestTieWalk = 65536;
    const CNoteChunk* head = this;
    for (int walked = 0; !percussion && walked < kLongestTieWalk; ++walked) {
        const CNoteChunk* from = head->GetTiedFrom();
        if (SoundingAccidental(head->m_accidental) != 0 || from == nullptr || from == head)
            break;
        const int step = from->GetPitchStep(from->m_position);
        if (step != m_step)
            break;
        const int fromOwn = SoundingAccidental(from->m_accidental);
        alteration = fromOwn != 0 ? AlterationOf(fromOwn) : from->GetAlterationInForce(step, false);
        // A chain's first head whose context gives nothing keeps the
        // alteration it was given (read from a file or a copy).
        const CNoteChunk* before = from->GetTiedFrom();
        if (fromOwn == 0 && alteration == 0 && (before == nullptr || before == from))
            alteration = from->m_alteration;
        head = from;
    }
    m_alteration = percussion ? m_alteration : alteration;
    SetCachedMidiPitch(GetMidiPitch(false));
}

} // namespace ov
