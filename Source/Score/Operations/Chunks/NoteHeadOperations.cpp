/*
 * Undoable insertion, deletion and transfer of note heads, for ordinary and tablature stems. Paths
 * run from measure to event, stem and head; an insertion stops at the stem, because the head is
 * not there yet. Insertion and deletion build each other and pass along the head's id, its saved
 * SNoteHeadState and the instrument lock. Apply refreshes some of these values, so an inverse made
 * after it carries the current ones. A transfer keeps the head object and only changes its stem.
 */
#include "Score/ModelOperations/Chunks/NoteHeadOperations.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// Event, stem and head are the three levels. Operations that need only the stem use depth 2.
constexpr int kNoteHeadDepth = 3;
constexpr int kNoteStemDepth = 2;

// Writes the event and stem levels straight into a path that is not the operation's own. A stem
// without an event gets id 0 and a null pointer at the event level; the measure levels must be
// captured separately.
void NoteHeadCaptureStem(CDurationChunk& stem, SScorePath& path)
{
    CVerticalEventChunk* event = stem.GetVerticalEvent();
    path.ids[SScorePath::kChunk] = event != nullptr ? event->GetId() : 0;
    path.objects[SScorePath::kChunk] = event;
    path.ids[SScorePath::kSubChunk] = stem.GetId();
    path.objects[SScorePath::kSubChunk] = &stem;
}

// The own path to the stem (depth 2): its measure, its event, itself.
void NoteHeadCaptureOwnStem(CScoreAtomOperation& atom, SScorePath& path, CDurationChunk* stem)
{
    // A null stem is passed on as a null measure, and the two levels below are then not set.
    atom.CaptureMeasurePath(stem != nullptr ? stem->GetMeasure() : nullptr, path);
    if (stem != nullptr) {
        atom.SetPathLevel(SScorePath::kChunk, stem->GetVerticalEvent());
        atom.SetPathLevel(SScorePath::kSubChunk, stem);
    }
}

// The note leaves its stem, or joins it; false when the stem is neither a
// note stem nor a tablature stem, or refuses.
bool NoteHeadRemoveFrom(CScoreObject* stem, CChunk& note)
{
    if (auto* noteStem = dynamic_cast<CStemChunk*>(stem))
        return noteStem->RemoveNote(note);
    auto* tabStem = dynamic_cast<CTabulatureStemChunk*>(stem);
    return tabStem != nullptr && tabStem->RemoveNote(note);
}

bool NoteHeadAddTo(CScoreObject* stem, CChunk& note)
{
    if (auto* noteStem = dynamic_cast<CStemChunk*>(stem))
        return noteStem->AddNote(note);
    auto* tabStem = dynamic_cast<CTabulatureStemChunk*>(stem);
    return tabStem != nullptr && tabStem->AddNote(note);
}

} // namespace

// Copies the values needed to bring a deleted head back, including the cached step, alteration and
// MIDI pitch, so that they need not be worked out again.
SNoteHeadState SNoteHeadState::Of(const CNoteChunk& note)
{
    SNoteHeadState state;
    state.position = note.GetPosition();
    state.accidental = note.GetAccidental();
    state.accidentalOffset = note.GetAccidentalOffset();
    state.headShape = note.GetHeadShape();
    state.velocity = note.GetVelocity();
    state.step = note.GetCachedStep();
    state.alteration = note.GetCachedAlteration();
    state.midiPitch = note.GetCachedMidiPitch();
    state.recogRect = note.GetRecogRect();
    return state;
}

// The order matters: position, cached pitch and the rest must be in place before the accidental is
// set, because that step re-sorts the stem and lets the MIDI note take the pitch. The velocity
// refresh follows once the stored velocity is in.
void SNoteHeadState::ApplyTo(CNoteChunk& note) const
{
    note.SetPositionRaw(position);
    note.SetAccidentalOffset(accidentalOffset);
    note.SetParamRaw(CNoteChunk::kParamHeadShape, headShape);
    note.SetVelocityRaw(velocity);
    note.SetCachedPitchStep(step, alteration);
    note.SetCachedMidiPitch(midiPitch);
    note.SetRecogRect(recogRect);
    // Last: the accidental re-sorts the stem (the MIDI note takes the
    // pitch then).
    note.SetAccidentalRaw(accidental);
    note.RefreshMidiVelocity();
}

COpNoteHeadChgStem::COpNoteHeadChgStem(CChunk& note, CDurationChunk& target) : CScoreAtomOperation(kMergeNone)
{
    SetChunkDepth(kNoteHeadDepth);
    // The old stem is the head's owner. If the owner is not a duration chunk the cast gives null,
    // and no event or stem level is captured.
    NoteHeadCaptureOwnStem(*this, Path(), dynamic_cast<CDurationChunk*>(note.GetOwner()));
    SetPathLevel(SScorePath::kSubSubChunk, &note);
    CaptureMeasurePath(target.GetMeasure(), m_target);
    NoteHeadCaptureStem(target, m_target);
}

// Exchanges source and target. If head 7 went from stem 3 to stem 5, the inverse path leads to
// head 7 in stem 5 and its target is stem 3.
std::unique_ptr<CAtomOperation> COpNoteHeadChgStem::CreateAtomInverse() const
{
    std::unique_ptr<COpNoteHeadChgStem> inverse(new COpNoteHeadChgStem());
    CopyPathInto(*inverse);
    // The head then sits in the target stem; it goes back to where it was.
    SScorePath& moved = inverse->Path();
    SScorePath origin = GetPath();
    // Everything down to the stem comes from the target, since the new stem may lie in another
    // event or measure. The head level below it keeps its id.
    for (int level = SScorePath::kPart; level <= SScorePath::kSubChunk; ++level)
        moved.ids[static_cast<std::size_t>(level)] = m_target.ids[static_cast<std::size_t>(level)];
    // A target ends at the stem, so the head id is cleared; the pointers are cleared so that the
    // ids decide.
    origin.ids[SScorePath::kSubSubChunk] = 0;
    origin.objects.fill(nullptr);
    inverse->m_target = origin;
    return inverse;
}

// The stem to leave is taken from the head's actual owner. Both ends must be found before the head
// is taken out.
bool COpNoteHeadChgStem::Apply()
{
    CChunk* note = ResolveTargets() ? GetPath().GetChunk(SScorePath::kSubSubChunk) : nullptr;
    CScoreObject* stem = note != nullptr ? note->GetOwner() : nullptr;
    if (stem == nullptr || !ResolvePath(GetScore(), kNoteStemDepth, m_target))
        return false;
    CChunk* target = m_target.GetChunk(SScorePath::kSubChunk);
    // The stems must be of the same kind, so a head does not pass between an ordinary and a
    // tablature stem. This is tested before the removal, which comes last in the condition because
    // it is the first step that changes anything.
    if (target == nullptr || target->GetKind() != stem->GetKind() || !NoteHeadRemoveFrom(stem, *note))
        return false;
    if (NoteHeadAddTo(target, *note))
        return true;
    // The target refused it: the head stays where it was.
    NoteHeadAddTo(stem, *note);
    return false;
}

// --- COpNoteIns ---

COpNoteIns::COpNoteIns(CDurationChunk& stem, DWORD id) : CScoreAtomOperation(kMergeNone), m_id(id)
{
    SetChunkDepth(kNoteStemDepth);
    NoteHeadCaptureOwnStem(*this, Path(), &stem);
}

// Used for the inverse of a deletion, which then adds the saved state and the path.
COpNoteIns::COpNoteIns(DWORD id) : CScoreAtomOperation(kMergeNone), m_id(id) {}

// Makes the path one level longer, with the new head's id at the end, so that the deletion can
// find it. The lock is copied as well, because the deletion has to release it; Apply sets it, so
// it is known only afterwards.
std::unique_ptr<CAtomOperation> COpNoteIns::CreateAtomInverse() const
{
    std::unique_ptr<COpNoteDel> inverse(new COpNoteDel(m_id, m_state));
    inverse->m_lockedInstrument = m_lockedInstrument;
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(kNoteHeadDepth);
    inverse->Path().ids[SScorePath::kSubSubChunk] = m_id;
    return inverse;
}

bool COpNoteIns::Apply()
{
    CChunk* owner = ResolveTargets() ? GetPath().GetChunk(SScorePath::kSubChunk) : nullptr;
    // An id that the stem already holds is refused, as two heads with one id could not be told
    // apart by a path.
    if (owner == nullptr || owner->FindChild(m_id) != nullptr)
        return false;
    CChunk* head = nullptr;
    if (auto* tabStem = dynamic_cast<CTabulatureStemChunk*>(owner)) {
        head = tabStem->AddNewNote(m_id);
    } else if (auto* stem = dynamic_cast<CStemChunk*>(owner)) {
        CNoteChunk* note = stem->AddNewNote(m_id);
        // The saved state is applied only when a deletion is being undone. A fresh head keeps what
        // AddNewNote gave it.
        if (note != nullptr && m_restores)
            m_state.ApplyTo(*note);
        head = note;
    }
    // No head made is a failure, not a success: the recorder then keeps no
    // atom whose inverse would delete a head that never existed, and the
    // caller does not go on to set the pitch of nothing.
    if (head == nullptr)
        return false;
    IMidiModel* model = GetScore() != nullptr ? GetScore()->GetMidi() : nullptr;
    // The value is kept for the later unlock; 0 means that there is nothing to release.
    m_lockedInstrument = model != nullptr ? model->LockNoteInstrument(*head) : 0;
    return true;
}

// --- COpNoteDel ---

COpNoteDel::COpNoteDel(CNoteChunk& note)
    : CScoreAtomOperation(kMergeNone), m_id(note.GetId()), m_state(SNoteHeadState::Of(note))
{
    SetChunkDepth(kNoteHeadDepth);
    NoteHeadCaptureOwnStem(*this, Path(), note.GetStem());
    SetPathLevel(SScorePath::kSubSubChunk, &note);
}

COpNoteDel::COpNoteDel(CTabulatureNoteChunk& note) : CScoreAtomOperation(kMergeNone), m_id(note.GetId())
{
    SetChunkDepth(kNoteHeadDepth);
    NoteHeadCaptureOwnStem(*this, Path(), note.GetTabStem());
    SetPathLevel(SScorePath::kSubSubChunk, &note);
}

COpNoteDel::COpNoteDel(DWORD id, const SNoteHeadState& state)
    : CScoreAtomOperation(kMergeNone), m_id(id), m_state(state)
{
}

// The reverse of the insertion's inverse: the path is cut back to the stem and the head id moves
// from the path into m_id. Setting m_restores makes the insertion put the saved values back.
std::unique_ptr<CAtomOperation> COpNoteDel::CreateAtomInverse() const
{
    std::unique_ptr<COpNoteIns> inverse(new COpNoteIns(m_id));
    inverse->m_restores = true;
    inverse->m_state = m_state;
    CopyPathInto(*inverse);
    inverse->SetChunkDepth(kNoteStemDepth);
    inverse->Path().ids[SScorePath::kSubSubChunk] = 0;
    return inverse;
}

bool COpNoteDel::Apply()
{
    CChunk* chunk = ResolveTargets() ? GetPath().GetChunk(SScorePath::kSubSubChunk) : nullptr;
    // Gives back the lock taken when the head was inserted.
    if (chunk != nullptr && m_lockedInstrument != 0) {
        if (IMidiModel* model = GetScore() != nullptr ? GetScore()->GetMidi() : nullptr)
            model->UnlockInstrument(m_lockedInstrument);
    }
    if (auto* tabNote = dynamic_cast<CTabulatureNoteChunk*>(chunk)) {
        CTabulatureStemChunk* tabStem = tabNote->GetTabStem();
        if (tabStem == nullptr)
            return false;
        // The MIDI note goes while the head is still in its stem; after RemoveNote succeeds, the
        // head no longer belongs to the stem and is deleted here.
        tabNote->DeleteMidiNote();
        if (!tabStem->RemoveNote(*tabNote))
            return false;
        delete tabNote;
        return true;
    }
    auto* note = dynamic_cast<CNoteChunk*>(chunk);
    if (note == nullptr || note->GetStem() == nullptr)
        return false;
    // Saved again just before removal, since the head may have changed after this operation was
    // built. An undo then restores the head as it was last seen.
    m_state = SNoteHeadState::Of(*note);
    note->RemoveFromStem();
    return true;
}

// Performs a staff operation with the voice's present own instrument, so that this state enters
// the undo history. Does nothing without a history, a staff, a MIDI object in the measure or a
// voice from 0 to kVoiceCount - 1.
void RecordNoteVoiceInstrument(COperationRecorder& recorder, CDurationChunk& stem)
{
    CMeasure* measure = stem.GetMeasure();
    CStaff* staff = measure != nullptr && measure->GetMidiObject() != nullptr ? measure->GetStaff() : nullptr;
    const int voice = stem.GetVoice();
    if (staff == nullptr || voice < 0 || voice >= CStaff::kVoiceCount || !recorder.HasUndoHistory())
        return;
    recorder.Perform(std::make_unique<COpStaffVoiceInstrument>(
        *staff, voice, SVoiceInstrumentState::Of(staff->GetOwnVoiceInstrument(voice))));
}

} // namespace ov
