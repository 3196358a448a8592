/*
 * Supplies the document, windows and fixtures on which the frame and view tests run. The
 * constructors and destructors of CPlainFrame and CPageView keep static live counts, and
 * FrameViewFixture::TearDown closes the remaining documents and then expects both counts to be
 * zero. CPageView turns its public page fields into print settings and logs the print calls it
 * gets, so a test sets the fields, prints, and reads the log. MdiFrameFixture wraps the same steps
 * in a settings owner and an MDI main frame, which have to outlast the child frames.
 */
#include "Mac/MacMFC/Document/FrameViewSupport.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/CreateContext.h"
#include "Mac/MacMFC/Frames/FrameDocumentWindows.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "Mac/MacMFC/Frames/MdiKitServices.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Document/PrintInfo.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace ov {
namespace test {

IMPLEMENT_DYNCREATE(CCommandDoc, CTestDoc)
IMPLEMENT_DYNCREATE(CPlainFrame, CFrameWnd)
IMPLEMENT_DYNCREATE(CPageView, CView)

BEGIN_MESSAGE_MAP(CCommandDoc, CTestDoc)
    ON_COMMAND(kDocCommand, &CCommandDoc::OnDocCommand)
END_MESSAGE_MAP()

int CPlainFrame::s_nLive = 0;
int CPageView::s_nLive = 0;

void CCommandDoc::OnDocCommand()
{
    ++m_nCommands;
    // The routing pointers are copied here because they are set only while the command is under
    // way; the routing test expects both to be null once SendMessage has returned.
    m_pRoutingFrame = AfxGetThreadState()->m_pRoutingFrame;
    m_pRoutingView = AfxGetThreadState()->m_pRoutingView;
}

CPlainFrame::CPlainFrame()
{
    ++s_nLive;
    auto* widget = new QWidget;
    SetOuterWidget(widget);
    m_hWnd = widget;
    m_bOwnsWidget = TRUE;
    BindWidget();
}

CPlainFrame::~CPlainFrame()
{
    --s_nLive;
}

CTestMdiMain::CTestMdiMain()
{
    m_pArea = new QMdiArea;
    m_pArea->resize(900, 1000);
    m_hWnd = m_pArea;
    SetOuterWidget(m_pArea);
    m_bOwnsWidget = TRUE;
    BindWidget();
}

CPageView::CPageView()
{
    ++s_nLive;
}

CPageView::~CPageView()
{
    --s_nLive;
}

int CPageView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The widget is a child of the parent window's widget, so Qt shows it inside that widget and
    // deletes it with it.
    auto* widget = new QWidget(GetParent()->GetSafeHwnd());
    m_hWnd = widget;
    m_bOwnsWidget = TRUE;
    BindWidget();
    widget->show();
    return CView::OnCreate(lpCreateStruct);
}

// Draws nothing: OnPrint writes the page text itself and does not call the base, so a printed page
// needs nothing from here.
void CPageView::OnDraw(CDC*)
{
}

BOOL CPageView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // With 0 pages the maximum is left untouched, which keeps the count open; OnPrepareDC then has
    // to end the job.
    if (m_nPages != 0)
        pInfo->SetMaxPage(m_nPages);
    pInfo->SetFromPage(m_nFromPage);
    pInfo->SetToPage(m_nToPage);
    return DoPreparePrinting(pInfo);
}

void CPageView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    // Runs after the base call so that this value is the one that stands. With m_nOpenPages at 2,
    // pages 1 and 2 go on and page 3 gives 3 <= 2, which ends the job after two pages.
    if (pInfo != nullptr && m_nPages == 0)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= m_nOpenPages;
}

void CPageView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_events.emplace_back("begin");
    CView::OnBeginPrinting(pDC, pInfo);
}

void CPageView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // An empty page list marks the first page, so this test must come before the push below.
    if (m_printedPages.empty())
        m_rectFirstDraw = pInfo->m_rectDraw;
    m_printedPages.push_back(pInfo->m_nCurPage);
    m_events.push_back(std::to_string(pInfo->m_nCurPage));
    EXPECT_TRUE(pDC->m_bPrinting);
    pDC->TextOutString(20, 20, CString(("Page " + std::to_string(pInfo->m_nCurPage)).c_str()));
}

void CPageView::OnEndPrinting(CDC* pDC, CPrintInfo*)
{
    // The field starts as true, so a false afterwards proves both that this method ran and that it
    // got no DC.
    m_bEndHadDC = pDC != nullptr;
}

void FrameViewFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The application object is shared by all tests of the run, so calls and queued answers of an
    // earlier test must be dropped.
    m_app.Reset();
    AfxSetDocumentWindows(&GetFrameDocumentWindows());
}

void FrameViewFixture::TearDown()
{
    // A test may have installed a recorder from its own stack, which is gone by now, so the
    // pointer is cleared before any frame is closed.
    AfxSetMainWindowServices(nullptr);
    // Walks a copy, because closing a document takes it out of s_live and would upset an iteration
    // over the set itself.
    for (CTestDoc* pDoc : std::set<CTestDoc*>(CTestDoc::s_live))
        pDoc->OnCloseDocument();
    // No event loop runs here, so deletions put off by deleteLater must be delivered by hand
    // before the counts are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CPlainFrame::s_nLive, 0) << "a frame outlived its document";
    EXPECT_EQ(CPageView::s_nLive, 0) << "a view outlived its frame";
    EXPECT_TRUE(CTestDoc::s_live.empty()) << "a document outlived its views";
    AfxSetDocumentWindows(nullptr);
}

CCommandDoc* FrameViewFixture::NewDocument(const char* title)
{
    auto* pDoc = new CCommandDoc;
    pDoc->SetTitle(title);
    return pDoc;
}

// The context tells the frame which view class to create and over which document. Returns null
// after a failed load, with the failure already recorded, so callers check the result before using
// it.
CPlainFrame* FrameViewFixture::OpenFrame(CDocument* pDoc, DWORD dwStyle, UINT nIDResource)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CPageView);
    context.m_pCurrentDoc = pDoc;
    auto* pFrame = new CPlainFrame;
    if (!pFrame->LoadFrame(nIDResource, dwStyle, nullptr, &context)) {
        ADD_FAILURE() << "the frame did not load";
        pFrame->DestroyWindow();
        return nullptr;
    }
    pFrame->InitialUpdateFrame(pDoc, TRUE);
    return pFrame;
}

void MdiFrameFixture::SetUp()
{
    FrameViewFixture::SetUp();
    m_savedOwner = GetAppPropertiesOwner();
    m_owner.BeginValueDefinitions(false);
    m_owner.DefineBool(kSettingMdiTabbed, false, false);
    m_owner.DefineInt(kSettingMdiArrangement, false, 0);
    // The accessor returns a reference to the global pointer, so this swaps the settings for the
    // whole program until TearDown puts the saved owner back.
    GetAppPropertiesOwner() = &m_owner;
    m_pMain = new CTestMdiMain;
    m_pMain->m_pArea->show();
    AfxGetModuleState()->m_pMainWnd = m_pMain;
}

void MdiFrameFixture::TearDown()
{
    // The base goes first so that documents and child frames close while the main frame and its
    // area still exist. The settings owner is restored last, since m_owner must serve until the
    // main frame is gone.
    FrameViewFixture::TearDown();
    AfxGetModuleState()->m_pMainWnd = nullptr;
    m_pMain->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GetAppPropertiesOwner() = m_savedOwner;
}

CMDIChildWnd* MdiFrameFixture::OpenChild(CDocument* pDoc, const CRuntimeClass* pViewClass)
{
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentDoc = pDoc;
    auto* pChild = new CMDIChildWnd;
    if (!pChild->LoadFrame(0, FWS_ADDTOTITLE, nullptr, &context)) {
        ADD_FAILURE() << "the child frame did not load";
        delete pChild;
        return nullptr;
    }
    auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pChild->GetSafeHwnd());
    EXPECT_NE(pSubWindow, nullptr);
    m_pMain->m_pArea->addSubWindow(pSubWindow);
    pChild->InitialUpdateFrame(pDoc, TRUE);
    // Qt activates only a sub-window that already belongs to the area, so this has to follow
    // addSubWindow.
    m_pMain->m_pArea->setActiveSubWindow(pSubWindow);
    return pChild;
}

} // namespace test
} // namespace ov
