#pragma once

// A text picture of a MIDI model for tests that compare models: every part
// with its systems (index, id, start tick, time signature, measure count,
// own timing) and its tracks (index, id, linked staff, measures by system
// index, events with ids, statuses and absolute ticks), one line each.
// Without events only the grid of systems, tracks and measures is shown.

#include "MIDI/Midi.h"
#include "MIDI/MidiMeasure.h"
#include "MIDI/MidiPart.h"
#include "MIDI/MidiSystem.h"
#include "MIDI/MidiTrack.h"
#include "MIDI/MidiTrackEvent.h"

#include <sstream>
#include <string>

namespace ov::test {

inline std::string DumpMidiModel(const CMidi& model, bool events = true)
{
    std::ostringstream out;
    for (int p = 0; p < model.GetPartCount(); ++p) {
        const CMidiPart& part = *model.GetPart(p);
        out << "part " << p << " id " << part.GetId() << (part.GetScoreObject() != nullptr ? " linked" : "") << "\n";
        for (const CMidiSystem* system = part.GetFirstSystem(); system != nullptr; system = system->GetNext()) {
            out << "  system " << system->GetIndex() << " id " << system->GetId() << " start "
                << system->GetStartTick() << " " << system->GetNumerator() << "/" << system->GetDenominator() << " x"
                << system->GetMeasureCount() << (system->HasOwnTiming() ? " own" : " score") << "\n";
        }
        for (int t = 0; t < part.GetTrackCount(); ++t) {
            const CMidiTrack& track = *part.GetTrack(t);
            out << "  track " << t << " id " << track.GetId() << (track.IsFixed() ? " fixed" : "")
                << (track.GetStaff() != nullptr ? " staff" : "") << (track.IsDrumTrack() ? " drums" : "") << "\n";
            for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                out << "    measure id " << measure->GetId() << " system "
                    << (measure->GetSystem() != nullptr ? measure->GetSystem()->GetIndex() : -1)
                    << (measure->RepeatsLast() ? " repeats" : "") << "\n";
                for (const CMidiTrackEvent* event : measure->GetEvents()) {
                    if (!events)
                        break;
                    out << "      event id " << event->GetId() << " status " << event->GetStatus() << "/"
                        << event->GetSubType() << " tick " << event->GetAbsoluteTime() << "\n";
                }
            }
        }
    }
    return out.str();
}

} // namespace ov::test
