// The Velocity/Duration command's scaling of a part's marked notes: 10,000
// marked notes over four tracks and 400 measures, halved and doubled in
// turn (so every pass changes every note) in one recorded transaction with
// an undo history. Goal: under 300 ms a pass.

#include "MIDI/Dialogs/MidiVelocityDurationDialog.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace ov {
namespace {

constexpr int kMeasures = 400;
constexpr int kTracks = 4;
constexpr int kNotes = 10000;
// "Change velocities/durations"
constexpr UINT kStepName = 44200;

void BM_ScalePartNotes(benchmark::State& state)
{
    CMidi model;
    CMidiPart* part = model.InsertNewPart(0);
    for (int track = 0; track < kTracks; ++track)
        part->AppendTrack(std::make_unique<CMidiTrack>(model.NewId(), part, false));
    for (int measure = 0; measure < kMeasures; ++measure)
        part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
    const LONG spacing = static_cast<LONG>(kMeasures) * 480 * kTracks / kNotes;
    for (int index = 0; index < kNotes; ++index) {
        CMidiTrack& track = *part->GetTrack(1 + index % kTracks);
        const LONG tick = index / kTracks * spacing;
        CMidiMeasure& measure = *track.GetMeasureAtTick(tick, false);
        auto* note = new CMidiNote(model.NewId(), 36 + index % 48, 100, tick - measure.GetSystem()->GetStartTick(), 0);
        measure.AddEvent(*note);
        track.SetNoteDuration(*note, spacing - 10);
        note->Mark();
    }
    LONG ids = 1;
    COperationHistory history;
    COperationRecorder recorder(nullptr, &history, &ids);
    bool halve = true;
    for (auto _ : state) {
        const double factor = halve ? 0.5 : 2.0;
        recorder.Begin(kStepName);
        benchmark::DoNotOptimize(CMidiVelocityDurationDialog::ScalePartNotes(recorder, *part, factor, factor));
        recorder.End();
        halve = !halve;
    }
}
BENCHMARK(BM_ScalePartNotes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
