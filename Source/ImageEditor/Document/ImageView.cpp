// CImageView: creation, updates, drawing, zoom, keys, wheel, scrolling,
// activation and the status texts.

#include "ImageEditor/Document/ImageView.h"

#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Records/ImageBitmaps.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/StatusBarMac.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "QtKit/TaskEvent.h"

#include <QEvent>

namespace ov {

namespace {

constexpr UINT kPageStatusText = 24695;
constexpr UINT kKeypadPlus = 0x6B;
constexpr UINT kKeypadMinus = 0x6D;
// Scroll codes: low byte horizontal, high byte vertical, 0xFF for none.
constexpr UINT kNoScroll = 0xFF;
// Codes for either direction, with the values of the Windows SB_ codes: 0 and 1 go a line back or
// on, 2 and 3 a page, and 5 goes to a given position.
constexpr UINT kLineUp = 0;
constexpr UINT kLineDown = 1;
constexpr UINT kPageUp = 2;
constexpr UINT kPageDown = 3;
constexpr UINT kThumbTrack = 5;
// Flag bit in the wheel message's nFlags that keeps a sideways wheel from zooming.
constexpr UINT kHorizontalWheel = 0x8000;

// Leaves the vertical byte at "none": line down gives 0xFF01 here and 0x01FF from VerticalScroll.
UINT HorizontalScroll(UINT code)
{
    return (kNoScroll << 8) | code;
}

UINT VerticalScroll(UINT code)
{
    return (code << 8) | kNoScroll;
}

} // namespace

IMPLEMENT_DYNCREATE(CImageView, CScrollView)

CImageView::CImageView() = default;

CImageView::~CImageView() = default;

// Null when the view has no document or one of another class, so callers test it.
CImageDoc* CImageView::GetImageDoc() const
{
    return dynamic_cast<CImageDoc*>(GetDocument());
}

// Page pixels to zoomed pixels, fraction dropped: 33 at 50% gives 16.
int CImageView::ToContent(int pagePixels) const
{
    return static_cast<int>(pagePixels * static_cast<double>(GetZoomPercent()) / 100.0);
}

// The reverse of ToContent, also truncating. A round trip can lose a pixel: at 50%, 33 becomes 16
// and then 32.
int CImageView::ToPage(int content) const
{
    return static_cast<int>(content / (static_cast<double>(GetZoomPercent()) / 100.0));
}

CPoint CImageView::ToPage(CPoint content) const
{
    return CPoint(ToPage(content.x), ToPage(content.y));
}

CRect CImageView::ToPage(const CRect& content) const
{
    return CRect(ToPage(content.left), ToPage(content.top), ToPage(content.right), ToPage(content.bottom));
}

// Unlike the int overload this applies no zoom; it only adds the scroll offset. With a scroll of
// 200, client x 10 is content x 210, which ToPage turns into page x 420 at 50%.
CPoint CImageView::ToContent(CPoint client) const
{
    const CPoint scroll = GetDeviceScrollPosition();
    return CPoint(client.x + scroll.x, client.y + scroll.y);
}

CSize CImageView::GetZoomedPageSize() const
{
    const CImageDoc* document = GetImageDoc();
    const ImageRecord* page = document != nullptr ? document->GetCurrentPage() : nullptr;
    if (page == nullptr)
        return CSize(0, 0);
    return CSize(ToContent(GetImageWidth(page)), ToContent(GetImageHeight(page)));
}

int CImageView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    InstallMessageFilter({ QEvent::KeyPress });
    if (IImageDocumentHost* host = GetImageDocumentHost())
        host->CloseTaskWindow();
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParentFrame())) {
        CStatusBarMac* bar = frame->GetStatusBar(kStatusPanes);
        // Starts at 1 and so leaves the width of pane 0 alone. Panes up to the size pane get 100,
        // the zoom pane 30, the others 0.
        for (int pane = 1; pane < kStatusPanes; ++pane)
            bar->SetPaneWidth(pane, pane <= kSizePane ? 100 : pane == kZoomPane ? 30 : 0);
    }
    return 0;
}

void CImageView::SetPaneText(int nPane, const CString& text)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParentFrame()))
        frame->GetStatusBar(kStatusPanes)->SetPaneText(nPane, text);
}

void CImageView::ShowZoomStatus()
{
    CString text;
    text.Format("%d%%", GetZoomPercent());
    SetPaneText(kZoomPane, text);
}

// Uses the document without a test, so callers must first make sure there is a page, as OnUpdate
// and OnActivateView do.
void CImageView::ShowPageStatus()
{
    const CImageDoc* document = GetImageDoc();
    CString format;
    CString text;
    format.LoadString(kPageStatusText);
    text.Format(format, document->GetCurrentIndex() + 1, document->GetPageCount());
    SetPaneText(kPagePane, text);
}

void CImageView::ShowPosition(CPoint pagePoint)
{
    CString text;
    text.Format("%d,%d", pagePoint.x, pagePoint.y);
    SetPaneText(kPositionPane, text);
}

void CImageView::ShowSize(int cx, int cy)
{
    CString text;
    text.Format("%dx%d", cx, cy);
    SetPaneText(kSizePane, text);
}

// Brings the view in line with the document: page bitmap, selection, floating picture, status
// texts, scroll position. The hint arguments are ignored, so each call with a page present redoes
// all of it.
void CImageView::OnUpdate(CView*, LPARAM, CObject*)
{
    CImageDoc* document = GetImageDoc();
    const ImageRecord* page = document != nullptr ? document->GetCurrentPage() : nullptr;
    if (page == nullptr)
        return;
    if (!m_bConversionOffered && !document->IsCurrentPageBilevel()) {
        // Offered once the window is on screen, to this view's document
        // (whichever is active then), unless it has gone meanwhile.
        PostTask([weak = document->GetWeakReference()] {
            if (const std::shared_ptr<CImageDoc> target = weak.lock())
                target->OnConvertToBW();
        });
        // Set when the task is posted, not when it runs, so updates in between do not post a
        // second offer.
        m_bConversionOffered = true;
    }
    const CSize zoomed = GetZoomedPageSize();
    SetScrollSizes(1, zoomed);
    // The page is scaled here once and OnDraw only copies the result. A change to the page or zoom
    // therefore shows only after an update, not after a mere repaint.
    RecordToBitmapScaled(m_pageBitmap, page, CRect(0, 0, GetImageWidth(page), GetImageHeight(page)),
                         CRect(0, 0, zoomed.cx, zoomed.cy));
    // Works together with the next test: leaving the select tool empties the rectangle, and a
    // floating image without a rectangle is then dropped.
    if (document->GetTool() != CImageDoc::kToolSelect)
        m_tracker.m_rect.SetRectEmpty();
    if (document->GetFloatingImage() != nullptr && m_tracker.m_rect.IsRectEmpty())
        document->SetFloatingImage(nullptr);
    // Fetched only now, as the lines above may have removed it.
    const ImageRecord* floating = document->GetFloatingImage();
    if (floating == nullptr) {
        DeleteFloatingBitmap();
    } else if (m_pFloatingBitmap != nullptr) {
        // The page has become black and white under a grey floating picture. Only the view's
        // bitmap is made from a binarised copy; the document's record stays grey.
        if (document->IsCurrentPageBilevel() && GetImageBitCount(floating) == 8) {
            ImageRecord* bilevel = NewBinarisedFloating();
            if (bilevel != nullptr) {
                LiftToFloating(false, bilevel);
                m_bFloatingBinarised = 1;
            }
            FreeImageRecord(bilevel);
        } else if (GetImageBitCount(page) == 8 && m_bFloatingBinarised) {
            // The page is grey again, for instance after a threshold preview was taken back, so
            // the bitmap is made anew from the document's record.
            LiftToFloating(false, floating);
            m_bFloatingBinarised = 0;
        }
    }
    ShowZoomStatus();
    ShowPageStatus();
    ShowSize(GetImageWidth(page), GetImageHeight(page));
    Invalidate();
    // Has to follow SetScrollSizes, so that the scrolling below works with the range of the new
    // zoom.
    if (m_bZoomAnchorPending) {
        CRect client;
        GetClientRect(&client);
        // Puts the anchor, a page point, in the middle of the window: x 1000 at 50% is content
        // 500, and a client width of 400 gives scroll position 300. Negative results become 0
        // below because the position is passed unsigned.
        const int x = ToContent(m_zoomAnchor.x) - client.Width() / 2;
        const int y = ToContent(m_zoomAnchor.y) - client.Height() / 2;
        OnScroll(HorizontalScroll(kThumbTrack), static_cast<UINT>(std::max(x, 0)));
        OnScroll(VerticalScroll(kThumbTrack), static_cast<UINT>(std::max(y, 0)));
        m_bZoomAnchorPending = false;
    }
    if (ICommandActions* actions = AfxGetCommandActions())
        actions->UpdateAllActions();
}

// The caller frees the result. There must be a document with a floating image; null means the
// conversion failed.
ImageRecord* CImageView::NewBinarisedFloating() const
{
    const ImageRecord* floating = GetImageDoc()->GetFloatingImage();
    ImageRecord* bilevel = NewImageRecord();
    if (bilevel == nullptr || BinarizeGrey(bilevel, floating, ComputeGreyThreshold(floating)) != kImageOk) {
        FreeImageRecord(bilevel);
        return nullptr;
    }
    return bilevel;
}

void CImageView::OnDraw(CDC* pDC)
{
    CImageDoc* document = GetImageDoc();
    if (document == nullptr || document->GetCurrentPage() == nullptr)
        return;
    // Drawn in client positions: the bitmaps ignore the viewport origin.
    const CPoint origin = pDC->SetViewportOrg(0, 0);
    // The origin is now 0, so the scroll offset is subtracted by hand from the page and the
    // floating picture.
    const CPoint scroll = GetDeviceScrollPosition();
    const CSize zoomed = GetZoomedPageSize();
    const CRect pageRect(-scroll.x, -scroll.y, zoomed.cx - scroll.x, zoomed.cy - scroll.y);
    pDC->DrawBitmap(&pageRect, &m_pageBitmap, nullptr);
    if (m_pFloatingBitmap != nullptr) {
        // Chosen at each paint, so a change of selection mode needs only a repaint and no new
        // bitmap.
        if (document->GetSelectionMode() == CImageDoc::kModeOpaque)
            m_pFloatingBitmap->MakeOpaque();
        else
            m_pFloatingBitmap->MakeTransparent();
        // The tracker keeps its rectangle in content positions: left 500 with a scroll of 300 is
        // drawn at 200.
        CRect target = m_tracker.m_rect;
        target.OffsetRect(-scroll.x, -scroll.y);
        pDC->DrawBitmap(&target, m_pFloatingBitmap.get(), nullptr);
    }
    const int tool = document->GetTool();
    if (tool >= CImageDoc::kToolSelect && tool <= CImageDoc::kToolDeskew) {
        // The feedback is drawn with the origin moved by the scroll offset, so DrawToolFeedback
        // can use content positions directly.
        pDC->SetViewportOrg(-scroll.x, -scroll.y);
        DrawToolFeedback(pDC);
        pDC->SetViewportOrg(0, 0);
    }
    CRect client;
    GetClientRect(&client);
    const COLORREF workSpace = GetSysColor(COLOR_APPWORKSPACE);
    // The strips beside the page come last and cover whatever was drawn past its edges. For a 500
    // x 300 page in a 600 x 400 window the lower strip is 600 x 100 at (0, 300) and the right one
    // 100 x 300 at (500, 0), so they do not overlap.
    if (pageRect.bottom < client.bottom)
        pDC->FillSolidRect(0, pageRect.bottom, client.Width(), client.bottom - pageRect.bottom, workSpace);
    if (pageRect.right < client.right)
        pDC->FillSolidRect(pageRect.right, 0, client.right - pageRect.right, std::min(pageRect.bottom, client.bottom),
                           workSpace);
    // The caller gets the device context back with the origin it had.
    pDC->SetViewportOrg(origin.x, origin.y);
}

// Zoom command ids run in step with kZoomPercents, so an index is turned into a command by adding
// the first id. A step past either end does nothing.
void CImageView::ZoomStep(int step)
{
    const int index = m_nZoomIndex + step;
    if (index >= 0 && index < static_cast<int>(kZoomPercents.size()))
        OnZoom(kFirstZoomCommand + static_cast<UINT>(index));
}

BOOL CImageView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Only the sign of the wheel movement counts: one zoom step per message, however large the
    // delta. The message goes on to the base class in either case.
    if ((nFlags & MK_CONTROL) != 0 && (nFlags & kHorizontalWheel) == 0)
        ZoomStep(zDelta <= 0 ? -1 : 1);
    return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
}

void CImageView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (GetImageDoc() != nullptr && GetImageDoc()->GetCurrentPage() != nullptr) {
        // The high bit of GetKeyState tells that the key is down. Shift turns the arrow keys' line
        // steps into page steps.
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const UINT line = shift ? kPageUp : kLineUp;
        const UINT lineOn = shift ? kPageDown : kLineDown;
        switch (nChar) {
        case VK_LEFT:
            OnScroll(HorizontalScroll(line), 0);
            break;
        case VK_RIGHT:
            OnScroll(HorizontalScroll(lineOn), 0);
            break;
        case VK_UP:
            OnScroll(VerticalScroll(line), 0);
            break;
        case VK_DOWN:
            OnScroll(VerticalScroll(lineOn), 0);
            break;
        case kKeypadPlus:
            ZoomStep(1);
            break;
        case kKeypadMinus:
            ZoomStep(-1);
            break;
        default:
            break;
        }
    }
    CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CImageView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    // Marks the floating picture's old place for repainting. This must precede the base call,
    // which moves the scroll position used here. With bDoScroll false nothing is going to move.
    if (bDoScroll && (sizeScroll.cx != 0 || sizeScroll.cy != 0) && m_pFloatingBitmap != nullptr) {
        CRect shown = m_tracker.m_rect;
        const CPoint scroll = GetDeviceScrollPosition();
        shown.OffsetRect(-scroll.x, -scroll.y);
        InvalidateRect(&shown);
    }
    return CScrollView::OnScrollBy(sizeScroll, bDoScroll);
}

void CImageView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    const CImageDoc* document = GetImageDoc();
    const ImageRecord* page = document != nullptr ? document->GetCurrentPage() : nullptr;
    // Writes the status texts again on activation, since OnUpdate sets them only when the document
    // changes.
    if (bActivate && page != nullptr) {
        ShowZoomStatus();
        ShowPageStatus();
        ShowSize(GetImageWidth(page), GetImageHeight(page));
        if (IImageDocumentHost* host = GetImageDocumentHost())
            host->ShowPageImageTools();
    }
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CImageView::DeleteFloatingBitmap()
{
    m_pFloatingBitmap.reset();
    // Cleared along with the bitmap, so the flag never outlasts the picture it describes.
    m_bFloatingBinarised = 0;
}

// Clears the bitmap, the document's floating image and the rectangle together, so that the three
// do not disagree at the next paint or update.
void CImageView::ResetSelection()
{
    DeleteFloatingBitmap();
    if (CImageDoc* document = GetImageDoc(); document != nullptr && document->GetFloatingImage() != nullptr)
        document->DropFloatingImage();
    m_tracker.m_rect.SetRectEmpty();
    Invalidate();
}

} // namespace ov
