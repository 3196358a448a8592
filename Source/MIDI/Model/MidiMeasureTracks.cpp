// CMidiMeasure: a track split by channel: the measure hands its events to
// the measures of the tracks they belong to in its system.

#include "MIDI/Model/MidiMeasure.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ov {

namespace {

// The track of the instrument's channel, else the default track.
CMidiTrack* TrackOfChannel(const CMidiInstrument* instrument, const std::array<CMidiTrack*, 16>& byChannel,
                           CMidiTrack& fallback)
{
    // No instrument gives -1, which fails the range check just as a channel of 16 or more does, so
    // the array is not indexed out of bounds.
    const int channel = instrument != nullptr ? instrument->GetChannel() : -1;
    if (channel < 0 || channel >= static_cast<int>(byChannel.size()))
        return &fallback;
    CMidiTrack* track = byChannel[static_cast<std::size_t>(channel)];
    return track != nullptr ? track : &fallback;
}

} // namespace

// Channel events follow their instrument's channel; meta events are sorted by subtype, and
// whatever has no rule of its own goes to the fallback. m_pTrack is used unchecked, so the measure
// must belong to a track, which MoveEventsToTracks makes sure of.
CMidiTrack* CMidiMeasure::TargetTrackOf(const CMidiTrackEvent& event, const std::array<CMidiTrack*, 16>& byChannel,
                                        CMidiTrack& fallback) const
{
    if (event.IsChannelEvent())
        return event.GetInstrument() != nullptr ? TrackOfChannel(event.GetInstrument(), byChannel, fallback)
                                                : &fallback;
    CMidiTrack* first = m_pTrack->GetPart() != nullptr ? m_pTrack->GetPart()->GetFirstTrack() : nullptr;
    if (event.GetStatus() != CMidiTrackEvent::kMeta)
        return &fallback;
    switch (event.GetSubType()) {
    case CMidiTrackEvent::kMetaEndOfTrack:
        // The end of track stays where it is; SplitByChannel sets one on each track it makes.
        return m_pTrack;
    case CMidiTrackEvent::kMetaTempo:
    case CMidiTrackEvent::kMetaTimeSignature:
    case CMidiTrackEvent::kMetaKeySignature:
        return first != nullptr ? first : m_pTrack;
    case CMidiInstrumentNameText::kType: {
        const auto* name = dynamic_cast<const CMidiInstrumentNameText*>(&event);
        const CMidiInstrument* named = name != nullptr ? name->GetNamedInstrument() : nullptr;
        // An instrument name goes to the track of the instrument it names, so that it ends up
        // beside that channel's events.
        return named != nullptr ? TrackOfChannel(named, byChannel, fallback) : &fallback;
    }
    default:
        return &fallback;
    }
}

void CMidiMeasure::MoveEventsToTracks(const std::array<CMidiTrack*, 16>& byChannel, CMidiTrack& fallback)
{
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    if (part == nullptr || m_pSystem == nullptr)
        return;
    // A note-off goes with its note.
    std::vector<CMidiTrackEvent*> events;
    // The loop below needs a list of its own, because RemoveEvent and the key copies change
    // m_events while it runs.
    for (CMidiTrackEvent* event : m_events) {
        if (event->GetStatus() != CMidiTrackEvent::kNoteOff)
            events.push_back(event);
    }
    // Until a key has been copied, the lookup in m_events is skipped. The lookup compares
    // addresses only, so a pointer to a replaced event is not followed.
    bool keyCopied = false;
    for (CMidiTrackEvent* event : events) {
        // A key copied into this track may have replaced a later one here.
        if (keyCopied && std::find(m_events.begin(), m_events.end(), event) == m_events.end())
            continue;
        CMidiTrack* target = TargetTrackOf(*event, byChannel, fallback);
        // Null when the event is already in the right track; it then stays in this measure, as it
        // does when the target track has no measure in the system.
        CMidiMeasure* measure = target != m_pTrack ? m_pSystem->GetTrackMeasure(*target) : nullptr;
        if (measure != nullptr && measure != this) {
            // The event is used again after its removal, by AddEvent and by the key code below, so
            // it has to outlive this call.
            RemoveEvent(*event, false);
            measure->AddEvent(*event);
        }
        const auto* key = dynamic_cast<const CMidiMetaKeySignature*>(event);
        if (key == nullptr)
            continue;
        // Every track of the system reads the key from the system.
        const int keyValue = key->GetKey();
        const int mode = key->GetMode();
        const CMidiTrack* first = part->GetFirstTrack();
        for (int index = 0; index < part->GetTrackCount(); ++index) {
            // The first track is left out because TargetTrackOf sends the key event itself there.
            if (part->GetTrack(index) != first)
                m_pSystem->SetKeySignature(index, keyValue, mode);
        }
        keyCopied = true;
    }
}

} // namespace ov
