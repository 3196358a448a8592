#pragma once

// CFrameWnd: the window that frames views. Document windows and the main
// window derive from it. The frame makes its first view from the creation
// context a document template passes, knows its active view and through it
// its active document, routes commands view first, lays out its status bar,
// scroll bars and view, builds its caption from its own title and the active
// document's title and window number, decides whether it may close, and,
// when activated, rebuilds the main window's menu bar for its resource id
// and hands its status bar to the main window.
//
// A CFrameWnd builds no widget: a derived frame makes its widget (a
// sub-window of the MDI area, the main window) before Create places it.
// Ownership: the frame owns its status bar and scroll-bar controls; its
// views belong to its window tree. DestroyWindow destroys the views (which
// delete themselves) and then the frame object itself. Every frame is linked
// into one process-wide list in construction order. GUI thread only.

#include "Mac/MacMFC/Collections/PtrList.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QPointer>

namespace ov {

class CDocument;
class ICommandActions;
class CStatusBarMac;
class CView;

// Frame styles.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    // Appends the frame to the frame list.
    CFrameWnd();
    // Deletes the status bar, unlinks the frame from the list and deletes the
    // horizontal, then the vertical scroll-bar control.
    ~CFrameWnd() override;

    // The first frame of the list (in construction order), or none.
    static CFrameWnd* GetFirstFrame();
    CFrameWnd* GetNextFrame() const { return m_pNextFrameWnd; }
    // The rectangle LoadFrame places new frames at: (400, 400, 800, 800).
    static const CRect rectDefault;

    BOOL IsFrameWnd() const override;
    // The active view first, then the frame's own maps, then the
    // application; the frame is the routing frame meanwhile.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Destroys the widget and the views, then deletes the frame object: the
    // frame must not be used after the call. TRUE when the widget was
    // destroyed.
    BOOL DestroyWindow() override;
    // Deletes the frame.
    void PostNcDestroy() override;

    // ---- creation (FrameWndCreate.cpp) ----
    // Places the widget made by the derived frame and runs the creation
    // handler; FALSE when there is no widget.
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect,
                        CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext);
    using CWnd::Create;
    // Takes the resource id (menu, title from the string table, help id) and
    // creates the frame at rectDefault.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext);
    // The first view becomes the active one; with bMakeVisible every view gets
    // its initial update and the frame is shown. Renumbers the document's
    // frames and updates the caption.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the frame with the show command (-1: normal when hidden, restored
    // when minimised) and raises it unless the command hides or minimises.
    virtual void ActivateFrame(int nCmdShow = -1);
    // Status bar at the bottom, vertical bar on the right, horizontal bar
    // above the status bar, the first view in the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The first view from the context's view class; FALSE when it cannot be
    // made. TRUE without a view class.
    virtual BOOL CreateView(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // The window's creation handler, the first view and the layout; -1 on
    // failure.
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // A new scroll-bar control for WS_HSCROLL or WS_VSCROLL (replacing the
    // frame's old one); none for any other style.
    CScrollBar* CreateScrollBarCtrl(DWORD dwStyle);
    // The frame's status bar, made with the pane count on first request.
    CStatusBarMac* GetStatusBar(int nPanes);
    // The help id becomes the resource id and the title the first line of
    // the resource's string, when it has one.
    void LoadResourceTitle(UINT nIDResource);
    // PreCreateWindow on a zeroed record with the style; none.
    LPCSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);

    // ---- activation (FrameWndActivate.cpp) ----
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame();
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    BOOL OnNcActivate(BOOL bActive) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    // ---- titles and status text (FrameWndTitle.cpp) ----
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
    // The status bar's window (child id 0xE801), or none.
    virtual CWnd* GetMessageBar();
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // Shows the prompt of the id (or the text) in the message bar; returns
    // the id shown before.
    virtual LRESULT SetMessageText(UINT nID, LPCSTR lpszText = nullptr);
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    virtual void DelayUpdateFrameMenu(HMENU hMenuAlt);
    virtual void OnIdleUpdateCmdUI();
    virtual void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    // ---- closing and commands (FrameWndClose.cpp) ----
    // Asks the active document (and, for the main window, the application)
    // whether the frame may close; destroys it when they agree.
    void OnClose() override;
    // Whether the session may end: for the main window the application's
    // answer to saving every modified document; TRUE for other frames.
    virtual BOOL OnQueryEndSession();
    // Whether a menu prompt is tracked: an id other than 0, the idle message
    // (0xE001) and the help-mode message (0xE002).
    BOOL IsTracking() const;
    // Help for the context lParam; 0 stands for the tracked prompt
    // (0x10000 + id) or else the frame's resource (0x20000 + m_nIDHelp).
    // The application's WinHelp runs with it (it shows nothing); TRUE when
    // there was a context.
    virtual LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // The frame's help context: 0x20000 + m_nIDHelp, 0 without a help id.
    virtual LRESULT OnHelpHitTest();
    virtual void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    virtual BOOL OnBarCheck(UINT nID);
    // The frame class's command table: the status-bar toggle (59393).
    static void RegisterCommands(ICommandActions& actions);

    // ---- members ----
    CView* m_pFirstView = nullptr;         // not owned: views delete themselves
    CScrollBar* m_pVertScrollBar = nullptr; // owned
    CScrollBar* m_pHorzScrollBar = nullptr; // owned
    // Owned, made on first request. The main window's status area holds it
    // as a Qt child while the frame is active and deletes it when the main
    // window goes first: the frame then finds it gone.
    QPointer<CStatusBarMac> m_pStatusBar;
    BOOL m_bAutoMenuEnable = TRUE;
    // Number among the frames of the document: -1 not numbered, 0 the only
    // frame, 1 and up otherwise.
    int m_nWindow = -1;
    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    DWORD m_dwPromptContext = 0;
    BOOL m_bHelpMode = FALSE;
    CFrameWnd* m_pNextFrameWnd = nullptr;
    CRect m_rectBorder;
    CPtrList m_listControlBars{10};
    int m_nShowDelay = -1;
    UINT m_nIDHelp = 0;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;
    CView* m_pViewActive = nullptr;
    HMENU m_hMenuAlt = nullptr;
    CString m_strTitle;
    BOOL m_bInRecalcLayout = FALSE;
    // Pending idle work, a combination of the idle flags.
    enum : UINT { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    // The frame styles given to Create (FWS_ADDTOTITLE, FWS_PREFIXTITLE,
    // FWS_SNAPTOBARS, WS_CHILD): a window widget's style word is computed
    // from its Qt state and cannot carry them.
    DWORD m_dwFrameStyle = 0;
};

} // namespace ov
