#pragma once

// The jukebox in the started program, over the engine with the test's clock
// and one recording software device: each case starts with a fresh port
// set-up, controller and jukebox (no pause between files) and ends with them
// gone and every posted call delivered. Files are written to the case's
// score folder from a new score with one note.

#include "Document/Orvella4Doc.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/Jukebox.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Timer/Timer16Facade.h"

#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16TestSupport.h"
#include "StartedProgram.h"
#include "TaskEventCounter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <gtest/gtest.h>

#include <memory>

namespace ov::test {

class StartedJukebox : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        SetTimer16Clock(&m_clock);
        delete CMidiPlayback::GetExisting();
        delete CMidiPortSetup::GetExisting();
        m_devices = std::make_unique<RecordingSoftwareDevices>(1);
        new CMidiPortSetup();
        CMidiPlayback::GetInstance();
        m_jukebox = CJukebox::GetInstance(true);
        m_jukebox->SetPause(0);
    }
    void TearDown() override
    {
        delete CJukebox::GetInstance(false);
        Settle();
        // Windows closed with the jukebox go before the engine does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete CMidiPlayback::GetExisting();
        delete CMidiPortSetup::GetExisting();
        StopTimer16();
        DisableSound16();
        QCoreApplication::processEvents();
        m_devices.reset();
        SetTimer16Clock(nullptr);
        StartedProgram::TearDown();
    }

    CString Path(const char* name) const { return CString(PathOf(QString::fromUtf8(name)).toUtf8().constData()); }

    // A new score of the started program: its document, which stays open.
    static void NewScore(COrvella4Doc*& document)
    {
        StartedApp().OnFileNew();
        CDocTemplate* scores = StartedApp().GetTemplate(1);
        POSITION position = scores->GetFirstDocPosition();
        document = dynamic_cast<COrvella4Doc*>(position != nullptr ? scores->GetNextDoc(position) : nullptr);
        ASSERT_NE(document, nullptr);
    }

    // A note of pitch 60 on the first beat of the score's first track.
    static void AddFirstBeatNote(COrvella4Doc& document)
    {
        CMidi* model = document.GetMidiModel();
        ASSERT_NE(model, nullptr);
        CMidiTrack* track = model->GetPart(0)->GetTrack(1);
        ASSERT_NE(track, nullptr);
        auto* note = new CMidiNote(model->NewId(), 60, 100, 0, 60);
        model->GetPart(0)->GetSystemAt(0)->GetTrackMeasure(*track)->AddEvent(*note);
        note->SetInstrument(track->GetMainInstrument());
    }

    // Delivers task events until no more arrive.
    static void Settle()
    {
        TaskEventCounter counter;
        int seen = 0;
        for (int round = 0; round < 100; ++round) {
            const int delivered = counter.Delivered();
            if (delivered == seen)
                break;
            seen = delivered;
        }
    }

    // The engine's clock moves on until the playback ends by itself; the
    // posted calls then settle.
    void PlayToTheEnd()
    {
        for (int step = 0; step < 2000 && CMidiPlayback::GetExisting()->IsEngineRunning(); ++step) {
            m_clock.now += 50;
            Timer16Tick(FakeTimer16Clock::kTimer, kReadTheClock16);
            QCoreApplication::processEvents();
        }
        ASSERT_FALSE(CMidiPlayback::GetExisting()->IsEngineRunning()) << "the file played to its end";
        Settle();
    }

    FakeTimer16Clock m_clock;
    std::unique_ptr<RecordingSoftwareDevices> m_devices;
    CJukebox* m_jukebox = nullptr;
};

} // namespace ov::test
