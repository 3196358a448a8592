#pragma once

// CEMFFrame: the document window of a score, a child frame of the main
// window's MDI area. It holds a CEMFSplitter with two score views
// (COrvella4View) of the document: the image pane, which shows the scanned
// page images, and the score pane. It answers the commands that arrange the
// panes, keeps a status bar of its own along its bottom edge, turns the
// window's close button into the Close command and hands the mini consoles
// to its document when it becomes active. The score template creates it
// through its run-time class.
//
// The frame owns the splitter as a member and destroys the pane views
// before its own window goes. GUI thread only.

#include "UI/Frames/ChildFrame.h"
#include "UI/EmfSplitter.h"

namespace ov {

class CCmdUI;
class ICommandActions;

class CEMFFrame : public CChildFrame {
    DECLARE_DYNCREATE(CEMFFrame)

public:
    // The arrangement commands.
    static constexpr UINT kStackedCommand = 852;
    static constexpr UINT kSideBySideCommand = 853;
    static constexpr UINT kOverlayCommand = 854;
    static constexpr UINT kCloseOverlayCommand = 865;
    static constexpr UINT kShowBothCommand = 33218;
    static constexpr UINT kScoreOnlyCommand = 33219;
    static constexpr UINT kImageOnlyCommand = 33220;
    // The status bar's height along the frame's bottom edge, and the room it
    // leaves at the right.
    static constexpr int kStatusBarHeight = 20;
    static constexpr int kStatusBarRightGap = 15;

    CEMFFrame();
    ~CEMFFrame() override;

    CEMFSplitter& GetSplitter() { return m_wndSplitter; }
    int GetLayoutMode() const { return m_wndSplitter.GetLayoutMode(); }

    // When the frame becomes active on a score document other than the one
    // of the window before, the mini consoles follow its MIDI model.
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    // The close button runs the Close command, which asks to save first.
    void OnClose() override;
    // The status bar along the bottom edge, the splitter above it.
    void OnSize(UINT nType, int cx, int cy) override;
    // Each pane's view gets its initial update and becomes the active view
    // in turn (the score pane last when stacked).
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) override;
    // The client of the frame: the splitter with both panes, stacked, the
    // image pane collapsed.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    BOOL CreateView(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // The sub-window and its creation handler; the parent defaults to the
    // main window, and the first document window comes up maximised.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd,
                LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) override;
    // The pane views first, then the frame (which must not be used after).
    virtual BOOL MDIDestroy();
    BOOL DestroyWindow() override;

    // ---- commands ----
    virtual void OnSideBySide();
    virtual void OnStacked();
    virtual void OnCloseOverlay();
    virtual void OnOverlay();
    virtual void OnUpdateSideBySide(CCmdUI* pCmdUI);
    virtual void OnUpdateStacked(CCmdUI* pCmdUI);
    virtual void OnUpdateOverlay(CCmdUI* pCmdUI);
    virtual void OnUpdateShowBoth(CCmdUI* pCmdUI);
    virtual void OnShowBoth();
    virtual void OnUpdateImageOnly(CCmdUI* pCmdUI);
    virtual void OnImageOnly();
    virtual void OnUpdateScoreOnly(CCmdUI* pCmdUI);
    virtual void OnScoreOnly();

    // The frame's command table: the arrangement commands, for the active
    // frame when it is a CEMFFrame.
    static void RegisterCommands(ICommandActions& actions);

private:
    // The document's views are updated after a new arrangement.
    void UpdateDocumentViews();

    CEMFSplitter m_wndSplitter;
};

} // namespace ov
