// Quantizing a played 16-track, 200-measure model (4/4 at division 480,
// eight notes a measure a few ticks off the sixteenth grid) directly, as
// the MIDI-to-score command does before converting: lengths rounded
// ("NoteDuration") and then chords harmonised.

#include "MIDI/Conversion/PlayedModel.h"

#include "MIDI/Conversion/MidiQuantizer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void QuantizePlayedModel(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ov::CMidi> model = ov::bench::PlayedModel({});
        state.ResumeTiming();
        ov::CMidiQuantizer quantizer;
        quantizer.SetTolerance(40);
        quantizer.QuantizeModelMeasures(*model, 120, 120);
        quantizer.HarmonizeModelChords(*model, false);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["notes"] = ov::bench::kPlayedNotes;
}
BENCHMARK(QuantizePlayedModel)->Unit(benchmark::kMillisecond);

} // namespace
