#pragma once

// What the transport, player and controller tests share: the engine with a
// clock the test sets and ticks itself, one recording software device (slot
// 1, the enabled one), the port set-up and the controller; a framework
// document with one view whose updates are recorded (the play highlights
// with their on flags), and the buffer entries a player put, read back.

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/PlayHighlight.h"
#include "MIDI/Playback/PlayTimeHint.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "MIDI/Timer/Timer16TestSupport.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/DocumentWindows.h"
#include "Mac/MacMFC/Document/View.h"
#include "TaskEventScope.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov::test {

// One view update as the document windows saw it.
struct ViewUpdate {
    LPARAM hint;
    bool on;                   // hint 1: the highlight's flag
    CMidiTrackEvent* event;    // hint 1: the note
    bool playing;              // hint 2: the time hint's flag
};

// The view and frame layer without windows, recording every view update.
class RecordingDocumentWindows : public IDocumentWindows {
public:
    CWnd* GetViewWnd(CView* pView) override { return pView; }
    void SetViewDocument(CView*, CDocument*) override {}
    void UpdateView(CView*, CView*, LPARAM lHint, CObject* pHint) override
    {
        ViewUpdate update{ lHint, false, nullptr, false };
        if (const auto* highlight = dynamic_cast<const CPlayHighlight*>(pHint)) {
            update.on = highlight->IsOn();
            update.event = highlight->GetEvent();
        }
        if (const auto* time = dynamic_cast<const CPlayTimeHint*>(pHint))
            update.playing = time->IsPlaying();
        updates.push_back(update);
    }
    CFrameWnd* AsFrame(CObject*) override { return nullptr; }
    CWnd* GetFrameWnd(CFrameWnd*) override { return nullptr; }
    int GetWindowNumber(CFrameWnd*) override { return -1; }
    void SetWindowNumber(CFrameWnd*, int) override {}
    void UpdateFrameTitle(CFrameWnd*, BOOL) override {}
    BOOL LoadFrame(CFrameWnd*, UINT, DWORD, CWnd*, CCreateContext*) override { return FALSE; }
    void InitialUpdateFrame(CFrameWnd*, CDocument*, BOOL) override {}
    QMdiArea* GetMDIArea() override { return nullptr; }
    void StyleFrameWidget(QWidget*) override {}
    void ArrangeMdiArea(QMdiArea*) override {}

    // The hints of the updates, in order.
    std::vector<LPARAM> Hints() const
    {
        std::vector<LPARAM> hints;
        for (const ViewUpdate& update : updates)
            hints.push_back(update.hint);
        return hints;
    }
    std::vector<ViewUpdate> Of(LPARAM hint) const
    {
        std::vector<ViewUpdate> found;
        for (const ViewUpdate& update : updates) {
            if (update.hint == hint)
                found.push_back(update);
        }
        return found;
    }

    std::vector<ViewUpdate> updates;
};

class CRecordedView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// A framework document that owns no model: the test's model names it. It
// stays when its last view goes.
class CPlaybackDocument : public CDocument, public IMidiDocument {
public:
    CPlaybackDocument() { m_bAutoDelete = FALSE; }

    LONG& GetIdCounter() override { return idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return nullptr; }
    CMidi* GetMidiModel() override { return nullptr; }
    COperationRecorder* GetRecorder() const override { return nullptr; }
    void UpdateMidiViews(CView*, LPARAM hint, CObject*) override { midiHints.push_back(hint); }

    LONG idCounter = 5000;
    std::vector<LPARAM> midiHints;
};

// An entry of a player's buffer, read back.
struct BufferEntry {
    LONG time;
    DWORD message;
    DWORD backward;
    void* record;
};

// Takes every readable entry out of the buffer.
inline std::vector<BufferEntry> Drain(HCIRCBUF16 buffer)
{
    std::vector<BufferEntry> entries;
    TEvent16 entry{};
    while (GetEvent16(buffer, &entry) != 0)
        entries.push_back({ entry.time, entry.message, entry.backwardMessage, entry.forwardRecord });
    return entries;
}

// The entries with a note-on or note-off, as (time, message) pairs.
inline std::vector<std::pair<LONG, DWORD>> Messages(const std::vector<BufferEntry>& entries)
{
    std::vector<std::pair<LONG, DWORD>> messages;
    for (const BufferEntry& entry : entries) {
        const DWORD status = entry.message & 0xF0;
        if ((entry.message & 0x80000000) == 0 && (status == 0x80 || status == 0x90))
            messages.emplace_back(entry.time, entry.message);
    }
    return messages;
}

constexpr DWORD NoteOn(int pitch, int velocity = 100, int slot = 1)
{
    return static_cast<DWORD>(slot) << 24 | static_cast<DWORD>(velocity) << 16 | static_cast<DWORD>(pitch) << 8 | 0x90;
}

constexpr DWORD NoteOff(int pitch, int velocity = 100, int slot = 1)
{
    return static_cast<DWORD>(slot) << 24 | static_cast<DWORD>(velocity) << 16 | static_cast<DWORD>(pitch) << 8 | 0x80;
}

// The engine with the test's clock, a recording device in slot 1, the port
// set-up, the controller and the recording document windows, for one test.
class PlaybackEngineTest : public testing::Test {
protected:
    // A tempo of one millisecond a tick at the score division (120).
    static constexpr int kMillisecondTempo = 120000;

    PlaybackEngineTest()
    {
        CreateTimer16Lock();
        SetTimer16Clock(&clock);
        delete CMidiPlayback::GetExisting();
        delete CMidiPortSetup::GetExisting();
        devices = std::make_unique<RecordingSoftwareDevices>(1);
        new CMidiPortSetup();
        CMidiPlayback::GetInstance();
        m_pOldWindows = AfxGetDocumentWindows();
        AfxSetDocumentWindows(&windows);
        instrument.SetLocked(true);
        instrument.SetDevice(1);
        instrument.SetChannel(0);
    }
    ~PlaybackEngineTest() override
    {
        delete CMidiPlayback::GetExisting();
        delete CMidiPortSetup::GetExisting();
        StopTimer16();
        DisableSound16();
        QCoreApplication::processEvents();
        Timer16State() = Timer16Engine{};
        // The program's own, which suites of the same process after this
        // one open their frames with.
        AfxSetDocumentWindows(m_pOldWindows);
        devices.reset();
        SetTimer16Clock(nullptr);
        DestroyTimer16Lock();
    }

    CMidiPlayback& Playback() { return *CMidiPlayback::GetExisting(); }
    std::vector<DWORD>& Sent() { return (*devices)[0].messages; }

    // A placed note on the test's instrument.
    CMidiNote* AddNote(CMidiMeasure& measure, CMidi& model, LONG time, LONG duration, int pitch = 60)
    {
        auto* note = new CMidiNote(model.NewId(), pitch, 100, time, duration);
        measure.AddEvent(*note);
        note->SetInstrument(&instrument);
        return note;
    }

    // The clock at the start plus ms, one tick of the timer, the posted
    // notifications delivered.
    void TickAt(DWORD ms)
    {
        clock.now = kStart + ms;
        Timer16Tick(FakeTimer16Clock::kTimer, kReadTheClock16);
        QCoreApplication::processEvents();
    }

    static constexpr DWORD kStart = 50000;
    TaskEventScope tasks;
    FakeTimer16Clock clock;
    std::unique_ptr<RecordingSoftwareDevices> devices;
    RecordingDocumentWindows windows;
    IDocumentWindows* m_pOldWindows = nullptr;
    // Outlives the models' notes, which count their uses on it.
    CMidiInstrument instrument;
    CPlaybackDocument document;
    CRecordedView view;
};

} // namespace ov::test
