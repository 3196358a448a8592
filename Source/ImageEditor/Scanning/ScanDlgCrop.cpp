// CScanDlg: editing the crop rectangle on the preview with the mouse.

#include "ImageEditor/Scanning/ScanDlg.h"

#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <algorithm>

namespace ov {

namespace {

// Turns mouse input over the preview into a crop rectangle in picture coordinates. A press
// hit-tests the edges and either grabs some of them or starts a new empty rectangle; moves with
// the button held shift the grabbed edges and copy the result into the preview control's
// selection; the release applies the last position and ends the drag. Client points pass through
// ToPreviewPoint before they meet m_crop. The mouse handlers also note whether the mouse is over
// the preview, and OnMouseMove picks the cursor that OnSetCursor then applies.
constexpr int kCropGrabMargin = 8;
constexpr int kCropSmallSide = 32;

// Whether the point lies in the band, clipped to the client rectangle.
bool InCropBand(const CRect& band, const CRect& client, CPoint point)
{
    CRect clipped;
    if (!clipped.IntersectRect(band, client))
        return false;
    return point.x >= clipped.left && point.x < clipped.right && point.y >= clipped.top && point.y < clipped.bottom;
}

// The area contains the point, its right and bottom edges included.
bool InPreviewArea(const CRect& area, CPoint point)
{
    return point.x >= area.left && point.x <= area.right && point.y >= area.top && point.y <= area.bottom;
}

} // namespace

CPoint CScanDlg::ToPreviewPoint(CPoint point) const
{
    // Clamping pins a drag that leaves the preview to its border. The inner max keeps the upper
    // bound at or above the lower one, which std::clamp requires.
    point.x = std::clamp<LONG>(point.x, m_previewArea.left, std::max(m_previewArea.left, m_previewArea.right));
    point.y = std::clamp<LONG>(point.y, m_previewArea.top, std::max(m_previewArea.top, m_previewArea.bottom));
    const CPoint origin = m_preview.PictureOrigin();
    return CPoint(point.x - m_previewArea.left - origin.x, point.y - m_previewArea.top - origin.y);
}

int CScanDlg::HitTestCrop(CPoint point) const
{
    if (m_crop.IsRectEmpty())
        return 0;
    const int smaller = std::min(m_crop.Width(), m_crop.Height());
    // The margin shrinks for small crops so that the bands of opposite edges leave a free middle:
    // a side of 20 gives 5, and 10 pixels stay between the bands. Under 4 the margin is 0, the
    // bands are empty and no edge can be grabbed.
    const int m = smaller < kCropSmallSide ? smaller / 4 : kCropGrabMargin;
    CRect client;
    m_preview.GetClientRect(&client);
    // The client rectangle in picture coordinates.
    const CPoint origin = m_preview.PictureOrigin();
    client.OffsetRect(-origin.x, -origin.y);
    const CRect& c = m_crop;
    int edges = 0;
    // The bands reach past the corners, so a point near a corner lies in two of them and gets both
    // bits, for example 1 | 2 = 3 at the top left.
    if (InCropBand(CRect(c.left - m, c.top - m, c.left + m, c.bottom + m), client, point))
        edges |= kEdgeLeft;
    if (InCropBand(CRect(c.left - m, c.top - m, c.right + m, c.top + m), client, point))
        edges |= kEdgeTop;
    if (InCropBand(CRect(c.right - m, c.top - m, c.right + m, c.bottom + m), client, point))
        edges |= kEdgeRight;
    if (InCropBand(CRect(c.left - m, c.bottom - m, c.right + m, c.bottom + m), client, point))
        edges |= kEdgeBottom;
    return edges;
}

HCURSOR CScanDlg::CursorForEdges(int edges) const
{
    switch (edges) {
    case kEdgeLeft:
    case kEdgeRight:
        return m_hWestEast;
    case kEdgeTop:
    case kEdgeBottom:
        return m_hNorthSouth;
    case kEdgeLeft | kEdgeTop:
    case kEdgeRight | kEdgeBottom:
        return m_hNorthWestSouthEast;
    case kEdgeTop | kEdgeRight:
    case kEdgeLeft | kEdgeBottom:
        return m_hNorthEastSouthWest;
    default:
        return m_hCross;
    }
}

void CScanDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bMouseOverPreview = InPreviewArea(m_previewArea, point);
    if (m_bMouseOverPreview && (nFlags & MK_LBUTTON) != 0 && m_bPreviewShown && !m_bDragging) {
        const CPoint picture = ToPreviewPoint(point);
        m_nDragEdges = HitTestCrop(picture);
        // No edge was hit, so a new rectangle starts at the point. The edges stay 0, which
        // MoveCropEdges takes as the bottom-right corner.
        if (m_nDragEdges == 0) {
            m_crop = CRect(picture, picture);
            m_preview.m_selection.SetRectEmpty();
            m_preview.Invalidate();
        }
        m_bDragging = TRUE;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

namespace {

// Moves the named edges (the bottom-right corner for none) to the point.
CRect MoveCropEdges(CRect rect, int edges, CPoint point)
{
    if (edges == 0)
        edges = CScanDlg::kEdgeRight | CScanDlg::kEdgeBottom;
    if (edges & CScanDlg::kEdgeLeft)
        rect.left = point.x;
    if (edges & CScanDlg::kEdgeTop)
        rect.top = point.y;
    if (edges & CScanDlg::kEdgeRight)
        rect.right = point.x;
    if (edges & CScanDlg::kEdgeBottom)
        rect.bottom = point.y;
    rect.NormalizeRect();
    return rect;
}

} // namespace

void CScanDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    m_bMouseOverPreview = InPreviewArea(m_previewArea, point);
    if (m_bPreviewShown) {
        const CPoint picture = ToPreviewPoint(point);
        if ((nFlags & MK_LBUTTON) != 0 && m_bDragging) {
            // During a drag the cursor follows the grabbed edges, not a new hit test under the
            // mouse.
            if (m_bMouseOverPreview)
                m_hCurrentCursor = CursorForEdges(m_nDragEdges);
            const CRect moved = MoveCropEdges(m_crop, m_nDragEdges, picture);
            m_preview.m_selection = moved;
            m_preview.Invalidate();
            m_crop = moved;
        } else if (m_bMouseOverPreview) {
            m_hCurrentCursor = CursorForEdges(HitTestCrop(picture));
        }
    }
    Default();
}

void CScanDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bMouseOverPreview = InPreviewArea(m_previewArea, point);
    // A click on free space without a move leaves the rectangle empty here, and CropFinalPage
    // takes that as no crop.
    if (m_bPreviewShown && m_bDragging)
        m_crop = MoveCropEdges(m_crop, m_nDragEdges, ToPreviewPoint(point));
    m_bDragging = FALSE;
    CDialog::OnLButtonUp(nFlags, point);
}

BOOL CScanDlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bMouseOverPreview && m_bPreviewShown && m_hCurrentCursor != nullptr) {
        SetCursor(m_hCurrentCursor);
        return TRUE;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CScanDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    // The low bits are 0 when the dialog is being deactivated. On activation the cursor is set
    // from the current mouse position, as no mouse move may have come yet.
    if ((nState & 0x3) == 0)
        return;
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    if (InPreviewArea(m_previewArea, point) && m_bPreviewShown)
        SetCursor(CursorForEdges(HitTestCrop(ToPreviewPoint(point))));
}

} // namespace ov
