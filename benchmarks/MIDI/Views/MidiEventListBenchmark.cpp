// The event list in a document window of 900 x 700 pixels on one track of
// 10,000 notes over 400 measures: refilling its rows (goal: under 50 ms)
// and one repaint of the visible page of rows (goal: under 16 ms).

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiEventList.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "UI/Frames/ChildFrame.h"
#include "UI/Frames/MainFrame.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace ov {
namespace {

// Measures a list view inside a real main frame and child window, on a document held as a plain
// member. Each benchmark builds its own world before its loop, so filling the model and opening
// the windows stay outside the timing. The world fills the model first, then opens the window
// through a document template, and gives the view its track once the viewport has been sized.
// Teardown runs the other way, closing the windows while the document still exists.
constexpr UINT kMainMenuBar = 128;
constexpr DWORD kMainFrameStyle = 0xCF8000;
constexpr int kMeasures = 400;
constexpr int kNotes = 10000;

// Hands out its own members through the document interface; a request to update the MIDI views
// ends here in an empty body.
class CListDocument : public CDocument, public IMidiDocument {
public:
    LONG& GetIdCounter() override { return idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return &instruments; }
    CMidi* GetMidiModel() override { return &model; }
    COperationRecorder* GetRecorder() const override { return &recorder; }
    void UpdateMidiViews(CView*, LPARAM, CObject*) override {}

    // Declared ahead of the others because they are built with a pointer to this document, and the
    // recorder with this counter's address.
    LONG idCounter = 1;
    CMidiInstrumentList instruments{ this };
    CMidi model{ this };
    COperationHistory history;
    // Mutable because the const GetRecorder() returns a pointer through which the recorder can be
    // changed.
    mutable COperationRecorder recorder{ nullptr, &history, &idCounter };
};

// One track of notes four to a beat; the main frame and a document window
// whose event list shows the track.
struct ListWorld {
    ListWorld()
    {
        // The document is a member of this world, so closing it must not delete it.
        document.m_bAutoDelete = FALSE;
        part = document.model.InsertNewPart(0);
        part->AppendTrack(std::make_unique<CMidiTrack>(document.model.NewId(), part, false));
        for (int measure = 0; measure < kMeasures; ++measure)
            part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        CMidiInstrument* instrument = document.instruments.CreateInstrument();
        // Integer division gives 400 * 480 / 10000 = 19 ticks, so the last note starts at 9999 *
        // 19 = 189981, short of 192000.
        const LONG spacing = static_cast<LONG>(kMeasures) * 480 / kNotes;
        CMidiTrack& track = *part->GetTrack(1);
        for (int index = 0; index < kNotes; ++index) {
            const LONG tick = index * spacing;
            CMidiMeasure& measure = *track.GetMeasureAtTick(tick, false);
            // An event's time counts from the start of its measure, so the system's start is taken
            // off the track-wide tick. The length is zero until the note is in its measure and
            // then becomes 19 - 2 = 17 ticks, which ends it before the next note starts.
            auto* note = new CMidiNote(document.model.NewId(), 36 + index % 48, 30 + index % 90,
                                       tick - measure.GetSystem()->GetStartTick(), 0);
            note->SetInstrument(instrument);
            measure.AddEvent(*note);
            track.SetNoteDuration(*note, spacing - 2);
        }

        frame = new CMainFrame;
        frame->LoadFrame(kMainMenuBar, kMainFrameStyle, nullptr, nullptr);
        frame->resize(1200, 1000);
        frame->show();
        listTemplate = std::make_unique<CMultiDocTemplate>(129, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CChildFrame),
                                                           RUNTIME_CLASS(CMidiEventList));
        listTemplate->AddDocument(&document);
        auto* child = dynamic_cast<CChildFrame*>(listTemplate->CreateNewFrame(&document, nullptr));
        listTemplate->InitialUpdateFrame(child, &document);
        auto* subWindow = qobject_cast<QMdiSubWindow*>(child->GetSafeHwnd());
        subWindow->showNormal();
        view = dynamic_cast<CMidiEventList*>(child->GetActiveView());
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd());
        // Grows the window by what the viewport lacks: a viewport of 880 x 660 adds 20 and 40.
        // Events are processed so that the next pass reads the new size; after four passes the
        // size reached is kept.
        for (int i = 0; i < 4 && area->viewport()->size() != QSize(900, 700); ++i) {
            const QSize now = area->viewport()->size();
            subWindow->resize(subWindow->width() + 900 - now.width(), subWindow->height() + 700 - now.height());
            QCoreApplication::processEvents();
        }
        view->SetTrack(&track);
        QCoreApplication::processEvents();
    }
    ~ListWorld()
    {
        // Closes the document's windows while the template and main frame still exist.
        document.OnCloseDocument();
        listTemplate.reset();
        delete frame;
    }

    CListDocument document;
    CMidiPart* part = nullptr;
    CMainFrame* frame = nullptr;
    std::unique_ptr<CMultiDocTemplate> listTemplate;
    CMidiEventList* view = nullptr;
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
    // Qt's repaint() paints before it returns, whereas update() would only schedule the work and
    // leave it out of the timing.
    for (auto _ : state)
        list->viewport()->repaint();
}
BENCHMARK(BM_EventListRepaintPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
