#pragma once

// CMDIFrameWnd: the main window's MDI part. It finds the active child frame
// (the frame whose widget is the MDI area's active sub-window), lets it see
// commands first, arranges the child windows for the Window menu (the
// arrangement and the tabbed view are remembered in the application's
// settings) and keeps the main title in step with the active document. The
// program's main frame derives from it and answers GetMDIClient and
// GetMDIArea with its MDI area; this class has none. GUI thread only.

#include "Mac/MacMFC/Frames/FrameWnd.h"

class QMdiArea;

namespace ov {

class CCmdUI;
class CMDIChildWnd;

// The Window menu's commands.
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)

public:
    CMDIFrameWnd() = default;

    // The active child frame, or none when the area has no active
    // sub-window or its frame is not a CMDIChildWnd; pbMaximized, when
    // given, receives whether the child's widget is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    // The active child, else the frame itself.
    CFrameWnd* GetActiveFrame() override;
    // The main frame holds no view.
    BOOL CreateView(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The frame's own loading; then the main menu bar is rebuilt for the id.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
    // The active child first, with this frame as the routing frame.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The active child's window procedure first, then the frame's own
    // handling; a system command without control counts as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A menu mnemonic that no item takes: Qt goes on with the key; 0. (No
    // print preview of this frame installs a close procedure, which would
    // take '-'.)
    virtual LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    // Help for the tracked prompt or the context: the active child's window
    // procedure first, then the frame's own help, then the application's
    // WinHelp with a non-zero context; TRUE when one of them took it.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
    // The active child's answer; FALSE without one.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Lays the frame out again unless it was minimised.
    void OnSize(UINT nType, int cx, int cy) override;
    // The menu bar needs no redraw here: the flag is set and cleared only.
    void DelayUpdateFrameMenu(HMENU hMenuAlt) override;
    void OnIdleUpdateCmdUI() override;
    // The title from the frame's or the active (not maximised) child's
    // document, or the child's own title.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);
    // Check mark for the remembered arrangement (none while tabbed); enabled
    // exactly when there is an active child.
    virtual void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    // Leaves the tabbed view, arranges the main window's child windows and
    // remembers the arrangement; FALSE for an id that is no arrangement.
    virtual BOOL OnMDIWindowCmd(UINT nID);
    // Opens another window on the active child's document.
    virtual void OnWindowNew();
    // The MDI area; none in this class.
    virtual QMdiArea* GetMDIClient();
    virtual QMdiArea* GetMDIArea();

    // The Window commands (ids 57648 to 57652) on the main frame.
    static void RegisterMDIFrameCommands(ICommandActions& actions);
};

} // namespace ov
