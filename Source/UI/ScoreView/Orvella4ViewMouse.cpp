// COrvella4View: the mouse buttons, the wheel, scrolling, the cursor and
// the two panes scrolling together.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Resources/ContextMenus.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContext.h"
#include "UI/EmfSplitter.h"

#include <algorithm>

namespace ov {

// Routes mouse input on a pane to its rulers, the hand tool or the score context, and keeps the
// two panes scrolling together. A press on a ruler strip starts a ruler drag; other presses are
// remembered in m_ptLastButton, from which the hand tool measures its moves, and go to the context
// if MouseReachesContext allows. Points for the context first pass through ToPagePoint, which adds
// the scroll position and takes off the ruler strip. Button-down captures the mouse and button-up
// releases it. m_bMirroring marks a pane whose scrolling must not be repeated in the other one.
CPoint COrvella4View::ToPagePoint(CPoint clientPoint) const
{
    const CPoint scroll = GetContextScrollPosition();
    return CPoint(clientPoint.x + scroll.x - kRulerStrip, clientPoint.y + scroll.y - kRulerStrip);
}

// Pane 0 passes the mouse to its context only while the hand or zoom mode is on; a pane with
// another index does so in any mode.
bool COrvella4View::MouseReachesContext() const
{
    return m_nPaneIndex != 0 || (GetPaletteManager().GetModeFlags() & (kModeHandTool | kModeZoom)) != 0;
}

// The top strip is tested first, so the corner where both strips meet belongs to the top ruler.
CViewRuler* COrvella4View::RulerAt(CPoint clientPoint)
{
    if (clientPoint.y < kRulerStrip)
        return &m_rulerTop;
    if (clientPoint.x < kRulerStrip)
        return &m_rulerLeft;
    return nullptr;
}

// Goes by the dragged ID, where 0 means no drag, and not by the mouse position, so a drag that
// leaves the strip still reaches its ruler.
CViewRuler* COrvella4View::DraggedRuler()
{
    if (m_rulerTop.GetDraggedID() != 0)
        return &m_rulerTop;
    if (m_rulerLeft.GetDraggedID() != 0)
        return &m_rulerLeft;
    return nullptr;
}

void COrvella4View::RefreshPaletteState(bool pressed)
{
    const bool editing = m_pContext != nullptr && m_pContext->IsControllerEdited();
    GetPaletteManager().UpdateCursorForCheckedTool(editing, editing, pressed);
    // Called directly so that the new cursor shows at once, without waiting for the next mouse
    // move.
    OnSetCursor(this, HTCLIENT, 0);
}

void COrvella4View::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetCapture(this);
    // Must come before the press can change the layout: CheckScannedLayout in OnLButtonUp compares
    // the state then with the flag saved here.
    SaveScannedLayoutFlag();
    if (CViewRuler* ruler = RulerAt(point)) {
        ruler->BeginDrag(point.x, point.y);
    } else {
        m_ptLastButton = point;
        if (m_pContext != nullptr && MouseReachesContext()
            && m_pContext->LeftButtonDown(ToPagePoint(point), nFlags)) {
            Invalidate(FALSE);
            if (CDocument* document = GetDocument())
                document->UpdateAllViews(nullptr);
        }
        RefreshPaletteState(true);
    }
    Default();
    UpdateWindow();
}

void COrvella4View::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The second press of a double click arrives as this message in place of a button-down, so it
    // is run as a full press, capture included.
    OnLButtonDown(nFlags, point);
    Default();
}

void COrvella4View::OnMouseMove(UINT nFlags, CPoint point)
{
    // A ruler drag comes first, then the hand tool, then the context; only one of them gets the
    // move, while the base class gets it in each case.
    if (CViewRuler* ruler = DraggedRuler()) {
        ruler->Drag(ruler->IsVertical() ? point.y : point.x);
        Invalidate(FALSE);
    } else if ((GetPaletteManager().GetModeFlags() & kModeHandTool) != 0 && (nFlags & MK_LBUTTON) != 0) {
        DragWithHand(point);
    } else if (m_pContext != nullptr && MouseReachesContext()
               && ((nFlags & (MK_LBUTTON | MK_RBUTTON)) != 0 || (point.x >= kRulerStrip && point.y >= kRulerStrip))) {
        // With a button held, moves over the ruler strips still come here, so a drag begun on the
        // page is not cut off at its edge. Without a button they count only beyond both strips.
        const bool changed = m_pContext->MouseMove(ToPagePoint(point), nFlags);
        FeedScanViewWindow(point);
        if (changed) {
            if (CDocument* document = GetDocument())
                document->UpdateAllViews(nullptr);
        }
    }
    CScrollZoomView::OnMouseMove(nFlags, point);
}

// Scrolls against the mouse so that the page follows the hand. With the scroll at 200, a move from
// x 50 to 80 gives the target 170, which at a unit of 10 is thumb position 17.
void COrvella4View::DragWithHand(CPoint point)
{
    const CPoint scroll = GetContextScrollPosition();
    const CPoint target(scroll.x - (point.x - m_ptLastButton.x), scroll.y - (point.y - m_ptLastButton.y));
    // The next move is measured from here, so each one adds only its own step.
    m_ptLastButton = point;
    // A target left of or above the start becomes 0 before the cast to unsigned, and a unit below
    // 1 counts as 1, which avoids a division by zero.
    const auto Units = [](int pixels, int unit) { return static_cast<UINT>(std::max(0, pixels) / std::max(1, unit)); };
    OnHScroll(SB_THUMBTRACK, Units(target.x, GetHorzUnit()), nullptr);
    OnVScroll(SB_THUMBTRACK, Units(target.y, GetVertUnit()), nullptr);
    RefreshPaletteState(true);
    Invalidate(FALSE);
    UpdateWindow();
    if (COrvella4View* other = GetOtherView()) {
        other->Invalidate(FALSE);
        other->UpdateWindow();
    }
}

void COrvella4View::OnLButtonUp(UINT nFlags, CPoint point)
{
    ReleaseCapture();
    // Asked before EndDrag, while the ruler still has its dragged ID.
    if (CViewRuler* ruler = DraggedRuler()) {
        ruler->EndDrag();
        if (m_pContext != nullptr)
            m_pContext->RefreshIfStale();
    } else {
        RefreshPaletteState(false);
        if (m_pContext != nullptr && MouseReachesContext())
            m_pContext->LeftButtonUp(ToPagePoint(point));
    }
    // A dragged margin or page handle may have ended the scanned layout.
    CheckScannedLayout(true);
    if (CZoomWnd* window = GetScanViewWindow())
        window->UpdateWindow();
    static_cast<void>(nFlags);
    Default();
}

void COrvella4View::OnRButtonDown(UINT nFlags, CPoint point)
{
    const CPaletteManager& palette = GetPaletteManager();
    const DWORD modes = palette.GetModeFlags();
    // These modes turn a right click into the properties menu: the properties mode itself, or
    // insert or delete with no tool checked. The return comes before SetCapture, so the view does
    // not hold the mouse while the menu is up.
    if ((modes & kModeProperties) != 0
        || ((modes & (kModeInsert | kModeDelete)) != 0 && palette.GetCheckedTool() == 0)) {
        m_ptLastButton = point;
        ShowScorePropertiesMenu(point);
        return;
    }
    SetCapture(this);
    m_ptLastButton = point;
    if (m_pContext != nullptr && MouseReachesContext())
        m_pContext->RightButtonDown(ToPagePoint(point), nFlags);
    Invalidate(FALSE);
}

void COrvella4View::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    OnRButtonDown(nFlags, point);
    Default();
}

void COrvella4View::OnRButtonUp(UINT, CPoint point)
{
    ReleaseCapture();
    if (m_pContext != nullptr && MouseReachesContext())
        m_pContext->RightButtonUp(ToPagePoint(point));
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    Default();
}

void COrvella4View::ShowScorePropertiesMenu(CPoint point)
{
    std::unique_ptr<CMenu> menu = LoadScoreViewMenu();
    if (menu == nullptr)
        return;
    // TrackPopupMenu expects screen coordinates, while the mouse message gave client ones.
    ClientToScreen(&point);
    menu->TrackPopupMenu(0, point.x, point.y, this);
}

void COrvella4View::OnMouseLeave()
{
    if (IsDocumentBusy())
        return;
    if (m_pContext != nullptr)
        m_pContext->MouseLeave();
    Invalidate(FALSE);
    Default();
}

BOOL COrvella4View::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The panes call each other: this one sets its flag and scrolls, then calls the other, whose
    // call back ends here with FALSE. The flag also stops MirrorScroll, so a scroll raised
    // meanwhile is not passed on twice.
    if (m_bMirroring)
        return FALSE;
    m_bMirroring = true;
    Invalidate(FALSE);
    const BOOL result = CScrollZoomView::OnMouseWheel(nFlags, zDelta, pt);
    if (m_pContext != nullptr && MouseReachesContext()) {
        // The page may have moved under a resting mouse, so the context is given a move with no
        // buttons at the last known point.
        const CPoint mouse = GetLastMousePoint();
        m_pContext->MouseMove(ToPagePoint(mouse), 0);
    }
    // A Ctrl wheel zooms, and the zoom already keeps the panes in step.
    if ((nFlags & MK_CONTROL) == 0) {
        if (COrvella4View* other = GetOtherView())
            other->OnMouseWheel(nFlags, zDelta, pt);
    }
    m_bMirroring = false;
    return result;
}

void COrvella4View::MirrorScroll(bool bHorz, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (m_bMirroring)
        return;
    auto* splitter = dynamic_cast<CEMFSplitter*>(GetParentSplitter(this, TRUE));
    const bool sideBySide = splitter != nullptr && splitter->GetLayoutMode() == CEMFSplitter::kSideBySide;
    // Side by side, only horizontal scrolling is shared; in another layout, or without a splitter,
    // only vertical.
    if (bHorz != sideBySide)
        return;
    COrvella4View* other = GetOtherView();
    if (other == nullptr)
        return;
    // The other pane scrolls without repeating the code back here.
    other->m_bMirroring = true;
    if (bHorz)
        other->OnHScroll(nSBCode, nPos, pScrollBar);
    else
        other->OnVScroll(nSBCode, nPos, pScrollBar);
    other->m_bMirroring = false;
}

void COrvella4View::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    MirrorScroll(true, nSBCode, nPos, pScrollBar);
    CScrollZoomView::OnHScroll(nSBCode, nPos, pScrollBar);
    // Null rectangle and region mean the whole client area. It is only marked for painting here,
    // not painted at once.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
}

void COrvella4View::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    MirrorScroll(false, nSBCode, nPos, pScrollBar);
    CScrollZoomView::OnVScroll(nSBCode, nPos, pScrollBar);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
}

BOOL COrvella4View::OnSetCursor(CWnd*, UINT, UINT)
{
    // The parameters are ignored and the last mouse point is used, which is why
    // RefreshPaletteState can call this outside a cursor message.
    const CPoint mouse = GetLastMousePoint();
    if (mouse.x < kRulerStrip || mouse.y < kRulerStrip)
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    else
        SetCursor(GetPaletteManager().GetCursor());
    return TRUE;
}

} // namespace ov
