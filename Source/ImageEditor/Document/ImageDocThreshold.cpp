// CImageDoc: Convert to B/W, the threshold dialog with its preview loop.

#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Editing/ThresholdDlg.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"

namespace ov {

namespace {

// A new bilevel record of the grey page at the level (set where the grey is
// below it); null when that cannot be.
ImageRecord* NewBinarized(const ImageRecord* page, int level)
{
    ImageRecord* bilevel = NewImageRecord();
    if (bilevel == nullptr || BinarizeGrey(bilevel, page, level) != kImageOk) {
        FreeImageRecord(bilevel);
        return nullptr;
    }
    return bilevel;
}

// The page binarised in place; false with the page kept.
bool BinarizePage(ImageRecord*& page, int level)
{
    ImageRecord* bilevel = NewBinarized(page, level);
    if (bilevel == nullptr)
        return false;
    FreeImageRecord(page);
    page = bilevel;
    return true;
}

} // namespace

void CImageDoc::OnConvertToBW()
{
    ImageRecord* page = GetCurrentPage();
    if (page == nullptr)
        return;
    int level = static_cast<BYTE>(ComputeGreyThreshold(page));
    // The unconverted page, held aside while its preview is the page.
    ImageRecord* unconverted = nullptr;
    CRect placement;
    for (;;) {
        CThresholdDlg dialog;
        dialog.m_bShowApplyToAll = m_nPageCount > 1 ? TRUE : FALSE;
        dialog.m_bShowDescription = FALSE;
        dialog.m_nLevel = level;
        // A pass after a preview opens where the last one was.
        dialog.m_placement = placement;
        const INT_PTR result = dialog.DoModal();
        level = dialog.m_nLevel;
        placement = dialog.m_placement;
        const bool previewed = unconverted != nullptr;
        if (previewed) {
            ReplaceCurrentPage(unconverted);
            unconverted = nullptr;
        }
        if (result == CThresholdDlg::kResultPreview) {
            BeginBusyStatus();
            ImageRecord* preview = NewBinarized(GetCurrentPage(), level);
            if (preview == nullptr) {
                EndBusyStatus();
                return;
            }
            unconverted = GetCurrentPage();
            m_pages[static_cast<std::size_t>(m_nCurrent)] = preview;
            UpdateAllViews(nullptr);
            EndBusyStatus();
            continue;
        }
        if (result == IDOK)
            ApplyThreshold(level, dialog.m_bApplyToAll != FALSE && m_nPageCount > 1);
        else if (previewed)
            UpdateAllViews(nullptr);
        return;
    }
}

void CImageDoc::ApplyThreshold(int level, BOOL bAllPages)
{
    if (SaveUndoCopy() == 0)
        return;
    BeginBusyStatus();
    if (bAllPages) {
        // A page that cannot be converted stops the run; the pages before
        // it stay converted and are shown as such.
        for (int i = 0; i < m_nPageCount; ++i) {
            ImageRecord*& page = m_pages[static_cast<std::size_t>(i)];
            if (GetImageBitCount(page) != 1 && !BinarizePage(page, level))
                break;
        }
    } else {
        BinarizePage(m_pages[static_cast<std::size_t>(m_nCurrent)], level);
    }
    SetModifiedFlag();
    UpdateAllViews(nullptr);
    EndTemporaryTool();
    EndBusyStatus();
}

} // namespace ov
