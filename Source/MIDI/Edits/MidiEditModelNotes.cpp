// CMidi as the operations' model (IMidiEditModel): making and placing
// events, and the values and tie chains of notes.

#include "MIDI/Model/Midi.h"

#include "MIDI/Events/MidiEvent.h"
#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Events/MidiNewEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiTrack.h"

namespace ov {

namespace {

// Gives the note whether it is already placed or still inside a CMidiNewEvent, so the note
// accessors below work before and after AddEvent. Null means the object is no note, and each
// caller tests for it.
CMidiNote* AsNote(IMidiPathObject& object)
{
    if (auto* note = dynamic_cast<CMidiNote*>(&object))
        return note;
    auto* made = dynamic_cast<CMidiNewEvent*>(&object);
    return made != nullptr ? dynamic_cast<CMidiNote*>(made->GetEvent()) : nullptr;
}

// Like AsNote, but for an event of any kind and read-only. CopyEvent needs no more, as it changes
// only its clone.
const CMidiTrackEvent* AsTrackEvent(IMidiPathObject& object)
{
    if (const auto* event = dynamic_cast<const CMidiTrackEvent*>(&object))
        return event;
    const auto* made = dynamic_cast<const CMidiNewEvent*>(&object);
    return made != nullptr ? made->GetEvent() : nullptr;
}

} // namespace

std::unique_ptr<IMidiEventObject> CMidi::CreateMidiEvent(DWORD id, int status, int subtype)
{
    // The ov:: prefix is needed: inside this member an unqualified CreateMidiEvent would find the
    // member itself, not the factory function.
    std::unique_ptr<CMidiTrackEvent> event = ov::CreateMidiEvent(static_cast<LONG>(id), status, subtype);
    if (event == nullptr)
        return nullptr;
    // The holder owns the event until AddEvent takes it out. A failed creation has already
    // returned null, so no empty holder is handed out from here.
    return std::make_unique<CMidiNewEvent>(std::move(event));
}

std::unique_ptr<IMidiEventObject> CMidi::CopyEvent(IMidiPathObject& event)
{
    // Note-on and note-off events are refused with null, so a caller must be ready for no copy
    // even when the event exists.
    const CMidiTrackEvent* source = AsTrackEvent(event);
    if (source == nullptr || source->GetStatus() == CMidiTrackEvent::kNoteOn
        || source->GetStatus() == CMidiTrackEvent::kNoteOff)
        return nullptr;
    std::unique_ptr<CMidiTrackEvent> copy(source->Clone());
    if (copy == nullptr)
        return nullptr;
    // A kept copy must not point at instruments that may go meanwhile.
    if (auto* channelEvent = dynamic_cast<CMidiEvent*>(copy.get()))
        channelEvent->SetInstrument(nullptr);
    // This is a separate test, not an else, because an instrument name keeps its instrument
    // through its own class and not through CMidiEvent.
    if (auto* name = dynamic_cast<CMidiInstrumentNameText*>(copy.get()))
        name->SetInstrument(nullptr);
    return std::make_unique<CMidiNewEvent>(std::move(copy));
}

// Moves the event out of its holder into the measure and returns the placed event. The holder is
// passed by value, so it is destroyed on return. On success it is empty by then; on failure the
// event goes with it.
IMidiPathObject* CMidi::AddEvent(IMidiPathObject& measure, std::unique_ptr<IMidiEventObject> event)
{
    auto* midiMeasure = dynamic_cast<CMidiMeasure*>(&measure);
    auto* made = dynamic_cast<CMidiNewEvent*>(event.get());
    // All checks come before Release, because after it no smart pointer owns the event and an
    // early return would leak it.
    if (midiMeasure == nullptr || made == nullptr || made->GetEvent() == nullptr)
        return nullptr;
    CMidiTrackEvent* placed = made->Release().release();
    midiMeasure->AddEvent(*placed);
    return placed;
}

LONG CMidi::GetTiedDuration(IMidiPathObject& note)
{
    const CMidiNote* midiNote = AsNote(note);
    return midiNote != nullptr ? midiNote->GetTiedDuration(0) : 0;
}

void CMidi::SetNoteDuration(IMidiPathObject& track, IMidiPathObject& note, LONG duration)
{
    auto* midiTrack = dynamic_cast<CMidiTrack*>(&track);
    CMidiNote* midiNote = AsNote(note);
    // Any piece of a tie chain may be given. The change starts from the first piece, so the
    // duration is meant for the whole chain, not for the piece passed in.
    if (midiTrack != nullptr && midiNote != nullptr)
        midiTrack->SetNoteDuration(*midiNote->GetFirstTiePiece(), duration);
}

void CMidi::SetNoteTimeDuration(IMidiPathObject& track, IMidiPathObject& note, LONG tick, LONG duration)
{
    auto* midiTrack = dynamic_cast<CMidiTrack*>(&track);
    CMidiNote* midiNote = AsNote(note);
    // As in SetNoteDuration, the first tie piece is the one moved, so tick is the start of the
    // chain even if a later piece was passed.
    if (midiTrack != nullptr && midiNote != nullptr)
        midiTrack->MoveNoteTo(*midiNote->GetFirstTiePiece(), tick, duration);
}

int CMidi::GetNotePitch(IMidiPathObject& note)
{
    const CMidiNote* midiNote = AsNote(note);
    return midiNote != nullptr ? midiNote->GetPitch() : 0;
}

void CMidi::SetNotePitch(IMidiPathObject& note, int pitch)
{
    if (CMidiNote* midiNote = AsNote(note))
        midiNote->StorePitch(pitch);
}

int CMidi::GetNoteVelocity(IMidiPathObject& note)
{
    const CMidiNote* midiNote = AsNote(note);
    return midiNote != nullptr ? midiNote->GetVelocity() : 0;
}

void CMidi::SetNoteVelocities(IMidiPathObject& note, int onVelocity, int offVelocity)
{
    CMidiNote* midiNote = AsNote(note);
    if (midiNote == nullptr)
        return;
    // A recorded edit sets the notated values too.
    midiNote->StoreVelocities(onVelocity, onVelocity, false);
    // Each velocity is passed twice, for the played and the notated value. With 90 and 64, both
    // note-on values become 90 and both release values 64.
    midiNote->StoreReleaseVelocities(offVelocity, offVelocity, false);
}

IMidiPathObject* CMidi::GetTiePrevious(IMidiPathObject& note)
{
    // Null means either that the chain starts here or that the object is no note. GetTieNext
    // answers the same way at the chain's end.
    const CMidiNote* midiNote = AsNote(note);
    return midiNote != nullptr ? midiNote->GetPrevTie() : nullptr;
}

IMidiPathObject* CMidi::GetTieNext(IMidiPathObject& note)
{
    const CMidiNote* midiNote = AsNote(note);
    return midiNote != nullptr ? midiNote->GetNextTie() : nullptr;
}

bool CMidi::HasScoreNoteHead(IMidiPathObject& note)
{
    const CMidiNote* midiNote = AsNote(note);
    return midiNote != nullptr && midiNote->GetScoreObject() != nullptr;
}

} // namespace ov
