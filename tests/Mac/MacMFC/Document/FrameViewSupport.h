#pragma once

// Stand-ins for the frame and view tests: a frame with a plain widget, a
// view that records what it is asked to draw and print, a document that
// answers one command, and main-window services that record their calls.

#include "Mac/MacMFC/Document/DocTestSupport.h"

#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Frames/MainWindowServices.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <string>
#include <vector>

namespace ov {

class CMDIChildWnd;

namespace test {

// The command the test document answers.
constexpr UINT kDocCommand = 33001;

// A document that counts kDocCommand and records the routing frame and view
// it ran under.
class CCommandDoc : public CTestDoc {
    DECLARE_DYNCREATE(CCommandDoc)
    DECLARE_MESSAGE_MAP()
public:
    void OnDocCommand();

    int m_nCommands = 0;
    CFrameWnd* m_pRoutingFrame = nullptr;
    CView* m_pRoutingView = nullptr;
};

// A frame whose widget is a plain top-level widget, as derived frames make
// theirs before creation.
class CPlainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CPlainFrame)
public:
    CPlainFrame();
    ~CPlainFrame() override;

    static int s_nLive;
};

// A view with a widget of its own that prints m_nPages pages (0: leaves the
// count open and stops after m_nOpenPages) to m_strFile.
class CPageView : public CView {
    DECLARE_DYNCREATE(CPageView)
public:
    CPageView();
    ~CPageView() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    BOOL IsPrintToFile() override { return TRUE; }
    std::string GetPrintFileName() override { return m_strFile; }

    UINT m_nPages = 3;
    UINT m_nOpenPages = 0;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    std::string m_strFile;
    std::vector<UINT> m_printedPages;
    // "begin" or the page number, in call order.
    std::vector<std::string> m_events;
    bool m_bEndHadDC = true;
    CRect m_rectFirstDraw;

    static int s_nLive;
};

// A main frame whose widget is its MDI area (900 by 1000 pixels).
class CTestMdiMain : public CMDIFrameWnd {
public:
    CTestMdiMain();
    QMdiArea* GetMDIClient() override { return m_pArea; }
    QMdiArea* GetMDIArea() override { return m_pArea; }

    QMdiArea* m_pArea;
};

class CRecordingMainWindow : public IMainWindowServices {
public:
    void RebuildMenuBar(UINT nIDMenu) override { m_menus.push_back(nIDMenu); }
    void SetStatusBarWidget(CStatusBarMac* pStatusBar) override { m_statusBars.push_back(pStatusBar); }
    QMdiArea* GetMDIArea() override { return nullptr; }
    void StyleFrameWidget(QWidget*) override {}
    void ArrangeMdiArea(QMdiArea*) override {}

    std::vector<UINT> m_menus;
    std::vector<CStatusBarMac*> m_statusBars;
};

// Installs the frame layer's document windows; checks that frames and views
// are gone afterwards.
class FrameViewFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new document (deletes itself with its last view).
    CCommandDoc* NewDocument(const char* title);
    // A loaded, shown frame with one CPageView over the document.
    CPlainFrame* OpenFrame(CDocument* pDoc, DWORD dwStyle = FWS_ADDTOTITLE, UINT nIDResource = 0);

    CDocTestApp& m_app = CDocTestApp::Get();
    QTemporaryDir m_dir;
};

// An MDI main frame as the main window, settings with the tabbed flag and
// the arrangement, and child frames over a view class.
class MdiFrameFixture : public FrameViewFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A loaded child frame over a new view of the class, added to the area,
    // shown and active.
    CMDIChildWnd* OpenChild(CDocument* pDoc, const CRuntimeClass* pViewClass = RUNTIME_CLASS(CPageView));

    IPropertiesOwner* m_savedOwner = nullptr;
    IPropertiesOwner m_owner;
    CTestMdiMain* m_pMain = nullptr;
};

} // namespace test
} // namespace ov
