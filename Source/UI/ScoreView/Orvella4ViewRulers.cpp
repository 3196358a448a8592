// COrvella4View: the two rulers along its top and left edges.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Document/Document.h"
#include "Score/Pagging/ScoreContext.h"

namespace ov {

// Links the view's two rulers to its score context. Through CRulerSite the rulers read the page
// origin, scroll position, sizes and zoom from the view, and send marker moves and repaint
// requests back to it. The unit scale follows the zoom as a percentage: at 50 a ruler unit is half
// its layout constant, for centimetres (1) or inches (0).
double COrvella4View::GetRulerUnitScale() const
{
    switch (GetDisplayUnits()) {
    case 1:
        return GetZoom() * kLayoutPerCentimetre / 100.0;
    case 0:
        return GetZoom() * kLayoutPerInch / 100.0;
    default:
        return 1.0;
    }
}

void COrvella4View::RefreshRulers()
{
    // Pane 0 never fills the rulers, nor does a view with no panes counted or no context.
    if (m_nPaneCount == 0 || m_nPaneIndex == 0 || m_pContext == nullptr)
        return;
    m_pContext->FillRulers(m_rulerLeft, m_rulerTop);
}

void COrvella4View::OnRulerMarkerMoved(int nMarkerID, int nPosition)
{
    if (m_pContext == nullptr)
        return;
    // The context moves the handle first, so the update that follows draws the new position in the
    // document's views.
    m_pContext->MoveHandle(nMarkerID, nPosition);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

CPoint COrvella4View::CRulerSite::GetPageOrigin() const
{
    return m_view.m_pContext != nullptr ? m_view.m_pContext->GetPageTopLeft(true) : CPoint(0, 0);
}

CPoint COrvella4View::CRulerSite::GetScrollPosition() const
{
    return m_view.GetContextScrollPosition();
}

CSize COrvella4View::CRulerSite::GetPageSize() const
{
    return m_view.GetPageSize();
}

double COrvella4View::CRulerSite::GetZoom() const
{
    return m_view.GetZoom();
}

double COrvella4View::CRulerSite::GetRulerUnitPixels() const
{
    return m_view.GetRulerUnitScale();
}

CSize COrvella4View::CRulerSite::GetRulerClientSize() const
{
    const CRect client = m_view.GetContextClientRect();
    return CSize(client.Width(), client.Height());
}

void COrvella4View::CRulerSite::OnRulerMarkerMoved(int nMarkerID, int nPosition)
{
    m_view.OnRulerMarkerMoved(nMarkerID, nPosition);
}

void COrvella4View::CRulerSite::RepaintRulers()
{
    // Repainting the rulers means invalidating the whole view, without erasing its background.
    m_view.Invalidate(FALSE);
}

} // namespace ov
