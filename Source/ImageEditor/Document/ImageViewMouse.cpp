// CImageView: the tools' mouse handling, auto-scroll and cursors.

#include "ImageEditor/Document/ImageView.h"

#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <array>
#include <cstdlib>

namespace ov {

namespace {

// Pixels from the client edge within which a drag scrolls, and the step.
constexpr int kScrollMargin = 10;
// One step is added for each mouse move with a button held, not by a timer.
constexpr int kScrollStep = 10;
constexpr UINT kToolCursor = 292;
constexpr UINT kZoomCursor = 20603;
// The standard cursor of each hit code.
constexpr std::array<UINT, 10> kHitCursors = { 32512, 32646, 32644, 32644, 32645,
                                               32645, 32642, 32642, 32643, 32643 };

} // namespace

void CImageView::ZoomToolStep(CPoint content, int step)
{
    CImageDoc* document = GetImageDoc();
    document->BeginBusyStatus();
    // Zooming out stops at 10 %: the keys and the wheel reach 8 %.
    if (step > 0 ? m_nZoomIndex < static_cast<int>(kZoomPercents.size()) - 1 : m_nZoomIndex >= 2) {
        // The anchor is converted before the index changes, because ToPage uses the current zoom.
        // It is stored in page pixels, which mean the same point at both zoom steps.
        m_zoomAnchor = ToPage(content);
        m_nZoomIndex += step;
        // Set before UpdateAllViews, whose null sender makes it reach this view as well.
        m_bZoomAnchorPending = true;
        document->UpdateAllViews(nullptr);
    }
    document->EndBusyStatus();
}

// Sorts a press by what it hits. Inside a selection that does not float yet, it lifts the picture
// and starts moving it; inside a floating one, it just moves it. A left press outside commits a
// floating picture and begins a new selection. With no floating picture, a press on a handle goes
// straight to BeginTrack.
void CImageView::SelectButtonDown(CPoint content, bool left)
{
    CImageDoc* document = GetImageDoc();
    const int hit = m_tracker.HitTest(content);
    const bool floating = document->GetFloatingImage() != nullptr;
    if (hit == CSelectionTracker::kInside && !floating) {
        if (left)
            document->BeginBusyStatus();
        Invalidate();
        // Held in content positions; TrackSelection subtracts it from the moved rectangle to show
        // the distance.
        m_liftOrigin = m_tracker.m_rect.TopLeft();
        // Left lifts the picture out of the page; right lifts a copy.
        LiftToFloating(left, nullptr);
        // Only the left button opened the busy status, so only it closes it.
        if (left)
            document->EndBusyStatus();
    } else if (floating && hit != CSelectionTracker::kInside && (!left || hit != CSelectionTracker::kOutside)) {
        // A floating picture is not resized.
        return;
    } else if (left && hit == CSelectionTracker::kOutside) {
        if (floating) {
            document->BeginBusyStatus();
            // The order matters: CommitEdit needs the floating picture and the old tracker
            // rectangle, so the picture is released after it and BeginTrack starts the new
            // rectangle last.
            CommitEdit();
            document->SetFloatingImage(nullptr);
            DeleteFloatingBitmap();
            document->EndBusyStatus();
        }
        document->UpdateAllViews(nullptr);
    }
    m_tracker.BeginTrack(content, this, hit);
}

void CImageView::OnLButtonDown(UINT, CPoint point)
{
    CImageDoc* document = GetImageDoc();
    if (document == nullptr || document->GetCurrentPage() == nullptr)
        return;
    const CPoint content = ToContent(point);
    switch (document->GetTool()) {
    case CImageDoc::kToolSelect:
        SelectButtonDown(content, true);
        break;
    case CImageDoc::kToolBrush:
        m_stroke.clear();
        // The first point is stored on the press, so a click without a move still leaves one
        // point, which RenderEdit turns into a dot.
        m_stroke.push_back(ToPage(content));
        m_tracker.BeginTrack(content, this, m_tracker.HitTest(content));
        Invalidate();
        break;
    case CImageDoc::kToolLine:
    case CImageDoc::kToolDeskew:
        m_tracker.BeginTrack(content, this, m_tracker.HitTest(content));
        Invalidate();
        break;
    case CImageDoc::kToolZoom:
        // No track is started, so OnLButtonUp returns early for this tool.
        ZoomToolStep(content, 1);
        break;
    default:
        break;
    }
}

void CImageView::OnRButtonDown(UINT, CPoint point)
{
    CImageDoc* document = GetImageDoc();
    if (document == nullptr || document->GetCurrentPage() == nullptr)
        return;
    const CPoint content = ToContent(point);
    if (document->GetTool() == CImageDoc::kToolSelect)
        SelectButtonDown(content, false);
    else if (document->GetTool() == CImageDoc::kToolZoom)
        ZoomToolStep(content, -1);
}

// A picture copied by a right drag keeps floating where it was dropped; a later left press outside
// it merges it through SelectButtonDown.
void CImageView::OnRButtonUp(UINT, CPoint)
{
    // Every drag ends with its button, so that no capture outlives it.
    if (m_tracker.IsTracking())
        m_tracker.EndTrack(TRUE);
}

// Scrolls when the pointer is near or beyond exactly one of two opposite edges. In a client area
// 500 high, y = 495 scrolls down and y = -3 scrolls up. In one only 15 high, y = 8 is near both
// edges and does not scroll vertically.
void CImageView::AutoScroll(CPoint client)
{
    CRect area;
    GetClientRect(&area);
    const int fromBottom = area.bottom - client.y;
    const int fromRight = area.right - client.x;
    const int dy = fromBottom < kScrollMargin && client.y >= kScrollMargin    ? kScrollStep
                   : client.y < kScrollMargin && fromBottom >= kScrollMargin ? -kScrollStep
                                                                             : 0;
    const int dx = fromRight < kScrollMargin && client.x > kScrollMargin - 1  ? kScrollStep
                   : client.x <= kScrollMargin - 1 && fromRight >= kScrollMargin ? -kScrollStep
                                                                                  : 0;
    if (dx != 0 || dy != 0)
        OnScrollBy(CSize(dx, dy), TRUE);
}

void CImageView::OnMouseMove(UINT nFlags, CPoint point)
{
    CImageDoc* document = GetImageDoc();
    if (document == nullptr || document->GetCurrentPage() == nullptr)
        return;
    if ((nFlags & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        ShowPosition(ToPage(ToContent(point)));
        return;
    }
    // Scrolling comes before the conversion, since it changes which content position lies under
    // the same client point.
    AutoScroll(point);
    const CPoint content = ToContent(point);
    const bool left = (nFlags & MK_LBUTTON) != 0;
    switch (document->GetTool()) {
    case CImageDoc::kToolSelect:
        TrackSelection(content, nFlags);
        break;
    case CImageDoc::kToolLine:
    case CImageDoc::kToolDeskew:
        if (!left || !m_tracker.IsTracking())
            break;
        m_tracker.TrackTo(content);
        Invalidate();
        if (!m_tracker.m_rect.IsRectEmpty()) {
            ShowPosition(ToPage(m_tracker.m_rect.TopLeft()));
            const CPoint end = ToPage(content);
            ShowSize(std::abs(end.x), std::abs(end.y));
        }
        break;
    case CImageDoc::kToolBrush:
        // A move with no track running, for instance when the button went down outside this view,
        // adds nothing to the stroke.
        if (!left || !m_tracker.IsTracking())
            break;
        m_tracker.TrackTo(content);
        Invalidate();
        // The stroke itself is in m_stroke; the start of the tracker rectangle is just carried
        // along with the pointer.
        m_tracker.m_rect.left = content.x;
        m_tracker.m_rect.top = content.y;
        m_stroke.push_back(ToPage(content));
        ShowPosition(ToPage(content));
        break;
    default:
        break;
    }
}

void CImageView::TrackSelection(CPoint content, UINT nFlags)
{
    if (!m_tracker.IsTracking())
        return;
    const CPoint scroll = GetDeviceScrollPosition();
    if (GetImageDoc()->GetFloatingImage() != nullptr) {
        // Only the rectangles the picture leaves and enters are repainted.
        CRect shown = m_tracker.m_rect;
        // The tracker works in content positions and InvalidateRect in client positions, so the
        // scroll position is taken off. The old rectangle is invalidated before TrackTo moves it
        // and the new one after.
        shown.OffsetRect(-scroll.x, -scroll.y);
        InvalidateRect(&shown);
        m_tracker.TrackTo(content);
        shown = m_tracker.m_rect;
        shown.OffsetRect(-scroll.x, -scroll.y);
        InvalidateRect(&shown);
        ShowPosition(ToPage(content));
        // The size pane shows the distance moved, in page pixels: at 200 %, a left edge dragged
        // from 100 to 150 shows 25.
        ShowSize(ToPage(m_tracker.m_rect.left - m_liftOrigin.x), ToPage(m_tracker.m_rect.top - m_liftOrigin.y));
        return;
    }
    // Without a floating picture a right drag does not change the selection.
    if ((nFlags & MK_RBUTTON) != 0)
        return;
    m_tracker.TrackTo(content);
    Invalidate();
    // The copy is normalised for the status texts only; the tracker's rectangle keeps its
    // direction while the drag goes on.
    CRect selection = m_tracker.m_rect;
    selection.NormalizeRect();
    if (!selection.IsRectEmpty()) {
        const CPoint topLeft = ToPage(selection.TopLeft());
        const CPoint bottomRight = ToPage(CPoint(selection.right, selection.bottom));
        ShowPosition(topLeft);
        ShowSize(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    }
}

void CImageView::OnLButtonUp(UINT, CPoint)
{
    CImageDoc* document = GetImageDoc();
    if (document == nullptr || !m_tracker.IsTracking())
        return;
    // Taken before EndTrack, so that deskewing uses the line's ends as they were dragged.
    const CRect drawn = m_tracker.m_rect;
    switch (document->GetTool()) {
    case CImageDoc::kToolSelect:
        m_tracker.EndTrack(TRUE);
        if (document->GetFloatingImage() == nullptr) {
            // A selection dragged past the page ends one pixel outside it.
            const CSize zoomed = GetZoomedPageSize();
            CRect cut;
            // InnerPageRect takes this extra pixel off again, so a drag over the whole page still
            // covers its edges. With a zoomed page of 500 x 700, a drag from (450, 600) to (560,
            // 800) is cut to (450, 600) to (501, 701).
            cut.IntersectRect(m_tracker.m_rect, CRect(-1, -1, zoomed.cx + 1, zoomed.cy + 1));
            m_tracker.m_rect = cut;
            if (!cut.IsRectEmpty())
                ShowPosition(ToPage(cut.TopLeft()));
        }
        break;
    case CImageDoc::kToolLine:
    case CImageDoc::kToolBrush:
        document->BeginBusyStatus();
        m_tracker.EndTrack(document->GetTool() == CImageDoc::kToolBrush);
        // The undo copy must exist before CommitEdit replaces the page; if it cannot be made, the
        // edit is not merged. The rectangle is emptied afterwards because RenderEdit takes the
        // line from it.
        if (document->SaveUndoCopy() != 0)
            CommitEdit();
        m_tracker.m_rect.SetRectEmpty();
        document->EndBusyStatus();
        break;
    case CImageDoc::kToolDeskew:
        document->BeginBusyStatus();
        m_tracker.EndTrack(TRUE);
        document->DeskewAlongLine(ToPage(drawn.TopLeft()), ToPage(CPoint(drawn.right, drawn.bottom)));
        m_tracker.m_rect.SetRectEmpty();
        document->EndBusyStatus();
        break;
    default:
        // If the tool was changed during the drag, the track still ends with the button.
        m_tracker.EndTrack(TRUE);
        break;
    }
}

BOOL CImageView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    const CImageDoc* document = GetImageDoc();
    if (nHitTest == HTCLIENT && document != nullptr) {
        const int tool = document->GetTool();
        UINT cursor = 0;
        if (tool == CImageDoc::kToolSelect) {
            CPoint mouse;
            // The message carries no position, so the pointer is read in screen positions and
            // converted to client and then content positions for the hit test.
            GetCursorPos(&mouse);
            ScreenToClient(&mouse);
            const int hit = m_tracker.HitTest(ToContent(mouse));
            // Around a floating picture only its inside gets a cursor from the table, as it can be
            // moved but not resized; elsewhere cursor stays 0 and the base class decides. The
            // modulo keeps the index within the ten entries.
            if (hit == CSelectionTracker::kInside || document->GetFloatingImage() == nullptr)
                cursor = kHitCursors[static_cast<std::size_t>(hit) % kHitCursors.size()];
        } else if (tool >= CImageDoc::kToolLine && tool <= CImageDoc::kToolDeskew) {
            cursor = kToolCursor;
        } else if (tool == CImageDoc::kToolZoom) {
            cursor = kZoomCursor;
        }
        if (cursor != 0) {
            SetCursor(LoadCursorA(nullptr, cursor));
            return TRUE;
        }
    }
    return CScrollView::OnSetCursor(pWnd, nHitTest, message);
}

} // namespace ov
