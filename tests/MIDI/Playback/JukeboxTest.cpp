// The jukebox in the started program, over the engine with the test's clock
// and a recording device: score and MIDI files written by the program play
// one after the other through hidden documents, with and without the pause
// between files; files that do not open are skipped; pausing, stopping,
// starting again, a toggle during the wait and a second listener; every
// hidden document goes, and the quiet-open state is put back after each
// file.

#include "MIDI/Playback/Jukebox.h"

#include "Document/Orvella4Doc.h"
#include "Document/Orvella4DocSeams.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "ApplicationProperties.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "UI/Frames/MainFrame.h"
#include "UI/Progress/ProgressInterface.h"

#include "MIDI/Playback/StartedJukebox.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

// What a listener heard, in order.
class RecordingJukeboxListener : public CJukeboxListener {
public:
    void OnTitlesChanged() override { heard.emplace_back("titles"); }
    void OnLoadingStarted() override { heard.emplace_back("loading"); }
    void OnLoadingFinished() override { heard.emplace_back("loaded"); }
    std::vector<std::string> heard;
};

// Closes every message box it meets (the failing opens' reports), keeping
// their number; what the test wants done while a box shows runs first.
class MessageBoxCloser {
public:
    // The timer lives as long as the fixture that holds this closer, so a box is closed whenever
    // one appears, even while SetUp is still writing the files.
    MessageBoxCloser()
    {
        // An interval of 0 fires on each pass of the event loop. The nested loop of a modal box
        // counts too, so a box that would block the test for good is answered from inside its own
        // loop.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A pass without a message box, or with one that is not on screen yet, does nothing; a
            // later pass tries again.
            if (box == nullptr || !box->isVisible())
                return;
            ++closed;
            // The callback is taken out of the member before it runs, so it serves one box only.
            // Later boxes are just counted and closed unless the test sets it again.
            if (whileShown)
                std::exchange(whileShown, nullptr)();
            box->done(QMessageBox::Ok);
        });
        m_timer.start();
    }
    int closed = 0;
    // Empty by default. It runs after the count has gone up and before the box closes, so code in
    // it sees the program in the middle of an open.
    std::function<void()> whileShown;

private:
    QTimer m_timer;
};

// The files are written once for the whole suite into a shared folder, and each case plays copies
// of them. The helpers turn the jukebox's state and the device's messages into values that can be
// compared at once: the name that plays, the number of note-ons, and whether nothing at all is
// left over.
class JukeboxTest : public test::StartedJukebox {
protected:
    static void SetUpTestSuite() { s_files = new QTemporaryDir(); }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }

    // The cases only read the files: the first case writes them, and each
    // case plays copies in its own score folder.
    void SetUp() override
    {
        test::StartedJukebox::SetUp();
        ASSERT_TRUE(s_files->isValid());
        // "broken.mid" doubles as the mark of a finished set. If an earlier case failed halfway
        // through the writing, the mark is absent and the next case writes the files again instead
        // of playing an incomplete set.
        if (!QFile::exists(s_files->filePath("broken.mid"))) {
            ASSERT_NO_FATAL_FAILURE(WriteFiles(*s_files));
        }
        // QFile::copy does not overwrite: it returns false when the target exists, so the case's
        // score folder must not hold these names yet.
        for (const char* name : { "score.enf", "song.mid", "broken.mid" })
            ASSERT_TRUE(QFile::copy(s_files->filePath(name), PathOf(name))) << name;
    }

    // A new score saved as "score.enf", then with a note of pitch 60 on its
    // first beat as the Standard MIDI File "song.mid"; a file that is no
    // MIDI file, "broken.mid". The score file loads and saves byte for
    // byte.
    static void WriteFiles(const QTemporaryDir& folder)
    {
        const auto path = [&folder](const char* name) { return CString(folder.filePath(name).toUtf8().constData()); };
        COrvella4Doc* document = nullptr;
        ASSERT_NO_FATAL_FAILURE(NewScore(document));
        // The score is saved before the note goes in. This order makes "score.enf" silent and
        // gives "song.mid" exactly one note, and the note counts in the cases below rest on that
        // difference.
        ASSERT_TRUE(document->SaveAs(path("score.enf"), COrvella4Doc::kSaveEnf, true));
        ASSERT_NO_FATAL_FAILURE(AddFirstBeatNote(*document));
        ASSERT_TRUE(document->SaveAs(path("song.mid"), COrvella4Doc::kSaveMidiFormat1, true));
        document->OnCloseDocument();

        COrvella4Doc again;
        // This document is on the stack. With automatic deletion left on, OnCloseDocument would
        // delete an object that was never allocated with new.
        again.m_bAutoDelete = FALSE;
        ASSERT_TRUE(again.OnOpenDocument(path("score.enf")));
        ASSERT_TRUE(again.SaveAs(path("again.enf"), COrvella4Doc::kSaveEnf, true));
        again.OnCloseDocument();
        QFile first(folder.filePath("score.enf"));
        QFile second(folder.filePath("again.enf"));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        ASSERT_EQ(first.readAll(), second.readAll()) << "the score file loads and saves byte for byte";

        // Written last: its presence says that the others are.
        QFile broken(folder.filePath("broken.mid"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // The text begins with the chunk name of a Standard MIDI File header, but ordinary words
        // stand where the length and the header data belong.
        broken.write("MThd but nothing after");
        broken.close();
    }

    // Replaces the whole list. The names are not checked here, so a case can list a file that does
    // not exist.
    void SetPlaylist(const std::vector<const char*>& names)
    {
        m_jukebox->GetPlaylist().clear();
        for (const char* name : names)
            m_jukebox->GetPlaylist().push_back(Path(name));
    }

    // The note-ons the recording device received since the last call.
    int NoteOns()
    {
        int count = 0;
        for (DWORD message : (*m_devices)[0].messages) {
            // The low byte is the status, and its upper half is 0x90 for a note-on in whatever
            // channel. The third byte is the velocity, and a note-on with velocity 0 means
            // note-off in MIDI, so it is left out. For example 0x643C90 is key 60 with velocity
            // 100 and counts, while 0x003C90 does not.
            if ((message & 0xF0) == 0x90 && (message >> 16 & 0x7F) != 0)
                ++count;
        }
        (*m_devices)[0].messages.clear();
        return count;
    }

    // All four conditions are needed: a paused jukebox still has its current document, and one
    // waiting between two files has no current document but may hold a preloaded one.
    bool Idle() const
    {
        return m_jukebox->GetCurrentDocument() == nullptr && m_jukebox->GetPreloadedDocument() == nullptr
            && !m_jukebox->IsWaiting() && !CJukebox::IsPlaying();
    }

    // The playing document's file, "" when none plays.
    std::string Playing() const
    {
        // During a wait or a pause this gives "", so comparing the name also checks that playback
        // runs. Two entries of the same file give the same name; cases that list a file twice
        // compare the index as well.
        if (!CJukebox::IsPlaying())
            return "";
        return m_jukebox->GetFileName(m_jukebox->GetCurrentIndex()).ToStdString();
    }

    RecordingJukeboxListener m_listener;
    MessageBoxCloser m_boxes;
    static QTemporaryDir* s_files;
};

QTemporaryDir* JukeboxTest::s_files = nullptr;

TEST_F(JukeboxTest, AnEmptyListTellsOfLoadingAndTitlesAndStaysIdle)
{
    // Adding a listener is what starts the list; these cases make no separate call to start. The
    // work is done later from the event loop, which Settle runs.
    m_jukebox->AddListener(&m_listener);
    Settle();
    EXPECT_EQ(m_listener.heard, (std::vector<std::string>{ "loading", "loaded", "titles" }));
    EXPECT_TRUE(Idle());
    // Index 0 is already past the end of an empty list and gives an empty name.
    EXPECT_EQ(m_jukebox->GetFileName(0), CString());
}

TEST_F(JukeboxTest, AFileNameIsTheEntryAfterItsLastSlash)
{
    // The third entry ends in a slash, so nothing follows it and its name is empty. Index 3 lies
    // past the three entries and gives an empty name too.
    m_jukebox->GetPlaylist() = { "/music/old/song.mid", "plain.enf", "folder/" };
    const struct {
        UINT index;
        const char* name;
    } cases[] = { { 0, "song.mid" }, { 1, "plain.enf" }, { 2, "" }, { 3, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(m_jukebox->GetFileName(c.index), CString(c.name)) << c.index;
}

TEST_F(JukeboxTest, AListOfWhichNoFileOpensEndsAtOnce)
{
    // Only "broken.mid" exists in the case's folder; the other two names have no file behind them.
    // Each of the three failures shows its own box, yet the listener hears of a single loading for
    // the whole search.
    SetPlaylist({ "broken.mid", "missing.enf", "notes.txt" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    EXPECT_EQ(m_listener.heard, (std::vector<std::string>{ "loading", "loaded", "titles" }));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(m_boxes.closed, 3) << "each file reported itself through the document's open";
    EXPECT_EQ(test::StartedApp().CountDocuments(0x3f), 0);
}

TEST_F(JukeboxTest, WithoutPauseTheNextFileStartsWhenThePreviousStops)
{
    SetPlaylist({ "song.mid", "score.enf", "song.mid" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    EXPECT_EQ(Playing(), "song.mid");
    EXPECT_EQ(m_jukebox->GetCurrentIndex(), 0u);
    ASSERT_NE(m_jukebox->GetPreloadedDocument(), nullptr) << "the next file is opened while one plays";
    EXPECT_TRUE(GetDocTransport().IsJukeboxPlaying());
    EXPECT_EQ(test::StartedApp().CountDocuments(0x3f), 0) << "the documents are hidden";
    // A second "loaded" follows the titles here, where a next file was opened ahead. The lists of
    // which nothing opens end at "titles".
    EXPECT_EQ(m_listener.heard, (std::vector<std::string>{ "loading", "loaded", "titles", "loaded" }));

    const struct {
        const char* playing;
        UINT index;
        // The note count belongs to the file that has just ended, while the name and index
        // describe the one that follows. In the first row "song.mid" ended with its 1 note and
        // "score.enf" plays at index 1; in the last row index 3 is the length of the list.
        int notes;
    } steps[] = { { "score.enf", 1, 1 }, { "song.mid", 2, 0 }, { "", 3, 1 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        // Read before the file ends, because the change of files moves this document into the
        // current place. The last round has no following file to compare it with.
        IJukeboxDocument* preloaded = m_jukebox->GetPreloadedDocument();
        PlayToTheEnd();
        EXPECT_EQ(NoteOns(), step.notes);
        EXPECT_EQ(Playing(), step.playing);
        EXPECT_EQ(m_jukebox->GetCurrentIndex(), step.index);
        if (*step.playing != '\0') {
            EXPECT_EQ(m_jukebox->GetCurrentDocument(), preloaded) << "the preloaded document plays";
        }
    }
    EXPECT_TRUE(Idle()) << "the end of the list";
    EXPECT_FALSE(GetDocTransport().IsJukeboxPlaying());
    EXPECT_EQ(m_listener.heard.back(), "titles");
}

TEST_F(JukeboxTest, APauseBetweenFilesWaitsForTimer23)
{
    // The pause and the list are set before the listener is added, since adding it starts the
    // playing.
    m_jukebox->SetPause(2);
    SetPlaylist({ "song.mid", "score.enf" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    PlayToTheEnd();
    EXPECT_EQ(NoteOns(), 1);
    EXPECT_EQ(m_jukebox->GetCurrentDocument(), nullptr) << "the first file closed";
    EXPECT_NE(m_jukebox->GetPreloadedDocument(), nullptr);
    EXPECT_TRUE(m_jukebox->IsWaiting());
    EXPECT_FALSE(CJukebox::IsPlaying());

    // The handler is called directly, as if the timer had fired, so the case does not spend the
    // pause in real time.
    m_jukebox->OnTimer(CJukebox::kPauseTimer);
    Settle();
    EXPECT_EQ(Playing(), "score.enf");
    EXPECT_FALSE(m_jukebox->IsWaiting());
    // KillTimer fails when no timer with that number runs, which makes its result a test that the
    // timer has already been ended.
    EXPECT_FALSE(m_jukebox->KillTimer(CJukebox::kPauseTimer)) << "the timer went with the wait";

    // The pause also follows the last file. The jukebox is not idle when the music ends but only
    // after the timer has come once more and found nothing left to play.
    PlayToTheEnd();
    EXPECT_TRUE(m_jukebox->IsWaiting()) << "the wait after the last file";
    m_jukebox->OnTimer(CJukebox::kPauseTimer);
    Settle();
    EXPECT_TRUE(Idle());
}

TEST_F(JukeboxTest, TheTimerItselfEndsTheWait)
{
    m_jukebox->SetPause(1);
    SetPlaylist({ "song.mid", "song.mid" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    PlayToTheEnd();
    ASSERT_TRUE(m_jukebox->IsWaiting());
    QElapsedTimer waited;
    waited.start();
    // The limit of 5000 ms keeps a wait that does not end from hanging the test; the checks below
    // then fail instead.
    while (m_jukebox->IsWaiting() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    Settle();
    // The stopwatch starts only after PlayToTheEnd has returned, when the wait is already under
    // way, so the measured time may be a little under a full 1000 ms.
    EXPECT_GE(waited.elapsed(), 900);
    EXPECT_EQ(Playing(), "song.mid");
    EXPECT_EQ(m_jukebox->GetCurrentIndex(), 1u);
}

TEST_F(JukeboxTest, TheSameFileListedTwicePlaysTwice)
{
    SetPlaylist({ "song.mid", "song.mid" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    IJukeboxDocument* first = m_jukebox->GetCurrentDocument();
    ASSERT_NE(first, nullptr);
    PlayToTheEnd();
    EXPECT_EQ(NoteOns(), 1);
    EXPECT_EQ(Playing(), "song.mid");
    // The name is the same for both entries, so only the index shows that the second one is
    // playing.
    EXPECT_EQ(m_jukebox->GetCurrentIndex(), 1u);
    PlayToTheEnd();
    EXPECT_EQ(NoteOns(), 1) << "played again";
    EXPECT_TRUE(Idle());
}

TEST_F(JukeboxTest, AFileThatDoesNotOpenIsSkipped)
{
    SetPlaylist({ "score.enf", "broken.mid", "song.mid" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    EXPECT_EQ(Playing(), "score.enf");
    // The failing file is met while "score.enf" still plays, because the next file is looked for
    // ahead of time. When the first one ends, the index therefore goes from 0 straight to 2.
    EXPECT_EQ(m_boxes.closed, 1);
    PlayToTheEnd();
    EXPECT_EQ(Playing(), "song.mid");
    EXPECT_EQ(m_jukebox->GetCurrentIndex(), 2u);
    PlayToTheEnd();
    // This is the first count in the case, so it covers both files: none from "score.enf" and one
    // from "song.mid".
    EXPECT_EQ(NoteOns(), 1);
    EXPECT_TRUE(Idle());
}

// A failing open's message box runs the event loop: calls that arrive
// meanwhile wait until the opening has ended.
TEST_F(JukeboxTest, AStopWhileAFailingFileReportsItselfComesAfterTheOpening)
{
    SetPlaylist({ "broken.mid", "song.mid", "score.enf" });
    // Runs inside the event loop of the failing file's box. Removing the listener asks for a stop,
    // and processEvents gives that call a chance to arrive while the opening is still on the
    // stack. Carried out there, it would close documents under the code that is opening them.
    m_boxes.whileShown = [this] {
        EXPECT_TRUE(m_jukebox->IsLoading());
        m_jukebox->RemoveListener(&m_listener);
        QCoreApplication::processEvents();
    };
    m_jukebox->AddListener(&m_listener);
    Settle();
    EXPECT_EQ(m_boxes.closed, 1);
    EXPECT_TRUE(Idle()) << "stopped after song.mid opened";
    EXPECT_FALSE(CMidiPlayback::GetExisting()->IsEngineRunning());

    // The list starts from "broken.mid" again and shows a second box. The callback was used up by
    // the first, so this one is simply closed.
    m_jukebox->AddListener(&m_listener);
    Settle();
    EXPECT_EQ(Playing(), "song.mid") << "the list still plays after a stop";
}

TEST_F(JukeboxTest, PausingTheLastFileThenStoppingClosesEverythingAndStartBeginsAgain)
{
    SetPlaylist({ "score.enf", "song.mid" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    PlayToTheEnd();
    ASSERT_EQ(Playing(), "song.mid");
    // The result tells the state before the toggle: true when it was running, false when it was
    // paused or waiting. The change itself follows in Settle.
    EXPECT_TRUE(m_jukebox->RequestTogglePause()) << "it was running";
    Settle();
    EXPECT_FALSE(CMidiPlayback::GetExisting()->IsEngineRunning());
    EXPECT_NE(m_jukebox->GetCurrentDocument(), nullptr) << "a paused document stays";
    // A pause asked for by the user counts as waiting too, but unlike the wait between files it
    // keeps the current document.
    EXPECT_TRUE(m_jukebox->IsWaiting());
    EXPECT_FALSE(m_jukebox->RequestTogglePause()) << "it was paused";
    Settle();
    EXPECT_EQ(Playing(), "song.mid") << "resumed";
    // Paused again so that the stop below meets a document that is open but not playing.
    EXPECT_TRUE(m_jukebox->RequestTogglePause());
    Settle();

    m_jukebox->RemoveListener(&m_listener);
    Settle();
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(CMidiPlayback::GetExisting()->IsEngineRunning());

    m_jukebox->AddListener(&m_listener);
    Settle();
    EXPECT_EQ(Playing(), "score.enf") << "from the first file again";
    EXPECT_EQ(m_jukebox->GetCurrentIndex(), 0u);
}

TEST_F(JukeboxTest, TheToggleDuringTheWaitStartsTheNextFile)
{
    m_jukebox->SetPause(2);
    SetPlaylist({ "song.mid", "score.enf" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    PlayToTheEnd();
    ASSERT_TRUE(m_jukebox->IsWaiting());
    // Nothing sounds during the wait, so the answer is false, as for a paused file. Here the
    // toggle cuts the wait short and starts the preloaded file.
    EXPECT_FALSE(m_jukebox->RequestTogglePause()) << "it was waiting";
    Settle();
    EXPECT_EQ(Playing(), "score.enf");
    EXPECT_EQ(m_jukebox->GetCurrentIndex(), 1u);
    EXPECT_FALSE(m_jukebox->IsWaiting());
    EXPECT_FALSE(m_jukebox->KillTimer(CJukebox::kPauseTimer)) << "the wait ended";
}

TEST_F(JukeboxTest, StartingAgainDuringTheWaitEndsItsTimerAndItsPreloadedFile)
{
    m_jukebox->SetPause(2);
    SetPlaylist({ "song.mid", "score.enf" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    PlayToTheEnd();
    ASSERT_TRUE(m_jukebox->IsWaiting());
    RecordingJukeboxListener second;
    // During a wait a new listener starts the list from the beginning; while a file plays it
    // changes nothing. The old timer has to go as well, or it would fire in the middle of the new
    // run and move it on too early.
    m_jukebox->AddListener(&second);
    Settle();
    EXPECT_FALSE(m_jukebox->KillTimer(CJukebox::kPauseTimer)) << "the earlier wait's timer went";
    EXPECT_EQ(Playing(), "song.mid") << "from the first file";
    PlayToTheEnd();
    EXPECT_TRUE(m_jukebox->IsWaiting());
    m_jukebox->OnTimer(CJukebox::kPauseTimer);
    Settle();
    EXPECT_EQ(Playing(), "score.enf") << "then the second, once";
    // "score.enf" had been preloaded once before the restart. A copy left from that first run
    // would show up here as a further document.
    EXPECT_EQ(m_jukebox->GetPreloadedDocument(), nullptr);
}

TEST_F(JukeboxTest, ASecondListenerWhilePlayingChangesNothing)
{
    SetPlaylist({ "song.mid", "score.enf" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    IJukeboxDocument* current = m_jukebox->GetCurrentDocument();
    IJukeboxDocument* preloaded = m_jukebox->GetPreloadedDocument();
    ASSERT_NE(current, nullptr);
    RecordingJukeboxListener second;
    m_jukebox->AddListener(&second);
    Settle();
    EXPECT_EQ(m_jukebox->GetCurrentDocument(), current);
    EXPECT_EQ(m_jukebox->GetPreloadedDocument(), preloaded);
    EXPECT_TRUE(CJukebox::IsPlaying());
    // The second listener gets no summary of the present state; it hears only what happens after
    // it has joined.
    EXPECT_TRUE(second.heard.empty());
    PlayToTheEnd();
    EXPECT_EQ(Playing(), "score.enf");
    EXPECT_EQ(second.heard, (std::vector<std::string>{ "titles", "loaded" })) << "told once, like the first";
    // Removing one listener stops the jukebox, although the first one is still registered.
    m_jukebox->RemoveListener(&second);
    Settle();
    EXPECT_TRUE(Idle());
}

TEST_F(JukeboxTest, FilesOpenQuietlyAndTheStateBeforeIsPutBack)
{
    SetPlaylist({ "broken.mid", "score.enf", "song.mid" });
    // Both starting states are tried, because code that simply cleared the two switches after each
    // open would pass with false and fail with true.
    for (bool before : { false, true }) {
        SCOPED_TRACE(before);
        g_bProgressRunInline = before;
        test::StartedApp().m_dwAppFlags = before ? kAppFlagOpenForRendering : 0;
        // Starts as false, so the check below also fails if no box appeared and the callback never
        // ran. The broken file is in the list to give the test a moment in the middle of an open.
        bool quiet = false;
        m_boxes.whileShown = [&quiet] {
            quiet = g_bProgressRunInline.load()
                && (test::StartedApp().m_dwAppFlags & kAppFlagOpenForRendering) != 0;
        };
        m_jukebox->AddListener(&m_listener);
        Settle();
        EXPECT_TRUE(quiet) << "no progress dialog and no page-image question while a file opens";
        EXPECT_EQ(Playing(), "score.enf");
        EXPECT_EQ(g_bProgressRunInline.load(), before);
        EXPECT_EQ(test::StartedApp().m_dwAppFlags, before ? kAppFlagOpenForRendering : 0);
        // Stopping lets the next round start from the first file again, with a new failing open.
        m_jukebox->RemoveListener(&m_listener);
        Settle();
    }
    // Both switches are global to the program and would otherwise carry over into later cases.
    g_bProgressRunInline = false;
    test::StartedApp().m_dwAppFlags = 0;
}

TEST_F(JukeboxTest, AQuietOpenLeavesTheEditorModeAndTheRememberedScoreAlone)
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    frame->SetEditorMode(kEditorModePageImage, true);
    // Neither path belongs to a file of this test, so a quiet open that stored its own file would
    // be noticed.
    test::StartedApp().SetString(kSettingLastScoreFile, "/scores/last.enf");
    test::StartedApp().SetString(kSettingLastScoreFolder, "/scores/");
    SetPlaylist({ "score.enf", "song.mid" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    ASSERT_EQ(Playing(), "score.enf");
    // By now both a score file and a MIDI file have been opened, so the checks below cover both
    // kinds.
    ASSERT_NE(m_jukebox->GetPreloadedDocument(), nullptr);
    EXPECT_EQ(frame->GetEditorMode(), kEditorModePageImage);
    EXPECT_EQ(test::StartedApp().GetString(kSettingLastScoreFile), CString("/scores/last.enf"));
    EXPECT_EQ(test::StartedApp().GetString(kSettingLastScoreFolder), CString("/scores/"));
    m_jukebox->RemoveListener(&m_listener);
    Settle();
}

TEST_F(JukeboxTest, DeletingTheJukeboxWhilePlayingClosesItsDocumentsAndItsPostedCalls)
{
    SetPlaylist({ "song.mid", "score.enf" });
    m_jukebox->AddListener(&m_listener);
    Settle();
    ASSERT_TRUE(CJukebox::IsPlaying());
    // There is no Settle between this call and the delete, so the toggle is still pending when the
    // jukebox goes. The destructor has to withdraw it, or the Settle below would deliver it to a
    // deleted object.
    m_jukebox->RequestTogglePause();
    delete m_jukebox;
    // Cleared at once so that the fixture does not keep a pointer to the deleted jukebox.
    m_jukebox = nullptr;
    Settle();
    EXPECT_EQ(CJukebox::GetInstance(false), nullptr);
    EXPECT_FALSE(CJukebox::IsPlaying());
    EXPECT_FALSE(CMidiPlayback::GetExisting()->IsEngineRunning());
}

} // namespace
} // namespace ov
