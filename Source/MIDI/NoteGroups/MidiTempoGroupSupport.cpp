/*
 * Answers questions about a track's tempo events without changing them. TrackTempoEvents walks the
 * measures and builds a new list at each call, and both queries by tick filter that list, so a
 * caller asking repeatedly pays for a full walk each time. The events returned still belong to the
 * track.
 */
#include "MIDI/NoteGroups/MidiTempoGroupSupport.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"

namespace ov {

std::vector<CMidiTempo*> TrackTempoEvents(const CMidiTrack& track)
{
    std::vector<CMidiTempo*> tempos;
    for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            if (auto* tempo = dynamic_cast<CMidiTempo*>(event))
                tempos.push_back(tempo);
        }
    }
    return tempos;
}

std::vector<CMidiTempo*> TrackTempoEventsAt(const CMidiTrack& track, LONG tick)
{
    // A tick at a system's end may lie in either system: every measure is
    // asked.
    std::vector<CMidiTempo*> found;
    for (CMidiTempo* tempo : TrackTempoEvents(track)) {
        if (tempo->GetAbsoluteTime() == tick)
            found.push_back(tempo);
    }
    return found;
}

int InitialTempo(const CMidiTrack& track)
{
    const CMidiPart* part = track.GetPart();
    // A track outside a part has no model to ask and gets the default tempo.
    return part != nullptr ? part->GetModel().GetTempo() : CMidiTempo::kDefaultTempo;
}

const CMidiTempo* FermataTempoInForce(const CMidiTrack& track, LONG tick)
{
    const CMidiTempo* found = nullptr;
    for (const CMidiTempo* tempo : TrackTempoEvents(track)) {
        // Stopping here relies on the events coming in time order. An event exactly at the tick
        // still counts, and of several at one tick the last wins.
        if (tempo->GetAbsoluteTime() > tick)
            break;
        const CMidiNoteGroup* group = tempo->GetGeneratingGroup();
        // With a plain tempo at 0 and a fermata's own at 960, tick 1000 still finds the one at 0,
        // so one fermata does not build on another's slowed tempo.
        if (group == nullptr || group->GetKind() != CMidiNoteGroup::kFermata)
            found = tempo;
    }
    return found;
}

CMidiMeasure* FirstTrackMeasureOf(const CMidiMeasure& measure)
{
    const CMidiSystem* system = measure.GetSystem();
    return system != nullptr ? system->GetFirstMeasure() : nullptr;
}

} // namespace ov
