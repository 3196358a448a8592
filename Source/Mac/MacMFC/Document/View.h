#pragma once

// CView: the base of every view, the window that shows a document inside a
// frame. A view joins its document when it is created (from the creation
// context its frame passes on) and leaves it when it is deleted; it draws
// through OnDraw, routes commands (view, then document, then template),
// tells its frame when it becomes active and runs the printing loop, which
// prints the document page by page through Qt's print support.
//
// CView::Create builds no widget: a derived view builds its own in its
// OnCreate, before calling CView::OnCreate. Ownership: the view belongs to
// its frame's window tree; it deletes itself in PostNcDestroy once its
// window is gone (the frame's destruction runs it). The document is
// borrowed. GUI thread only.

#include "Mac/MacMFC/Windows/Wnd.h"

#include <string>

namespace ov {

class CDC;
class CDocument;
class CFrameWnd;
class CPrintInfo;
class CSplitterWnd;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
    DECLARE_MESSAGE_MAP()

public:
    // Removes the view from its document (which may close the document).
    ~CView() override;

    BOOL IsView() const override;
    CDocument* GetDocument() const { return m_pDocument; }

    // The view's own maps, then its document's (with the view recorded as
    // the routing view meanwhile).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Records the parent (and the view as its child under the id) and runs
    // OnCreate with the context as creation parameter. TRUE whatever the
    // creation handler answers.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // Creates nothing: TRUE.
    BOOL CreateExRect(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                      const CRect& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr) override;
    // Class name "AfxFrameOrView70s" when none; a border becomes a client edge.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The bar (0 horizontal, 1 vertical) of the view: in a splitter the
    // shared bar of the pane's column or row, or none; elsewhere the parent
    // frame's bar, or none.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    // The splitter window the window is a pane of (its parent), or none;
    // unless bAnyState, none also while one of its ancestors is minimised.
    static CSplitterWnd* GetParentSplitter(const CWnd* pWnd, BOOL bAnyState);

    // Joins the document of the creation context; -1 when the window's own
    // creation handler fails.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // Leaves the frame without an active view when it was the active one.
    void OnDestroy() override;
    void OnPaint() override;
    // Makes the view its frame's active view; the mouse event goes on.
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
    // Schedules a refresh of all command states, then deletes the view.
    void PostNcDestroy() override;
    // Every concrete view draws itself.
    void OnDraw(CDC* pDC) override = 0;

    // ---- hooks of derived views ----
    // Called before the page loop and at the start of every page.
    virtual void OnPreparePage(CPrintInfo* pInfo);
    // TRUE: DoPreparePrinting prints to GetPrintFileName without a dialog.
    virtual BOOL IsPrintToFile();
    virtual std::string GetPrintFileName();
    virtual BOOL IsSelected(const CObject* pDocItem) const;
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    // Printing: printing goes on while the page count is known or this is
    // the first page.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnInitialUpdate();
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    // Repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // TRUE; printing views set their page range and call DoPreparePrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // OnDraw.
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    // pDC is none: the painter has ended when it runs.
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview();
    virtual void OnUpdateSplitCmd(CCmdUI* pCmdUI);
    virtual BOOL OnSplitCmd(UINT nID);
    virtual void OnNextPaneCmd(UINT nID);
    virtual void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);
    // Prints the chosen pages (see ViewPrint.cpp). FALSE when nothing was
    // printed because the job was refused or the printer failed; a printer
    // failure has been reported to the user.
    virtual BOOL OnFilePrint();
    // There is no print preview: says so.
    virtual void OnFilePrintPreview();

    // Runs the print dialog (FALSE when refused), or with IsPrintToFile sets
    // the printer's output file (FALSE without a file name).
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // Set and cleared only by CDocument::AddView and RemoveView. Not owned.
    CDocument* m_pDocument = nullptr;

protected:
    CView() = default;

private:
    // Posts a refresh of every command action's state to the event loop.
    static void ScheduleCommandStateRefresh();
};

} // namespace ov
