// CImageDoc: the clipboard, and the pages a scanner delivered.

#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageBitmaps.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/WinApi/WinApiClipboard.h"

#include <QImage>
#include <QPixmap>

#include <cstring>
#include <memory>
#include <vector>

namespace ov {

namespace {

// Whether a picture of the size fits the image library's caps.
bool WithinImageCaps(int width, int height)
{
    return width >= 1 && height >= 1 && width <= kImageMaxSide && height <= kImageMaxSide
           && std::int64_t(width) * height <= kImageMaxPixelBytes;
}

// The clipboard's picture as an opaque grey bitmap; false when there is
// none or it is larger than a page may be.
bool ClipboardBitmap(CBitmap& bitmap)
{
    const std::unique_ptr<QPixmap> pixmap(static_cast<QPixmap*>(GetClipboardData(CF_PICTURE)));
    if (pixmap == nullptr || !WithinImageCaps(pixmap->width(), pixmap->height()))
        return false;
    const QImage grey = pixmap->toImage().convertToFormat(QImage::Format_Grayscale8);
    std::vector<BYTE> rows(static_cast<std::size_t>(grey.width()) * static_cast<std::size_t>(grey.height()));
    for (int y = 0; y < grey.height(); ++y)
        std::memcpy(rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(grey.width()),
                    grey.constScanLine(y), static_cast<std::size_t>(grey.width()));
    return bitmap.CreateFromGrey(grey.width(), grey.height(), rows.data()) != FALSE;
}

} // namespace

int CImageDoc::CopySelectionToClipboard(const CRect& rect)
{
    if (rect.Width() == 0 || rect.Height() == 0 || GetCurrentPage() == nullptr)
        return 0;
    ImageRecord* temporary = m_pFloating == nullptr ? CropPageRect(GetCurrentPage(), rect) : nullptr;
    const ImageRecord* picture = m_pFloating != nullptr ? m_pFloating : temporary;
    CBitmap bitmap;
    int result = 0;
    if (picture != nullptr && RecordToBitmap(bitmap, picture) != 0 && OpenClipboard(nullptr) != FALSE) {
        EmptyClipboard();
        result = SetClipboardData(CF_PICTURE, bitmap.GetPixmap()) != nullptr ? 1 : 0;
        CloseClipboard();
    }
    FreeImageRecord(temporary);
    return result;
}

int CImageDoc::PasteFromClipboard(CDC* pDC)
{
    if (pDC == nullptr)
        return 0;
    if (m_pFloating != nullptr) {
        SetFloatingImage(nullptr);
        UpdateAllViews(nullptr);
    }
    const ImageRecord* page = GetCurrentPage();
    if (page == nullptr || IsClipboardFormatAvailable(CF_PICTURE) == FALSE || OpenClipboard(nullptr) == FALSE)
        return 0;
    CBitmap bitmap;
    ImageRecord* record = nullptr;
    if (ClipboardBitmap(bitmap))
        record = RecordFromBitmap(bitmap, IsCurrentPageBilevel() != 0, GetImageXPelsPerMeter(page),
                                  GetImageYPelsPerMeter(page));
    CloseClipboard();
    if (record == nullptr)
        return 0;
    SetFloatingImage(record);
    m_nTool = kToolSelect;
    return 1;
}

int CImageDoc::ConvertAcquiredPages()
{
    if (GetFirstViewPosition() == nullptr)
        return 0;
    for (int i = 0; i < m_nPageCount; ++i) {
        ImageRecord*& page = m_pages[static_cast<std::size_t>(i)];
        // Made as a held page is (paper in set bits), then turned to the
        // document's way, ink in set bits, whichever way the scanner gave it.
        NormaliseBilevel(&page);
        if (GetImageBitCount(page) == 1)
            InvertImage(page);
        // Scanner pages of other kinds arrive as colour: grey is what the
        // document keeps of them.
        if (GetImageBitCount(page) != 1 && GetImageBitCount(page) != 8 && ConvertToGrey(page) != kImageOk)
            return 0;
        // Read back in the kind of the page at hand, whichever page is
        // current.
        CBitmap bitmap;
        if (RecordToBitmap(bitmap, page) == 0 || ReplaceRecordFromBitmap(page, bitmap) == 0)
            return 0;
    }
    return 1;
}

} // namespace ov
