/*
 * Turns a tempo span of the score into tempo events that move in steps from a start to an end
 * percentage of the tempo in force before it. Apply handles the part of the span within one
 * measure's system: GetSpanTicks gives the limits, TempoBefore the base tempo, and events from an
 * earlier run are used again before new ones are made. The events go into the track of the measure
 * that FirstTrackMeasureOf finds, so GetMeasures has to list that measure too.
 */
#include "MIDI/NoteGroups/MidiAccelerando.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "MIDI/NoteGroups/MidiTempoGroupSupport.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"

#include <algorithm>

namespace ov {

namespace {

// A divisor rather than a fixed number of events: the step is rounded down, so a span of 19 ticks
// has step 1 and gets 19 events.
constexpr int kAccelerandoSteps = 10;
constexpr long long kAccelerandoPercent = 100;

// The column's MIDI measure, none without.
CMidiMeasure* AccelerandoColumnMeasure(const CVerticalEventChunk* column)
{
    CMidiMeasure* measure = column != nullptr ? MidiMeasureOf(column->GetMeasure()) : nullptr;
    // A measure without a system counts as none, because GetSpanTicks reads the system's start
    // tick.
    return measure != nullptr && measure->GetSystem() != nullptr ? measure : nullptr;
}

} // namespace

std::vector<CMidiMeasure*> CMidiAccelerando::GetMeasures() const
{
    std::vector<CMidiMeasure*> measures = CMidiNoteGroup::GetMeasures();
    // The loop runs over a copy, as push_back on the list being walked would invalidate its
    // iterators.
    const std::vector<CMidiMeasure*> own = measures;
    for (CMidiMeasure* measure : own) {
        CMidiMeasure* first = FirstTrackMeasureOf(*measure);
        if (first != nullptr && std::find(measures.begin(), measures.end(), first) == measures.end())
            measures.push_back(first);
    }
    return measures;
}

bool CMidiAccelerando::GetSpanTicks(const CTempoChunkData& span, LONG& start, LONG& end)
{
    const CVerticalEventChunk* first = span.GetFirstEvent();
    const CVerticalEventChunk* last = span.GetLastEvent();
    const CMidiMeasure* firstMeasure = AccelerandoColumnMeasure(first);
    const CMidiMeasure* lastMeasure = AccelerandoColumnMeasure(last);
    if (firstMeasure == nullptr || lastMeasure == nullptr)
        return false;
    // The columns count score ticks from their measure's start.
    start = firstMeasure->GetSystem()->GetStartTick() + firstMeasure->UnitsToTicks(std::max(first->GetTimeOffset(), 0));
    // The end includes the length of the last column, not just its start; negative offsets and
    // lengths count as 0.
    end = lastMeasure->GetSystem()->GetStartTick()
        + lastMeasure->UnitsToTicks(std::max(last->GetTimeOffset(), 0) + std::max(last->GetMaxTicks(true), 0));
    return true;
}

int CMidiAccelerando::TempoBefore(const CMidiTrack& track, LONG tick)
{
    // Both scans below rely on these events being in time order.
    const std::vector<CMidiTempo*> tempos = TrackTempoEvents(track);
    const auto& added = GetAddedEvents().Get();
    const CMidiTrackEvent* firstStep = added.empty() ? nullptr : added.front();
    // The last one before the tick, then on over those at the tick up to
    // this group's own.
    std::size_t next = 0;
    while (next < tempos.size() && tempos[next]->GetAbsoluteTime() < tick)
        ++next;
    while (next < tempos.size() && tempos[next] != firstStep && tempos[next]->GetAbsoluteTime() <= tick)
        ++next;
    return next > 0 ? tempos[next - 1]->GetTempo() : InitialTempo(track);
}

void CMidiAccelerando::Apply(CMidiMeasure& measure)
{
    CMidiAddedEvents<CMidiTrackEvent>& added = GetAddedEvents();
    const auto* span = GetScorePartner<CTempoChunkData>();
    if (span == nullptr) {
        added.DeleteAll(false);
        return;
    }
    CMidiSystem* system = measure.GetSystem();
    CMidiMeasure* conductor = FirstTrackMeasureOf(measure);
    CMidiTrack* track = conductor != nullptr ? conductor->GetTrack() : nullptr;
    if (system == nullptr || track == nullptr || track->GetPart() == nullptr)
        return;
    // Events from here to runEnd are taken over one by one; what is left at the end goes to Trim.
    auto reusable = added.FirstReusable(*conductor);
    const auto runEnd = added.RunEnd(*conductor);
    LONG a = 0;
    LONG b = 0;
    // An empty or reversed span makes no events but still reaches Trim, so those of an earlier run
    // are not kept by accident.
    if (GetSpanTicks(*span, a, b) && a < b) {
        const int restored = TempoBefore(*track, a);
        const long long bpm = CMidiTempo::ConvertTempo(restored);
        // Whole BPM: a base of 120 with 100 and 150 percent gives 120 and 180, a delta of 60.
        const long long startBpm = bpm * span->GetStartPercent() / kAccelerandoPercent;
        const long long endBpm = bpm * span->GetEndPercent() / kAccelerandoPercent;
        const long long delta = endBpm - startBpm;
        const long long length = static_cast<long long>(b) - a;
        const long long step = length / kAccelerandoSteps;
        // Spans under 10 ticks have step 0, which would never advance the loop.
        if (step > 0 && delta != 0) {
            const long long systemStart = system->GetStartTick();
            const long long systemEnd = systemStart + system->GetLength();
            // A span begun in an earlier system keeps its grid: with a = 0, step 100 and the
            // system at 250, h becomes 200, and the first event here falls on 300.
            long long h = a < systemStart ? systemStart - (systemStart - a) % step : a;
            h += step;
            // One step short, so the end tempo is reached before the restoring event: for 1000
            // ticks from 120 to 180 BPM, tick 100 gets 120 + 100 * 60 / 900 = 126 and tick 900
            // gets 180.
            const long long ramp = length - step;
            CMidiTempo* last = nullptr;
            for (; h <= b && h <= systemEnd; h += step) {
                auto* tempo = reusable != runEnd ? dynamic_cast<CMidiTempo*>(*reusable) : nullptr;
                if (tempo != nullptr) {
                    ++reusable;
                } else {
                    tempo = new CMidiTempo(track->GetPart()->GetModel().NewId());
                    added.Insert(runEnd, *tempo);
                }
                tempo->SetGeneratingGroup(this);
                tempo->SetBpm(static_cast<int>(std::max<long long>(startBpm + (h - a) * delta / ramp, 1)));
                // A step at the system's end stays in this system.
                track->MoveEventTo(*tempo, static_cast<LONG>(h), true);
                last = tempo;
            }
            // Only the system that holds the span's end restores the tempo, using the stored value
            // itself to avoid BPM rounding.
            if (last != nullptr && b <= systemEnd)
                last->SetTempo(restored);
        }
    }
    added.Trim(reusable, runEnd, false);
    added.Prune(GetMeasures(), false);
}

} // namespace ov
