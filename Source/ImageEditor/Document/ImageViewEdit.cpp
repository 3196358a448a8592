// CImageView: floating pictures, erasing, and drawn edits merged into the
// page; the tools' feedback on screen.

#include "ImageEditor/Document/ImageView.h"

#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Records/ImageBitmaps.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <cmath>

namespace ov {

// Moves pixels between the page, the floating picture and the screen. LiftToFloating takes the
// selection out of the page, and CommitEdit merges the pending edit back: it copies the page into
// m_pageBitmap, lets RenderEdit draw on that 1:1 copy and hands the result to the document as the
// new page. DrawToolFeedback shows the same edits at the zoomed size without changing the page.
// InnerPageRect removes the one-pixel margin around a selection before converting it, so at 100 %
// a selection from 9 to 61 covers the page pixels 10 to 60.
CRect CImageView::InnerPageRect() const
{
    CRect inner = m_tracker.m_rect;
    inner.DeflateRect(1, 1);
    return ToPage(inner);
}

// Reuses the bitmap object if there is one. At 33 % a picture 200 pixels wide is scaled to 66, by
// the same rule that places page pixels.
void CImageView::DrawFloating(const ImageRecord* picture)
{
    if (m_pFloatingBitmap == nullptr)
        m_pFloatingBitmap = std::make_unique<CBitmap>();
    const int width = GetImageWidth(picture);
    const int height = GetImageHeight(picture);
    RecordToBitmapScaled(*m_pFloatingBitmap, picture, CRect(0, 0, width, height),
                         CRect(0, 0, ToContent(width), ToContent(height)));
}

int CImageView::LiftToFloating(bool bMove, const ImageRecord* record)
{
    CImageDoc* document = GetImageDoc();
    const CRect pageRect = InnerPageRect();
    if (record == nullptr) {
        // A picture that already floats is not lifted again. The lift has to come before
        // EraseRect, which whitens the pixels it takes. The result is 0 when the lift or the
        // erasing fails.
        if (document->GetFloatingImage() == nullptr && document->LiftSelection(pageRect) == 0)
            return 0;
        record = document->GetFloatingImage();
    }
    DrawFloating(record);
    return bMove ? EraseRect(pageRect) : 1;
}

int CImageView::EraseRect(const CRect& pageRect)
{
    CImageDoc* document = GetImageDoc();
    const ImageRecord* page = document->GetCurrentPage();
    if (RecordToBitmap(m_pageBitmap, page) == 0)
        return 0;
    {
        CDC dc;
        if (!dc.AttachBitmapPainter(&m_pageBitmap))
            return 0;
        dc.FillSolidRect(&pageRect, 0xFFFFFF);
    }
    // The resolution is read from the old page as the arguments are built; page is not used after
    // the call, which replaces the record it points to.
    if (document->ReplaceCurrentPageFromBitmap(m_pageBitmap, GetImageXPelsPerMeter(page),
                                               GetImageYPelsPerMeter(page)) == 0)
        return 0;
    document->UpdateAllViews(nullptr);
    return 1;
}

// Draws in page pixels without any zoom, and leaves the bitmap as it was when there is nothing to
// draw for the current tool.
void CImageView::RenderEdit(CBitmap& bitmap)
{
    CImageDoc* document = GetImageDoc();
    CDC dc;
    if (!dc.AttachBitmapPainter(&bitmap))
        return;
    const int width = document->GetLineWidth();
    const COLORREF colour = document->GetPenColor();
    switch (document->GetTool()) {
    case CImageDoc::kToolSelect: {
        const ImageRecord* floating = document->GetFloatingImage();
        if (m_pFloatingBitmap == nullptr || floating == nullptr)
            break;
        // A null result means that the floating picture itself is drawn. A new record is owned
        // here and freed only after the drawing, since picture may point to it.
        ImageRecord* bilevel = m_bFloatingBinarised ? NewBinarisedFloating() : nullptr;
        const ImageRecord* picture = bilevel != nullptr ? bilevel : floating;
        // This replaces the zoomed content made by DrawFloating with the picture at 1:1, so the
        // bitmap no longer suits the screen; SelectButtonDown deletes it after the commit.
        RecordToBitmap(*m_pFloatingBitmap, picture);
        if (document->GetSelectionMode() != CImageDoc::kModeOpaque)
            m_pFloatingBitmap->MakeTransparent();
        // The picture keeps its own pixels wherever the zoom put the
        // selection's edges.
        const CRect inner = InnerPageRect();
        const CRect target(inner.left, inner.top, inner.left + GetImageWidth(picture),
                           inner.top + GetImageHeight(picture));
        dc.DrawBitmap(&target, m_pFloatingBitmap.get(), nullptr);
        FreeImageRecord(bilevel);
        break;
    }
    case CImageDoc::kToolLine: {
        CSelectionTracker line;
        // The rectangle is not normalised, because its corners are the two ends of the line and
        // their order gives its slope.
        line.m_rect = ToPage(m_tracker.m_rect);
        line.DrawLine(&dc, width, colour, R2_COPYPEN);
        break;
    }
    case CImageDoc::kToolBrush: {
        if (m_stroke.size() == 1) {
            // A click leaves a dot of the pen's width.
            const CPoint dot = m_stroke.front();
            // With width 5 and the click at x = 10, the square covers 8 to 12.
            dc.FillSolidRect(dot.x - width / 2, dot.y - width / 2, width, width, colour);
        } else if (!m_stroke.empty()) {
            CPen pen(PS_SOLID, width, colour);
            CPen* previous = dc.SelectPen(&pen);
            dc.MoveTo(m_stroke.front().x, m_stroke.front().y);
            for (const CPoint& point : m_stroke)
                dc.LineTo(point.x, point.y);
            dc.SelectPen(previous);
        }
        // The stroke is used up here, so a second commit would not draw it again.
        m_stroke.clear();
        break;
    }
    default:
        break;
    }
}

int CImageView::CommitEdit()
{
    CImageDoc* document = GetImageDoc();
    const ImageRecord* page = document->GetCurrentPage();
    if (GetImageHeader(page) == nullptr || RecordToBitmap(m_pageBitmap, page) == 0)
        return 0;
    // RenderEdit reads the tracker rectangle, the stroke and the floating picture, so callers may
    // clear these only after CommitEdit returns.
    RenderEdit(m_pageBitmap);
    const int result = document->ReplaceCurrentPageFromBitmap(m_pageBitmap, GetImageXPelsPerMeter(page),
                                                              GetImageYPelsPerMeter(page));
    Invalidate();
    document->SetModifiedFlag();
    document->UpdateAllViews(nullptr);
    return result;
}

void CImageView::DrawToolFeedback(CDC* pDC)
{
    const CImageDoc* document = GetImageDoc();
    // Rounding up keeps thin lines visible: a width of 1 at 8 % gives 1 rather than 0, and a width
    // of 4 at 33 % gives 2.
    const int width = static_cast<int>(std::ceil(GetZoomPercent() / 100.0 * document->GetLineWidth()));
    switch (document->GetTool()) {
    case CImageDoc::kToolSelect:
        m_tracker.DrawFrame(pDC);
        break;
    case CImageDoc::kToolLine:
        // R2_NOT inverts what is on the screen, so the line shows on dark and light parts of the
        // page alike.
        if (m_tracker.IsTracking())
            m_tracker.DrawLine(pDC, width, 0, R2_NOT);
        break;
    case CImageDoc::kToolDeskew:
        if (m_tracker.IsTracking())
            m_tracker.DrawLine(pDC, 1, 0x0000FF, R2_NOT);
        break;
    case CImageDoc::kToolBrush:
        if (!m_stroke.empty()) {
            CPen pen(PS_SOLID, width, document->GetPenColor());
            CPen* previous = pDC->SelectPen(&pen);
            // The stroke is kept in page pixels, so every point is scaled for display and the
            // stroke stays in place when the zoom changes.
            const double scale = GetZoomPercent() / 100.0;
            const auto shown = [scale](const CPoint& point) {
                return CPoint(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
            };
            pDC->MoveTo(shown(m_stroke.front()).x, shown(m_stroke.front()).y);
            for (const CPoint& point : m_stroke)
                pDC->LineTo(shown(point).x, shown(point).y);
            pDC->SelectPen(previous);
        }
        break;
    default:
        break;
    }
}

} // namespace ov
