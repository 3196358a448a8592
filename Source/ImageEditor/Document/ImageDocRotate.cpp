// CImageDoc: turning the current page (Rotate left, right and by an angle)
// and deskewing it along a line.

#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Editing/RotateDlg.h"
#include "ImageEditor/Records/ImageBitmaps.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageRotation.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace ov {

namespace {

constexpr double kPi = 3.141592653589793;

} // namespace

// Maps the rotate commands to an angle in degrees and an enlarge choice. Any other id leaves the
// angle at 0, which ends the call before undo or the page is touched.
void CImageDoc::OnRotate(UINT nID)
{
    if (GetCurrentPage() == nullptr)
        return;
    int angle = 0;
    BOOL bEnlarge = TRUE;
    const bool bilevel = IsCurrentPageBilevel() != 0;
    if (nID == kIdRotateAny) {
        CRotateDlg dialog;
        if (dialog.DoModal() != IDOK)
            return;
        // The cast drops the fraction, so 12.9 turns by 12 and 0.7 becomes 0, which counts as no
        // turn.
        angle = static_cast<int>(dialog.m_dAngle);
        if (dialog.m_nMode != CRotateDlg::kModeClip && dialog.m_nMode != CRotateDlg::kModeExpand)
            return;
        bEnlarge = dialog.m_nMode == CRotateDlg::kModeExpand;
    } else if (nID == kIdRotateLeft || nID == kIdRotateRight) {
        // The turning routine's quarter turn runs the same way for both
        // kinds, while RotateCurrentPage negates the angle for grey pages.
        angle = (nID == kIdRotateLeft) == bilevel ? 90 : -90;
        EndTemporaryTool();
    }
    if (angle == 0)
        return;
    BeginBusyStatus();
    RotateCurrentPage(angle, bEnlarge, TRUE);
    EndBusyStatus();
}

int CImageDoc::RotateCurrentPage(double angle, BOOL bEnlarge, BOOL bSaveUndo)
{
    ImageRecord* page = GetCurrentPage();
    if (page == nullptr)
        return 0;
    BeginBusyStatus();
    if (bSaveUndo)
        SaveUndoCopy();
    // Bound to the array entry itself, so if RotatePageWithinSize puts another record there, the
    // second InvertImage works on that one and not on an old pointer.
    ImageRecord*& slot = m_pages[static_cast<std::size_t>(m_nCurrent)];
    int result = 0;
    if (IsCurrentPageBilevel()) {
        if (bEnlarge) {
            result = RotateImage(page, angle) == kImageOk ? 1 : 0;
        } else {
            // Inverted, the paper is set bits, so the black that the turn
            // uncovers becomes paper again when inverted back.
            InvertImage(slot);
            result = RotatePageWithinSize(slot, -angle);
            InvertImage(slot);
        }
    } else {
        int w0 = 0;
        int h0 = 0;
        GetImageSize(page, &w0, &h0);
        // The minus undoes the sign picked in OnRotate: for a left turn a grey page gets -90 there
        // and 90 here, the same value a bilevel page passes.
        result = RotateImage(page, -angle) == kImageOk ? 1 : 0;
        if (result != 0 && !bEnlarge) {
            int w1 = 0;
            int h1 = 0;
            GetImageSize(page, &w1, &h1);
            // Cuts the old size out of the middle of the enlarged page: 1000 x 800 grown to 1200 x
            // 1000 gives dx = dy = 100 and the rectangle (100, 100, 1100, 900). If the crop fails,
            // the enlarged page stays and the result is 0.
            const int dx = (w1 - w0) / 2;
            const int dy = (h1 - h0) / 2;
            ImageRecord* record = CropPageRect(page, CRect(dx, dy, dx + w0, dy + h0));
            result = record != nullptr ? 1 : 0;
            if (record != nullptr)
                ReplaceCurrentPage(record);
        }
    }
    SetModifiedFlag();
    UpdateAllViews(nullptr);
    EndBusyStatus();
    return result;
}

int CImageDoc::RotatePageWithinSize(ImageRecord*& page, double angle)
{
    int width = 0;
    int height = 0;
    GetImageSize(page, &width, &height);
    CBitmap bitmap;
    if (RecordToBitmap(bitmap, page) == 0 || !bitmap.HasPixmap())
        return 0;
    // The turned pixmap is as large as the turned page's bounding box. The fast mode takes the
    // nearest pixel, so no in-between greys appear in a black-and-white page.
    const QPixmap turned = bitmap.GetPixmap()->transformed(QTransform().rotate(angle), Qt::FastTransformation);
    {
        // The block ends the painter before the bitmap is read back below.
        CDC dc;
        if (!dc.AttachBitmapPainter(&bitmap))
            return 0;
        QPainter* painter = dc.GetPainter();
        painter->fillRect(0, 0, width, height, Qt::black);
        painter->drawPixmap(QRect(0, 0, width, height), turned,
                            QRect((turned.width() - width) / 2, (turned.height() - height) / 2, width, height));
    }
    return ReplaceRecordFromBitmap(page, bitmap);
}

int CImageDoc::DeskewAlongLine(const CPoint& start, const CPoint& end)
{
    if (start.x == end.x || start.y == end.y) {
        UpdateAllViews(nullptr);
        return 0;
    }
    // Undo is saved here, so the turn below is told not to save it a second time.
    if (SaveUndoCopy() == 0)
        return 0;
    // Taking the slope makes the order of the two points irrelevant; the test above keeps the
    // divisor from being 0. From (0,0) to (100,10) theta is about 5.7, and the angle passed is
    // -354.3, the same turn as 5.7.
    const double theta =
        std::atan(static_cast<double>(end.y - start.y) / static_cast<double>(end.x - start.x)) * 180.0 / kPi;
    const int result = RotateCurrentPage(-(360.0 - theta), FALSE, FALSE);
    SetModifiedFlag();
    UpdateAllViews(nullptr);
    return result;
}

} // namespace ov
