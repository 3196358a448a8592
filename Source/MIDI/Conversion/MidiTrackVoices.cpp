// CMidiTrack: the notation voices of the track's notes, measure by measure,
// for the conversion into notation.

#include "MIDI/Model/MidiTrack.h"

#include "MIDI/Conversion/VoiceGroupTable.h"
#include "MIDI/Conversion/VoiceTimeline.h"
#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"

namespace ov {

// Hands the track's note-ons to the voice group table one measure at a time, each measure starting
// with all slots free. Events are taken in list order: a note-on gets its voice, a duration end
// frees its owner's voice, and both go into a timeline. Once the measure's events are through, its
// used voices are stored, the timeline is accumulated, and only then can the groups be
// redistributed from it.
void CMidiTrack::AssignVoices(CVoiceGroupTable& groups)
{
    for (CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext()) {
        CVoiceGroupTable::Flags freeSlots;
        freeSlots.fill(true);
        CVoiceGroupTable::Flags measureUsed{};
        CVoiceGroupTable::Flags passUsed{};
        CVoiceTimeline points;
        groups.Clear();
        measure->ClearVoicesUsed();
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            if (auto* note = dynamic_cast<CMidiNote*>(event); note != nullptr && event->GetStatus() == CMidiTrackEvent::kNoteOn) {
                groups.AddNote(*note, measureUsed, freeSlots);
                const int voice = note->GetVoice();
                if (voice >= 0 && voice < CVoiceGroupTable::kVoiceCount)
                    passUsed[static_cast<std::size_t>(voice)] = true;
                points.AddNoteOn(note->GetTime(), voice);
                continue;
            }
            const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(event);
            const auto* owner = end != nullptr ? dynamic_cast<const CMidiNote*>(end->GetOwner()) : nullptr;
            if (owner == nullptr)
                continue;
            const int voice = owner->GetVoice();
            // From here a later note-on in this measure may take the voice again, so the order of
            // ends and starts in the event list matters.
            if (voice >= 0 && voice < CVoiceGroupTable::kVoiceCount)
                freeSlots[static_cast<std::size_t>(voice)] = true;
            points.AddNoteOff(end->GetTime(), voice);
        }
        for (int voice = 0; voice < CVoiceGroupTable::kVoiceCount; ++voice)
            measure->SetVoiceUsed(voice, measureUsed[static_cast<std::size_t>(voice)]);
        points.Accumulate(passUsed);
        groups.Redistribute(points);
    }
    // The caller's table outlives this call and would otherwise keep the last measure's groups.
    groups.Clear();
}

} // namespace ov
