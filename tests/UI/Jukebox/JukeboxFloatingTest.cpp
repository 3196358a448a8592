// The now-playing bar over the jukebox in the started program, with the
// engine on the test's clock and a recording device: it shows the current
// and the next file and "----" where there is none, space on a button
// pauses instead of pressing it, closing stops the jukebox and brings the
// jukebox dialog back through the main window's Jukebox command, which
// otherwise runs the dialog or brings the bar to the front, and the bar is
// dragged anywhere.

#include "UI/Jukebox/JukeboxFloating.h"

#include "Document/Orvella4Doc.h"
#include "MIDI/Playback/Jukebox.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrame.h"
#include "UI/OVQtAction.h"

#include "MIDI/Playback/StartedJukebox.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

namespace ov {
namespace {

// Adds two playable songs to the started jukebox and counts how often the Jukebox command is
// triggered. The count tells whether closing the bar sent the command, even where no dialog is
// looked at.
class JukeboxFloatingTest : public test::StartedJukebox {
protected:
    void SetUp() override
    {
        // Comes first, because WriteSongs and the connection below use what the base has set up.
        test::StartedJukebox::SetUp();
        WriteSongs();
        // The lambda holds this and the connection has no context object, so Qt wouldn't cut it
        // when the fixture goes. The handle is kept for TearDown to disconnect.
        m_commands = QObject::connect(GetActionRegistry()->FindAction(ID_JUKEBOX), &QAction::triggered,
                                      [this] { ++m_jukeboxCommands; });
    }
    void TearDown() override
    {
        QObject::disconnect(m_commands);
        // GetInstance(false) makes no bar and gives null when there is none, and deleting null
        // does nothing, so this also fits tests that closed the bar. It goes before the base takes
        // down the rest.
        delete CJukeboxFloating::GetInstance(false);
        test::StartedJukebox::TearDown();
    }

    // "first.mid" and "second.mid": Standard MIDI Files of a new score with
    // one note on its first beat, the playlist in that order.
    void WriteSongs()
    {
        COrvella4Doc* document = nullptr;
        // A failed ASSERT in a helper only returns from that helper. This wrapper ends WriteSongs
        // as well, before the null document could be used.
        ASSERT_NO_FATAL_FAILURE(NewScore(document));
        ASSERT_NO_FATAL_FAILURE(AddFirstBeatNote(*document));
        for (const char* name : { "first.mid", "second.mid" }) {
            // The one document is saved under both names, so the songs sound alike and differ just
            // in the title the bar shows.
            ASSERT_TRUE(document->SaveAs(Path(name), COrvella4Doc::kSaveMidiFormat1, true));
            m_jukebox->GetPlaylist().push_back(Path(name));
        }
        // Closed only after both saves, and the pointer isn't used again.
        document->OnCloseDocument();
    }

    // A new bar over the main window, shown, which starts the playlist.
    CJukeboxFloating* ShowBar()
    {
        // Can be null, so the tests assert on the result before they use it.
        CJukeboxFloating* bar = CJukeboxFloating::GetInstance(true, AfxGetMainWnd());
        if (bar != nullptr)
            bar->ShowWindow(SW_SHOW);
        Settle();
        return bar;
    }

    static QWidget* Widget(const CJukeboxFloating& bar) { return bar.GetDialogWidget(); }
    template <typename Control>
    static Control* Find(const CJukeboxFloating& bar, const char* name)
    {
        return Widget(bar)->findChild<Control*>(name);
    }
    static QPushButton* CloseButton(const CJukeboxFloating& bar)
    {
        return Find<QDialogButtonBox>(bar, "closeBox")->button(QDialogButtonBox::Close);
    }
    // What the bar shows: the current and the next title.
    static std::pair<std::string, std::string> Shown(const CJukeboxFloating& bar)
    {
        // Reads the text in the widgets, which is what a user sees, not the bar's own
        // GetCurrentTitle and GetNextTitle; the first test compares those separately.
        return { Find<QLineEdit>(bar, "current")->text().toStdString(),
                 Find<QLineEdit>(bar, "next")->text().toStdString() };
    }

    QMetaObject::Connection m_commands;
    int m_jukeboxCommands = 0;
};

TEST_F(JukeboxFloatingTest, TheBarShowsTheCurrentAndNextFileAndDashesForBothAtTheEnd)
{
    CJukeboxFloating* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(CJukeboxFloating::GetInstance(true), bar) << "one bar at a time";
    EXPECT_TRUE(Widget(*bar)->windowTitle().isEmpty());
    EXPECT_GE(Widget(*bar)->width(), 909);
    EXPECT_GE(Widget(*bar)->height(), 66);
    ASSERT_TRUE(CJukebox::IsPlaying()) << "shown, the bar started the playlist";
    EXPECT_EQ(Shown(*bar), std::make_pair(std::string("first.mid"), std::string("second.mid")));
    auto* loading = Find<QLabel>(*bar, "loadingStatic");
    EXPECT_FALSE(loading->isVisible());
    // The loading calls are made directly, so the label can be seen to come and go without
    // depending on how long a real load takes.
    bar->OnLoadingStarted();
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->text().toStdString(), "Loading. Please wait...");
    bar->OnLoadingFinished();
    EXPECT_FALSE(loading->isVisible());

    // Each end moves the titles up by one: first/second becomes second/"----", and after the
    // second end both are "----" and nothing plays.
    PlayToTheEnd();
    EXPECT_EQ(Shown(*bar), std::make_pair(std::string("second.mid"), std::string("----")));
    PlayToTheEnd();
    EXPECT_FALSE(CJukebox::IsPlaying());
    EXPECT_EQ(Shown(*bar), std::make_pair(std::string("----"), std::string("----")));
    EXPECT_EQ(bar->GetCurrentTitle(), CString("----"));
    EXPECT_EQ(bar->GetNextTitle(), CString("----"));
}

TEST_F(JukeboxFloatingTest, SpaceOnTheCloseButtonPausesAndResumesInsteadOfClosing)
{
    CJukeboxFloating* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(CJukebox::IsPlaying());
    QPushButton* close = CloseButton(*bar);
    auto* pause = Find<QPushButton>(*bar, "pause");
    // The rows build on each other: space on Close pauses the playing file, then space on Pause
    // resumes it. If the key also pressed the focused button, the first row would close the bar
    // and the second would toggle twice, leaving it paused.
    const struct {
        QPushButton* focused;
        bool playing;
        const char* offered;
    } presses[] = { { close, false, "Resume" }, { pause, true, "Pause" } };
    for (const auto& press : presses) {
        press.focused->setFocus();
        QTest::keyClick(press.focused, Qt::Key_Space);
        Settle();
        EXPECT_EQ(CJukeboxFloating::GetInstance(false), bar) << "the bar stays";
        EXPECT_EQ(CJukebox::IsPlaying(), press.playing);
        EXPECT_EQ(pause->text().toStdString(), press.offered);
    }
    EXPECT_EQ(m_jukeboxCommands, 0);
    EXPECT_NE(m_jukebox->GetCurrentDocument(), nullptr) << "the paused file went on";

    // A mouse click takes the ordinary way through the button, which must still pause even though
    // space is handled apart from it.
    pause->click();
    Settle();
    EXPECT_FALSE(CJukebox::IsPlaying()) << "the button pauses as well";
    EXPECT_EQ(pause->text().toStdString(), "Resume");
}

TEST_F(JukeboxFloatingTest, ClosingDuringTheWaitStopsTheJukeboxAndBringsTheDialogBack)
{
    // With a pause set, the end of the first file leads into a wait, with the second already
    // preloaded. Closing then has a wait and a preloaded document to clear up.
    m_jukebox->SetPause(2);
    CJukeboxFloating* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    PlayToTheEnd();
    ASSERT_TRUE(m_jukebox->IsWaiting()) << "between the files";
    ASSERT_NE(m_jukebox->GetPreloadedDocument(), nullptr);

    QString dialogTitle;
    // Starts as true, the failing value, and is read inside the dialog: the bar has to be gone by
    // the time the dialog is up, not just at the end.
    bool barWhileDialog = true;
    {
        // Made before the click on Close, since that click leads to a modal dialog that needs
        // somebody to end it.
        test::ModalDriver driver({ [&](QWidget* modal) {
            dialogTitle = modal->windowTitle();
            barWhileDialog = CJukeboxFloating::GetInstance(false) != nullptr;
            modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        } });
        CloseButton(*bar)->click();
        Settle();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(m_jukeboxCommands, 1) << "the Jukebox command went to the main window";
    EXPECT_EQ(dialogTitle.toStdString(), "Jukebox");
    EXPECT_FALSE(barWhileDialog);
    EXPECT_EQ(CJukeboxFloating::GetInstance(false), nullptr);
    EXPECT_EQ(m_jukebox->GetCurrentDocument(), nullptr);
    EXPECT_EQ(m_jukebox->GetPreloadedDocument(), nullptr);
    EXPECT_FALSE(m_jukebox->IsWaiting()) << "the wait ended";
    // KillTimer returns false when there is no such timer, so this shows that the pause timer was
    // already stopped.
    EXPECT_FALSE(m_jukebox->KillTimer(CJukebox::kPauseTimer));
}

TEST_F(JukeboxFloatingTest, TheJukeboxCommandRunsTheDialogOrBringsTheBarToTheFront)
{
    {
        test::ModalDriver driver({ [](QWidget* modal) {
            modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        } });
        GetActionRegistry()->FindAction(ID_JUKEBOX)->trigger();
        EXPECT_TRUE(driver.Finished());
    }
    Settle();
    CJukeboxFloating* bar = CJukeboxFloating::GetInstance(false);
    ASSERT_NE(bar, nullptr) << "Play this list made the bar";
    EXPECT_TRUE(Widget(*bar)->isVisible());
    EXPECT_TRUE(CJukebox::IsPlaying());

    // Hidden first, so that the visible bar at the end can only come from the command.
    Widget(*bar)->hide();
    {
        // With no steps to run, this driver would stall on a dialog, which makes an unwanted one
        // show up as a failure.
        test::ModalDriver none({});
        GetActionRegistry()->FindAction(ID_JUKEBOX)->trigger();
        Settle();
        EXPECT_FALSE(none.Stalled()) << "no dialog while the bar is there";
    }
    EXPECT_EQ(CJukeboxFloating::GetInstance(false), bar);
    EXPECT_TRUE(Widget(*bar)->isVisible());
}

TEST_F(JukeboxFloatingTest, DraggingAnywhereMovesTheBar)
{
    CJukeboxFloating* bar = ShowBar();
    ASSERT_NE(bar, nullptr);
    QWidget* window = Widget(*bar);
    window->move(100, 100);
    // Read back after the move instead of assuming (100, 100), so the check depends on the
    // distance alone.
    const QPoint start = window->pos();
    auto* label = Find<QLabel>(*bar, "currentLabel");
    // The press lands on a label, not on bare background, because a drag has to start from a child
    // widget too. The same point is then mapped to the window's coordinates for the move.
    const QPoint grip = label->rect().center();
    const QPoint at = label->mapTo(window, grip);
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, grip);
    const QPoint to = at + QPoint(30, 20);
    // Built by hand with the left button held and both positions 30 right and 20 down of the grip.
    // The global position is worked out before the window moves, as mapToGlobal depends on where
    // it stands.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(window->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_EQ(window->pos() - start, QPoint(30, 20));
}

} // namespace
} // namespace ov
