// A merged walk over a MIDI-only part of 16 tracks and 500 systems, 25
// events per track and system (200,000 events), from the start to the end.
// Every step moves one track iterator and places it again among the 17.

#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiFlatIterator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTracks = 16;
constexpr int kSystems = 500;
constexpr int kEventsPerMeasure = 25;

std::unique_ptr<ov::CMidi> BuildModel()
{
    auto model = std::make_unique<ov::CMidi>();
    ov::CMidiPart* part = model->InsertNewPart(0);
    for (int track = 0; track < kTracks; ++track)
        part->AppendTrack(std::make_unique<ov::CMidiTrack>(model->NewId(), part, false));
    for (int system = 0; system < kSystems; ++system)
        part->AppendSystem(true);
    for (ov::CMidiSystem* system = part->GetFirstSystem(); system != nullptr; system = system->GetNext()) {
        const ov::LONG step = system->GetLength() / kEventsPerMeasure;
        for (int track = 1; track <= kTracks; ++track) {
            ov::CMidiMeasure* measure = system->GetTrackMeasure(*part->GetTrack(track));
            for (int n = 0; n < kEventsPerMeasure; ++n) {
                auto* event = new ov::CMidiProgramChange(model->NewId());
                // Tracks share ticks in pairs, so that the order breaks ties.
                const ov::LONG time = n * step + track / 2;
                event->SetTimes(time, time);
                measure->AddEvent(*event);
            }
        }
    }
    return model;
}

void WalkSixteenTracks(benchmark::State& state)
{
    const std::unique_ptr<ov::CMidi> model = BuildModel();
    long long steps = 0;
    for (auto _ : state) {
        ov::CMidiFlatIterator walk(true, *model, false);
        walk.Seek(0, 0);
        steps = 0;
        while (walk.Next())
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
    state.counters["events"] = static_cast<double>(steps);
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(WalkSixteenTracks)->Unit(benchmark::kMillisecond);

} // namespace
