// Starting playback and locating while it plays, on a generated score of one
// part with 16 staves and 400 columns whose MIDI model holds four quarter
// notes in every measure (25,600 notes). The engine runs on a clock whose
// timer never ticks, so only the controller's, transport's and player's own
// work is timed: Play up to the player's first fill of the buffer, and a
// locate that stops, moves and starts again with its fill.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Timer/Timer16.h"
#include "MIDI/Timer/Timer16Clock.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ov;

constexpr int kPlaybackStaves = 16;
constexpr int kPlaybackColumns = 400;
constexpr int kNotesPerMeasure = 4;

// A clock whose periodic timer never calls the engine.
class SilentClock : public ITimer16Clock {
public:
    DWORD Now() override { return 1000; }
    UINT_PTR StartPeriodic(UINT, LPTIMECALLBACK) override { return 1; }
    void StopPeriodic(UINT_PTR) override {}
};

class PlaybackBenchmarkScore {
public:
    PlaybackBenchmarkScore()
    {
        CreateTimer16Lock();
        SetTimer16Clock(&clock);
        new CMidiPortSetup();
        CMidiPlayback::GetInstance();
        auto* part = new CPart(1);
        score.AddPart(part);
        part->AttachNew(&score);
        CSystemManager* grid = part->GetSystemManager();
        for (int row = 1; row < kPlaybackStaves; ++row)
            grid->AddStaff(recorder, CStaff::kNormal, row);
        for (int column = 1; column < kPlaybackColumns; ++column)
            grid->AddSystem(recorder, column, false);
        score.LinkMidi(model, true);
        CMidiPart* midiPart = model.GetPart(0);
        const LONG quarter = model.GetDivision();
        for (int track = 1; track < midiPart->GetTrackCount(); ++track) {
            for (CMidiMeasure* measure = midiPart->GetTrack(track)->GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                for (int note = 0; note < kNotesPerMeasure; ++note)
                    measure->AddEvent(*new CMidiNote(model.NewId(), 48 + track, 90, note * quarter, quarter - 10));
            }
        }
    }
    ~PlaybackBenchmarkScore()
    {
        delete CMidiPlayback::GetExisting();
        delete CMidiPortSetup::GetExisting();
        StopTimer16();
        DisableSound16();
        SetTimer16Clock(nullptr);
    }

    SilentClock clock;
    COperationRecorder recorder{ nullptr, nullptr, nullptr };
    CScore score;
    CMidi model;
};

void BM_PlayToFirstFill(benchmark::State& state)
{
    PlaybackBenchmarkScore built;
    for (auto _ : state) {
        built.model.Play();
        benchmark::DoNotOptimize(built.model.IsPlaying());
        state.PauseTiming();
        built.model.Rewind();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayToFirstFill)->Unit(benchmark::kMillisecond);

void BM_LocateWhilePlaying(benchmark::State& state)
{
    PlaybackBenchmarkScore built;
    built.model.Play();
    CMidiTransport* transport = CMidiPlayback::GetExisting()->GetTransport();
    const int length = static_cast<int>(built.model.GetLength());
    int step = 0;
    for (auto _ : state) {
        // Spread over the piece, a column apart from the last.
        transport->Locate((step++ * 7919 % kPlaybackColumns) * length / kPlaybackColumns);
        benchmark::DoNotOptimize(transport->GetPlayPosition());
    }
    state.counters["playing"] = transport->IsPlaying() ? 1 : 0;
}
BENCHMARK(BM_LocateWhilePlaying)->Unit(benchmark::kMillisecond);

} // namespace
