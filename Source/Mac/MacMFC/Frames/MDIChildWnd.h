#pragma once

// CMDIChildWnd: the frame of one document window. Its widget is a
// QMdiSubWindow (deleted when it closes) holding the kit's MDI widget, into
// which the frame's view is placed; the document template adds the
// sub-window to the main window's MDI area and shows it. Closing the
// sub-window reaches the frame's close handler, which asks the document
// before the window goes. GUI thread only.

#include "Mac/MacMFC/Frames/FrameWnd.h"

namespace ov {

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)

public:
    CMDIChildWnd() = default;

    // Takes the help id and the title (first line of the id's string) and
    // creates the frame as a child window at the default rectangle.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
    // Makes the sub-window and its MDI widget, runs the creation handler
    // (close-event subscription, first view, layout) and places the widget
    // at the rectangle. The parent defaults to the main window; FALSE
    // without one or when PreCreateWindow refuses (the frame object stays
    // alive: its creator deletes it).
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd,
                LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

    // Always the application's main window (the creation parent is not
    // kept); none when the main window is no MDI frame.
    CMDIFrameWnd* GetMDIFrame() const;
    // The status line of the MDI frame (a child frame has none of its own);
    // none without an MDI frame.
    CWnd* GetMessageBar() override;
    // Destroys the views, the sub-window and the frame object (the frame must
    // not be used after the call), then the main title follows. FALSE when
    // the frame has no widget.
    BOOL DestroyWindow() override;
    // Shows the frame (-1: maximised when the active child is maximised or
    // the style asks for it, minimised when the style asks for it); a frame
    // that becomes hidden while it is the active child is deactivated and
    // marked pseudo-inactive, and reactivated when it is shown again.
    void ActivateFrame(int nCmdShow = -1) override;
    // Deactivates or activates the frame's view (activation only while the
    // main window is the active window) and updates the titles.
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
    // Menus are rebuilt by the main window per resource id: nothing to do.
    using CFrameWnd::OnUpdateFrameMenu;
    virtual void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt);
    // Accelerators are actions here: nothing to translate.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The frame's size handling, then the main title follows.
    void OnSize(UINT nType, int cx, int cy) override;
    // The main title, then the sub-window's title: the active document's
    // title (or the frame's own) and ":n" for window number n > 0.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The MDI widget inside the sub-window that holds the frame's content,
    // or none before creation.
    QWidget* GetContentWidget() const { return m_pContent; }

    // Set while the frame is hidden but still the area's active child.
    BOOL m_bPseudoInactive = FALSE;

protected:
    // The parent a new sub-window is made for: the given window, else the
    // main window; none when the frame has its sub-window already or there
    // is no main window.
    CWnd* CreationParent(CWnd* pParentWnd) const;
    // Makes the sub-window (deleted when it closes) with the MDI widget and
    // its margin-free layout, binds the frame to it and keeps the frame
    // style and the title.
    void BuildSubWindow(DWORD dwStyle, LPCSTR lpszWindowName);

private:
    QWidget* m_pContent = nullptr; // owned by the sub-window
};

} // namespace ov
