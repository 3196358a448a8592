#pragma once

// CMidiFrame: the document window of the piano roll. Its client is a
// CMidiSplitter with the template's view above and a CMidiControllersView
// below; the frame keeps the two panes on the same part, track, time mode,
// horizontal zoom, row-header width and horizontal scroll position. The
// views ask for that through SyncPanes, SyncHorizontal and SyncTimeMode; a
// guard keeps the copies from echoing back.
//
// The frame owns the splitter; the pane views belong to the window tree and
// the frame destroys them before it goes. GUI thread only.

#include "MIDI/Views/MidiBaseFrame.h"
#include "MIDI/Views/PianoRoll/MidiSplitter.h"

namespace ov {

class CMidiViewBase;
class CView;
class CWnd;

class CMidiFrame : public CMidiBaseFrame {
    DECLARE_DYNCREATE(CMidiFrame)

public:
    // The status bar's height along the frame's bottom edge, and the room it
    // leaves at the right.
    static constexpr int kStatusBarHeight = 20;
    static constexpr int kStatusBarRightGap = 15;

    CMidiFrame();
    ~CMidiFrame() override;

    CMidiSplitter& GetSplitter() { return m_wndSplitter; }

    // The splitter with the template's view in row 0 and the controllers
    // view in row 1.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    BOOL CreateView(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // The status bar along the bottom edge, the splitter above it.
    void OnSize(UINT nType, int cx, int cy) override;
    // Each pane gets its initial update and becomes the active view in turn,
    // row 0 last; no conversion hint.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) override;
    // The pane views first, then the frame (which must not be used after).
    BOOL DestroyWindow() override;

    // The pane that is not the view (row 0 unless the view is that pane,
    // else row 1 when there are two rows), when it is a CMidiViewBase.
    CMidiViewBase* GetOtherPane(const CView* pView);
    // The other pane takes the view's part and track, time mode and
    // horizontal layout.
    void SyncPanes(CMidiViewBase* pView);
    // The other pane takes the view's row-header width, horizontal zoom and
    // horizontal scroll position.
    void SyncHorizontal(CMidiViewBase* pView);
    // The other pane takes the view's time mode and refreshes.
    void SyncTimeMode(CMidiViewBase* pView);

    // Set while a pane copies from the other or is being created.
    bool IsSyncing() const { return m_bSyncGuard != 0; }
    void SetSyncGuard(bool bOn) { m_bSyncGuard = bOn ? 1 : 0; }

    // The MIDI frame of a pane view, or none.
    static CMidiFrame* FrameOf(const CWnd* pView);

private:
    // The time-mode and horizontal steps inside the guard.
    void CopyTimeMode(CMidiViewBase& view);
    void CopyHorizontal(CMidiViewBase& view);

    CMidiSplitter m_wndSplitter;
    BYTE m_bSyncGuard = 0;
};

} // namespace ov
