// The graphical MIDI view base in a document window of 1280 x 800 pixels on
// a part of four tracks, 400 measures and 10,000 notes: rebuilding the
// measure rectangles (after every edit), one full repaint, and a repaint
// after scrolling one page (what playback following the time costs), and
// the cursor update of a mouse move from one note to another (hit test,
// zone and the repaint request of both chains). Goals: under 20 ms for the
// rebuild, under 16 ms for each repaint, under 1 ms for the cursor.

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
#include "MIDI/Views/MidiViewBase.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "UI/Frames/ChildFrame.h"
#include "UI/Frames/MainFrame.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace ov {

// One 256-unit row per track, a note a 16-unit box placed by its pitch.
class CBenchmarkMidiView : public CMidiViewBase {
    // Lets the document template create the view through RUNTIME_CLASS, without a direct
    // constructor call here.
    DECLARE_DYNCREATE(CBenchmarkMidiView)

public:
    // The template creates and initialises the view before SetPart runs, so a null part must give
    // no rows.
    int GetRowCount() const override { return m_pPart != nullptr ? m_pPart->GetTrackCount() : 0; }
    int GetRowFontHeight() const override { return 256; }
    int GetRowHeight(int /*row*/) const override { return 256; }
    CMidiMeasure* GetRowMeasure(CMidiSystem& system, int row) const override
    {
        return system.GetTrackMeasureAt(row);
    }
    // Builds one box for each sounding note and hands it to the measure's rectangle. Left and
    // right are the note's time and time plus duration, so horizontal units are ticks, counted
    // from the measure's start.
    void FillMeasureRect(CMidiMeasureRect& rect, CMidiMeasure& measure, int /*row*/) override
    {
        for (CMidiTrackEvent* event : measure.GetEvents()) {
            // Events of other types give a null cast and are passed over, as are notes whose
            // status is not kNoteOn.
            auto* note = dynamic_cast<CMidiNote*>(event);
            if (note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn)
                continue;
            auto item = std::make_unique<CMidiRect>(note);
            // Higher pitches lie higher up, two units per semitone: pitch 36 gives a top of 168,
            // pitch 83 one of 74. The remainder of 0 to 99 keeps the top within 42 to 240, so that
            // the 16-unit box stays inside the 256-unit row.
            const LONG top = 240 - 2 * (note->GetPitch() % 100);
            item->SetRect(note->GetTime(), top, note->GetTime() + note->GetDuration(), top + 16);
            rect.AddRect(std::move(item));
        }
    }
};

IMPLEMENT_DYNCREATE(CBenchmarkMidiView, CMidiViewBase)

namespace {

constexpr UINT kMainMenuBar = 128;
constexpr DWORD kMainFrameStyle = 0xCF8000;
constexpr int kMeasures = 400;
constexpr int kTracks = 4;
constexpr int kNotes = 10000;

// The least document the model and the view need: a source of ids, the instruments and the model
// itself. It has no recorder, and its view update does nothing.
class CBenchmarkDocument : public CDocument, public IMidiDocument {
public:
    LONG& GetIdCounter() override { return idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return &instruments; }
    CMidi* GetMidiModel() override { return &model; }
    COperationRecorder* GetRecorder() const override { return nullptr; }
    void UpdateMidiViews(CView*, LPARAM, CObject*) override {}

    // The order of these members matters: the counter is set before the instruments and the model
    // are constructed with a pointer to this document. Destruction runs the other way, so the
    // model with its notes goes before the instruments they were given.
    LONG idCounter = 1;
    CMidiInstrumentList instruments{ this };
    CMidi model{ this };
};

// The part, the main frame and a document window whose view shows it.
struct ViewWorld {
    // Fills the model first, then opens the windows, and gives the view its part only once the
    // viewport has its size. The benchmarks construct this world before their timed loop, so none
    // of this work is measured.
    ViewWorld()
    {
        // The document is a member of this struct, so closing it must not delete it.
        document.m_bAutoDelete = FALSE;
        part = document.model.InsertNewPart(0);
        for (int track = 0; track < kTracks; ++track)
            part->AppendTrack(std::make_unique<CMidiTrack>(document.model.NewId(), part, false));
        for (int measure = 0; measure < kMeasures; ++measure)
            part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        CMidiInstrument* instrument = document.instruments.CreateInstrument();
        // Ticks between notes of one track, counting 480 to a measure: 400 * 480 * 4 / 10000 is
        // 76.8, cut to 76. The last note then starts at 2499 * 76 = 189924, still inside the
        // 192000 ticks of the part.
        const LONG spacing = static_cast<LONG>(kMeasures) * 480 * kTracks / kNotes;
        for (int index = 0; index < kNotes; ++index) {
            // Tracks are numbered from 1. Four notes in a row share one tick, one on each track:
            // indices 0 to 3 start at tick 0, indices 4 to 7 at tick 76.
            CMidiTrack& track = *part->GetTrack(1 + index % kTracks);
            const LONG tick = index / kTracks * spacing;
            CMidiMeasure& measure = *track.GetMeasureAtTick(tick, false);
            // The note's time is relative to its measure, hence the subtraction of the system's
            // start. It starts with no duration; the track sets that below, once the note is in
            // its measure.
            auto* note = new CMidiNote(document.model.NewId(), 36 + index % 48, 100,
                                       tick - measure.GetSystem()->GetStartTick(), 0);
            note->SetInstrument(instrument);
            measure.AddEvent(*note);
            // Ten ticks less than the spacing leave a gap before the next note of the track: 66
            // ticks against 76. Some notes run past their measure's end, such as the one from tick
            // 456 to 522.
            track.SetNoteDuration(*note, spacing - 10);
        }

        frame = new CMainFrame;
        frame->LoadFrame(kMainMenuBar, kMainFrameStyle, nullptr, nullptr);
        frame->resize(1500, 1000);
        frame->show();
        // The document class is only a formality here: the document exists already and is added by
        // hand, so just the frame and the view are created from the template.
        midiTemplate = std::make_unique<CMultiDocTemplate>(129, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CChildFrame),
                                                           RUNTIME_CLASS(CBenchmarkMidiView));
        midiTemplate->AddDocument(&document);
        auto* child = dynamic_cast<CChildFrame*>(midiTemplate->CreateNewFrame(&document, nullptr));
        midiTemplate->InitialUpdateFrame(child, &document);
        auto* subWindow = qobject_cast<QMdiSubWindow*>(child->GetSafeHwnd());
        subWindow->showNormal();
        view = dynamic_cast<CBenchmarkMidiView*>(child->GetActiveView());
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd());
        // The window's borders and scroll bars take an unknown share, so the window is resized by
        // what the viewport lacks: at 1200 x 750 it grows by 80 and 50. Processing events lets the
        // layout settle before the next measurement; there are at most four tries.
        for (int i = 0; i < 4 && area->viewport()->size() != QSize(1280, 800); ++i) {
            const QSize now = area->viewport()->size();
            subWindow->resize(subWindow->width() + 1280 - now.width(), subWindow->height() + 800 - now.height());
            QCoreApplication::processEvents();
        }
        view->SetPart(part);
        view->RebuildRects();
        view->RecalcLayout();
    }
    // Closes the document while its template and main frame still exist, then releases these two.
    // The document member itself is destroyed last, after this body.
    ~ViewWorld()
    {
        document.OnCloseDocument();
        midiTemplate.reset();
        delete frame;
    }

    void Paint()
    {
        view->Repaint();
        // Qt's repaint() paints before it returns, whereas update() would only queue the work and
        // leave it outside the measured time.
        qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd())->viewport()->repaint();
    }

    CBenchmarkDocument document;
    CMidiPart* part = nullptr;
    CMainFrame* frame = nullptr;
    std::unique_ptr<CMultiDocTemplate> midiTemplate;
    CBenchmarkMidiView* view = nullptr;
};

void BM_RebuildRects(benchmark::State& state)
{
    ViewWorld world;
    for (auto _ : state)
        world.view->RebuildRects();
}
BENCHMARK(BM_RebuildRects)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state)
{
    ViewWorld world;
    for (auto _ : state)
        world.Paint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterScrollingOnePage(benchmark::State& state)
{
    ViewWorld world;
    int page = 0;
    for (auto _ : state) {
        // Steps a little less than the viewport's width of 1280 and wraps round: page 81 is at
        // 99630, page 82 at 860.
        world.view->ScrollToPosition(CPoint(++page * 1230 % 100000, 0));
        world.Paint();
    }
}
BENCHMARK(BM_RepaintAfterScrollingOnePage)->Unit(benchmark::kMillisecond);

void BM_OnSetCursorFromNoteToNote(benchmark::State& state)
{
    ViewWorld world;
    // Two neighbouring notes of the first track, in view.
    std::vector<CPoint> points;
    // Goes through the measures until two events with a rectangle in this view are found, and
    // keeps the centre of each in client coordinates, as mouse messages carry them.
    for (CMidiMeasure* measure = world.part->GetTrack(1)->GetFirstMeasure(); measure != nullptr && points.size() < 2;
         measure = measure->GetNext()) {
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            CMidiRect* rect = event->GetViewRect(world.view);
            if (rect != nullptr && points.size() < 2)
                points.push_back(world.view->ModelToClientRect(rect->GetChainRect()).CenterPoint());
        }
    }
    if (points.size() < 2) {
        state.SkipWithError("no notes in view");
        return;
    }
    constexpr UINT kClientArea = 1;
    std::size_t next = 0;
    for (auto _ : state) {
        // The qualified name calls the CScrView version directly, without virtual dispatch. The
        // move has to come first, because OnSetCursor is given no point.
        world.view->CScrView::OnMouseMove(0, points[next]);
        world.view->OnSetCursor(world.view, kClientArea, 0);
        // Alternates between 0 and 1, so each pass lands on the other note and the hot rectangle
        // has to change.
        next = 1 - next;
    }
    // Without a hot rectangle at the end the loop would have timed moves over empty space, so the
    // result is reported as an error.
    if (world.view->GetHotRect() == nullptr)
        state.SkipWithError("the cursor met no note");
}
BENCHMARK(BM_OnSetCursorFromNoteToNote)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ov
