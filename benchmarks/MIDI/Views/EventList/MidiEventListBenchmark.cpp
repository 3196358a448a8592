// The event list in a document window of 900 x 700 pixels on one track of
// 10,000 notes over 400 measures: refilling its rows (goal: under 50 ms)
// and one repaint of the visible page of rows (goal: under 16 ms).

#include "MIDI/Views/EventList/MidiEventList.h"
#include "MIDI/Views/MidiViewBenchWorld.h"

#include <QtWidgets/QListWidget>

#include <benchmark/benchmark.h>

namespace ov {
namespace {

// The list on the world's track.
struct ListWorld : bench::TViewBenchWorld<CMidiEventList> {
    ListWorld() : TViewBenchWorld(RUNTIME_CLASS(CMidiEventList), QSize(900, 700))
    {
        view->SetTrack(track);
        QCoreApplication::processEvents();
    }
};

void BM_EventListRefresh(benchmark::State& state)
{
    ListWorld world;
    for (auto _ : state)
        world.view->GetList().Refresh();
    state.counters["rows"] = world.view->GetList().GetCount();
}
BENCHMARK(BM_EventListRefresh)->Unit(benchmark::kMillisecond);

void BM_EventListRepaintPage(benchmark::State& state)
{
    ListWorld world;
    auto* list = qobject_cast<QListWidget*>(world.view->GetList().GetSafeHwnd());
    world.view->GetList().SetTopIndex(5000);
    for (auto _ : state)
        list->viewport()->repaint();
}
BENCHMARK(BM_EventListRepaintPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
