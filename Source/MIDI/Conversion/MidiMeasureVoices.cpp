// CMidiMeasure: which notation voices its notes are written in.

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/Events/MidiNote.h"

namespace ov {

bool CMidiMeasure::IsVoiceUsed(int voice) const
{
    // The range test comes first, so an outside voice answers false without touching the array.
    return voice >= 0 && voice < kVoiceCount && m_voicesUsed[static_cast<std::size_t>(voice)];
}

void CMidiMeasure::SetVoiceUsed(int voice, bool used)
{
    if (voice >= 0 && voice < kVoiceCount)
        m_voicesUsed[static_cast<std::size_t>(voice)] = used;
}

// Rebuilds the flags from nothing, so voices whose notes have gone are cleared too. Only note-on
// events count; other events are passed over.
void CMidiMeasure::CollectVoices()
{
    ClearVoicesUsed();
    for (const CMidiTrackEvent* event : m_events) {
        const auto* note = dynamic_cast<const CMidiNote*>(event);
        if (note != nullptr && note->GetStatus() == CMidiTrackEvent::kNoteOn)
            SetVoiceUsed(note->GetVoice(), true);
    }
}

} // namespace ov
