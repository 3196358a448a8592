// A track of a MIDI-only part asked for its measure 2,000 systems ahead:
// the part appends every missing system, each with a measure per track.

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/OperationRecorder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void GetOrCreateMeasureFarAhead(benchmark::State& state)
{
    const auto systems = static_cast<ov::LONG>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<ov::CMidi>();
        ov::CMidiPart* part = model->InsertNewPart(0);
        part->AppendTrack(std::make_unique<ov::CMidiTrack>(model->NewId(), part, false));
        part->AppendSystem(true);
        ov::LONG ids = 0;
        ov::COperationRecorder direct(nullptr, nullptr, &ids);
        state.ResumeTiming();
        // 4/4 at the score division: 480 ticks a system.
        benchmark::DoNotOptimize(part->GetTrack(1)->GetOrCreateMeasureAtRecorded(direct, systems * 480 - 1, false));
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(GetOrCreateMeasureFarAhead)->Arg(2000);

} // namespace
