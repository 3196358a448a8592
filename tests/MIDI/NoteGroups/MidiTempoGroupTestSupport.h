#pragma once

// What the tempo group tests read: the tempo events of the part's first
// track as (tick, beats per minute) and the main tempo of the model.

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <ostream>
#include <vector>

namespace ov::test {

struct PlayedTempo {
    LONG tick;
    int bpm;
    bool operator==(const PlayedTempo& other) const { return tick == other.tick && bpm == other.bpm; }
};

inline std::ostream& operator<<(std::ostream& out, const PlayedTempo& tempo)
{
    return out << "{" << tempo.tick << ", " << tempo.bpm << "}";
}

// The tempo events of the first track that a note group generated, in
// event order.
inline std::vector<PlayedTempo> GeneratedTempos(const MidiScoreGrid& score)
{
    std::vector<PlayedTempo> tempos;
    const CMidiMeasure* first = score.MidiMeasure(0)->GetSystem()->GetFirstMeasure();
    for (const CMidiMeasure* measure = first; measure != nullptr; measure = measure->GetNext()) {
        for (const CMidiTrackEvent* event : measure->GetEvents()) {
            const auto* tempo = dynamic_cast<const CMidiTempo*>(event);
            if (tempo != nullptr && tempo->GetGeneratingGroup() != nullptr)
                tempos.push_back({ tempo->GetAbsoluteTime(), tempo->GetBpm() });
        }
    }
    return tempos;
}

} // namespace ov::test
