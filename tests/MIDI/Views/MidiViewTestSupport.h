#pragma once

// The MIDI views under test without windows: a document that hands its
// views a model, a scrolling MIDI view that shows a part and a track and
// counts its refreshes, and dialogs that answer as a test scripts them.

#include "MIDI/Edits/MidiClipboard.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/MidiRecordTargets.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Views/MidiPerPartView.h"
#include "MIDI/Views/MidiPerTrackView.h"
#include "MIDI/Views/MidiScrView.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/DocumentWindows.h"
#include "Mac/MacMFC/Frames/FrameDocumentWindows.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "UI/RecordingCmdUI.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <functional>
#include <vector>

namespace ov::test {

// Views join documents (and hear their updates) while it lives.
struct DocumentWindowsScope {
    DocumentWindowsScope() { AfxSetDocumentWindows(&GetFrameDocumentWindows()); }
    ~DocumentWindowsScope() { AfxSetDocumentWindows(nullptr); }
};

class CMidiViewTestDocument : public CDocument, public IMidiDocument {
public:
    explicit CMidiViewTestDocument(CMidi* shown = nullptr) : model(shown) { m_bAutoDelete = FALSE; }

    LONG& GetIdCounter() override { return idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    CMidi* GetMidiModel() override { return model; }
    COperationRecorder* GetRecorder() const override { return nullptr; }
    IScoreDialogs* GetDialogSeam() override { return dialogs; }
    CMidiRecordTargets* GetRecordTargets() override { return &recordTargets; }
    void UpdateMidiViews(CView*, LPARAM, CObject*) override {}

    LONG idCounter = 1;
    CMidiRecordTargets recordTargets;
    CMidi* model = nullptr;
    IScoreDialogs* dialogs = nullptr;
};

class CTestMidiView : public CMidiScrView, public CMidiPerPartView, public CMidiPerTrackView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int>(hint)); }
    CMidiPart* GetPart() const override { return part; }
    void SetPart(CMidiPart* shown) override { part = shown; }
    CMidiTrack* GetTrack() const override { return track; }
    void SetTrack(CMidiTrack* shown) override { track = shown; }

    CMidiPerPartView& PerPart() { return *this; }
    CMidiPerTrackView& PerTrack() { return *this; }

    CMidiPart* part = nullptr;
    CMidiTrack* track = nullptr;
    std::vector<int> hints;
};

// Each MIDI dialog answers as set; the requests it was handed are kept.
class CScriptedMidiDialogs : public IScoreDialogs {
public:
    void MidiSelect(CWnd*, CMidi&) override { ++selects; }
    int MidiEvent(CWnd*, CMidiTrackEvent& event, COperationRecorder* recorder, bool instrumentChoice) override
    {
        eventRecorder = recorder;
        offeredInstrument = instrumentChoice;
        if (onEvent)
            onEvent(event, recorder);
        return eventResult;
    }
    bool MidiFileSettings(CWnd*, CMidiPart&, SMidiFileSettingsRequest& request) override
    {
        presetFileSettings = request;
        request = fileSettings;
        return answer;
    }
    bool MidiPasteSpecial(CWnd*, CMidiPart&, SMidiPasteRequest& request) override
    {
        presetPaste = request;
        request.repetitions = paste.repetitions;
        request.choice = paste.choice;
        if (!request.trackFixed) {
            request.trackIndex = paste.trackIndex;
            request.allToTrack = paste.allToTrack;
        }
        ++pasteRuns;
        return answer;
    }
    bool MidiVelocityDuration(CWnd*, SMidiVelocityDurationRequest& request) override
    {
        request = scale;
        return answer;
    }
    bool MidiMeasureProperties(CWnd*, CMidiSystem&, SMidiMeasureRequest& request) override
    {
        ++measureRuns;
        request = measure;
        return answer;
    }

    bool MidiNewEvent(CWnd*, SMidiNewEventRequest& request) override
    {
        presetNewEvent = request;
        request.status = newEvent.status;
        request.subtype = newEvent.subtype;
        return answer;
    }

    bool answer = true;
    SMidiNewEventRequest newEvent;
    SMidiNewEventRequest presetNewEvent;
    int selects = 0;
    int pasteRuns = 0;
    int measureRuns = 0;
    SMidiMeasureRequest measure;
    int eventResult = IDOK;
    bool offeredInstrument = false;
    COperationRecorder* eventRecorder = nullptr;
    std::function<void(CMidiTrackEvent&, COperationRecorder*)> onEvent;
    SMidiFileSettingsRequest fileSettings;
    SMidiFileSettingsRequest presetFileSettings;
    SMidiPasteRequest paste;
    SMidiPasteRequest presetPaste;
    SMidiVelocityDurationRequest scale;
};

// A command state for the id, recording what an update handler sets.
inline CRecordingCmdUI CommandState(UINT nID)
{
    CRecordingCmdUI state;
    state.m_nID = nID;
    return state;
}

// The application's MIDI clipboard while it lives.
struct ClipboardScope {
    ClipboardScope() { GetAppMidiClipboard() = &clipboard; }
    ~ClipboardScope() { GetAppMidiClipboard() = nullptr; }
    CMidiClipboard clipboard;
};

// A MIDI-only document: one part of four tracks besides the fixed one and
// four 4/4 systems of 480 ticks, an instrument list, an undo history, and
// a view of part and track 1 on the document, its dialogs scripted.
struct MidiViewWorld {
    MidiViewWorld() : m({ { 4, 4 }, { 4, 4 }, { 4, 4 }, { 4, 4 } }, 4)
    {
        m.document.instruments = &list;
        m.document.model = &m.model;
        m.document.recorder = &recorder;
        m.document.dialogs = &dialogs;
        operations.midi = &m.model;
        instrument = list.CreateInstrument();
        instrument->SetChannel(0);
        instrument->SetLocked(true);
        viewDocument.model = &m.model;
        viewDocument.dialogs = &dialogs;
        viewDocument.AddView(&view);
        view.part = m.part;
        view.track = m.part->GetTrack(1);
    }

    // A marked note at the absolute tick on the track, its pieces split
    // over the systems.
    CMidiNote* AddNote(int trackIndex, LONG tick, int pitch, LONG duration, int velocity = 100, bool marked = true)
    {
        CMidiTrack& track = *m.part->GetTrack(trackIndex);
        CMidiMeasure& measure = *track.GetMeasureAtTick(tick, false);
        auto* note = new CMidiNote(m.model.NewId(), pitch, velocity, tick - measure.GetSystem()->GetStartTick(), 0);
        note->SetInstrument(instrument);
        measure.AddEvent(*note);
        track.SetNoteDuration(*note, duration);
        if (marked)
            note->Mark();
        return note;
    }

    // Every note-on of the part: track, absolute tick, pitch, velocity and
    // tied duration of each chain's first piece, in model order.
    std::vector<std::vector<LONG>> Notes() const
    {
        std::vector<std::vector<LONG>> notes;
        for (int index = 0; index < m.part->GetTrackCount(); ++index) {
            for (const CMidiMeasure* measure = m.part->GetTrack(index)->GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                for (const CMidiTrackEvent* event : measure->GetEvents()) {
                    const auto* note = dynamic_cast<const CMidiNote*>(event);
                    if (note != nullptr && note->GetPrevTie() == nullptr)
                        notes.push_back({ index, note->GetAbsoluteTime(), note->GetPitch(), note->GetVelocity(),
                                          note->GetTiedDuration(0) });
                }
            }
        }
        return notes;
    }

    UINT LastStepName() const
    {
        const CMultiOperation* step = history.GetCurrent();
        return step != nullptr ? step->GetNameId() : 0;
    }

    DocumentWindowsScope windows;
    MidiOnlyModel m;
    FakeScoreDocument operations;
    CMidiInstrumentList list{ &m.document };
    COperationHistory history;
    COperationRecorder recorder{ &operations, &history, &m.document.idCounter };
    CMidiInstrument* instrument = nullptr;
    CScriptedMidiDialogs dialogs;
    CMidiViewTestDocument viewDocument;
    CTestMidiView view;
};

} // namespace ov::test
