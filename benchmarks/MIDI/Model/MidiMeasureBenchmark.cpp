// A measure of 2,000 events built one AddEvent at a time: every addition
// sorts the whole list again.

#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Model/MidiMeasure.h"

#include <benchmark/benchmark.h>

namespace {

void BuildMeasureByAddEvent(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ov::CMidiMeasure measure(1);
        for (int n = 0; n < count; ++n) {
            auto* event = new ov::CMidiProgramChange(n + 2);
            // Times in a scattered order, several events per tick.
            const ov::LONG time = (n * 7919) % (count / 4);
            event->SetTimes(time, time);
            measure.AddEvent(*event);
        }
        benchmark::DoNotOptimize(measure.GetEventCount());
    }
}
BENCHMARK(BuildMeasureByAddEvent)->Arg(2000);

} // namespace
