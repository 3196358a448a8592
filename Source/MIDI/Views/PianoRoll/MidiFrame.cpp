// CMidiFrame: the splitter client, sizing, the panes' initial update and
// destruction, and keeping the panes in step.

#include "MIDI/Views/PianoRoll/MidiFrame.h"

#include "MIDI/Views/Controllers/MidiControllersView.h"
#include "MIDI/Views/MidiPerTrackView.h"
#include "MIDI/Views/MidiViewBase.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"

#include <QtWidgets/QWidget>

namespace ov {

namespace {

// The splitter's creation: a dynamic child with both scroll-bar styles
// (WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT), the
// first pane id, panes at least 10 x 10.
constexpr DWORD kMidiSplitterStyle = 0x50300001;
constexpr UINT kMidiSplitterId = 0xE900;
constexpr int kMidiMinPaneSize = 10;

// Sets the frame's guard for the scope.
class CMidiSyncScope {
public:
    // The guard is set to false at the end, not back to an earlier value, so scopes must not nest.
    // The public Sync methods ensure this by returning when IsSyncing is already true.
    explicit CMidiSyncScope(CMidiFrame& frame) : m_frame(frame) { m_frame.SetSyncGuard(true); }
    ~CMidiSyncScope() { m_frame.SetSyncGuard(false); }
    CMidiSyncScope(const CMidiSyncScope&) = delete;
    CMidiSyncScope& operator=(const CMidiSyncScope&) = delete;

private:
    // Held by reference: the frame must outlive the scope.
    CMidiFrame& m_frame;
};

} // namespace

IMPLEMENT_DYNCREATE(CMidiFrame, CMidiBaseFrame)

CMidiFrame::CMidiFrame() = default;

CMidiFrame::~CMidiFrame() = default;

// Null for a null window and for a view that sits in another kind of frame, so callers can use it
// as a test.
CMidiFrame* CMidiFrame::FrameOf(const CWnd* pView)
{
    return pView != nullptr ? dynamic_cast<CMidiFrame*>(pView->GetParentFrame()) : nullptr;
}

BOOL CMidiFrame::CreateView(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    return OnCreateClient(lpcs, pContext);
}

BOOL CMidiFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // The context names the view class for the top row; without it no pane can be made and the
    // creation fails.
    if (pContext == nullptr)
        return FALSE;
    // Both row contexts must be filled before Create, which is itself passed only the template's
    // context.
    m_wndSplitter.GetRowContext(0) = *pContext;
    // The lower row shows the same document: only its view class differs.
    CCreateContext& lower = m_wndSplitter.GetRowContext(1);
    lower = *pContext;
    lower.m_pNewViewClass = RUNTIME_CLASS(CMidiControllersView);
    return m_wndSplitter.Create(this, CMidiSplitter::kRowCount, 1, CSize(kMidiMinPaneSize, kMidiMinPaneSize), pContext,
                                kMidiSplitterStyle, kMidiSplitterId);
}

void CMidiFrame::OnSize(UINT nType, int cx, int cy)
{
    CMidiBaseFrame::OnSize(nType, cx, cy);
    // While the frame is active the main window holds its status bar; only
    // a bar that lies in the frame's own content takes the bottom edge.
    QWidget* pContent = GetContentWidget();
    // A size message can arrive before the client exists; then there is nothing to lay out yet.
    QWidget* pSplitter = m_wndSplitter.GetSafeHwnd();
    if (pSplitter == nullptr)
        return;
    const bool bOwnBar = m_pStatusBar != nullptr && pContent != nullptr && m_pStatusBar->parentWidget() == pContent;
    // With an own bar and a content of 800 x 600, the splitter gets 800 x 580 and the bar lies at
    // y 580, 785 wide. Without one the splitter gets the full height.
    const int height = bOwnBar ? cy - kStatusBarHeight : cy;
    if (bOwnBar) {
        m_pStatusBar->setGeometry(0, height, cx - kStatusBarRightGap, kStatusBarHeight);
        pSplitter->setGeometry(0, 0, cx, height);
    }
    // The splitter lays out its panes from the reduced height, not from cy, or the lower pane
    // would run under the bar.
    m_wndSplitter.OnSize(nType, cx, height);
}

void CMidiFrame::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // A frame that is not to be shown skips the panes' initial update and the activation, but its
    // counts and title are still refreshed below.
    if (bMakeVisible) {
        for (int row = 0; row < m_wndSplitter.GetRowCount(); ++row) {
            auto* pView = dynamic_cast<CView*>(m_wndSplitter.GetPane(row, 0));
            if (pView == nullptr)
                continue;
            pView->OnInitialUpdate();
            SetActiveView(pView, TRUE);
        }
        // The loop leaves the lowest pane active, so the top one is made active again before the
        // frame is.
        if (auto* pTop = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0)))
            SetActiveView(pTop, TRUE);
        ActivateFrame(-1);
    }
    if (pDoc != nullptr)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

BOOL CMidiFrame::DestroyWindow()
{
    // The panes are destroyed while the frame and its splitter are still whole, since views reach
    // the frame through FrameOf.
    m_wndSplitter.DestroyAllPanes();
    return CMidiBaseFrame::DestroyWindow();
}

CMidiViewBase* CMidiFrame::GetOtherPane(const CView* pView)
{
    CWnd* pTop = m_wndSplitter.GetPane(0, 0);
    CWnd* pOther = pTop;
    // With a single row the top view has no partner. The null passes through the cast, and the
    // copy methods then do nothing.
    if (pTop == pView)
        pOther = m_wndSplitter.GetRowCount() >= CMidiSplitter::kRowCount ? m_wndSplitter.GetPane(1, 0) : nullptr;
    return dynamic_cast<CMidiViewBase*>(pOther);
}

// Setting the other pane's mode may make that pane ask for a sync in turn; the guard turns such a
// call into an immediate return.
void CMidiFrame::SyncTimeMode(CMidiViewBase* pView)
{
    if (IsSyncing() || pView == nullptr)
        return;
    CMidiSyncScope guard(*this);
    CopyTimeMode(*pView);
}

void CMidiFrame::SyncHorizontal(CMidiViewBase* pView)
{
    if (IsSyncing() || pView == nullptr)
        return;
    CMidiSyncScope guard(*this);
    CopyHorizontal(*pView);
}

// Works through the Copy methods, because the public SyncTimeMode and SyncHorizontal would return
// at once under the guard set here.
void CMidiFrame::SyncPanes(CMidiViewBase* pView)
{
    if (IsSyncing() || pView == nullptr)
        return;
    CMidiSyncScope guard(*this);
    if (CMidiViewBase* pOther = GetOtherPane(pView)) {
        // The part goes before the track: setting a part can choose a track by itself, as
        // CMidiPianoRoll::SetPart does, and would undo a track set earlier.
        pOther->SetPart(pView->GetPart());
        auto* pTrackView = dynamic_cast<CMidiPerTrackView*>(pView);
        auto* pOtherTrackView = dynamic_cast<CMidiPerTrackView*>(pOther);
        // The track is copied only when both panes show a single track; otherwise sharing the part
        // is enough.
        if (pTrackView != nullptr && pOtherTrackView != nullptr)
            pOtherTrackView->SetTrack(pTrackView->GetTrack());
    }
    CopyTimeMode(*pView);
    CopyHorizontal(*pView);
}

void CMidiFrame::CopyTimeMode(CMidiViewBase& view)
{
    if (CMidiViewBase* pOther = GetOtherPane(&view)) {
        pOther->SetTimeMode(view.GetTimeMode());
        // The source view is passed as the sender, with no hint.
        pOther->Update(&view, 0, nullptr);
    }
}

void CMidiFrame::CopyHorizontal(CMidiViewBase& view)
{
    if (CMidiViewBase* pOther = GetOtherPane(&view)) {
        // The scroll position counts at the source's zoom, so the other pane must have the header
        // width and zoom before it scrolls there. The position is sent as a scroll-bar thumb drag
        // would send it.
        pOther->SetRowHeaderWidth(view.GetRowHeaderWidth());
        pOther->SetHorzZoom(view.GetHorzZoom());
        pOther->ScrollHorz(SB_THUMBTRACK, static_cast<UINT>(view.GetScrollPosition().cx));
        pOther->Repaint();
    }
}

} // namespace ov
