// COrvella4View: what its editing controller asks of it (IScoreContextView).

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Document/Orvella4Doc.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/SelectionRect.h"

#include <cmath>

namespace ov {

// Serves the score context's requests for geometry, scrolling, painting, timers and posted
// commands. Rectangles move between two coordinate systems here: the client area, and the scrolled
// page area that begins at the scroll position and is narrowed by the ruler strip. GetPageArea
// yields the second, GetPageDC clips to it, and InvalidateContext turns it back into client
// pixels. A device context taken with AcquirePainter must be handed back through ReleasePainter.
CRect COrvella4View::GetContextClientRect() const
{
    CRect client;
    GetClientRect(&client);
    return client;
}

CPoint COrvella4View::GetContextScrollPosition() const
{
    const CSize position = GetScrollPosition();
    return CPoint(position.cx, position.cy);
}

void COrvella4View::ScrollContextTo(CPoint point, int mode, bool companion)
{
    // The other view is called with companion false; passing true on would make the two views call
    // each other without end.
    if (companion) {
        if (COrvella4View* other = GetOtherView())
            other->ScrollContextTo(point, mode, false);
    }
    // Any other mode scrolls only when the point is out of sight.
    if (mode != kScrollToTopLeft) {
        CRect visible = GetContextClientRect();
        visible.right -= kRulerStrip;
        visible.bottom -= kRulerStrip;
        visible.OffsetRect(GetContextScrollPosition());
        if (visible.PtInRect(point))
            return;
    }
    ScrollToPosition(point);
}

ScoreContext* COrvella4View::ActivateOtherView()
{
    COrvella4View* other = GetOtherView();
    auto* frame = dynamic_cast<CFrameWnd*>(GetParentFrame());
    if (other == nullptr || frame == nullptr)
        return nullptr;
    frame->SetActiveView(other, TRUE);
    return other->GetContext();
}

void COrvella4View::InvalidateContext(const CRect* rect)
{
    if (rect == nullptr) {
        Invalidate(FALSE);
        return;
    }
    CRect client = *rect;
    const CPoint scroll = GetContextScrollPosition();
    // Page coordinates become client ones: with a scroll of 300 and a strip of 20, an edge at 310
    // lands at 310 + 20 - 300 = 30.
    client.OffsetRect(kRulerStrip - scroll.x, kRulerStrip - scroll.y);
    InvalidateRect(&client, FALSE);
}

void COrvella4View::StartContextTimer(UINT id, UINT milliseconds)
{
    SetTimer(id, milliseconds);
}

void COrvella4View::StopContextTimer(UINT id)
{
    KillTimer(id);
}

CDC* COrvella4View::AcquirePainter()
{
    return GetPageDC();
}

CDC* COrvella4View::GetPageDC()
{
    CDC* dc = GetDC();
    if (dc == nullptr)
        return nullptr;
    // OnPrepareDC comes before the clipping because IntersectClipRect takes logical coordinates,
    // and the area is given in scrolled ones.
    OnPrepareDC(dc);
    // The rulers keep their strips: the pages' drawing stays off them.
    const CRect area = GetPageArea();
    dc->IntersectClipRect(area.left, area.top, area.right, area.bottom);
    return dc;
}

CRect COrvella4View::GetPageArea() const
{
    CRect client;
    GetClientRect(&client);
    const CPoint scroll = GetContextScrollPosition();
    return CRect(scroll.x, scroll.y, scroll.x + client.Width() - kRulerStrip, scroll.y + client.Height() - kRulerStrip);
}

void COrvella4View::RedrawPageArea()
{
    // Qt draws only inside a paint event: the page area is painted anew at
    // the next one, which draws the score's changed pages.
    const CRect area = GetPageArea();
    // InvalidateContext adds the strip and takes off the scroll, so the marked part runs from the
    // strip to the client's right and bottom edges and leaves the rulers out.
    InvalidateContext(&area);
}

void COrvella4View::ReleasePainter(CDC* dc)
{
    ReleaseDC(dc);
}

bool COrvella4View::IsDocumentBusy() const
{
    const COrvella4Doc* document = GetScoreDocument();
    return document != nullptr && document->IsRunningTask();
}

bool COrvella4View::IsPlaying() const
{
    // Without a MIDI model nothing plays.
    return false;
}

void COrvella4View::RepaintAllViews()
{
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::ShowPointerPosition(CPoint layoutPoint)
{
    ShowCursorPosition(layoutPoint);
}

int COrvella4View::GetContextZoomPercent() const
{
    // Rounded up: 66.2 is reported as 67.
    return static_cast<int>(std::ceil(GetZoomPercent()));
}

void COrvella4View::ZoomContextTo(const CRect& rect)
{
    if (GetZoom() <= 0.0)
        return;
    // The zoom is a percentage: at 200, pixel 300 gives model 150, with any fraction cut off. The
    // test above keeps a zero zoom out of the division.
    const auto Model = [this](int pixels) { return static_cast<int>(static_cast<double>(pixels) * 100.0 / GetZoom()); };
    CSelectionRect band;
    band.Init(CViewPoint{rect.TopLeft(), CPoint(Model(rect.left), Model(rect.top))});
    band.Update(CViewPoint{CPoint(rect.right, rect.bottom), CPoint(Model(rect.right), Model(rect.bottom))});
    ZoomToRect(band, kZoomCentred);
}

void COrvella4View::PostContextCommand(UINT id)
{
    // Posted, not sent: the command runs from the message queue after the current handler has
    // returned.
    PostMessage(WM_COMMAND, id);
}

} // namespace ov
