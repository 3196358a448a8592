// Quantizing a played 16-track, 200-measure model (4/4 at division 480,
// eight notes a measure a few ticks off the sixteenth grid) and converting
// it into a new score, as the MIDI-to-score command does: the notes go on
// the sixteenth grid, then every track becomes a staff of 200 measures with
// clefs, voices, beams and ties, three measures a line.

#include "MIDI/Conversion/PlayedModel.h"

#include "MIDI/Conversion/MidiQuantizer.h"
#include "MIDI/Conversion/MidiToScoreConverter.h"
#include "Score/Progress.h"
#include "Score/Score.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A progress nobody watches.
class SilentProgress : public ov::IProgress {
public:
    void PushRange(int /*steps*/) override {}
    double Step(int /*steps*/) override { return 0.0; }
    void PopRange() override {}
    bool IsCancelled() const override { return false; }
};

void QuantizeAndConvertPlayedModel(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ov::CMidi> model = ov::bench::PlayedModel({36, 7, 3, 48});
        auto score = std::make_unique<ov::CScore>();
        state.ResumeTiming();
        ov::CMidiQuantizer quantizer;
        quantizer.SetTolerance(40);
        quantizer.QuantizeModelMeasures(*model, 120, 120);
        quantizer.HarmonizeModelChords(*model, true);
        ov::CMidiToScoreConverter converter(*model);
        converter.SetMeasuresPerLine(3);
        SilentProgress progress;
        benchmark::DoNotOptimize(converter.ConvertModel(*score, nullptr, progress));
        state.PauseTiming();
        score.reset();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["notes"] = ov::bench::kPlayedNotes;
}
BENCHMARK(QuantizeAndConvertPlayedModel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
