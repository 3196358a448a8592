// CImageView: printing, one image page a sheet, fitted and centred.

#include "ImageEditor/Document/ImageView.h"

#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Records/ImageBitmaps.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/Document/PrintInfo.h"
#include "Mac/MacMFC/GDI/DC.h"

namespace ov {

BOOL CImageView::OnPreparePrinting(CPrintInfo* pInfo)
{
    pInfo->SetMinPage(1);
    // Each sheet carries one page, so the page count is also the number of the last sheet.
    pInfo->SetMaxPage(static_cast<UINT>(GetImageDoc()->GetPageCount()));
    return DoPreparePrinting(pInfo);
}

void CImageView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // m_nCurPage counts from 1, while GetPage is given an index that starts at 0.
    const ImageRecord* page = GetImageDoc()->GetPage(static_cast<int>(pInfo->m_nCurPage) - 1);
    // The height is the divisor of the aspect below, so a page without rows must leave here;
    // nothing is drawn for it.
    if (page == nullptr || GetImageHeight(page) < 1)
        return;
    const CRect& area = pInfo->m_rectDraw;
    const double aspect = static_cast<double>(GetImageWidth(page)) / GetImageHeight(page);
    CRect picture = area;
    // In an area 600 wide and 800 high, an aspect of 2 would need a width of 1600, so the full
    // width stays and the height becomes 300; centring then moves the picture down by 250.
    if (area.Height() * aspect < area.Width())
        picture.right = picture.left + static_cast<int>(area.Height() * aspect);
    else
        picture.bottom = picture.top + static_cast<int>(area.Width() / aspect);
    picture.OffsetRect((area.Width() - picture.Width()) / 2, (area.Height() - picture.Height()) / 2);
    // The context draws the bitmap when the page ends: it keeps it till then.
    auto* bitmap = new CBitmap;
    pDC->AddOwnedObject(bitmap);
    if (RecordToBitmap(*bitmap, page) != 0)
        pDC->DrawBitmap(&picture, bitmap, nullptr);
}

} // namespace ov
