// Quantizing a played 16-track, 200-measure model (4/4 at division 480,
// eight notes a measure a few ticks off the sixteenth grid) and converting
// it into a new score, as the MIDI-to-score command does: the notes go on
// the sixteenth grid, then every track becomes a staff of 200 measures with
// clefs, voices, beams and ties, three measures a line.

#include "MIDI/Conversion/MidiQuantizer.h"
#include "MIDI/Conversion/MidiToScoreConverter.h"
#include "MIDI/Midi.h"
#include "MIDI/MidiMeasure.h"
#include "MIDI/MidiNote.h"
#include "MIDI/MidiPart.h"
#include "MIDI/MidiSystem.h"
#include "MIDI/MidiTrack.h"
#include "Score/Progress.h"
#include "Score/Score.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTracks = 16;
constexpr int kMeasures = 200;
constexpr int kNotesPerMeasure = 8;

// A progress nobody watches.
class SilentProgress : public ov::IProgress {
public:
    void PushRange(int /*steps*/) override {}
    double Step(int /*steps*/) override { return 0.0; }
    void PopRange() override {}
    bool IsCancelled() const override { return false; }
};

std::unique_ptr<ov::CMidi> PlayedModel()
{
    auto model = std::make_unique<ov::CMidi>();
    model->SetDivision(480);
    ov::CMidiPart* part = model->InsertNewPart(0);
    for (int track = 0; track < kTracks; ++track)
        part->AppendTrack(std::make_unique<ov::CMidiTrack>(model->NewId(), part, false));
    for (int measure = 0; measure < kMeasures; ++measure)
        part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
    part->GetFirstSystem()->RecomputeStartTicks();
    for (int track = 1; track <= kTracks; ++track) {
        int jitter = track;
        for (ov::CMidiMeasure* measure = part->GetTrack(track)->GetFirstMeasure(); measure != nullptr;
             measure = measure->GetNext()) {
            for (int n = 0; n < kNotesPerMeasure; ++n) {
                jitter = (jitter * 37 + 11) % 41;
                const ov::LONG time = n * 240 + jitter - 20 + (n == 0 ? 20 : 0);
                measure->AddEvent(*new ov::CMidiNote(model->NewId(), 36 + (n * 7 + track * 3) % 48, 90, time,
                                                     180 + jitter / 2));
            }
        }
    }
    return model;
}

void QuantizeAndConvertPlayedModel(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ov::CMidi> model = PlayedModel();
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
    state.counters["notes"] = kTracks * kMeasures * kNotesPerMeasure;
}
BENCHMARK(QuantizeAndConvertPlayedModel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
