// The piano roll in a document window of 1280 x 800 pixels on one track of
// 10,000 notes over 400 measures: a full repaint at two zooms, a repaint
// after scrolling one page, and one step of a velocity drag with the update
// of every view it causes. Goal: under 16 ms each.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/MidiPianoRoll.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "UI/Frames/ChildFrame.h"
#include "UI/Frames/MainFrame.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace ov {
namespace {

// Drives a piano roll through the same calls that scrolling and the mouse lead to, inside a real
// main frame and child window. Each benchmark builds a world of its own before its loop, so the
// setup is not timed. The world fills the model, opens and sizes the window, then sets the track,
// rebuilds the rectangles and lays them out. The repaint benchmarks go through Paint(), while the
// drag benchmark calls the mouse handlers directly and depends on the rectangles and the scroll
// position being settled first.
constexpr UINT kMainMenuBar = 128;
constexpr DWORD kMainFrameStyle = 0xCF8000;
constexpr int kMeasures = 400;
constexpr int kNotes = 10000;

class CRollDocument : public CDocument, public IMidiDocument {
public:
    LONG& GetIdCounter() override { return idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return &instruments; }
    CMidi* GetMidiModel() override { return &model; }
    COperationRecorder* GetRecorder() const override { return &recorder; }
    void UpdateMidiViews(CView*, LPARAM, CObject*) override {}

    LONG idCounter = 1;
    CMidiInstrumentList instruments{ this };
    CMidi model{ this };
    // Precedes the recorder that points to it, and so is destroyed after it.
    COperationHistory history;
    mutable COperationRecorder recorder{ nullptr, &history, &idCounter };
};

// One track of notes four to a beat, pitches over four octaves; the main
// frame and a document window whose piano roll shows the track.
struct RollWorld {
    RollWorld()
    {
        // Closing would otherwise delete a document that is a member of this world.
        document.m_bAutoDelete = FALSE;
        part = document.model.InsertNewPart(0);
        part->AppendTrack(std::make_unique<CMidiTrack>(document.model.NewId(), part, false));
        for (int measure = 0; measure < kMeasures; ++measure)
            part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        CMidiInstrument* instrument = document.instruments.CreateInstrument();
        // Comes to 19 ticks after integer division, which keeps all 10,000 starts inside the 400 *
        // 480 ticks the spacing is derived from.
        const LONG spacing = static_cast<LONG>(kMeasures) * 480 / kNotes;
        CMidiTrack& track = *part->GetTrack(1);
        for (int index = 0; index < kNotes; ++index) {
            const LONG tick = index * spacing;
            // The result is dereferenced unchecked, so the systems must be appended before this
            // loop and each tick must fall inside them.
            CMidiMeasure& measure = *track.GetMeasureAtTick(tick, false);
            auto* note = new CMidiNote(document.model.NewId(), 36 + index % 48, 30 + index % 90,
                                       tick - measure.GetSystem()->GetStartTick(), 0);
            note->SetInstrument(instrument);
            measure.AddEvent(*note);
            track.SetNoteDuration(*note, spacing - 2);
        }

        frame = new CMainFrame;
        frame->LoadFrame(kMainMenuBar, kMainFrameStyle, nullptr, nullptr);
        frame->resize(1500, 1000);
        frame->show();
        rollTemplate = std::make_unique<CMultiDocTemplate>(129, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CChildFrame),
                                                           RUNTIME_CLASS(CMidiPianoRoll));
        rollTemplate->AddDocument(&document);
        auto* child = dynamic_cast<CChildFrame*>(rollTemplate->CreateNewFrame(&document, nullptr));
        rollTemplate->InitialUpdateFrame(child, &document);
        auto* subWindow = qobject_cast<QMdiSubWindow*>(child->GetSafeHwnd());
        subWindow->showNormal();
        view = dynamic_cast<CMidiPianoRoll*>(child->GetActiveView());
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd());
        // The frame and scroll bars take an unknown share of the window, so the size is approached
        // by adding the difference between the wanted and the present viewport, at most four
        // times.
        for (int i = 0; i < 4 && area->viewport()->size() != QSize(1280, 800); ++i) {
            const QSize now = area->viewport()->size();
            subWindow->resize(subWindow->width() + 1280 - now.width(), subWindow->height() + 800 - now.height());
            QCoreApplication::processEvents();
        }
        view->SetTrack(&track);
        // The rectangles are rebuilt for the new track before the layout is computed; the drag
        // benchmark later takes its note from these rows.
        view->RebuildRects();
        view->RecalcLayout();
    }
    ~RollWorld()
    {
        document.OnCloseDocument();
        rollTemplate.reset();
        delete frame;
    }

    void Paint()
    {
        // The view's own Repaint() comes first, then the viewport is painted synchronously, so the
        // painting falls within the timed iteration.
        view->Repaint();
        qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd())->viewport()->repaint();
    }

    CRollDocument document;
    CMidiPart* part = nullptr;
    CMainFrame* frame = nullptr;
    std::unique_ptr<CMultiDocTemplate> rollTemplate;
    CMidiPianoRoll* view = nullptr;
};

void BM_PianoRollRepaint(benchmark::State& state)
{
    RollWorld world;
    // The argument is the horizontal zoom in percent: 25 gives 0.25 and 200 gives 2.0.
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
        // Steps of 1180 are 100 less than the viewport's width of 1280. The remainder wraps the
        // position: page 33 gives 38940 and page 34 gives 40120 % 40000 = 120. The vertical
        // position is kept.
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
    // Rectangles without items are passed over, and the first item found is used. The pointer is
    // borrowed from its rectangle.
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
    // Adding the scroll position turns the edge's client y into a content position, and taking off
    // 300 puts the edge 300 pixels below the top of the viewport. With the edge at 900 and a
    // scroll of 200, the new position is 800.
    world.view->ScrollToPosition(CPoint(0, world.view->ModelToClient(0, chain.top).y - 300 +
                                               world.view->GetScrollPosition().cy));
    // Computed after the scroll, since client coordinates change with it. The middle of the note
    // stays clear of both ends.
    const CPoint top = world.view->ModelToClient((chain.left + chain.right) / 2, chain.top);
    world.view->TrackHot(top);
    world.view->OnLButtonDown(0, top);
    // Without this check, the loop could time mouse moves that drag nothing or perform another
    // drag.
    if (world.view->GetDragOperation() != CMidiPianoRoll::kDragVelocity) {
        state.SkipWithError("no velocity drag");
        return;
    }
    int step = 0;
    // The pointer alternates between one pixel above the start and the start itself, so each move
    // differs from the last and the drag does not drift however many iterations run.
    for (auto _ : state)
        world.view->OnMouseMove(0, CPoint(top.x, top.y - (++step % 2)));
    // Ends the drag at its starting point, outside the timed loop and before the world is torn
    // down.
    world.view->OnLButtonUp(0, top);
}
BENCHMARK(BM_PianoRollVelocityDragStep)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
