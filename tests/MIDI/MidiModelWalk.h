#pragma once

// Every event of a MIDI model in order: part by part, track by track,
// measure by measure.

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"

#include <functional>

namespace ov::test {

// Calls visit with the track's index in its part and each event.
inline void ForEachModelEvent(const CMidi& model, const std::function<void(int, const CMidiTrackEvent&)>& visit)
{
    for (int p = 0; p < model.GetPartCount(); ++p) {
        const CMidiPart& part = *model.GetPart(p);
        for (int t = 0; t < part.GetTrackCount(); ++t) {
            for (const CMidiMeasure* measure = part.GetTrack(t)->GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                for (const CMidiTrackEvent* event : measure->GetEvents())
                    visit(t, *event);
            }
        }
    }
}

} // namespace ov::test
