// The piano roll in a document window of 1280 x 800 pixels on one track of
// 10,000 notes over 400 measures: a full repaint at two zooms, a repaint
// after scrolling one page, and one step of a velocity drag with the update
// of every view it causes. Goal: under 16 ms each.

#include "MIDI/MidiRect.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiViewBenchWorld.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

// The roll on the world's track, laid out.
struct RollWorld : bench::TViewBenchWorld<CMidiPianoRoll> {
    RollWorld() : TViewBenchWorld(RUNTIME_CLASS(CMidiPianoRoll), QSize(1280, 800))
    {
        view->SetTrack(track);
        view->RebuildRects();
        view->RecalcLayout();
    }
    void Paint()
    {
        view->Repaint();
        TViewBenchWorld::Paint();
    }
};

void BM_PianoRollRepaint(benchmark::State& state)
{
    RollWorld world;
    world.view->SetZoom(state.range(0) / 100.0, 0.1);
    for (auto _ : state)
        world.Paint();
}
BENCHMARK(BM_PianoRollRepaint)->Arg(25)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_PianoRollRepaintAfterScrollingOnePage(benchmark::State& state)
{
    RollWorld world;
    int page = 0;
    for (auto _ : state) {
        world.view->ScrollToPosition(CPoint(++page * 1180 % 40000, world.view->GetScrollPosition().cy));
        world.Paint();
    }
}
BENCHMARK(BM_PianoRollRepaintAfterScrollingOnePage)->Unit(benchmark::kMillisecond);

void BM_PianoRollVelocityDragStep(benchmark::State& state)
{
    RollWorld world;
    // Wide enough that a note's top edge lies apart from its ends.
    world.view->SetZoom(2.0, 0.25);
    // The top edge of a visible note.
    CMidiRect* target = nullptr;
    for (const auto& rect : world.view->GetRows().front()) {
        if (!rect->GetItems().empty()) {
            target = rect->GetItems().front().get();
            break;
        }
    }
    if (target == nullptr) {
        state.SkipWithError("no note");
        return;
    }
    const CRect chain = target->GetChainRect();
    world.view->ScrollToPosition(CPoint(0, world.view->ModelToClient(0, chain.top).y - 300 +
                                               world.view->GetScrollPosition().cy));
    const CPoint top = world.view->ModelToClient((chain.left + chain.right) / 2, chain.top);
    world.view->TrackHot(top);
    world.view->OnLButtonDown(0, top);
    if (world.view->GetDragOperation() != CMidiPianoRoll::kDragVelocity) {
        state.SkipWithError("no velocity drag");
        return;
    }
    int step = 0;
    for (auto _ : state)
        world.view->OnMouseMove(0, CPoint(top.x, top.y - (++step % 2)));
    world.view->OnLButtonUp(0, top);
}
BENCHMARK(BM_PianoRollVelocityDragStep)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
