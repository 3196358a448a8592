// The karaoke view in a document window of 1280 x 800 pixels on 16 lyric
// tracks over 400 measures (a syllable at each of 10,000 notes): the
// settings' update that lays out and aligns every line (goal: under
// 100 ms), and the repaint of one play-time step (goal: under 16 ms).

#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/Playback/PlayTimeHint.h"
#include "MIDI/Views/Karaoke/MidiKaraokeView.h"
#include "MIDI/Views/MidiViewBenchWorld.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

constexpr int kKaraokeTracks = 16;

// A syllable of a word of three at the note.
void Sing(CMidiMeasure& measure, LONG within, int index)
{
    auto* lyric = new CMidiLyricText(measure.GetTrack()->GetPart()->GetModel().NewId());
    lyric->SetString(index % 3 == 2 ? "day " : "la-");
    lyric->SetTimes(within, within);
    measure.AddEvent(*lyric);
}

struct KaraokeWorld : bench::TViewBenchWorld<CMidiKaraokeView> {
    KaraokeWorld() : TViewBenchWorld(RUNTIME_CLASS(CMidiKaraokeView), QSize(1280, 800), &Sing, kKaraokeTracks)
    {
        view->OnUpdate(nullptr, 0, nullptr);
    }
};

void BM_KaraokeAlignLines(benchmark::State& state)
{
    KaraokeWorld world;
    for (auto _ : state)
        world.view->OnUpdate(nullptr, 0, nullptr);
}
BENCHMARK(BM_KaraokeAlignLines)->Unit(benchmark::kMillisecond);

void BM_KaraokePlayTimeRepaint(benchmark::State& state)
{
    KaraokeWorld world;
    int tick = 0;
    for (auto _ : state) {
        tick = (tick + 30) % (400 * 480);
        CPlayTimeHint hint(&world.document.model, {tick}, tick, true, false, true);
        world.view->OnUpdate(nullptr, CPlayTimeHint::kHintCode, &hint);
        world.Paint();
    }
}
BENCHMARK(BM_KaraokePlayTimeRepaint)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
