// CNoteChunk: the head in its chord and among the chords of its staff:
// insertion, removal, moving into another stem, tie and glissando partners,
// paste, and conversion into tablature notes.

#include "Score/Chunks/Notes/NoteChunk.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Notes/NoteSpanLink.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/NoteHeadOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PitchSpelling.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// A partner's column may lie at most this far on: two columns of the
// system, counted with the place in the measure (column x 2^32 + place).
constexpr long long kNotePartnerColumns = 2;
// Semitones of the seven letter steps above the start of their octave; PasteInto indexes it with
// the step modulo 7, so step 2 gives 4.
constexpr int kNoteSemitones[] = { 0, 2, 4, 5, 7, 9, 11 };
constexpr UINT kNoteInsertGlissandoStep = 44079;

// The order of a column along its staff: its system's column, then its
// place in the measure.
long long NoteColumnKey(const CVerticalEventChunk& event)
{
    const CMeasure* measure = event.GetMeasure();
    // Without a system the column counts as 0, and only the place in the measure orders the event.
    const CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    const long long column = system != nullptr ? system->GetIndex() : 0;
    // The system's column sits above the low 32 bits, so it outweighs the place: column 1, place 5
    // gives 4294967301, more than any smaller place in column 0.
    return (column << 32) + event.GetPosition();
}

// The first chunk of the voice in a column after the event, across
// measures; none at the staff's end.
CChunk* NoteNextInVoice(const CVerticalEventChunk& event, int voice)
{
    // Columns where the voice has nothing are passed over, so the chunk found may stand several
    // columns on.
    for (CVerticalEventChunk* next = event.GetNext(false, false); next != nullptr; next = next->GetNext(false, false)) {
        if (CChunk* chunk = next->GetVoiceChunk(voice))
            return chunk;
    }
    return nullptr;
}

// The head of the stem at exactly the position, or none.
CNoteChunk* NoteAtPosition(const CChunk* chunk, int position)
{
    // A null chunk or one that is not a stem casts to null, and the loop then does not run.
    const auto* stem = dynamic_cast<const CStemChunk*>(chunk);
    for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
        auto* head = dynamic_cast<CNoteChunk*>(stem->GetNote(index));
        if (head != nullptr && head->GetPosition() == position)
            return head;
    }
    return nullptr;
}

} // namespace

// Frees the head: after this call neither the caller nor this method may touch it again. The MIDI
// note goes first, while the head is still in its stem.
void CNoteChunk::RemoveFromStem()
{
    DeleteMidiNote();
    if (m_pStem != nullptr)
        m_pStem->RemoveNote(*this);
    delete this;
}

CNoteChunk* CNoteChunk::Insert(COperationRecorder& recorder, CStemChunk& stem, int position)
{
    // One id serves both ways of inserting, the recorded atom and the direct call, so the new head
    // can be looked up by it afterwards.
    const DWORD id = recorder.NewId();
    if (recorder.HasUndoHistory()) {
        RecordNoteVoiceInstrument(recorder, stem);
        if (!recorder.Perform(std::make_unique<COpNoteIns>(stem, id)))
            return nullptr;
    } else if (stem.AddNewNote(id) == nullptr) {
        return nullptr;
    }
    auto* note = dynamic_cast<CNoteChunk*>(stem.FindChild(id));
    // The head is made from the stem and the id alone; its position is set as a separate step
    // through the recorder.
    if (note != nullptr)
        note->SetPosition(recorder, position, false);
    return note;
}

bool CNoteChunk::ChangeStem(COperationRecorder& recorder, CStemChunk& stem)
{
    return m_pStem != nullptr && m_pStem->ChangeNoteStem(recorder, *this, stem);
}

int CNoteChunk::GetHeadColumn() const
{
    if (m_pStem == nullptr)
        return 0;
    const int offset = m_pStem->GetColumnOffset();
    // Heads right of the stem move 4 on only when the chord also has heads on the left. With an
    // offset of 8, a left head answers 8 and a right one 12; without left heads all answer 8.
    return !m_leftOfStem && m_pStem->HasHeadsLeft() ? offset + 4 : offset;
}

bool CNoteChunk::IsInArpeggioRange() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    const auto* arpeggio = event != nullptr ? dynamic_cast<const CArpeggioChunk*>(event->GetArpeggio()) : nullptr;
    if (arpeggio == nullptr)
        return false;
    // The range is open on a side where the chain goes on.
    return (m_position >= arpeggio->GetBottom() || arpeggio->GetBelow() != nullptr)
           && (m_position <= arpeggio->GetTop() || arpeggio->GetAbove() != nullptr);
}

// Covers both ends: this head must have no outgoing tie, and FindNextPartner gives only a head
// without an incoming one.
bool CNoteChunk::CanTie() const
{
    return m_pTieOut == nullptr && FindNextPartner() != nullptr;
}

// Looks at the next chunk of each voice and takes the earliest that holds a head at this very
// position. Only that next chunk counts: if it is a rest, or a chord without the position, the
// voice offers nothing, even if a later chord would fit.
CNoteChunk* CNoteChunk::FindNextPartner() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    if (event == nullptr || event->GetNext(false, false) == nullptr)
        return nullptr;
    CNoteChunk* partner = nullptr;
    long long partnerKey = 0;
    const int ownVoice = GetVoice();
    // The own voice first: at the same column it keeps the tie.
    for (const int voice : { ownVoice, 0, 1, 2, 3 }) {
        // The own voice comes round again among 0 to 3 and is skipped once a partner is known:
        // voice 2 is tried in the order 2, 0, 1, 2, 3.
        if (voice < 0 || (voice == ownVoice && partner != nullptr))
            continue;
        CNoteChunk* head = NoteAtPosition(NoteNextInVoice(*event, voice), m_position);
        const CVerticalEventChunk* column = head != nullptr ? head->GetVerticalEvent() : nullptr;
        if (column == nullptr)
            continue;
        const long long key = NoteColumnKey(*column);
        // Strictly earlier, so that at the same column the voice tried first stays.
        if (partner == nullptr || key < partnerKey) {
            partner = head;
            partnerKey = key;
        }
    }
    // The nearest head decides alone; if it is already tied or too far on, no other is tried. From
    // column 3, place 10, the limit is column 5, place 10; place 11 there is too far.
    if (partner == nullptr || partner->m_pTieIn != nullptr
        || partnerKey - NoteColumnKey(*event) > (kNotePartnerColumns << 32))
        return nullptr;
    return partner;
}

// Unlike the search forward, this looks only at the column directly before, and the first voice
// with a head at the position decides, even if that head's outgoing tie is taken.
CNoteChunk* CNoteChunk::FindPreviousPartner() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    const CVerticalEventChunk* previous = event != nullptr ? event->GetPrev(false, false) : nullptr;
    for (int voice = 0; previous != nullptr && voice < CVerticalEventChunk::kVoiceCount; ++voice) {
        if (CNoteChunk* head = NoteAtPosition(previous->GetVoiceChunk(voice), m_position))
            return head->m_pTieOut == nullptr ? head : nullptr;
    }
    return nullptr;
}

// Pairs heads by their index in the chord, not by pitch: the second head goes to the second head
// of the voice's next chunk, which must be a stem.
CNoteChunk* CNoteChunk::FindGlissandoPartner() const
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    if (event == nullptr || m_pStem == nullptr)
        return nullptr;
    int index = 0;
    while (index < m_pStem->GetNoteCount() && m_pStem->GetNote(index) != this)
        ++index;
    const auto* next = dynamic_cast<const CStemChunk*>(NoteNextInVoice(*event, GetVoice()));
    return next != nullptr ? dynamic_cast<CNoteChunk*>(next->GetNote(index)) : nullptr;
}

INoteSpan* CNoteChunk::TieToPartner(COperationRecorder& recorder, bool hidden, int placement)
{
    // The search does not look at this head's own outgoing tie; CanTie is the test for that.
    CNoteChunk* partner = FindNextPartner();
    return partner != nullptr ? CreateTie(recorder, *partner, hidden, placement) : nullptr;
}

INoteSpan* CNoteChunk::TieToPartnerDefault(COperationRecorder& recorder, bool hidden)
{
    CNoteChunk* partner = FindNextPartner();
    return partner != nullptr ? CreateTieTo(recorder, *partner, hidden) : nullptr;
}

INoteSpan* CNoteChunk::CreateGlissando(COperationRecorder& recorder)
{
    CNoteChunk* partner = FindGlissandoPartner();
    CMeasure* measure = GetMeasure();
    CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    // Each head carries one glissando in each direction, so both ends must be free. All is checked
    // before Begin, so a refused call opens nothing in the recorder.
    if (partner == nullptr || m_pGlissOut != nullptr || partner->m_pGlissIn != nullptr || staff == nullptr)
        return nullptr;
    recorder.Begin(kNoteInsertGlissandoStep);
    INoteSpan* glissando = GetNoteSpanOperations().CreateGlissando(recorder, *staff, recorder.NewId(), *this, *partner);
    recorder.End();
    return glissando;
}

bool CNoteChunk::SetVelocityScaled(COperationRecorder& recorder, int value)
{
    const CVerticalEventChunk* event = GetVerticalEvent();
    const auto* dynamic =
        event != nullptr ? dynamic_cast<const CDynaSymbolChunk*>(event->GetDynamicInForce()) : nullptr;
    // Stores the value as a percentage of the dynamic in force: 64 under a dynamic of 80 gives 80.
    // The lower bound of 1 prevents a division by zero, and without a dynamic the value is taken
    // as it is.
    const int velocity = dynamic != nullptr ? value * 100 / std::max(1, dynamic->GetVelocity()) : value;
    return SetVelocity(recorder, velocity);
}

// Makes a copy of this head in the target stem, within one Begin and End, and answers null if the
// insertion fails.
CNoteChunk* CNoteChunk::PasteInto(CStemChunk& stem, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                  const SPasteOptions* options)
{
    int position = m_position;
    const CMeasure* measure = stem.GetMeasure();
    const int selector = GetStaffSelector();
    // A head of the staff above or below needs that staff at the target.
    if ((selector == kStaffAbove && (measure == nullptr || measure->GetMeasureAbove(true) == nullptr))
        || (selector == kStaffBelow && (measure == nullptr || measure->GetMeasureBelow(true) == nullptr)))
        position = GetStaffStep() | kOwnStaff;
    recorder.Begin(0);
    CNoteChunk* copy = Insert(recorder, stem, position);
    if (copy != nullptr) {
        // Entered under the old head's id, so that the copy can be found from it through the map.
        map.AddAssociation(GetId(), copy);
        copy->SetVelocity(recorder, GetVelocity());
        copy->SetHeadShape(recorder, m_headShape);
        copy->RecordParam(recorder, kParamAccidental, m_accidental);
        // A negative step means there is no stored pitch to respell from; the copy then keeps its
        // position and accidental.
        if (options != nullptr && options->timeSignatures == 0 && options->wholeColumns == 0 && m_step >= 0) {
            // The stored step and alteration keep the sound in a staff of
            // another clef.
            const int pitch = kNoteSemitones[m_step % 7] + m_alteration + m_step / 7 * 12 + 12 * copy->GetOttavaShift();
            // Step 37 with alteration 1 gives 4 + 1 + 60 = 65, and an ottava shift of 1 at the
            // copy makes it 77. The copy's own shift is used because SpellPitchPosition takes that
            // one off again.
            copy->SpellPitch(pitch, recorder);
        }
    }
    recorder.End();
    return copy;
}

// Only the velocity and the sounding pitch pass to the tablature note; the accidental and the head
// shape are not carried over.
CTabulatureNoteChunk* CNoteChunk::PasteConverted(CTabulatureStemChunk& stem, COperationRecorder& recorder,
                                                 CPasteAssociationsMap& map) const
{
    CTabulatureNoteChunk* copy = CTabulatureNoteChunk::Insert(recorder, stem, 0);
    if (copy == nullptr)
        return nullptr;
    map.AddAssociation(GetId(), copy);
    copy->SetParam(recorder, CTabulatureNoteChunk::kParamVelocity, GetVelocity());
    // Reads the cached pitch, which RefreshPitchCaches fills, so that cache must be up to date
    // before the conversion.
    copy->SetPitch(GetCachedMidiPitch(), recorder);
    return copy;
}

} // namespace ov
