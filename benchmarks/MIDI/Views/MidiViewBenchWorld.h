#pragma once

// The world of the MIDI views' benchmarks: a document of a MIDI-only model
// with 10,000 notes four to a beat over 400 measures of 4/4 (pitches over
// four octaves, varied velocities) on one track or dealt in turn to several
// tracks, the main frame, and a document window of the view class sized so
// that the view's viewport has the given size.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "UI/Frames/ChildFrame.h"
#include "UI/Frames/MainFrame.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QMdiSubWindow>

#include <functional>
#include <memory>

namespace ov::bench {

class CViewBenchDocument : public CDocument, public IMidiDocument {
public:
    LONG& GetIdCounter() override { return idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return &instruments; }
    CMidi* GetMidiModel() override { return &model; }
    COperationRecorder* GetRecorder() const override { return &recorder; }
    void UpdateMidiViews(CView*, LPARAM, CObject*) override {}

    LONG idCounter = 1;
    CMidiInstrumentList instruments{ this };
    CMidi model{ this };
    COperationHistory history;
    mutable COperationRecorder recorder{ nullptr, &history, &idCounter };
};

template <class TView>
struct TViewBenchWorld {
    static constexpr int kMeasures = 400;
    static constexpr int kNotes = 10000;

    // The view class is TView's record. Each note at its measure and tick
    // is handed to the extra step (more events beside it), when given; the
    // notes go to the tracks in turn.
    TViewBenchWorld(const CRuntimeClass* viewClass, const QSize& viewport,
                    const std::function<void(CMidiMeasure&, LONG, int)>& extra = nullptr, int tracks = 1)
    {
        constexpr UINT kMainMenuBar = 128;
        constexpr DWORD kMainFrameStyle = 0xCF8000;
        document.m_bAutoDelete = FALSE;
        part = document.model.InsertNewPart(0);
        for (int made = 0; made < tracks; ++made)
            part->AppendTrack(std::make_unique<CMidiTrack>(document.model.NewId(), part, false));
        for (int measure = 0; measure < kMeasures; ++measure)
            part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        instrument = document.instruments.CreateInstrument();
        const LONG spacing = static_cast<LONG>(kMeasures) * 480 / kNotes;
        track = part->GetTrack(1);
        for (int index = 0; index < kNotes; ++index) {
            const LONG tick = index * spacing;
            CMidiTrack& noteTrack = *part->GetTrack(1 + index % tracks);
            CMidiMeasure& measure = *noteTrack.GetMeasureAtTick(tick, false);
            const LONG within = tick - measure.GetSystem()->GetStartTick();
            auto* note = new CMidiNote(document.model.NewId(), 36 + index % 48, 30 + index % 90, within, 0);
            note->SetInstrument(instrument);
            measure.AddEvent(*note);
            noteTrack.SetNoteDuration(*note, spacing - 2);
            if (extra)
                extra(measure, within, index);
        }

        frame = new CMainFrame;
        frame->LoadFrame(kMainMenuBar, kMainFrameStyle, nullptr, nullptr);
        frame->resize(viewport.width() + 220, viewport.height() + 200);
        frame->show();
        viewTemplate = std::make_unique<CMultiDocTemplate>(129, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CChildFrame),
                                                           viewClass);
        viewTemplate->AddDocument(&document);
        auto* child = dynamic_cast<CChildFrame*>(viewTemplate->CreateNewFrame(&document, nullptr));
        viewTemplate->InitialUpdateFrame(child, &document);
        auto* subWindow = qobject_cast<QMdiSubWindow*>(child->GetSafeHwnd());
        subWindow->showNormal();
        view = dynamic_cast<TView*>(child->GetActiveView());
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd());
        for (int i = 0; i < 4 && area->viewport()->size() != viewport; ++i) {
            const QSize now = area->viewport()->size();
            subWindow->resize(subWindow->width() + viewport.width() - now.width(),
                              subWindow->height() + viewport.height() - now.height());
            QCoreApplication::processEvents();
        }
    }
    ~TViewBenchWorld()
    {
        document.OnCloseDocument();
        viewTemplate.reset();
        delete frame;
    }
    TViewBenchWorld(const TViewBenchWorld&) = delete;
    TViewBenchWorld& operator=(const TViewBenchWorld&) = delete;

    // The view's whole viewport painted now.
    void Paint() { qobject_cast<QAbstractScrollArea*>(view->GetSafeHwnd())->viewport()->repaint(); }

    CViewBenchDocument document;
    CMidiPart* part = nullptr;
    CMidiTrack* track = nullptr;
    CMidiInstrument* instrument = nullptr;
    CMainFrame* frame = nullptr;
    std::unique_ptr<CMultiDocTemplate> viewTemplate;
    TView* view = nullptr;
};

} // namespace ov::bench
