// CImageDoc: the undo copies, the floating picture, cropping, replacing the
// current page, Undo, Redo and Invert.

#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Records/ImageBitmaps.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"

namespace ov {

// Changes the current page as a whole and keeps its earlier or later state for Undo and Redo.
// Records move between the page slot, the floating picture and the two copies by pointer, and each
// must have exactly one owner, so a pointer is cleared from its old place when it is handed on.
// Edits call SaveUndoCopy before touching the page; Undo and Redo then swap the page with a copy.
ImageRecord* CImageDoc::CropPageRect(const ImageRecord* page, const CRect& rect)
{
    // On a 100 x 100 page, the rectangle (-10, 20, 50, 60) is cut to (0, 20, 50, 60), a copy of 50
    // x 40 pixels.
    CRect cut;
    if (GetImageHeader(page) == nullptr
        || !cut.IntersectRect(rect, CRect(0, 0, GetImageWidth(page), GetImageHeight(page))))
        return nullptr;
    return CopyImageRect(page, cut.left, cut.top, cut.Width(), cut.Height());
}

// Both old copies go before the new one is made, so a failure leaves nothing to undo or redo.
int CImageDoc::SaveUndoCopy()
{
    SetRedoCopy(nullptr);
    SetUndoCopy(nullptr);
    ImageRecord* page = GetCurrentPage();
    if (page == nullptr)
        return 0;
    ImageRecord* copy = NewImageRecord();
    if (copy == nullptr || CopyImage(copy, page) != kImageOk) {
        FreeImageRecord(copy);
        return 0;
    }
    m_pUndo = copy;
    return 1;
}

int CImageDoc::LiftSelection(const CRect& rect)
{
    // The previous floating picture is dropped first, even when the lift then fails.
    SetFloatingImage(nullptr);
    ImageRecord* page = GetCurrentPage();
    if (page == nullptr)
        return 0;
    SaveUndoCopy();
    ImageRecord* floating = CropPageRect(page, rect);
    if (floating == nullptr)
        return 0;
    SetFloatingImage(floating);
    SetModifiedFlag();
    UpdateAllViews(nullptr);
    return 1;
}

int CImageDoc::CropToSelection(const CRect& rect, BOOL bSaveUndo)
{
    if (rect.Width() == 0 || rect.Height() == 0 || GetCurrentPage() == nullptr)
        return 0;
    if (bSaveUndo && SaveUndoCopy() == 0)
        return 0;
    ImageRecord* record = m_pFloating != nullptr ? m_pFloating : CropPageRect(GetCurrentPage(), rect);
    if (record == nullptr)
        return 0;
    // The floating picture, when used, is the page from now on.
    m_pFloating = nullptr;
    // m_pFloating was cleared directly, not through SetFloatingImage, which would have freed the
    // record now becoming the page.
    ReplaceCurrentPage(record);
    SetModifiedFlag();
    UpdateAllViews(nullptr);
    return 1;
}

int CImageDoc::DropFloatingImage()
{
    if (m_pFloating == nullptr)
        return 0;
    SetFloatingImage(nullptr);
    UpdateAllViews(nullptr);
    return 1;
}

void CImageDoc::ReplaceCurrentPage(ImageRecord* record)
{
    ImageRecord*& page = m_pages[static_cast<std::size_t>(m_nCurrent)];
    // Guards against freeing the record that is about to be stored again.
    if (record != page)
        FreeImageRecord(page);
    page = record;
}

int CImageDoc::ReplaceCurrentPageFromBitmap(const CBitmap& bitmap, std::int32_t xPelsPerMeter,
                                            std::int32_t yPelsPerMeter)
{
    if (GetCurrentPage() == nullptr)
        return 0;
    ImageRecord* record = RecordFromBitmap(bitmap, IsCurrentPageBilevel() != 0, xPelsPerMeter, yPelsPerMeter);
    if (record == nullptr)
        return 0;
    ReplaceCurrentPage(record);
    return 1;
}

void CImageDoc::OnUndo()
{
    if (m_pUndo == nullptr || GetCurrentPage() == nullptr)
        return;
    ImageRecord* page = GetCurrentPage();
    m_pages[static_cast<std::size_t>(m_nCurrent)] = m_pUndo;
    // Cleared because the copy now lives in the page slot; the replaced page moves to the redo
    // copy without any pixels being copied.
    m_pUndo = nullptr;
    SetRedoCopy(page);
    UpdateAllViews(nullptr);
}

void CImageDoc::OnRedo()
{
    if (m_pRedo == nullptr || GetCurrentPage() == nullptr)
        return;
    ImageRecord* page = GetCurrentPage();
    m_pages[static_cast<std::size_t>(m_nCurrent)] = m_pRedo;
    m_pRedo = nullptr;
    SetUndoCopy(page);
    UpdateAllViews(nullptr);
}

void CImageDoc::OnInvert()
{
    ImageRecord* page = GetCurrentPage();
    if (page == nullptr)
        return;
    BeginBusyStatus();
    // Must come before InvertImage, which changes the page in place. SaveUndoCopy leaves the page
    // record where it is, so the page pointer stays valid.
    SaveUndoCopy();
    InvertImage(page);
    SetModifiedFlag();
    UpdateAllViews(nullptr);
    EndTemporaryTool();
    EndBusyStatus();
}

} // namespace ov
