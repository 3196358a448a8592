// The overview in a document window of 1280 x 800 pixels on a part of 16
// tracks over 400 measures holding 10,000 notes: the rebuild of every note
// box with the rows' pitch ranges (goal: under 20 ms), and a repaint before
// and after scrolling a page (goal: under 16 ms each).

#include "MIDI/Views/MidiViewBenchWorld.h"
#include "MIDI/Views/Overview/MidiOverView.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

constexpr int kOverviewTracks = 16;

struct OverviewWorld : bench::TViewBenchWorld<CMidiOverView> {
    OverviewWorld() : TViewBenchWorld(RUNTIME_CLASS(CMidiOverView), QSize(1280, 800), nullptr, kOverviewTracks)
    {
        view->SetPart(part);
        view->RebuildRects();
        view->RecalcLayout();
    }
    void Paint()
    {
        view->Repaint();
        TViewBenchWorld::Paint();
    }
};

void BM_OverviewRebuildRects(benchmark::State& state)
{
    OverviewWorld world;
    for (auto _ : state)
        world.view->RebuildRects();
}
BENCHMARK(BM_OverviewRebuildRects)->Unit(benchmark::kMillisecond);

void BM_OverviewRepaint(benchmark::State& state)
{
    OverviewWorld world;
    for (auto _ : state)
        world.Paint();
}
BENCHMARK(BM_OverviewRepaint)->Unit(benchmark::kMillisecond);

void BM_OverviewRepaintAfterScrollingAPage(benchmark::State& state)
{
    OverviewWorld world;
    int page = 0;
    for (auto _ : state) {
        world.view->ScrollToPosition(CPoint(++page * 1180 % 40000, world.view->GetScrollPosition().cy));
        world.Paint();
    }
}
BENCHMARK(BM_OverviewRepaintAfterScrollingAPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
