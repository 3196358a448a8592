// The controllers view in a document window of 1280 x 300 pixels on one
// track of 10,000 notes and 10,000 volume events over 400 measures: a
// repaint of the velocity lane and one of the volume lane. Goal: under
// 16 ms each.

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Views/Controllers/GrCtControllerCmb.h"
#include "MIDI/Views/Controllers/MidiControllersView.h"
#include "MIDI/Views/MidiViewBenchWorld.h"

#include <QtWidgets/QComboBox>

#include <benchmark/benchmark.h>

namespace ov {
namespace {

// The world's track with a volume event at every note; the lane at a
// quarter pixel a tick.
struct LaneWorld : bench::TViewBenchWorld<CMidiControllersView> {
    LaneWorld() : TViewBenchWorld(RUNTIME_CLASS(CMidiControllersView), QSize(1280, 300), AddVolume)
    {
        view->SetTrack(track);
        view->SetHorzZoom(0.25);
        view->OnUpdate(nullptr, 0, nullptr);
    }
    static void AddVolume(CMidiMeasure& measure, LONG tick, int index)
    {
        auto* volume = new CMidiControlEvent(measure.GetTrack()->GetPart()->GetModel().NewId());
        volume->StoreController(7);
        volume->StoreCoarse(index % 128);
        volume->SetTimes(tick, tick);
        measure.AddEvent(*volume);
    }
};

// The lane by the chooser's entry: 0 velocity, 8 the volume controller.
void BM_ControllersViewRepaint(benchmark::State& state)
{
    LaneWorld world;
    qobject_cast<QComboBox*>(world.view->GetChooser()->GetSafeHwnd())->setCurrentIndex(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Paint();
}
BENCHMARK(BM_ControllersViewRepaint)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
