// The MIDI console over a model of sixteen tracks of four voices each (64
// channel rows): a whole refresh, which builds every row again, with the
// work it posts (goal under 150 ms), and one refresh of every row's
// columns, as the console's hints run it (goal under 5 ms).

#include "MIDI/Dialogs/MidiConsole.h"
#include "MIDI/Dialogs/TrPlayRow.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <memory>

namespace ov {
namespace {

constexpr int kTracks = 16;
constexpr int kVoices = 4;

// The model and a console showing it.
struct SConsoleModel {
    SConsoleModel()
    {
        model.SetOwnInstrumentList(std::make_unique<CMidiInstrumentList>());
        CMidiInstrumentList& list = *model.GetInstrumentList();
        CMidiPart* part = model.InsertNewPart(0);
        for (int track = 0; track < kTracks; ++track)
            part->AppendTrack(std::make_unique<CMidiTrack>(model.NewId(), part, false));
        for (int measure = 0; measure < 8; ++measure)
            part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        for (int track = 0; track < kTracks; ++track) {
            CMidiTrack& played = *part->GetTrack(track + 1);
            for (int voice = 0; voice < kVoices; ++voice) {
                CMidiInstrument* instrument = list.CreateInstrument();
                instrument->SetChannel(static_cast<BYTE>((track * kVoices + voice) % 16));
                instrument->SetLocked(true);
                CMidiMeasure& measure = *played.GetMeasureAtTick(voice * 120, false);
                auto* note = new CMidiNote(model.NewId(), 60 + voice, 90, voice * 120, 0);
                note->SetInstrument(instrument);
                measure.AddEvent(*note);
                played.SetNoteDuration(*note, 100);
            }
        }
        console = new CMidiConsole(&model);
        console->CreateFromId(CMidiConsole::IDD);
    }
    ~SConsoleModel() { delete CMidiConsole::GetConsole(); }

    CMidi model;
    CMidiConsole* console = nullptr;
};

void BM_ConsoleRefresh(benchmark::State& state)
{
    SConsoleModel made;
    for (auto _ : state) {
        made.console->Refresh();
        // What the refresh posted (the old rows' deletion, the layout, the
        // size policy) runs as the event loop would run it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["rows"] = made.console->GetRows().GetRowCount();
}
BENCHMARK(BM_ConsoleRefresh)->Unit(benchmark::kMillisecond);

void BM_RefreshConsoleRows(benchmark::State& state)
{
    SConsoleModel made;
    for (auto _ : state)
        RefreshConsoleRows(nullptr, CTrPlayRow::kTrack, CTrPlayRow::kTransposition);
    state.counters["rows"] = made.console->GetRows().GetRowCount();
}
BENCHMARK(BM_RefreshConsoleRows)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
