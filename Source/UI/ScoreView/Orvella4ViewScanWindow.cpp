// COrvella4View: what the scan view window shows, fed by the mouse and
// drawn from the score or from the part's page images.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"

namespace ov {

namespace {

// COLORREF keeps red in the low byte, then green, then blue: this one is an even light grey, and
// the next, with blue reduced to 0xC0, is a pale yellow.
constexpr COLORREF kScanScoreBackground = 0xCCCCCC;
constexpr COLORREF kScanImageBackground = 0xC0FFFF;

} // namespace

// Acts when the window is shown and tracking. A window with the score as its source takes the
// client point unchanged; otherwise the point is first mapped to a point of a page image.
void COrvella4View::FeedScanViewWindow(CPoint clientPoint)
{
    CZoomWnd* window = GetScanViewWindow();
    if (window == nullptr || !window->IsShown() || (window->GetFlags() & CZoomWnd::kOptionTracking) == 0)
        return;
    window->SetOwner(this);
    // Kept for the comparison at the end: when the image index changes, a second refresh without a
    // point follows.
    const int previous = m_nScanImageIndex;
    if ((window->GetFlags() & CZoomWnd::kOptionScoreSource) != 0) {
        m_nScanImageIndex = 0;
        window->Refresh(&clientPoint, window->GetContextValue(), false);
    } else if (m_pContext != nullptr) {
        // The mapping also updates the image index. A negative index means that no image lies
        // under the point, and the window's image is then dropped.
        const CPoint imagePoint = m_pContext->MapToPageImage(ToPagePoint(clientPoint), m_nScanImageIndex);
        if (m_nScanImageIndex < 0)
            window->LoadImage(nullptr, 0);
        else
            window->Refresh(&imagePoint, window->GetContextValue(), false);
    }
    if (m_nScanImageIndex != previous)
        window->Refresh(nullptr, window->GetContextValue(), true);
}

void COrvella4View::DrawScanView(CDC* pDC, int /*nContextValue*/)
{
    OnDrawZoomWindow(pDC);
}

// Returns FALSE when nothing was drawn, which includes the time this view holds the mouse capture.
// TRUE also covers a score-source window without an image or without a usable scale.
BOOL COrvella4View::OnDrawZoomWindow(CDC* pDC)
{
    CZoomWnd* window = GetScanViewWindow();
    if (GetCapture() == this || pDC == nullptr || window == nullptr || !window->IsShown() || m_pContext == nullptr)
        return FALSE;
    const int percent = window->GetZoomPercent();
    CRect client;
    window->GetClientRect(&client);
    const CPoint middle(client.Width() / 2, client.Height() / 2);

    // Comes before the part is asked for its image, so that the lookup works on a refreshed
    // context.
    m_pContext->RefreshIfStale();
    CString path;
    int pageInFile = 0;
    const CPart* part = m_pContext->GetPart();
    if (part != nullptr && part->GetPageImage(m_nScanImageIndex, path, pageInFile))
        window->LoadImage(path, pageInFile + 1);
    else
        window->LoadImage(nullptr, 0);

    if ((window->GetFlags() & CZoomWnd::kOptionScoreSource) != 0) {
        if (window->GetImage() == nullptr)
            return TRUE;
        // The magnification at which a page shows as large as its image
        // does at the window's percentage.
        const CSize page = m_pContext->GetPageSize();
        const double imageScale = part->GetPageImageScale(m_nScanImageIndex, page.cx, page.cy);
        const double viewZoom = GetZoom();
        if (imageScale <= 0.0 || viewZoom <= 0.0)
            return TRUE;
        // With the window at 150 percent and an image scale of 2, the score is painted at zoom 75.
        const double zoom = percent / imageScale;
        // The centre is a client point of this view: the same place of the
        // pages at the window's magnification.
        const CPoint pagePoint = ToPagePoint(window->GetCentre());
        // A page point at 400 with view zoom 100 moves to 300 at zoom 75. With a middle of 120 the
        // origin is 180, so the point is drawn at 300 - 180 = 120, the middle of the window.
        const CPoint origin(static_cast<int>(pagePoint.x * zoom / viewZoom) - middle.x,
                            static_cast<int>(pagePoint.y * zoom / viewZoom) - middle.y);
        pDC->FillSolidRect(&client, kScanScoreBackground);
        CPaletteManager& palette = GetPaletteManager();
        const DWORD savedModes = palette.GetModeFlags();
        palette.SetModeFlags(kModeNudge, 0);
        // The context is shared with the view's own drawing, so its zoom and the palette's modes
        // are changed just for this paint and must both be put back afterwards.
        m_pContext->SetZoom(zoom);
        const int saved = pDC->SaveDC();
        pDC->SetViewportOrg(-origin.x, -origin.y);
        m_pContext->Paint(pDC, CRect(origin, client.Size()));
        pDC->RestoreDC(saved);
        m_pContext->SetZoom(viewZoom);
        palette.SetModeFlags(~DWORD(0), savedModes);
        return TRUE;
    }

    const CPoint centre = window->GetCentre();
    // Here the centre is a point of the unscaled image: 400 at 50 percent becomes 200, less half
    // the client size. The bitmap is then placed at the negated origin.
    const CPoint origin(centre.x * percent / 100 - middle.x, centre.y * percent / 100 - middle.y);
    pDC->FillSolidRect(&client, kScanImageBackground);
    if (CBitmap* bitmap = window->GetScaledBitmap(percent)) {
        const CSize size = bitmap->GetSize();
        const CRect source(CPoint(0, 0), size);
        const CRect destination(CPoint(-origin.x, -origin.y), size);
        pDC->DrawBitmap(&destination, bitmap, &source);
    }
    return TRUE;
}

} // namespace ov
