// The MIDI console in the started program, offscreen, over the score
// window's document and a MIDI-only document with scripted dialogs: the
// lock-all header by document kind, the conversion offered on closing a
// MIDI-only console but not when the port set-up reopens it, one console
// re-targeted between documents, Esc, the place kept inside the work area
// and saved on move and destroy, the hints it ignores, weak tasks after its
// end, the transport's position calls, and the proxy view through which the
// shown document's view updates reach the console once, without keeping the
// document open.

#include "MIDI/Dialogs/MidiConsole.h"

#include "Document/Orvella4DocSeams.h"
#include "MIDI/Dialogs/TrPlayRow.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "QtKit/Console/OVQtMidiConsoleChannelsWidget.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Staves/Staff.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

// MIDI to score is counted and cancelled.
class CCountingDialogs : public IScoreDialogs {
public:
    bool MidiToScore(CWnd*, CMidi&, SMidiToScoreRequest&) override
    {
        // Returning false is the user's cancel: the request stays as it came and just the offer is
        // counted.
        ++toScoreRuns;
        return false;
    }

    int toScoreRuns = 0;
};

// The console's seam, hearing what reaches the console through it.
class CHearingConsole : public IDocMidiConsole {
public:
    void Notify(CMidi& model, int hint) override
    {
        // The hint is noted first and then passed to the base, so the console reacts as usual
        // while the test listens.
        heard.push_back(hint);
        IDocMidiConsole::Notify(model, hint);
    }

    std::vector<int> heard;
};

bool HasView(const CDocument& document, const CView* view)
{
    for (POSITION position = document.GetFirstViewPosition(); position != nullptr;) {
        // GetNextView returns the view at the position and moves the position on, to null after
        // the last one. A document without views never enters the loop.
        if (document.GetNextView(position) == view)
            return true;
    }
    return false;
}

class MidiConsoleTest : public test::ScoreWindowFixture {
protected:
    void SetUp() override
    {
        test::ScoreWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pDocument->SetDialogs(&m_dialogs);
        // This document gets a model but no window, so views are its only link to the console.
        ASSERT_NE(m_midiOnly.MakeMidiOnlyModel(), nullptr);
        m_midiOnly.SetDialogs(&m_dialogs);
        m_nSavedLeft = App().GetInt(CMidiConsole::kSettingLeft);
        m_nSavedTop = App().GetInt(CMidiConsole::kSettingTop);
    }
    void TearDown() override
    {
        // A test's CHearingConsole lives on its stack and is gone by now, so it must be unhooked
        // before deleting the console can cause a notification.
        SetDocMidiConsole(nullptr);
        delete CMidiConsole::GetConsole();
        Settle();
        CMidiPortSetup::SetInputEchoSwitch(nullptr);
        // The corner is put back after the console has gone, because its destruction writes these
        // two settings.
        App().SetInt(CMidiConsole::kSettingLeft, m_nSavedLeft);
        App().SetInt(CMidiConsole::kSettingTop, m_nSavedTop);
        test::ScoreWindowFixture::TearDown();
    }

    // The console of the document through its console command.
    static CMidiConsole* Open(COrvella4Doc& document)
    {
        document.OnPlaybackConsole();
        CMidiConsole* console = CMidiConsole::GetConsole();
        EXPECT_NE(console, nullptr);
        return console;
    }

    template <typename Widget>
    static Widget* Child(CMidiConsole& console, const char* name)
    {
        return console.GetSafeHwnd()->findChild<Widget*>(QString::fromLatin1(name));
    }

    static std::string MeasureBeat(CMidiConsole& console)
    {
        return Child<QLabel>(console, "labelMeasureBeatValue")->text().toStdString();
    }

    static QRect WorkArea(CMidiConsole& console)
    {
        QScreen* screen = console.GetSafeHwnd()->screen();
        // The primary screen serves when the widget has no screen of its own. The available
        // geometry leaves out areas such as the menu bar and the Dock.
        return (screen != nullptr ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    }

    // Declared before m_midiOnly and so destroyed after it, since that document holds a pointer to
    // these dialogs.
    CCountingDialogs m_dialogs;
    COrvella4Doc m_midiOnly;
    int m_nSavedLeft = 0;
    int m_nSavedTop = 0;
};

TEST_F(MidiConsoleTest, TheLockAllHeaderShowsOnlyForAScore)
{
    const struct {
        const char* what;
        bool midiOnly;
        bool lockShown;
    } cases[] = { { "score", false, true }, { "MIDI only", true, false } };
    for (const auto& c : cases) {
        COrvella4Doc& document = c.midiOnly ? m_midiOnly : *m_pDocument;
        CMidiConsole* console = Open(document);
        ASSERT_NE(console, nullptr) << c.what;
        EXPECT_EQ(console->GetMidi(), document.GetMidiModel()) << c.what;
        auto* lockAll = console->GetSafeHwnd()->findChild<QAbstractButton*>(QStringLiteral("btnLock"));
        ASSERT_NE(lockAll, nullptr);
        // isHidden() tells whether the button itself was hidden, whatever the state of its
        // parents. isVisible() would also depend on the window.
        EXPECT_EQ(!lockAll->isHidden(), c.lockShown) << c.what;
        EXPECT_TRUE(console->IsWindowVisible()) << c.what;
        EXPECT_TRUE(console->GetDialogWidget()->windowFlags().testFlag(Qt::Tool)) << c.what;
        // The command a second time on the shown document closes the console, which also leaves
        // none open for the next round.
        document.OnPlaybackConsole();
        EXPECT_EQ(CMidiConsole::GetConsole(), nullptr) << c.what << ": the command closes its own console";
    }
}

TEST_F(MidiConsoleTest, ClosingAMidiOnlyConsoleOffersTheConversionButAReopenDoesNot)
{
    ASSERT_NE(Open(m_midiOnly), nullptr);
    CMidiConsole::GetConsole()->Close();
    EXPECT_EQ(CMidiConsole::GetConsole(), nullptr);
    EXPECT_EQ(m_dialogs.toScoreRuns, 1);

    ASSERT_NE(Open(*m_pDocument), nullptr);
    CMidiConsole::GetConsole()->Close();
    EXPECT_EQ(m_dialogs.toScoreRuns, 1) << "a score's console has no follow-up";

    ASSERT_NE(Open(m_midiOnly), nullptr);
    CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    CMidiPortSetup::SetInputEchoSwitch([](bool) { return true; });
    // The ports and the mask are the ones already in force. Applying them is still enough to close
    // the console and open it again.
    ASSERT_TRUE(setup.ApplySetup(setup.GetPorts(), setup.GetEnabledMask()));
    EXPECT_EQ(m_dialogs.toScoreRuns, 1) << "closed to show the new ports";
    CMidiConsole* reopened = CMidiConsole::GetConsole();
    ASSERT_NE(reopened, nullptr) << "opened again for the active document";
    // The console showed the MIDI-only document before. It comes back for the score, because the
    // active document is asked for and not the one last shown.
    EXPECT_EQ(reopened->GetMidi(), m_pDocument->GetMidiModel());
}

TEST_F(MidiConsoleTest, ASecondDocumentRetargetsTheOneConsole)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    m_midiOnly.OnPlaybackConsole();
    // The same pointer means that the open console was given the other model, with no second
    // console made.
    EXPECT_EQ(CMidiConsole::GetConsole(), console);
    EXPECT_EQ(console->GetMidi(), m_midiOnly.GetMidiModel());
    EXPECT_TRUE(Child<QAbstractButton>(*console, "btnLock")->isHidden()) << "refreshed for the MIDI-only model";
}

TEST_F(MidiConsoleTest, EscClosesTheConsole)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    // An ordinary key must be left to others: the call returns false and the console stays.
    MSG other{ console->GetSafeHwnd(), WM_KEYDOWN, 'A', 0 };
    EXPECT_FALSE(console->PreTranslateMessage(&other));
    EXPECT_EQ(CMidiConsole::GetConsole(), console);
    MSG escape{ console->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0 };
    // Esc is consumed and destroys the console, so the pointer must not be used after this call.
    EXPECT_TRUE(console->PreTranslateMessage(&escape));
    EXPECT_EQ(CMidiConsole::GetConsole(), nullptr);
}

TEST_F(MidiConsoleTest, AStoredPlacePartlyOffTheWorkAreaIsCutAtItsEdges)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    const QRect area = WorkArea(*console);
    // The first console is opened just to learn its work area. It has to close before the settings
    // are written, because closing stores its own corner over them.
    console->Close();
    const struct {
        const char* what;
        int left;
        int top;
        int expectedLeft;
        int expectedTop;
    } cases[] = {
        { "off to the left and above", area.left() - 100, area.top() - 40, area.left(), area.top() },
        { "off to the right", area.right() - 200, area.top() + 30, area.right() - 200, area.top() + 30 },
    };
    for (const auto& c : cases) {
        App().SetInt(CMidiConsole::kSettingLeft, c.left);
        App().SetInt(CMidiConsole::kSettingTop, c.top);
        console = Open(*m_pDocument);
        ASSERT_NE(console, nullptr) << c.what;
        CRect rect;
        console->GetWindowRect(&rect);
        EXPECT_EQ(rect.left, c.expectedLeft) << c.what << ": not moved back";
        EXPECT_EQ(rect.top, c.expectedTop) << c.what;
        console->Close();
    }
}

TEST_F(MidiConsoleTest, HintTwelveChangesNothingWhileARefreshHintShowsTheModel)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    // The model is changed without telling anyone, so the list keeps "0" until a hint makes the
    // console read it.
    m_pDocument->GetMidiModel()->SetMasterTransposition(5);
    auto* transpose = Child<QComboBox>(*console, "comboBoxTransposition");
    const struct {
        int hint;
        const char* shown;
    } cases[] = { { 12, "0" }, { 3, "0" }, { 9, "5" } };
    for (const auto& c : cases) {
        console->OnUpdate(c.hint);
        EXPECT_EQ(transpose->currentText().toStdString(), c.shown) << c.hint;
    }
}

TEST_F(MidiConsoleTest, TheCornerIsSavedOnMoveAndOnDestroy)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    const QRect area = WorkArea(*console);
    console->GetSafeHwnd()->move(area.left() + 150, area.top() + 60);
    // The move reaches the console as an event, so the queue must run before the settings are
    // read.
    Settle();
    EXPECT_EQ(App().GetInt(CMidiConsole::kSettingLeft), area.left() + 150);
    EXPECT_EQ(App().GetInt(CMidiConsole::kSettingTop), area.top() + 60);

    // Zeroing the settings wipes what the move stored. The values found after Close can then only
    // come from the destruction.
    App().SetInt(CMidiConsole::kSettingLeft, 0);
    App().SetInt(CMidiConsole::kSettingTop, 0);
    console->Close();
    EXPECT_EQ(App().GetInt(CMidiConsole::kSettingLeft), area.left() + 150);
    EXPECT_EQ(App().GetInt(CMidiConsole::kSettingTop), area.top() + 60);
}

TEST_F(MidiConsoleTest, ATaskPostedBeforeTheConsoleWentDoesNothing)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    // Tasks left from opening run now, so the one still waiting at Close is the list's own.
    Settle();
    CMidi* model = m_pDocument->GetMidiModel();
    auto* transpose = Child<QComboBox>(*console, "comboBoxTransposition");
    ASSERT_EQ(transpose->count(), 49);
    EXPECT_EQ(transpose->currentText().toStdString(), "0");
    // Index 21 is 24 - 21 = 3. The choice posts a task, and Close comes before the queue runs, so
    // the model must stay at 0.
    transpose->setCurrentIndex(21);
    console->Close();
    Settle();
    EXPECT_EQ(model->GetMasterTransposition(), 0);

    // The counter-test: the same choice with the console still open does set 3, so the 0 above
    // comes from the closing and not from a task that never worked.
    console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    Child<QComboBox>(*console, "comboBoxTransposition")->setCurrentIndex(21);
    Settle();
    EXPECT_EQ(model->GetMasterTransposition(), 3) << "the same task with the console there";
}

TEST_F(MidiConsoleTest, TheTransportsPositionCallsReachOnlyThePosition)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    CMidi* model = m_pDocument->GetMidiModel();
    std::vector<int> hints;
    // The notifier writes to a local vector by reference, so it is taken out again before the test
    // ends.
    CMidiTransport::SetConsoleNotifier([&hints](CMidi&, int hint) { hints.push_back(hint); });
    CMidiPlayback::GetInstance().GetTransportOf(*model).UpdatePosition(8 * model->GetDivision());
    // Eight quarters are two full measures of four, so the place is the first quarter of measure
    // three.
    EXPECT_EQ(MeasureBeat(*console), "3:1");
    // The label moved although no hint was sent: position changes take their own way to the
    // console, past the notifier.
    EXPECT_TRUE(hints.empty());
    CMidiTransport::SetConsoleNotifier(nullptr);
}

TEST_F(MidiConsoleTest, ItsProxyViewFollowsTheShownDocumentAndKeepsNoDocumentOpen)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    CView* proxy = console->GetViewProxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetDocument(), m_pDocument);
    EXPECT_TRUE(HasView(*m_pDocument, proxy));
    EXPECT_EQ(proxy->GetParentFrame(), nullptr) << "the proxy is in no window";

    m_midiOnly.OnPlaybackConsole();
    EXPECT_EQ(CMidiConsole::GetConsole(), console);
    // The proxy is the same object as before. It leaves the score's view list and joins the other
    // document's, so only the shown document updates it.
    EXPECT_EQ(proxy->GetDocument(), &m_midiOnly);
    EXPECT_FALSE(HasView(*m_pDocument, proxy));
    EXPECT_TRUE(HasView(m_midiOnly, proxy));

    // The MIDI-only document has no window: the proxy leaving it must not
    // close it (closing would delete this fixture's own member).
    console->SetCloseFollowUp(false);
    console->Close();
    EXPECT_EQ(m_midiOnly.GetFirstViewPosition(), nullptr);
    EXPECT_NE(m_midiOnly.GetMidiModel(), nullptr) << "the document stays open";
}

TEST_F(MidiConsoleTest, ClosingTheLastWindowClosesTheDocumentTheConsoleShows)
{
    ASSERT_NE(Open(*m_pDocument), nullptr);
    // The template's document list is asked because the document pointer cannot be used once the
    // document has closed.
    CDocTemplate* scoreTemplate = App().GetTemplate(1);
    ASSERT_NE(scoreTemplate->GetFirstDocPosition(), nullptr);
    m_pFrame->OnClose();
    // Both objects go with the close, so the fixture's pointers are cleared to keep TearDown off
    // them.
    m_pDocument = nullptr;
    m_pFrame = nullptr;
    Settle();
    EXPECT_EQ(scoreTemplate->GetFirstDocPosition(), nullptr) << "the proxy does not keep the document open";
    EXPECT_EQ(CMidiConsole::GetConsole(), nullptr) << "the console went with the document it showed";
}

TEST_F(MidiConsoleTest, TheDocumentsViewUpdatesReachTheConsoleOnceAndItsOwnEditsDoNotComeBack)
{
    CMidiConsole* console = Open(*m_pDocument);
    ASSERT_NE(console, nullptr);
    Settle();
    CMidi* model = m_pDocument->GetMidiModel();
    auto* transpose = Child<QComboBox>(*console, "comboBoxTransposition");
    CHearingConsole hearing;
    // Hooked in after the console has opened and its tasks have run, so only the updates made
    // below are heard.
    SetDocMidiConsole(&hearing);

    // A part inserted, told to the document's views as a MIDI view's edit
    // tells it: the console refreshes from the model.
    model->SetMasterTransposition(5);
    m_pDocument->UpdateAllViews(nullptr, 9, nullptr);
    // Comparing the whole vector proves that the hint came once, and not a second time by another
    // path.
    EXPECT_EQ(hearing.heard, std::vector<int>{ 9 });
    EXPECT_EQ(transpose->currentText().toStdString(), "5");

    const struct {
        const char* what;
        std::function<void()> tell;
        std::vector<int> heard;
    } cases[] = {
        { "a hint to the MIDI views", [this] { m_pDocument->UpdateMidiViews(nullptr, 6, nullptr); }, { 6 } },
        { "a MIDI view's edit", [model] { CMidiView::UpdateDocumentViews(*model); }, { 0 } },
        { "the transport's position reset, which it tells the console itself",
          [this] { m_pDocument->UpdateAllViews(nullptr, 13, nullptr); }, {} },
    };
    for (const auto& c : cases) {
        hearing.heard.clear();
        c.tell();
        // The list is cleared before each case, so an entry here belongs to this call alone.
        EXPECT_EQ(hearing.heard, c.heard) << c.what;
    }

    // A row's edit updates the document's views with the proxy as sender:
    // the console does not hear it back (hint 0 would set the lock-all
    // button from the model).
    auto* lockAll = console->GetSafeHwnd()->findChild<QAbstractButton*>(QStringLiteral("btnLock"));
    ASSERT_NE(lockAll, nullptr);
    // Model and button are made to disagree on purpose: the model is unlocked and the button
    // checked. A hint 0 coming back would read the model and uncheck the button.
    model->SetAllInstrumentsLocked(false);
    lockAll->setChecked(true);
    CMidiTrack* track = nullptr;
    CMidiPart* part = model->GetPart(0);
    // A track with a staff is needed, because the row takes its instrument from the staff's first
    // voice.
    for (int index = 0; index < part->GetTrackCount() && track == nullptr; ++index) {
        if (part->GetTrack(index)->GetStaff() != nullptr)
            track = part->GetTrack(index);
    }
    ASSERT_NE(track, nullptr);
    // The strip is declared before the row that points to it, so it is destroyed after it.
    OVQtMidiConsoleChannelsWidget strip;
    std::vector<CTrPlayRow::SColumn> columns;
    for (int kind = 0; kind < CTrPlayRow::kColumns; ++kind)
        columns.push_back({ kind, kind });
    CTrPlayRow row(0, &strip);
    row.Create(CRect(), CTrPlayRow::kFirstId, nullptr, track, track->GetStaff()->GetVoiceInstrument(0), columns.data(),
               CTrPlayRow::kColumns);
    hearing.heard.clear();
    // This is a released thumb at 90 on the row's volume slider, handed to the row's handler
    // directly.
    row.OnControl(CTrPlayRow::kVolume, SB_THUMBPOSITION, 90, 1);
    EXPECT_EQ(row.GetInstrument()->GetVolume(), 90) << "the edit was applied";
    // Only hint 0 is counted, since that is what a document-wide update after an edit would bring.
    // Other hints may still be heard.
    EXPECT_EQ(std::count(hearing.heard.begin(), hearing.heard.end(), 0), 0);
    EXPECT_TRUE(lockAll->isChecked()) << "no echo of the row's own edit";
}

} // namespace
} // namespace ov
