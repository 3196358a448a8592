// CMidiMeasure: what note groups leave behind cleaned up after they
// performed: overlapping repeated notes of one pitch and duplicate tempo
// events at one tick.

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"

#include <array>
#include <vector>

namespace ov {

namespace {

// The score voice (0-3) of the note's instrument; -1 for a note that plays
// for no staff voice.
int StaffVoiceOf(const CMidiNote& note)
{
    const CMidiInstrument* instrument = note.GetInstrument();
    if (instrument == nullptr || instrument->GetStaff() == nullptr)
        return -1;
    const int voice = instrument->GetVoice();
    return voice >= 0 && voice < CMidiMeasure::kVoiceCount ? voice : -1;
}

bool IsTempo(const CMidiTrackEvent& event)
{
    return event.GetStatus() == CMidiTrackEvent::kMeta && event.GetSubType() == CMidiTrackEvent::kMetaTempo;
}

} // namespace

void CMidiMeasure::RemoveGeneratedNote(CMidiNote& note)
{
    CMidiNote* previous = note.GetPrevPiece();
    CMidiNote* next = note.GetNextPiece();
    RemoveEvent(note, true);
    if (previous != nullptr && next != nullptr)
        previous->SetNextPiece(next);
}

void CMidiMeasure::ResolveOverlaps()
{
    // Two sounding notes of one key on one channel cannot both be played:
    // the earlier one's note-off would end the later one.
    std::vector<CMidiNote*> notes;
    for (CMidiTrackEvent* event : m_events) {
        auto* note = event->GetStatus() == CMidiTrackEvent::kNoteOn ? dynamic_cast<CMidiNote*>(event) : nullptr;
        if (note == nullptr || StaffVoiceOf(*note) < 0)
            continue;
        // A piece continuing a tie of this measure is one note with it.
        if (note->GetPrevTie() != nullptr && note->GetPrevTie()->GetMeasure() == this)
            continue;
        notes.push_back(note);
    }
    std::array<std::array<CMidiNote*, kPitchCount>, kVoiceCount> lastSeen{};
    for (CMidiNote* note : notes) {
        CMidiNote*& previous
            = lastSeen[static_cast<std::size_t>(StaffVoiceOf(*note))][static_cast<std::size_t>(note->GetPitch())];
        CMidiNote* seen = note;
        if (previous != nullptr && previous->GetTime() + previous->GetDuration() > note->GetTime())
            seen = SeparateNotes(*previous, *note);
        previous = seen;
    }
}

CMidiNote* CMidiMeasure::SeparateNotes(CMidiNote& previous, CMidiNote& note)
{
    const LONG previousEnd = previous.GetTime() + previous.GetDuration();
    const LONG noteEnd = note.GetTime() + note.GetDuration();
    if (note.GetGeneratingGroup() != nullptr) {
        // A generated note yields: it starts when the earlier one ends.
        if (note.GetPrevTie() != nullptr || noteEnd - previousEnd <= 0) {
            RemoveGeneratedNote(note);
            return nullptr;
        }
        note.SetTime(previousEnd);
        note.SetDuration(noteEnd - previousEnd);
        return &note;
    }
    if (previous.GetGeneratingGroup() != nullptr || (previous.IsInNoteGroup() && previous.GetNextTie() == nullptr)) {
        // The earlier note was lengthened or made by an effect: it ends
        // where the notated one starts.
        const LONG cut = note.GetTime() - previous.GetTime();
        if (previous.GetGeneratingGroup() != nullptr && (previous.GetNextTie() != nullptr || cut <= 0))
            RemoveGeneratedNote(previous);
        else if (cut > 0)
            previous.SetDuration(cut);
        return &note;
    }
    if (note.IsInNoteGroup() && note.GetPrevTie() == nullptr && noteEnd > previousEnd) {
        note.SetTime(previousEnd);
        note.SetDuration(noteEnd - previousEnd);
    }
    return &note;
}

void CMidiMeasure::RemoveDuplicateTempos()
{
    std::vector<CMidiTrackEvent*> group;
    const auto settle = [this, &group] {
        // The last of the tick stays; what effects made before it goes.
        for (std::size_t index = 0; index + 1 < group.size(); ++index) {
            if (group[index]->GetGeneratingGroup() != nullptr)
                RemoveEvent(*group[index], true);
        }
        group.clear();
    };
    const std::vector<CMidiTrackEvent*> events(m_events.begin(), m_events.end());
    for (CMidiTrackEvent* event : events) {
        if (!IsTempo(*event))
            continue;
        if (!group.empty() && group.front()->GetTime() != event->GetTime())
            settle();
        group.push_back(event);
    }
    settle();
}

} // namespace ov
