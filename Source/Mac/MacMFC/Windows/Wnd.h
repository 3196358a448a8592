#pragma once

// CWnd: the window object of the framework. Every window, frame, view,
// dialog and control is a CWnd (or derives from it) that stands for one
// QWidget. The widget leads back to its window object through its "CWnd"
// property; a control widget carries its control id and kind tag in "WPID"
// and its styles in "CPWS" and "CPES" (Mac/MacMFC/WinApi/WinApiWindows.h).
//
// Work reaches a window in three ways: Qt events through the window's event
// translators, which call the On... handlers directly (a handler that calls
// Default lets Qt go on with the event); commands of menus, tool bars and
// shortcuts through the program's command actions (PostMessage hands a
// command id to them); and messages sent in code (SendMessage,
// AfxCallWndProc), which run WindowProc and are dispatched through the
// message maps.
//
// Ownership: a window owns the widget it created (CreateEx) and destroys it
// in DestroyWindow or its destructor; wrapped or attached widgets stay their
// owners'. Widget fields never dangle: when Qt deletes a widget on its own
// (a parent going, delete-on-close), the fields read as none and the event
// translator watching it is let go. Children made by GetDlgItem belong to
// the window that made them; other children belong to whoever made them.
//
// GUI thread only. Operations that forward to the widget do nothing (and
// answer their neutral value) on a window object without widget.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/Windows/CmdTarget.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"
#include "Mac/MacMFC/Windows/WndEventBridge.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <map>
#include <memory>
#include <vector>

namespace ov {

class CDC;
class CDataExchange;
class CFont;
class CListBox;
class CMenu;
class CRgn;
class CScrollBar;
struct CCreateContext;

// The timer procedure of SetTimer: stored with the timer, never called.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// The control-colour record a WM_CTLCOLOR message's lParam points to: the
// control's widget, the painter to set colours on, the colour kind
// (CTLCOLOR_...).
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

class CWnd : public CCmdTarget, public IWndEventHandlers {
    DECLARE_DYNCREATE(CWnd)
    DECLARE_MESSAGE_MAP()

public:
    // A window object without widget.
    CWnd();
    // A window object for the widget, bound to it; the placement handles
    // (0, 1, -1, -2) are kept as they are and never bound.
    explicit CWnd(QWidget* widget);
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Clears the widget's "CWnd" property; destroys an owned widget, lets go
    // of the children, leaves the parent's child map, deletes the timers and
    // lets go of every event translator.
    ~CWnd() override;

    // The placement windows, standing for the Win32 placement handles.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // ---- widget binding ----
    // The widget (a placement handle for the placement windows), or none.
    HWND GetSafeHwnd() const;
    // The control's widget (none for windows) and the widget the window
    // lives in: for a top-level window the widget itself, for a control the
    // parent it was created in or the wrapping window's outer widget.
    QWidget* GetControlWidget() const { return m_hControlWidget; }
    QWidget* GetOuterWidget() const { return m_hOuterWidget; }
    UINT GetKindTag() const { return m_nKindTag; }
    BOOL IsAutoCreated() const { return m_bAutoCreated; }
    BOOL OwnsWidget() const { return m_bOwnsWidget; }

    // Writes the widget's "CWnd" property; FALSE when there is no widget.
    BOOL BindWidget();
    // Clears the widget's "CWnd" property (when there is a widget).
    void UnbindWidget();
    // The window object of a widget ("CWnd" property), or none.
    static CWnd* FromWidget(const QObject* object);
    // Makes the widget this window's widget and binds it; the parent becomes
    // the window object of the widget's parent widget. Registers no child and
    // runs no hook. FALSE for no widget.
    BOOL Attach(QWidget* widget);
    // Binds the parent's child widget with the control id as Attach does,
    // runs PrepareWidget and registers this object as a child of the
    // widget's parent window object (of pParent when that has none).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Unbinds the widget, runs OnBeforeDestroy, forgets the widget, its
    // control and outer widgets and lets go of the event translator watching
    // it; returns the former widget.
    QWidget* DetachWidget();

    // ---- children and relatives ----
    // Records a child under an id, replacing an entry with the id; null is
    // ignored.
    void AddChild(int nID, CWnd* pChild);
    // Removes the first entry (in id order) whose value is the child.
    void RemoveChild(CWnd* pChild);
    // The child registered under the id; none also without widget.
    CWnd* FindChild(int nID) const;
    // The id under which the child is registered, or 0.
    int FindChildId(const CWnd* pChild) const;
    // Removes every child, lowest id first: each gets OnDestroy and lets go
    // of its widget, and is then deleted when GetDlgItem made it, else its
    // parent is cleared.
    void ReleaseChildren();
    const std::map<int, CWnd*>& GetChildMap() const { return m_childMap; }

    CWnd* GetParent() const { return m_pParentWnd; }
    // The window object of the owner widget when one is set, else the parent.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    // The nearest ancestor that is a frame; none without widget.
    CWnd* GetParentFrame() const;
    // The window itself when it is a frame, else its nearest frame ancestor,
    // and from there the outermost frame; none without widget.
    CWnd* GetTopLevelFrame() const;
    // The outermost ancestor; none for a window without parent.
    CWnd* GetTopLevelParent() const;
    // Depth first under the widget: the descendant carrying the id (its own
    // descendants with the id first), then each child widget in turn. A hit
    // without window object ends the search with none unless bOnlyPerm.
    static CWnd* GetDescendantWindow(QWidget* hWnd, int nID, BOOL bOnlyPerm);
    // The window object of the related widget (GW_HWNDNEXT, GW_HWNDPREV,
    // GW_CHILD), or none.
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetLastActivePopup() const;
    // The window objects of the application's active window and focus widget.
    static CWnd* GetActiveWindow();
    static CWnd* GetForegroundWindow();
    static CWnd* GetFocus();
    // Whether the active window is the last active popup of the top-level
    // parent (FALSE without a parent).
    BOOL IsTopParentActive() const;
    // The window a dialog is owned by: the given one, else the application's
    // main window (none when there is neither).
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr);

    // ---- creation and destruction ----
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL CreateExRect(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                              const CRect& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // Builds the widget (CreateWidget), binds it, stores the style, registers
    // the window with its parent and runs OnCreate and OnSize; shows the
    // widget under WS_VISIBLE. On failure the widget made is scheduled for
    // deletion and the object is left without widget: FALSE.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x,
                          int y, int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu,
                          LPVOID lpParam = nullptr);
    // Runs OnBeforeDestroy and OnDestroy, schedules an owned widget for
    // deletion, lets go of the children and the widget. TRUE when an owned
    // widget was destroyed; FALSE without widget or when the widget is not
    // the window's own (it lives on, no longer leading here).
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // The creation record of a window placed at the rectangle under the
    // parent (none for no parent), carrying the creation parameters.
    static CREATESTRUCT MakeCreateStruct(LPVOID lpCreateParams, const CWnd* pParentWnd, const CRect& rect,
                                         DWORD dwStyle, LPCSTR lpszWindowName, LPCSTR lpszClassName,
                                         DWORD dwExStyle = 0);
    // Turns a client rectangle into a window rectangle: unchanged here.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);
    // DestroyWindow when there is a widget, else PostNcDestroy.
    virtual void DestroyOrFinish();
    // Called last when the window goes (OnNcDestroy); views and frames
    // delete themselves here. Does nothing.
    virtual void PostNcDestroy();
    // Builds the widget of a window or control class: a control sets the
    // control widget, a window the outer widget. A plain window object
    // cannot build one: FALSE.
    virtual BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                              UINT nID);
    // Called after a control widget is attached: controls connect their
    // widget's signals. Raises the attach count from 0 to 1 when there is a
    // widget.
    virtual void ConnectWidget();
    virtual BOOL IsFrameWnd() const;

    // ---- geometry and visibility ----
    // (0, 0, width, height) of the widget.
    virtual void GetClientRect(LPRECT lpRect) const;
    // The widget's frame rectangle in screen coordinates; unchanged without
    // widget.
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreenRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClientRect(LPRECT lpRect) const;
    // Moves the widget to (x, y) and sizes it so that its frame (decoration
    // included) is width by height. The repaint flag is not used.
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindowRect(const CRect& rect, BOOL bRepaint = TRUE);
    // Controls take the new geometry within their parent; windows move and
    // size their outer widget, show or hide it and raise it for wndTop.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // The show commands SW_HIDE ... SW_RESTORE; FALSE for any other. SW_RESTORE
    // returns a window to the rectangle it had before SW_SHOWMAXIMIZED.
    BOOL ShowWindow(int nCmdShow);
    BOOL BringWindowToTop();
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    // TRUE when the widget was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    // QWidget::saveGeometry; empty without widget.
    std::vector<BYTE> SaveGeometry() const;
    // QWidget::restoreGeometry; FALSE without widget.
    BOOL RestoreGeometry(const std::vector<BYTE>& geometry);

    // ---- repainting ----
    // Ask the widget to repaint (the rectangle); nothing is painted at once.
    virtual void RepaintRect(const CRect& rect);
    virtual void Repaint();
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    // RDW_INVALIDATE asks for a repaint, with RDW_UPDATENOW it repaints at
    // once; a region makes it do nothing. FALSE without widget.
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE);

    // ---- focus, capture, font ----
    // Gives the widget the keyboard focus; returns the window object of the
    // widget that had it, or none.
    CWnd* SetFocus();
    // The layer's capture window: no Qt mouse grab is made.
    static CWnd* SetCapture(CWnd* pWnd);
    static CWnd* GetCapture();
    // Shows the cursor over the widget; FALSE without cursor or widget.
    virtual BOOL SetCursor(HCURSOR hCursor);
    // Not owned; sets the widget's font when it is not none.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const { return m_pFont; }

    // ---- device contexts ----
    // The window's painting context when it is drawing; otherwise its
    // measuring context over a 1 x 1 pixmap, shared by nested requests.
    CDC* GetDC();
    // Ends a GetDC request: the last one deletes the measuring context.
    int ReleaseDC(CDC* pDC);
    // The painting context a view records while it draws.
    void SetCurrentDC(CDC* pDC) { m_pDC = pDC; }
    CDC* GetCurrentDC() const { return m_pDC; }
    // Called by the paint bridges with a context over the paint event's
    // painter. Does nothing here.
    virtual void OnDraw(CDC* pDC);

    // ---- messages (WndMessages.cpp) ----
    // Runs the window procedure at once.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Hands the command id in wParam to the program's command actions, which
    // trigger it later on the event loop; the message and lParam are not
    // used. TRUE.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends the message to every child (ascending id order), with bDeep each
    // child passing it on to its own children right after. Every child of
    // the map is a window object, so bOnlyPerm changes nothing.
    void SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches through the message maps; TRUE when a handler ran.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A control's handling of its own notification reflected from its
    // parent; controls override it for their reflected messages.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    BOOL PreTranslateInput(MSG* pMsg);
    // From the message's widget up through its parents to top (included):
    // TRUE when a window object's PreTranslateMessage takes the message.
    static BOOL WalkPreTranslateTree(QObject* top, MSG* pMsg);
    // The layer records no current message: always none.
    static const MSG* GetCurrentMessage();

    // The current event goes on to Qt's own handling.
    void Default();
    // Sets the handled flag of every event translator of the window.
    void SetMessageHandled(BOOL bHandled) override;
    // Subscribes the Qt event types on the target (the widget when none),
    // creating the window's translator for it on the first call.
    void InstallMessageFilter(const std::vector<int>& eventTypes, QObject* target = nullptr);

    // Bit 0x10 of the modal flags: the modal loop goes on.
    virtual BOOL ContinueModal();
    // Stores the result; ends a running modal loop by posting command 0.
    virtual int EndModalLoop(int nResult);
    DWORD GetModalFlags() const { return m_nFlags; }
    void SetModalFlags(DWORD nFlags) { m_nFlags = nFlags; }
    int GetModalResult() const { return m_nModalResult; }

    // Timers (WndTimers.cpp): a window timer per id, ticking into OnTimer on
    // the GUI thread. SetTimer replaces a timer of the same id and returns
    // the id, 0 when the timer cannot start; KillTimer deletes it (FALSE for
    // an unknown id).
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // ---- controls by id (WndControls.cpp, WndText.cpp) ----
    // The window object of the child control with the id: a registered
    // child, the object a child widget already leads to, or a new object of
    // the class of the widget's kind tag, made and owned by this window.
    // None when no child widget has the id or its kind has no class.
    CWnd* GetDlgItem(int nID);
    void GetDlgItemWidget(int nID, QWidget** ppWidget);
    int GetDlgCtrlID() const;
    // A control's new id (kind kept) is also its key in the parent's child
    // map; a window keeps a plain integer. Returns the old id, 0 on failure.
    int SetDlgCtrlID(int nID);
    // UTF-8 text: the window title of a window, else the control's text by
    // the window object's kind tag.
    void GetWindowText(CString& rString) const;
    void SetWindowText(LPCSTR lpszString);
    // The child's text; a missing child gives the empty string (0).
    int GetDlgItemText(int nID, CString& rString);
    // Sets the child's text; nothing for a missing child.
    void SetDlgItemText(int nID, LPCSTR lpszString);
    // The child's text as a decimal number (atoi); 0 for a missing child,
    // with *lpTrans FALSE then (TRUE otherwise).
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE);
    // The value as a signed decimal number ("%d") as the child's text.
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    // States 0 and 1 check or uncheck the check box, radio or push button.
    void CheckDlgButton(int nIDButton, UINT nCheck);
    // Checks the radio button nIDCheckButton and unchecks the others of the
    // id range.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    // 0 or 1; 2 when there is no such button.
    UINT IsDlgButtonChecked(int nIDButton) const;
    // The first id from first to last (increasing) whose button is checked;
    // 0 when none is (ids without a button count as unchecked).
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    // Dialog units are pixels: TRUE, the rectangle unchanged.
    BOOL MapDialogRect(LPRECT lpRect) const;
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);
    // The scroll-bar control of a bar; plain windows have none.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
    // Scroll-bar forwarding to the bar's control (WndScrollBars.cpp); the
    // results without a control are given per operation.
    // The control's position; 0 without control.
    int GetScrollPos(int nBar) const;
    // The maximum of the control's range; without control the maximum the
    // window's own bar reports (0).
    int GetScrollLimit(int nBar);
    // The control's previous position; 0 without control.
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    // Nothing without control.
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    // TRUE when a control took the record; FALSE without control or record.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    // SB_BOTH does the horizontal, then the vertical bar. Disabling a
    // control also empties its range; without control the window's own bar
    // is shown or hidden.
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
    // There are no control bars: only the query modes give a rectangle.
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = 0, LPRECT lpRectParam = nullptr,
                        LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);
    // Loads or saves the controls of a form; does nothing here.
    virtual void DoDataExchange(CDataExchange* pDX);
    // Runs DoDataExchange in one direction: TRUE saves and validates
    // (controls to members), FALSE loads (members to controls). FALSE when
    // the exchange stopped: a validation failure has told the user already;
    // any other framework exception is reported through ReportError.
    // (WndDataExchange.cpp)
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // DDX_Control's binding: the dialog's form widget becomes this control's
    // widget and control widget, the dialog its parent and the dialog's
    // outer widget its outer widget; PrepareWidget and ConnectWidget run and
    // the dialog records the control under the id. A control already bound
    // to that widget is only recorded again. An object that GetDlgItem made
    // for the widget before is released first.
    void BindDialogControl(CWnd* pDialog, QWidget* widget, int nID);

    // ---- IWndEventHandlers ----
    CWnd* GetHandlerWnd() override { return this; }
    CWnd* GetHandlerParentFrame() override { return GetParentFrame(); }

    // ---- message handlers (WndHandlers.cpp) ----
    // Default handling means Default: the Qt event goes on to Qt.
    virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    virtual LRESULT OnActivateTopLevel(WPARAM wParam, LPARAM lParam);
    virtual void OnCancelMode();
    // Destroys the window (no default handling).
    void OnClose() override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;
    // PrepareWidget, then default handling; 0.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual HGDIOBJ OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    virtual void OnDestroy();
    virtual void OnEnable(BOOL bEnable);
    virtual void OnEnterIdle(UINT nWhy, CWnd* pWho);
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnKillFocus(CWnd* pNewWnd);
    void OnMove(int x, int y) override;
    virtual void OnPaint();
    virtual void OnParentNotify(WPARAM wParam, LPARAM lParam);
    virtual void OnSetFocus(CWnd* pOldWnd);
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnSize(UINT nType, int cx, int cy) override;
    virtual void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    virtual BOOL OnNcActivate(BOOL bActive);
    virtual BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    // Clears the application's main- and active-window references to this
    // window, lets go of the widget and runs PostNcDestroy.
    virtual void OnNcDestroy();
    // HTCLIENT for a control when the point lies in its client area, else
    // HTNOWHERE.
    virtual LRESULT OnNcHitTest(CPoint point);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Default handling only without a scroll-bar control.
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    void OnMButtonUp(UINT nFlags, CPoint point) override;
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnRButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    // The parent's answer first; HTBOTTOM sets the up-down sizing cursor.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnInitMenu(CMenu* pMenu);
    virtual int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
    virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int OnCharToItem(UINT nChar, CListBox* pListBox, UINT nIndex);
    virtual int OnVKeyToItem(UINT nKey, CListBox* pListBox, UINT nIndex);
    virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    virtual LRESULT OnCtlColorMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);

    // After a command handler ran: the cursor follows the new state unless
    // a window holds the capture.
    void RefreshCursorAfterCommand() override;

protected:
    // The widget fields; QPointer, so that a widget Qt deletes reads as none.
    QPointer<QWidget> m_hWnd;
    QPointer<QWidget> m_hControlWidget;
    QPointer<QWidget> m_hOuterWidget;
    QPointer<QWidget> m_hOwnerWidget;
    // The handle value of a placement window (none for every other window).
    HWND m_hPlacement = nullptr;

    CRect m_rectSavedPlacement;
    // Whether ShowWindow(SW_SHOWMAXIMIZED) saved m_rectSavedPlacement.
    bool m_bPlacementSaved = false;
    std::map<int, CWnd*> m_childMap;
    UINT m_nKindTag = 0;
    int m_nAttachCount = 0;
    CFont* m_pFont = nullptr;
    CDC* m_pDC = nullptr;
    int m_nDCNesting = 0;
    BOOL m_bOwnsWidget = FALSE;
    CWnd* m_pParentWnd = nullptr;
    DWORD m_nFlags = 0;
    int m_nModalResult = 0;
    BOOL m_bAutoCreated = FALSE;
    // The window timers (CWndTimer objects), owned.
    std::map<int, std::unique_ptr<QObject>> m_timers;

    // For the widget-building step of derived classes (CreateWidget).
    void SetControlWidget(QWidget* widget) { m_hControlWidget = widget; }
    void SetOuterWidget(QWidget* widget) { m_hOuterWidget = widget; }
    void SetKindTag(UINT nKindTag) { m_nKindTag = nKindTag; }

private:
    // Dispatches a found map entry by its signature code; FALSE when the
    // handler declines (code 52 answering 0).
    BOOL DispatchMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT& lResult);
    // Lets go of the translator watching the object, if any.
    void ReleaseTranslator(QObject* watched);
    // Lets go of every translator.
    void ReleaseAllTranslators();
    // The object that carries this window's Qt connections (made on first
    // use); destroyed with the window, which ends them.
    QObject* GetConnectionContext();
    // The parent widget a window created under hWndParent lives in.
    static QWidget* CreationParentWidget(HWND hWndParent);
    // Clears the fields of a failed creation and schedules its widget for
    // deletion.
    void AbandonCreation();

    std::map<QObject*, IWndEventTranslator*> m_translators;
    std::unique_ptr<QObject> m_pConnectionContext;
};

} // namespace ov
