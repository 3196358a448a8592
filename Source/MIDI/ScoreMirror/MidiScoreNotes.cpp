// CMidi as the score's MIDI model (IMidiModel): the MIDI notes of note heads
// and tablature notes, made and refreshed by the synchronisation. A note's
// MIDI note follows it into and out of the MIDI measures, takes its pitch
// and velocity, joins the tie chain of the head it is tied from and goes
// with it; each MIDI measure it leaves or joins performs again. A refreshed
// measure takes every event it holds for the score again.

#include "MIDI/Model/Midi.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiModelPlayback.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <list>
#include <vector>

namespace ov {

namespace {

void PerformAgain(CMidiMeasure& measure)
{
    measure.MarkChanged(false);
    measure.UpdateChanged(true);
}

// The measure of the note, or with chain of every piece of its tie chain,
// performs again (the part's queue is processed once).
void PerformNoteAgain(CMidiNote& note, bool chain)
{
    CMidiMeasure* marked = nullptr;
    CMidiNote* piece = chain ? note.GetFirstTiePiece() : &note;
    for (int count = 0; piece != nullptr && count < CMidiNote::kMaxChainLength; ++count) {
        if (CMidiMeasure* measure = piece->GetMeasure()) {
            measure->MarkChanged(false);
            marked = measure;
        }
        piece = chain ? piece->GetNextTie() : nullptr;
    }
    if (marked != nullptr)
        marked->UpdateChanged(true);
}

// Every event of the MIDI measure that stands for a score object (a note
// for its head, a lyric, tempo, controller or MIDI chunk event for its
// chunk) takes its values and time again: the columns' times may have
// moved under all of them. The measure is marked changed.
void ResyncScoreMeasure(CMidiMeasure& midiMeasure)
{
    std::vector<CMidiTrackEvent*> linked;
    for (CMidiTrackEvent* event : midiMeasure.GetEvents()) {
        if (event->GetScoreObject() != nullptr && event->GetGeneratingGroup() == nullptr
            && event->GetStatus() != CMidiTrackEvent::kNoteOff)
            linked.push_back(event);
    }
    for (CMidiTrackEvent* event : linked) {
        // A resync may take an earlier event of the copy away with it.
        const std::list<CMidiTrackEvent*>& held = midiMeasure.GetEvents();
        if (std::find(held.begin(), held.end(), event) != held.end())
            ResyncFromScore(*event);
    }
    midiMeasure.MarkChanged(false);
}

} // namespace

CMidiNote* CMidi::AsScoreMidiNote(const CMidiSyncObject* object) const
{
    auto* note = dynamic_cast<CMidiNote*>(const_cast<CMidiSyncObject*>(object));
    // An unplaced note names no model: the score detached it from one.
    if (note == nullptr || (note->GetMidi() != nullptr && note->GetMidi() != this))
        return nullptr;
    return note;
}

CMidiMeasure* CMidi::AsScoreMidiMeasure(const CMeasure& measure) const
{
    auto* midiMeasure = dynamic_cast<CMidiMeasure*>(measure.GetMidiObject());
    const CMidiTrack* track = midiMeasure != nullptr ? midiMeasure->GetTrack() : nullptr;
    if (track == nullptr || track->GetPart() == nullptr || &track->GetPart()->GetModel() != this)
        return nullptr;
    return midiMeasure;
}

void CMidi::AttachMidiNote(CMeasure& measure, CChunk& note)
{
    CMidiMeasure* target = AsScoreMidiMeasure(measure);
    auto* head = dynamic_cast<CNoteBaseChunk*>(&note);
    if (target == nullptr || head == nullptr)
        return;
    if (note.GetMidiObject() == nullptr) {
        if (SyncMidiNote(*head, *target, nullptr) != nullptr)
            PerformAgain(*target);
        return;
    }
    CMidiNote* midiNote = AsScoreMidiNote(note.GetMidiObject());
    if (midiNote == nullptr)
        return;
    CMidiMeasure* former = midiNote->GetMeasure();
    if (former != target) {
        if (former != nullptr) {
            former->RemoveEvent(*midiNote, false);
            PerformAgain(*former);
        }
        target->AddEvent(*midiNote);
    }
    // Its column's time and value may differ in its new place.
    SyncMidiNote(*head, *target, midiNote);
    PerformAgain(*target);
}

void CMidi::DetachMidiNote(CMeasure& measure, CChunk& note)
{
    CMidiMeasure* holder = AsScoreMidiMeasure(measure);
    CMidiNote* midiNote = AsScoreMidiNote(note.GetMidiObject());
    if (holder == nullptr || midiNote == nullptr || midiNote->GetMeasure() != holder)
        return;
    holder->RemoveEvent(*midiNote, false);
    PerformAgain(*holder);
}

void CMidi::DeleteMidiNote(CChunk& note)
{
    CMidiNote* midiNote = AsScoreMidiNote(note.GetMidiObject());
    if (midiNote == nullptr)
        return;
    // Unlinked first: the piece before it in a tie chain then takes over
    // the note-off as the last piece of an unlinked note's chain would.
    note.UnlinkMidi();
    CMidiMeasure* holder = midiNote->GetMeasure();
    if (holder == nullptr) {
        delete midiNote;
        return;
    }
    holder->RemoveEvent(*midiNote, true);
    PerformAgain(*holder);
}

int CMidi::GetMidiNotePitch(const CMidiSyncObject& midiNote) const
{
    const CMidiNote* note = AsScoreMidiNote(&midiNote);
    return note != nullptr ? note->GetPitch() : -1;
}

void CMidi::SetMidiNotePitch(CMidiSyncObject& midiNote, int pitch)
{
    CMidiNote* note = AsScoreMidiNote(&midiNote);
    if (note == nullptr)
        return;
    note->StorePitch(pitch);
    PerformNoteAgain(*note, false);
}

void CMidi::SetMidiNoteVelocity(CMidiSyncObject& midiNote, int velocity, bool withTied)
{
    CMidiNote* note = AsScoreMidiNote(&midiNote);
    if (note == nullptr)
        return;
    // The score's velocity is the notated one and also that of the
    // note-off, as when the note was made from its head.
    note->StoreVelocities(velocity, velocity, withTied);
    note->StoreReleaseVelocities(velocity, velocity, withTied);
    PerformNoteAgain(*note, withTied);
}

void CMidi::PlayMidiNotePreview(const CMidiSyncObject& midiNote)
{
    const CMidiNote* note = AsScoreMidiNote(&midiNote);
    IMidiModelPlayback* playback = note != nullptr ? RequireMidiModelPlayback() : nullptr;
    if (playback != nullptr)
        playback->PlayPreview(*this, note->GetPitch(), note->GetDuration(), note->GetInstrument());
}

void CMidi::RefreshMeasure(CMeasure& measure)
{
    if (CMidiMeasure* midiMeasure = AsScoreMidiMeasure(measure)) {
        ResyncScoreMeasure(*midiMeasure);
        midiMeasure->UpdateChanged(true);
    }
}

void CMidi::RefreshTrack(CStaff& staff)
{
    CMidiMeasure* last = nullptr;
    for (int column = 0; column < staff.GetMeasureCount(); ++column) {
        const CMeasure* measure = staff.GetMeasure(column);
        CMidiMeasure* midiMeasure = measure != nullptr ? AsScoreMidiMeasure(*measure) : nullptr;
        if (midiMeasure == nullptr)
            continue;
        ResyncScoreMeasure(*midiMeasure);
        last = midiMeasure;
    }
    if (last != nullptr)
        last->UpdateChanged(true);
}

void CMidi::JoinTiedMidiNotes(CChunk& startHead, CChunk& endHead)
{
    auto* first = dynamic_cast<CNoteBaseChunk*>(&startHead);
    auto* second = dynamic_cast<CNoteBaseChunk*>(&endHead);
    // Only notes of this model join.
    for (const CNoteBaseChunk* head : { first, second }) {
        const CMeasure* measure = head != nullptr ? head->GetMeasure() : nullptr;
        if (head == nullptr || (head->GetMidiObject() != nullptr && AsScoreMidiNote(head->GetMidiObject()) == nullptr)
            || (head->GetMidiObject() == nullptr && (measure == nullptr || AsScoreMidiMeasure(*measure) == nullptr)))
            return;
    }
    LinkMidiTie(*first, *second);
}

void CMidi::UnjoinTiedMidiNote(CChunk& head)
{
    auto* note = dynamic_cast<CNoteBaseChunk*>(&head);
    if (note != nullptr && AsScoreMidiNote(head.GetMidiObject()) != nullptr)
        UnlinkMidiTie(*note);
}

} // namespace ov
