// The MIDI views of a document opened from a Standard MIDI File in the
// started program: "Piano Roll View" opens a piano roll on the track the
// MIDI Views dialog chose, a format-0 file opens on its only track,
// "Delete Track" closes the piano roll's window, and a piano roll armed for
// recording arms its document until its window goes.

#include "Document/Orvella4Doc.h"

#include "Document/Orvella4DocSeams.h"
#include "MIDI/MidiFileTestSupport.h"
#include "MIDI/MidiRecordTargets.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/EventList/MidiEventList.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "UI/RecordingCmdUI.h"

#include "NotImplementedMode.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFile>

#include <string>
#include <vector>

namespace ov {
namespace {

// The MIDI Views dialog chooses the last track of the first part.
class CChoosingDialogs : public IScoreDialogs {
public:
    // Answers at once as a confirmed dialog: the request gets part 0 and its highest-numbered
    // track. The index is the track count less one, so the part must hold at least one track.
    bool MidiViews(CWnd*, CMidi& model, SMidiViewRequest& request) override
    {
        ++runs;
        CMidiPart* part = model.GetPart(0);
        request.part = part;
        request.track = part->GetTrack(part->GetTrackCount() - 1);
        return true;
    }

    // Lets a test check that one view command asked exactly once.
    int runs = 0;
};

// A test hands this state to an update handler and then reads back the enabled flag and check mark
// the handler left in it.
test::CRecordingCmdUI CommandState(UINT id)
{
    test::CRecordingCmdUI state;
    state.m_nID = id;
    return state;
}

// Four quarters of the pitch from tick 0 at 480 per quarter.
test::ByteBuilder Quarters(int pitch)
{
    test::ByteBuilder events;
    for (int i = 0; i < 4; ++i) {
        // The 480 written after the note-on is the delta time of the note-off that follows, so it
        // is the note's length. The next note-on has delta 0 and starts where the last note ended:
        // notes start at 0, 480, 960 and 1440, and the track ends at 1920.
        events.U8(0).U8(0x90).U8(static_cast<unsigned>(pitch)).U8(90).VarLen(480);
        events.U8(0x80).U8(static_cast<unsigned>(pitch)).U8(0);
    }
    // The end-of-track meta event, which the MIDI file format requires as the last event of a
    // track.
    events.U8(0).U8(0xFF).U8(0x2F).U8(0);
    return events;
}

class Orvella4DocViewsTest : public test::StartedProgram {
protected:
    void TearDown() override
    {
        // The transports are locals of the test bodies and no longer exist here, so the pointer is
        // cleared before the base class takes the program down.
        SetDocTransport(nullptr);
        test::StartedProgram::TearDown();
    }

    // Posted messages run and closed windows are deleted.
    static void Settle()
    {
        // Qt does not deliver deferred deletes from a plain processEvents call, so they are sent
        // explicitly. Handling one round can post more messages or deletions, hence several
        // rounds.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The file of the track chunks opened as a document with scripted
    // dialogs.
    COrvella4Doc* OpenMidi(int format, const std::vector<std::vector<BYTE>>& tracks)
    {
        const QString path = PathOf(QStringLiteral("song.mid"));
        const std::vector<BYTE> bytes = test::MidiFile(format, 480, tracks);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        // Closing flushes the bytes to disk before the document opens the same path.
        file.close();
        // The cast gives null both when opening fails and when the document is of another class,
        // so callers check the result before using it.
        auto* document =
            dynamic_cast<COrvella4Doc*>(test::StartedApp().GetTemplate(1)->OpenDocumentFile(path.toUtf8().constData()));
        if (document != nullptr)
            document->SetDialogs(&dialogs);
        return document;
    }

    // The document's piano rolls.
    static std::vector<CMidiPianoRoll*> PianoRolls(COrvella4Doc& document)
    {
        std::vector<CMidiPianoRoll*> rolls;
        // GetNextView returns the view and advances the position, which becomes null after the
        // last view. The pointers gathered go stale once a window closes, so tests gather them
        // again after Settle.
        for (POSITION position = document.GetFirstViewPosition(); position != nullptr;) {
            if (auto* roll = dynamic_cast<CMidiPianoRoll*>(document.GetNextView(position)))
                rolls.push_back(roll);
        }
        return rolls;
    }

    // A format-0 file of four quarters of E4 opened with a piano roll on
    // the track of its notes: m_pDocument, m_pModel and m_pRoll.
    void OpenPianoRollOfQuarters()
    {
        m_pDocument = OpenMidi(0, { test::TrackChunk(Quarters(64)) });
        // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(m_pDocument, nullptr);
        m_pModel = m_pDocument->GetMidiModel();
        ASSERT_NE(m_pModel, nullptr);
        // Opened directly rather than through the menu command, with null pointers in place of a
        // chosen track; the format-0 test checks which track the roll lands on.
        m_pRoll = dynamic_cast<CMidiPianoRoll*>(m_pDocument->OpenMidiView(0, nullptr, nullptr));
        ASSERT_NE(m_pRoll, nullptr);
    }

    CChoosingDialogs dialogs;
    COrvella4Doc* m_pDocument = nullptr;
    CMidi* m_pModel = nullptr;
    CMidiPianoRoll* m_pRoll = nullptr;
};

TEST_F(Orvella4DocViewsTest, PianoRollViewOpensOnTheChosenTrackAndDeleteTrackClosesIt)
{
    test::ByteBuilder tempo;
    // A track without notes: a tempo event of 0x07A120, that is 500000 microseconds per quarter or
    // 120 quarters a minute, then the end of the track.
    tempo.U8(0).U8(0xFF).U8(0x51).U8(3).U8(0x07).U8(0xA1).U8(0x20).U8(0).U8(0xFF).U8(0x2F).U8(0);
    COrvella4Doc* document =
        OpenMidi(1, { test::TrackChunk(tempo), test::TrackChunk(Quarters(60)), test::TrackChunk(Quarters(72)) });
    ASSERT_NE(document, nullptr);
    CMidi* model = document->GetMidiModel();
    ASSERT_NE(model, nullptr);
    CMidiPart* part = model->GetPart(0);
    // Counted before the deletion, so that the end of the test can expect exactly one track fewer.
    const int tracks = part->GetTrackCount();
    CMidiTrack* chosen = part->GetTrack(tracks - 1);

    document->OnPianoRoll();
    Settle();
    EXPECT_EQ(dialogs.runs, 1);
    std::vector<CMidiPianoRoll*> rolls = PianoRolls(*document);
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(rolls[0]->GetTrack(), chosen);
    EXPECT_EQ(rolls[0]->GetRowCount(), 128);

    // The update handler is asked first, as a menu would do, and the command runs only if it was
    // enabled.
    auto state = CommandState(22460);
    rolls[0]->OnUpdateDeleteTrack(&state);
    ASSERT_TRUE(state.m_bEnabled);
    rolls[0]->OnDeleteTrack();
    Settle();
    EXPECT_TRUE(PianoRolls(*document).empty()) << "the piano roll's window closed";
    EXPECT_EQ(part->GetTrackCount(), tracks - 1);
    EXPECT_TRUE(document->GetHistory().CanUndo()) << "one step";
}

TEST_F(Orvella4DocViewsTest, EventListViewOpensOnTheChosenTrack)
{
    COrvella4Doc* document = OpenMidi(1, { test::TrackChunk(Quarters(60)), test::TrackChunk(Quarters(72)) });
    ASSERT_NE(document, nullptr);
    CMidi* model = document->GetMidiModel();
    ASSERT_NE(model, nullptr);
    CMidiPart* part = model->GetPart(0);
    CMidiTrack* chosen = part->GetTrack(part->GetTrackCount() - 1);

    document->OnEventList();
    Settle();
    EXPECT_EQ(dialogs.runs, 1);
    CMidiEventList* list = nullptr;
    // Runs through all the views and keeps the last event list met; null means that none opened.
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;) {
        if (auto* found = dynamic_cast<CMidiEventList*>(document->GetNextView(position)))
            list = found;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTrack(), chosen);
    int notes = 0;
    for (int row = 0; row < list->GetList().GetCount(); ++row) {
        const int status = static_cast<int>(list->GetList().GetEventAt(row)->GetStatus());
        EXPECT_NE(status, 0x80) << "note-offs are hidden at first";
        // The comparison adds 1 for a note-on row and 0 for any other, so the four quarters must
        // give 4.
        notes += status == 0x90;
    }
    EXPECT_EQ(notes, 4);
}

TEST_F(Orvella4DocViewsTest, AFormatZeroFileOpensOnTheTrackOfItsNotes)
{
    ASSERT_NO_FATAL_FAILURE(OpenPianoRollOfQuarters());
    // The file's one track split by channel: the notes' track comes after
    // the track kept apart for tempo and meta events.
    EXPECT_EQ(m_pRoll->GetTrack(), m_pModel->GetPart(0)->GetTrack(m_pModel->IsFirstTrackApart() ? 1 : 0));
    // Pitch 64 with a length of 480 ticks, as Quarters wrote it; on failure the whole event text
    // is printed.
    EXPECT_NE(test::TrackEvents(*m_pRoll->GetTrack()).find("n64+480"), std::string::npos)
        << test::TrackEvents(*m_pRoll->GetTrack());
}

TEST_F(Orvella4DocViewsTest, ARecordTargetArmsTheDocumentUntilItsWindowGoes)
{
    IDocTransport transport;
    // Installed before the document opens, so the arming below lands in this transport, where the
    // test can read it.
    SetDocTransport(&transport);
    ASSERT_NO_FATAL_FAILURE(OpenPianoRollOfQuarters());
    EXPECT_FALSE(transport.IsRecordArmed(*m_pDocument));
    m_pRoll->OnRecord();
    EXPECT_TRUE(transport.IsRecordArmed(*m_pDocument));
    EXPECT_EQ(transport.GetRecordTracks(*m_pDocument), std::vector<CMidiTrack*>{ m_pRoll->GetTrack() });
    // While armed, the document's Record command shows as checked but disabled. The handler is
    // then called directly, which does not depend on the enabled flag.
    auto state = CommandState(22442);
    m_pDocument->OnUpdateRecord(&state);
    EXPECT_EQ(state.m_nCheck, 1);
    EXPECT_FALSE(state.m_bEnabled);
    m_pDocument->OnRecord();
    EXPECT_FALSE(transport.IsRecordArmed(*m_pDocument)) << "Record disarms";

    // Armed again, because the step above disarmed it and closing the window must be seen to clear
    // an armed target.
    m_pRoll->OnRecord();
    // Posted rather than sent, so the window closes only while Settle runs; m_pRoll must not be
    // used after that.
    m_pRoll->GetParentFrame()->PostMessage(WM_CLOSE);
    Settle();
    EXPECT_TRUE(PianoRolls(*m_pDocument).empty());
    EXPECT_FALSE(transport.IsRecordArmed(*m_pDocument)) << "the view went";
}

TEST_F(Orvella4DocViewsTest, PlayWithARecordTargetArmedRecordsNothing)
{
    IDocTransport transport;
    SetDocTransport(&transport);
    ASSERT_NO_FATAL_FAILURE(OpenPianoRollOfQuarters());
    m_pRoll->OnRecord();
    ASSERT_TRUE(transport.IsRecordArmed(*m_pDocument));
    // A text copy of the track's events, compared after the command to show that nothing was
    // written into the track.
    const std::string before = test::TrackEvents(*m_pRoll->GetTrack());
    test::NotImplementedMode mode("warn");
    // Capture starts just before the command and ends when the text is fetched, so only output
    // from OnPlayPause counts. In the warn mode set above, a report of something not implemented
    // would make the text non-empty.
    testing::internal::CaptureStderr();
    m_pDocument->OnPlayPause();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "recording is no part of the program, not a gap";
    EXPECT_FALSE(m_pModel->IsPlaying()) << "recording starts instead of playback";
    EXPECT_FALSE(m_pModel->IsRecording());
    EXPECT_EQ(test::TrackEvents(*m_pRoll->GetTrack()), before);
    EXPECT_TRUE(transport.IsRecordArmed(*m_pDocument)) << "the target stays armed";
}

} // namespace
} // namespace ov
