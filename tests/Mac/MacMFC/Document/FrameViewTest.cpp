#include "Mac/MacMFC/Document/FrameViewSupport.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "PdfPages.h"

namespace ov {
namespace test {

using FrameViewTest = FrameViewFixture;

TEST_F(FrameViewTest, FrameLoadsItsViewOverTheDocument)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc);
    ASSERT_NE(pFrame, nullptr);
    auto* pView = dynamic_cast<CPageView*>(pFrame->m_pFirstView);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pFrame->GetActiveView(), pView);
    EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
    EXPECT_EQ(pView->GetDocument(), pDoc);
    EXPECT_EQ(pView->GetParentFrame(), pFrame);
    EXPECT_EQ(pFrame->FindChild(0xE900), pView);
    // A document's only frame has window number 0, which keeps the number out of its caption.
    EXPECT_EQ(pFrame->m_nWindow, 0);
    EXPECT_TRUE(pFrame->IsWindowVisible());
}

TEST_F(FrameViewTest, CommandIsRoutedThroughTheViewToTheDocument)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc);
    ASSERT_NE(pFrame, nullptr);

    // SendMessage takes the full command path, which sets the routing frame and view for the
    // handler and clears them again afterwards. The OnCmdMsg calls further down enter the route
    // directly and check only whether someone took the command.
    pFrame->SendMessage(WM_COMMAND, kDocCommand, 0);
    EXPECT_EQ(pDoc->m_nCommands, 1);
    EXPECT_EQ(pDoc->m_pRoutingFrame, pFrame);
    EXPECT_EQ(pDoc->m_pRoutingView, pFrame->GetActiveView());
    EXPECT_EQ(AfxGetThreadState()->m_pRoutingFrame, nullptr);
    EXPECT_EQ(AfxGetThreadState()->m_pRoutingView, nullptr);

    EXPECT_TRUE(pFrame->OnCmdMsg(kDocCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(pDoc->m_nCommands, 2);
    // Nothing on the route handles the next id, so the result must be FALSE instead of a silent
    // success.
    EXPECT_FALSE(pFrame->OnCmdMsg(kDocCommand + 1, CN_COMMAND, nullptr, nullptr));

    // Without an active view the document is out of the route.
    pFrame->SetActiveView(nullptr);
    EXPECT_FALSE(pFrame->OnCmdMsg(kDocCommand, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(pDoc->m_nCommands, 2);
}

// One caption case. A window number of 0 or below stands for a frame without a number, and a null
// docTitle makes the test call OnUpdateFrameTitle with FALSE.
struct TitleCase {
    const char* name;
    DWORD style;
    const char* ownTitle;
    const char* docTitle; // null: no document in the caption
    int window;
    bool modified;
    const char* caption;
};

class FrameTitleTest : public FrameViewFixture, public testing::WithParamInterface<TitleCase> {};

TEST_P(FrameTitleTest, CaptionJoinsOwnTitleDocumentAndNumber)
{
    const TitleCase& c = GetParam();
    CCommandDoc* pDoc = NewDocument(c.docTitle != nullptr ? c.docTitle : "");
    CPlainFrame* pFrame = OpenFrame(pDoc, c.style);
    ASSERT_NE(pFrame, nullptr);
    pDoc->SetModifiedFlag(c.modified);
    // Title and number are set after the frame has opened, because opening a lone frame leaves its
    // number at 0. The last call then builds the caption from exactly the values of the case.
    pFrame->SetTitle(c.ownTitle);
    pFrame->m_nWindow = c.window;
    pFrame->OnUpdateFrameTitle(c.docTitle != nullptr);
    EXPECT_EQ(pFrame->GetSafeHwnd()->windowTitle().toStdString(), c.caption);
}

// FWS_PREFIXTITLE puts the document first: "ENF1" with number 2 and an empty own title gives
// "ENF1:2 - ", separator included. Without that flag the own title leads, as in "Orvella -
// ENF1:3". In NoDocument the number 2 does not appear, since it belongs to the document part.
const TitleCase kTitleCases[] = {
    {"PrefixOnlyFrame", FWS_ADDTOTITLE | FWS_PREFIXTITLE, "Orvella", "ENF1", 0, false, "ENF1 - Orvella"},
    {"PrefixNumbered", FWS_ADDTOTITLE | FWS_PREFIXTITLE, "", "ENF1", 2, false, "ENF1:2 - "},
    {"SuffixNumbered", FWS_ADDTOTITLE, "Orvella", "ENF1", 3, false, "Orvella - ENF1:3"},
    {"SuffixOnlyFrame", FWS_ADDTOTITLE, "Orvella", "ENF1", 0, false, "Orvella - ENF1"},
    {"NoDocument", FWS_ADDTOTITLE | FWS_PREFIXTITLE, "Orvella", nullptr, 2, false, "Orvella"},
    // A modified document adds no mark of its own to the caption.
    {"ModifiedPrefix", FWS_ADDTOTITLE | FWS_PREFIXTITLE, "Orvella", "ENF1", 0, true, "ENF1 - Orvella"},
    {"ModifiedNumbered", FWS_ADDTOTITLE, "Orvella", "ENF1", 2, true, "Orvella - ENF1:2"},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, which also binds new rows of the table.
INSTANTIATE_TEST_SUITE_P(Titles, FrameTitleTest, testing::ValuesIn(kTitleCases),
                         [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(FrameViewTest, FrameWithoutAddToTitleKeepsItsCaption)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc, 0);
    ASSERT_NE(pFrame, nullptr);
    // The caption is written straight to the widget, so any rebuild by OnUpdateFrameTitle would
    // replace it and show up.
    pFrame->GetSafeHwnd()->setWindowTitle(QStringLiteral("kept"));
    pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(pFrame->GetSafeHwnd()->windowTitle(), QStringLiteral("kept"));
}

// Opening a second frame must also renumber the first, whose number goes from 0 to 1. The expected
// captions take the own title from the first frame, so they do not depend on what loading chose
// for it.
TEST_F(FrameViewTest, SecondFrameNumbersBothCaptions)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFirst = OpenFrame(pDoc, FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    CPlainFrame* pSecond = OpenFrame(pDoc, FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    const std::string ownTitle(pFirst->GetTitle());
    EXPECT_EQ(pFirst->GetSafeHwnd()->windowTitle().toStdString(), "ENF1:1 - " + ownTitle);
    EXPECT_EQ(pSecond->GetSafeHwnd()->windowTitle().toStdString(), "ENF1:2 - " + ownTitle);
}

TEST_F(FrameViewTest, PrintingThreePagesGivesAThreePagePdf)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc);
    ASSERT_NE(pFrame, nullptr);
    auto* pView = static_cast<CPageView*>(pFrame->m_pFirstView);
    // The view prints to a file whose name it supplies itself, so the path has to be set before
    // OnFilePrint asks for it.
    pView->m_strFile = m_dir.filePath(QStringLiteral("three.pdf")).toStdString();

    EXPECT_TRUE(pView->OnFilePrint());
    EXPECT_EQ(CountPdfPages(QString::fromStdString(pView->m_strFile)), 3);
    // The view's default of 3 pages applies here. The event list also shows that printing begins
    // once for the whole job and not again for later pages.
    EXPECT_EQ(pView->m_printedPages, (std::vector<UINT>{1, 2, 3}));
    EXPECT_EQ(pView->m_events, (std::vector<std::string>{"begin", "1", "2", "3"}));
    EXPECT_FALSE(pView->m_bEndHadDC);
    EXPECT_FALSE(pView->m_rectFirstDraw.IsRectEmpty());
    EXPECT_TRUE(m_app.m_messageBoxCalls.empty());
}

// One print job: the first four numbers go into the view's fields, and printed lists the page
// numbers expected, in order. With from and to both 0 no range is chosen and the whole document
// prints.
struct RangeCase {
    const char* name;
    UINT pages; // 0: the view leaves the count open
    UINT openPages;
    UINT from;
    UINT to;
    std::vector<UINT> printed;
};

class ViewPrintRangeTest : public FrameViewFixture, public testing::WithParamInterface<RangeCase> {};

TEST_P(ViewPrintRangeTest, PrintsTheChosenPagesOnly)
{
    const RangeCase& c = GetParam();
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc);
    ASSERT_NE(pFrame, nullptr);
    auto* pView = static_cast<CPageView*>(pFrame->m_pFirstView);
    pView->m_nPages = c.pages;
    pView->m_nOpenPages = c.openPages;
    pView->m_nFromPage = c.from;
    pView->m_nToPage = c.to;
    pView->m_strFile = m_dir.filePath(QStringLiteral("range.pdf")).toStdString();

    EXPECT_TRUE(pView->OnFilePrint());
    EXPECT_EQ(pView->m_printedPages, c.printed);
    // The file is counted as well as the calls, so an extra blank page or a page lost on the way
    // to the PDF would fail even when the view's log is right.
    EXPECT_EQ(CountPdfPages(QString::fromStdString(pView->m_strFile)), static_cast<int>(c.printed.size()));
    ASSERT_FALSE(pView->m_events.empty());
    EXPECT_EQ(pView->m_events.front(), "begin");
}

// A range of 5 to 3 runs downwards and gives 5, 4, 3. A range of 2 to 9 in a three-page document
// stops at the end and gives 2, 3. With an open count and openPages 2, the view refuses page 3, so
// 1 and 2 are printed.
const RangeCase kRangeCases[] = {
    {"ThreeToFive", 6, 0, 3, 5, {3, 4, 5}},
    {"Backwards", 6, 0, 5, 3, {5, 4, 3}},
    {"WholeDocument", 4, 0, 0, 0, {1, 2, 3, 4}},
    {"ToPageBeyondTheEnd", 3, 0, 2, 9, {2, 3}},
    {"OpenCountStopsWhereTheViewEnds", 0, 2, 0, 0, {1, 2}},
    {"OpenCountBaseStopsAfterOnePage", 0, 1, 0, 0, {1}},
};

INSTANTIATE_TEST_SUITE_P(Ranges, ViewPrintRangeTest, testing::ValuesIn(kRangeCases),
                         [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(FrameViewTest, EmptyPrintFileNamePrintsNothing)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc);
    ASSERT_NE(pFrame, nullptr);
    auto* pView = static_cast<CPageView*>(pFrame->m_pFirstView);
    // m_strFile is still empty, and the job must end before OnBeginPrinting, which would have
    // logged "begin".
    EXPECT_FALSE(pView->OnFilePrint());
    EXPECT_TRUE(pView->m_events.empty());
}

TEST_F(FrameViewTest, PrinterThatCannotBeginIsReported)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc);
    ASSERT_NE(pFrame, nullptr);
    auto* pView = static_cast<CPageView*>(pFrame->m_pFirstView);
    // The temporary folder has no such subfolder, so the output file cannot be opened. The test
    // looks for part of the message only, which leaves the rest of the wording free to change.
    pView->m_strFile = m_dir.filePath(QStringLiteral("missing/folder/out.pdf")).toStdString();

    EXPECT_FALSE(pView->OnFilePrint());
    EXPECT_TRUE(pView->m_printedPages.empty());
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_NE(m_app.m_messageBoxCalls[0].prompt.find("could not be printed"), std::string::npos);
}

// Closes the same frame twice, since the first answer, IDCANCEL, must leave frame and document
// alive. The message count adds up over both attempts, hence 1 and then 2.
TEST_F(FrameViewTest, ClosingModifiedDocumentFrameAsksToSave)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc);
    ASSERT_NE(pFrame, nullptr);
    pDoc->SetModifiedFlag(TRUE);

    m_app.m_answers.push_back(IDCANCEL);
    pFrame->OnClose();
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(CPlainFrame::s_nLive, 1);
    EXPECT_EQ(CTestDoc::s_live.count(pDoc), 1u);

    m_app.m_answers.push_back(IDNO);
    pFrame->OnClose();
    EXPECT_EQ(m_app.m_messageBoxCalls.size(), 2u);
    // The counts are read without delivering posted events first, so closing must delete frame,
    // view and document at once. From here on pFrame and pDoc must not be used.
    EXPECT_EQ(CPlainFrame::s_nLive, 0);
    EXPECT_EQ(CPageView::s_nLive, 0);
    EXPECT_TRUE(CTestDoc::s_live.empty());
}

TEST_F(FrameViewTest, ClosingOneOfTwoFramesKeepsTheDocumentWithoutAsking)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFirst = OpenFrame(pDoc, FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    CPlainFrame* pSecond = OpenFrame(pDoc, FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    ASSERT_NE(pSecond, nullptr);
    pDoc->SetModifiedFlag(TRUE);

    // The document still has a view in the second frame, so closing this one loses no changes and
    // needs no question.
    pFirst->OnClose();
    EXPECT_TRUE(m_app.m_messageBoxCalls.empty());
    EXPECT_EQ(CPlainFrame::s_nLive, 1);
    EXPECT_EQ(CTestDoc::s_live.count(pDoc), 1u);
    // With one frame left the numbering is undone: the number falls from 2 to 0 and "ENF1:2 - "
    // becomes "ENF1 - ".
    EXPECT_EQ(pSecond->m_nWindow, 0);
    EXPECT_EQ(pSecond->GetSafeHwnd()->windowTitle().toStdString(), "ENF1 - " + std::string(pSecond->GetTitle()));
    pDoc->SetModifiedFlag(FALSE);
}

TEST_F(FrameViewTest, FrameListKeepsConstructionOrder)
{
    auto* pFirst = new CPlainFrame;
    auto* pSecond = new CPlainFrame;
    CFrameWnd* pFrame = CFrameWnd::GetFirstFrame();
    // Skips any frames that were in the list before this test, so the check does not rely on the
    // list being empty at the start.
    while (pFrame != nullptr && pFrame != pFirst)
        pFrame = pFrame->GetNextFrame();
    ASSERT_EQ(pFrame, pFirst);
    EXPECT_EQ(pFirst->GetNextFrame(), pSecond);
    pFirst->DestroyWindow();
    // pFirst is only compared as an address here; the frame behind it has been destroyed.
    for (pFrame = CFrameWnd::GetFirstFrame(); pFrame != nullptr; pFrame = pFrame->GetNextFrame())
        EXPECT_NE(pFrame, pFirst);
    pSecond->DestroyWindow();
}

TEST_F(FrameViewTest, HelpGoesToTheTrackedPromptOrTheFramesResource)
{
    using HelpCall = CDocTestApp::HelpCall;
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc, FWS_ADDTOTITLE, 129);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->OnHelpHitTest(), 0x20000 + 129);

    // Help ids are a base plus an id: resource 129 gives 0x20000 + 0x81 = 0x20081, and command
    // 33001 gives 0x10000 + 0x80E9 = 0x180E9. A nonzero context wins over both and is passed on
    // unchanged.
    const struct {
        UINT tracking;
        LPARAM context;
        DWORD_PTR helpId;
    } cases[] = {
        {0, 0, 0x20000 + 129},          // nothing tracked: the frame's resource
        {33001, 0, 0x10000 + 33001},    // a menu prompt
        {0xE001, 0, 0x20000 + 129},     // the idle message is no prompt
        {0xE002, 0, 0x20000 + 129},     // nor the help-mode message
        {0xE003, 0, 0x10000 + 0xE003},
        {33001, 0x4711, 0x4711},        // a given context is kept
    };
    for (const auto& c : cases) {
        // Clearing the log on each pass lets the comparison demand exactly one help call per case.
        m_app.m_helpCalls.clear();
        pFrame->m_nIDTracking = c.tracking;
        EXPECT_TRUE(pFrame->OnCommandHelp(0, c.context)) << c.tracking;
        EXPECT_EQ(m_app.m_helpCalls, (std::vector<HelpCall>{{c.helpId, 1}})) << c.tracking;
    }
    pFrame->m_nIDTracking = 0;
    pFrame->m_nIDHelp = 0;
    // Without a help id the result is plain 0, not the bare base 0x20000.
    EXPECT_EQ(pFrame->OnHelpHitTest(), 0);
    pFrame->m_nIDHelp = 129;
}

TEST_F(FrameViewTest, OnlyTheMainWindowAsksWhetherTheSessionMayEnd)
{
    CPlainFrame* pFrame = OpenFrame(NewDocument("ENF1"));
    ASSERT_NE(pFrame, nullptr);
    m_app.m_bRefuseSaveAll = true;
    EXPECT_TRUE(pFrame->OnQueryEndSession()) << "a document window does not ask";
    EXPECT_EQ(m_app.m_nSaveAllModifiedCalls, 0);

    CWnd* pSavedMain = AfxGetModuleState()->m_pMainWnd;
    AfxGetModuleState()->m_pMainWnd = pFrame;
    // Both answers are kept in locals so that the real main window is back before anything is
    // checked. The first call is refused by the flag, and the second reaches the base
    // SaveAllModified, where the unmodified document raises no objection.
    const BOOL bRefused = pFrame->OnQueryEndSession();
    m_app.m_bRefuseSaveAll = false;
    const BOOL bAgreed = pFrame->OnQueryEndSession();
    AfxGetModuleState()->m_pMainWnd = pSavedMain;
    EXPECT_FALSE(bRefused) << "the documents were not given up";
    EXPECT_TRUE(bAgreed);
    EXPECT_EQ(m_app.m_nSaveAllModifiedCalls, 2);
}

TEST_F(FrameViewTest, IdleProcessingAppliesEachFramesShowDelay)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pShown = OpenFrame(pDoc);
    CPlainFrame* pHidden = OpenFrame(pDoc);
    ASSERT_TRUE(pShown != nullptr && pHidden != nullptr);
    pHidden->ShowWindow(SW_HIDE);
    ASSERT_TRUE(pShown->IsWindowVisible());
    ASSERT_FALSE(pHidden->IsWindowVisible());

    // A pending delay is a show command, and SW_HIDE is 0, so -1 is the value that means nothing
    // is pending. Each frame gets the opposite of its present state, which makes the change
    // visible.
    pShown->m_nShowDelay = SW_HIDE;
    pHidden->m_nShowDelay = SW_SHOWNORMAL;
    m_app.OnIdle(1);
    EXPECT_TRUE(pShown->IsWindowVisible()) << "a positive count does nothing";
    EXPECT_EQ(pShown->m_nShowDelay, SW_HIDE);

    // Only a count of 0 applies the delays, and it sets them back to -1. The second call with 0
    // therefore changes nothing.
    m_app.OnIdle(0);
    EXPECT_FALSE(pShown->IsWindowVisible());
    EXPECT_TRUE(pHidden->IsWindowVisible());
    EXPECT_EQ(pShown->m_nShowDelay, -1);
    EXPECT_EQ(pHidden->m_nShowDelay, -1);

    m_app.OnIdle(0);
    EXPECT_FALSE(pShown->IsWindowVisible()) << "a delay is applied once";
    EXPECT_TRUE(pHidden->IsWindowVisible());
}

TEST_F(FrameViewTest, ActivationRebuildsMenuBarAndHandsOverTheStatusBar)
{
    CRecordingMainWindow mainWindow;
    // The recorder lives on this test's stack and must stay in place for all activations below;
    // TearDown removes the pointer.
    AfxSetMainWindowServices(&mainWindow);
    CCommandDoc* pDoc = NewDocument("ENF1");
    CPlainFrame* pFrame = OpenFrame(pDoc, FWS_ADDTOTITLE, 129);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->m_nIDHelp, 129u);

    pFrame->OnActivate(1, nullptr, FALSE);
    EXPECT_EQ(mainWindow.m_menus, (std::vector<UINT>{129}));
    EXPECT_TRUE(mainWindow.m_statusBars.empty());

    // The frame has no status bar until this call asks for one, which is why the first activation
    // handed none over and the next one does.
    CStatusBarMac* pBar = pFrame->GetStatusBar(10);
    pFrame->OnActivate(2, nullptr, FALSE);
    EXPECT_EQ(mainWindow.m_menus, (std::vector<UINT>{129, 129}));
    EXPECT_EQ(mainWindow.m_statusBars, (std::vector<CStatusBarMac*>{pBar}));

    // State 0 is deactivation, which must leave the menu bar alone, so the count stays at 2.
    pFrame->OnActivate(0, nullptr, FALSE);
    EXPECT_EQ(mainWindow.m_menus.size(), 2u);
}

TEST_F(FrameViewTest, DestroyingTheActiveViewLeavesNoActiveView)
{
    CCommandDoc* pDoc = NewDocument("ENF1");
    // Losing its last view would delete the document, which is still needed after OnDestroy. The
    // flag is set back at the end so that TearDown's close deletes it.
    pDoc->m_bAutoDelete = FALSE;
    CPlainFrame* pFrame = OpenFrame(pDoc);
    ASSERT_NE(pFrame, nullptr);
    CView* pView = pFrame->GetActiveView();
    pView->OnDestroy();
    EXPECT_EQ(pFrame->GetActiveView(), nullptr);
    pDoc->m_bAutoDelete = TRUE;
}

} // namespace test
} // namespace ov
