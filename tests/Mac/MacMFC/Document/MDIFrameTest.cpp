/*
 * Tests the MDI main frame and its child frames together with the Qt area and sub-windows that
 * carry them. OpenChild puts a child into the fixture's 900 by 1000 area and activates it; the
 * tests then send window commands, close or hide the child, or ask for titles, help and the status
 * line. Arrangement and tabbed state are read back from the fixture's own settings owner. Some
 * tests replace the module's main window for a moment and must restore it, because child frames
 * find their main frame through it.
 */
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"

#include "Mac/MacMFC/Document/FrameViewSupport.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <memory>
#include <vector>

namespace ov {
namespace test {
namespace {

// A command-state item that records what the update handler set.
class CRecordingCmdUI : public CCmdUI {
public:
    explicit CRecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }

    // Both fields start at -1, a value no handler is expected to set, so a check for 0 passes only
    // if the handler really made the call.
    BOOL m_bEnabled = -1;
    int m_nCheck = -1;
};

class MDIFrameTest : public MdiFrameFixture {};

TEST_F(MDIFrameTest, ChildFrameLivesInASubWindowWithTheMdiWidget)
{
    CCommandDoc* pDoc = NewDocument("Song");
    CMDIChildWnd* pChild = OpenChild(pDoc);
    ASSERT_NE(pChild, nullptr);
    auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pChild->GetSafeHwnd());
    ASSERT_NE(pSubWindow, nullptr);
    // With this attribute Qt deletes the sub-window once a close is accepted, which the closing
    // test relies on.
    EXPECT_TRUE(pSubWindow->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(pSubWindow->widget(), pChild->GetContentWidget());
    EXPECT_EQ(CWnd::FromWidget(pSubWindow), pChild);
    EXPECT_EQ(pChild->GetMDIFrame(), m_pMain);
    EXPECT_EQ(m_pMain->MDIGetActive(), pChild);
    EXPECT_EQ(m_pMain->GetActiveFrame(), pChild);
    EXPECT_EQ(pSubWindow->windowTitle(), QString("Song"));
    // The child already has its sub-window, so a second Create must fail and leave the first one
    // in place.
    EXPECT_FALSE(pChild->Create(nullptr, "again", 0, CFrameWnd::rectDefault, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(pChild->GetSafeHwnd(), pSubWindow) << "a second creation keeps the first sub-window";
}

TEST_F(MDIFrameTest, ChildWithoutAnyParentIsNotCreated)
{
    // With a null parent, Create falls back on the main window, so that has to be cleared as well
    // before the child is truly without a parent.
    AfxGetModuleState()->m_pMainWnd = nullptr;
    CMDIChildWnd child;
    EXPECT_FALSE(child.Create(nullptr, "x", 0, CFrameWnd::rectDefault, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    AfxGetModuleState()->m_pMainWnd = m_pMain;
}

TEST_F(MDIFrameTest, WithoutChildrenTheMainFrameIsActiveAndCommandsAreDisabled)
{
    EXPECT_EQ(m_pMain->MDIGetActive(), nullptr);
    EXPECT_EQ(m_pMain->GetActiveFrame(), m_pMain);
    // The fixture defines the arrangement as 0, which is the column layout, so this item is the
    // one expected to be checked. Without children it is disabled all the same.
    CRecordingCmdUI columns(ID_WINDOW_TILE_VERT);
    m_pMain->OnUpdateMDIWindowCmd(&columns);
    EXPECT_FALSE(columns.m_bEnabled);
    EXPECT_EQ(columns.m_nCheck, 1) << "the stored arrangement stays checked";
    // There is no child to open another window for, so the command ends in a single message box.
    m_pMain->OnWindowNew();
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
}

TEST_F(MDIFrameTest, ThreeChildrenTiledHorizontallyAreThreeEqualRows)
{
    std::vector<CMDIChildWnd*> children;
    for (const char* title : {"A", "B", "C"})
        children.push_back(OpenChild(NewDocument(title)));
    ASSERT_TRUE(m_pMain->OnMDIWindowCmd(ID_WINDOW_TILE_HORZ));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(children[i], nullptr);
        // 1000 / 3 gives rows of 333 pixels starting at 0, 333 and 666. They end at 999, so the
        // pixel left over by the division stays unused.
        EXPECT_EQ(children[i]->GetSafeHwnd()->geometry(), QRect(0, 333 * i, 900, 333)) << i;
    }
    EXPECT_EQ(m_owner.GetInt(kSettingMdiArrangement), kMdiRows);

    CRecordingCmdUI rows(ID_WINDOW_TILE_HORZ);
    CRecordingCmdUI cascade(ID_WINDOW_CASCADE);
    m_pMain->OnUpdateMDIWindowCmd(&rows);
    m_pMain->OnUpdateMDIWindowCmd(&cascade);
    EXPECT_EQ(rows.m_nCheck, 1);
    EXPECT_TRUE(rows.m_bEnabled);
    EXPECT_EQ(cascade.m_nCheck, 0);
}

TEST_F(MDIFrameTest, WindowCommandsStoreTheirCodeAndLeaveTabbedView)
{
    struct Case {
        UINT nID;
        int code;
    };
    const Case cases[] = {
        {ID_WINDOW_ARRANGE, kMdiTiled},
        {ID_WINDOW_CASCADE, kMdiCascaded},
        {ID_WINDOW_TILE_HORZ, kMdiRows},
        {ID_WINDOW_TILE_VERT, kMdiColumns},
    };
    OpenChild(NewDocument("A"));
    for (const Case& c : cases) {
        // Tabbed mode is switched on again in each pass, because the command before it has just
        // left that mode.
        SetMdiTabbedMode(m_pMain->m_pArea, true);
        CRecordingCmdUI item(c.nID);
        m_pMain->OnUpdateMDIWindowCmd(&item);
        EXPECT_EQ(item.m_nCheck, 0) << "no item is checked while tabbed";
        EXPECT_TRUE(m_pMain->OnMDIWindowCmd(c.nID));
        EXPECT_FALSE(IsMdiTabbedMode(m_pMain->m_pArea));
        EXPECT_FALSE(m_owner.GetBool(kSettingMdiTabbed));
        EXPECT_EQ(m_owner.GetInt(kSettingMdiArrangement), c.code) << c.nID;
    }
    // The loop ended with the column code, so a different value is stored first; if ID_WINDOW_NEW
    // wrote an arrangement, it would show.
    m_owner.SetInt(kSettingMdiArrangement, kMdiRows);
    EXPECT_FALSE(m_pMain->OnMDIWindowCmd(ID_WINDOW_NEW));
    EXPECT_EQ(m_owner.GetInt(kSettingMdiArrangement), kMdiRows);
}

TEST_F(MDIFrameTest, TabbedModeIsRememberedForANewMainFrame)
{
    SetMdiTabbedMode(m_pMain->m_pArea, true);
    auto* pSecond = new CTestMdiMain;
    // The second frame is given the stored setting explicitly, so the test covers the way from
    // SetMdiTabbedMode into the settings and back through GetMdiTabbedSetting.
    SetMdiTabbedMode(pSecond->GetMDIArea(), GetMdiTabbedSetting());
    EXPECT_TRUE(IsMdiTabbedMode(pSecond->GetMDIArea()));
    pSecond->DestroyWindow();
}

TEST_F(MDIFrameTest, ClosingAChildWithAModifiedDocumentAsksFirst)
{
    CCommandDoc* pDoc = NewDocument("Song");
    CMDIChildWnd* pChild = OpenChild(pDoc);
    ASSERT_NE(pChild, nullptr);
    pDoc->SetModifiedFlag(TRUE);
    // A QPointer turns null when its widget is deleted, so the last check can tell that the
    // sub-window is gone without touching freed memory.
    QPointer<QWidget> pSubWindow = pChild->GetSafeHwnd();

    m_app.m_answers.push_back(IDCANCEL);
    pSubWindow->close();
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(CTestDoc::s_live.count(pDoc), 1u);
    EXPECT_TRUE(pSubWindow->isVisible());

    m_app.m_answers.push_back(IDNO);
    pSubWindow->close();
    EXPECT_EQ(m_app.m_messageBoxCalls.size(), 2u);
    // Qt deletes the closed sub-window through a posted event, so the event must be delivered
    // before the pointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(CTestDoc::s_live.empty());
    EXPECT_TRUE(pSubWindow.isNull());
}

TEST_F(MDIFrameTest, SubWindowTitleCarriesTheWindowNumber)
{
    struct Case {
        int nWindow;
        int titleLength;
        std::string expectedSuffix;
    };
    // Number 2 turns "SSSS" into "SSSS:2", while 0 and -1 add nothing. The title of 515 characters
    // stays as it is even with number 2.
    const Case cases[] = {
        {2, 4, ":2"},
        {0, 4, ""},
        {-1, 4, ""},
        {2, 515, ""},
    };
    for (const Case& c : cases) {
        CCommandDoc* pDoc = NewDocument(std::string(c.titleLength, 'S').c_str());
        CMDIChildWnd* pChild = OpenChild(pDoc);
        ASSERT_NE(pChild, nullptr);
        pChild->m_nWindow = c.nWindow;
        pChild->OnUpdateFrameTitle(TRUE);
        EXPECT_EQ(pChild->GetSafeHwnd()->windowTitle().toStdString(),
                  std::string(c.titleLength, 'S') + c.expectedSuffix)
            << c.nWindow << " " << c.titleLength;
        // Closing the document removes its child too, so the next case starts with an empty area.
        pDoc->OnCloseDocument();
    }
}

TEST_F(MDIFrameTest, HidingTheActiveChildMakesItPseudoInactiveUntilShown)
{
    CMDIChildWnd* pChild = OpenChild(NewDocument("Song"));
    ASSERT_NE(pChild, nullptr);
    ASSERT_EQ(m_pMain->MDIGetActive(), pChild);
    // Hiding the active child must do more than hide the widget: the flag records that it is
    // inactive only because it is hidden, and showing it again clears the flag.
    pChild->ActivateFrame(SW_HIDE);
    EXPECT_FALSE(pChild->IsWindowVisible());
    EXPECT_TRUE(pChild->m_bPseudoInactive);
    pChild->ActivateFrame(SW_SHOWNORMAL);
    EXPECT_TRUE(pChild->IsWindowVisible());
    EXPECT_FALSE(pChild->m_bPseudoInactive);
}

TEST_F(MDIFrameTest, MainTitleFollowsTheActiveChildAndItsDestruction)
{
    m_pMain->SetTitle("Orvella");
    CMDIChildWnd* pChild = OpenChild(NewDocument("Song"));
    ASSERT_NE(pChild, nullptr);
    // Updating the child's title also updates the main frame's, which joins its own title and the
    // document's. Destroying the child must rebuild it, or "Song" would stay in the caption.
    pChild->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(m_pMain->m_pArea->windowTitle(), QString("Orvella - Song"));
    EXPECT_TRUE(pChild->DestroyWindow());
    EXPECT_EQ(m_pMain->m_pArea->windowTitle(), QString("Orvella"));
}

TEST_F(MDIFrameTest, UnhandledSystemCommandWithoutControlCountsAsHandled)
{
    OpenChild(NewDocument("Song"));
    // Neither id has a handler. With an lParam of 0, meaning no control sent it, 0xF020 still
    // counts as a system command and is reported as handled.
    EXPECT_TRUE(m_pMain->OnCommand(0xF020, 0));
    EXPECT_FALSE(m_pMain->OnCommand(0x7F20, 0)) << "no handler and no system command";
}

// A main frame whose status line is a window of the test's own.
class CStatusLineMain : public CTestMdiMain {
public:
    CWnd* GetMessageBar() override { return &m_statusLine; }
    CWnd m_statusLine;
};

TEST_F(MDIFrameTest, AChildShowsItsMessagesInTheMainFramesStatusLine)
{
    CMDIChildWnd* pChild = OpenChild(NewDocument("Song"));
    ASSERT_NE(pChild, nullptr);
    CStatusLineMain statusLineMain;
    // The child sits in m_pMain's area, yet it is expected to return this frame's status line,
    // which shows that the lookup goes through the module's main window. That pointer is restored
    // before the checks, as statusLineMain ends with this test.
    AfxGetModuleState()->m_pMainWnd = &statusLineMain;
    CWnd* pWithFrame = pChild->GetMessageBar();
    AfxGetModuleState()->m_pMainWnd = nullptr;
    CWnd* pWithoutFrame = pChild->GetMessageBar();
    AfxGetModuleState()->m_pMainWnd = m_pMain;
    EXPECT_EQ(pWithFrame, &statusLineMain.m_statusLine);
    EXPECT_EQ(pWithoutFrame, nullptr) << "no MDI frame, no status line";
}

TEST_F(MDIFrameTest, HelpAsksTheActiveChildThenTheFrame)
{
    using HelpCall = CDocTestApp::HelpCall;
    OpenChild(NewDocument("Song"));
    // The child was loaded with resource 0 and has no help id of its own, so the request passes on
    // to the main frame and its id 128.
    m_pMain->m_nIDHelp = 128;
    EXPECT_TRUE(m_pMain->OnCommandHelp(0, 0));
    m_pMain->m_nIDTracking = 33001;
    EXPECT_TRUE(m_pMain->OnCommandHelp(0, 0));
    EXPECT_TRUE(m_pMain->OnCommandHelp(0, 0x4711));
    // The log is not cleared between the three calls, so it also proves their order: the resource
    // 0x20080, then the tracked command 0x180E9, then the given context unchanged.
    EXPECT_EQ(m_app.m_helpCalls,
              (std::vector<HelpCall>{{0x20000 + 128, 1}, {0x10000 + 33001, 1}, {0x4711, 1}}));
    m_pMain->m_nIDTracking = 0;
}

TEST_F(MDIFrameTest, AMenuCharacterNoItemTakesIsLeftToQt)
{
    // A result of 0 means the frame did not take the character, which leaves it to Qt's own menu
    // handling.
    for (UINT nChar : {UINT('-'), UINT('a')})
        EXPECT_EQ(m_pMain->OnMenuChar(nChar, 0, nullptr), 0) << nChar;
}

} // namespace
} // namespace test
} // namespace ov
