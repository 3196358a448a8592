// CImageDoc: saving the pages, and the save dialog's name and file type.

#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QFileInfo>

namespace ov {

namespace {

constexpr UINT kGreyAsG4Text = 63058;
constexpr UINT kPagesAsBitmapText = 63059;
constexpr UINT kSaveFailedText = 24680;

// One pairing of a file dialog filter with the save type it stands for.
struct SFilterType {
    int filterBit;
    int saveType;
};

// Searched in both directions, with the first match winning, so a filter or save type should
// appear in one row only.
constexpr SFilterType kFilterTypes[] = {
    { CImageDoc::kFilterTiffUncompressed, kSaveTiffNone },
    { CImageDoc::kFilterTiffPackBits, kSaveTiffPackBits },
    { CImageDoc::kFilterTiffG4, kSaveTiffGroup4 },
    { CImageDoc::kFilterBitmap, kSaveBitmap },
};

} // namespace

int CImageDoc::SaveTypeOfFilter(int filterBit)
{
    for (const SFilterType& row : kFilterTypes) {
        if (row.filterBit == filterBit)
            return row.saveType;
    }
    return 0;
}

// An unlisted type falls back to uncompressed TIFF, so the dialog still gets a filter to
// preselect.
int CImageDoc::FilterOfSaveType(int saveType)
{
    for (const SFilterType& row : kFilterTypes) {
        if (row.saveType == saveType)
            return row.filterBit;
    }
    return kFilterTiffUncompressed;
}

// Compares the suffix in lower case, so "page.TIF" is kept as typed, while "page.jpg" under a TIFF
// filter becomes "page.tif" in the same folder.
CString CImageDoc::NameWithImageExtension(const CString& path, int filterBit)
{
    const QString extension = QLatin1String(filterBit == kFilterBitmap ? "bmp" : "tif");
    const QFileInfo file(path.ToQString());
    const QString suffix = file.completeSuffix().toLower();
    if (suffix == extension || suffix == QLatin1String("tiff"))
        return path;
    return CString(file.absolutePath() + QLatin1Char('/') + file.baseName() + QLatin1Char('.') + extension);
}

BOOL CImageDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    // 0 means success here. The modified flag is cleared only after that, so a failed save leaves
    // the document marked as changed.
    if (SaveImagePages(lpszPathName, m_pages.data(), m_nPageCount, m_nSaveType) != 0)
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Tells whether m_nSaveType can hold the pages as they are. False makes DoSave ask for a name and
// type.
bool CImageDoc::AcceptSaveType()
{
    switch (m_nSaveType) {
    case kSaveTiffNone:
    case kSaveTiffPackBits:
        return true;
    case kSaveTiffGroup4:
        // Group 4 compression codes black and white only, so one grey page is enough to refuse it.
        if (AreAllPagesBilevel())
            return true;
        AfxMessageBox(kGreyAsG4Text, 0, 0);
        return false;
    case kSaveBitmap:
        if (m_nPageCount == 1)
            return true;
        AfxMessageBox(kPagesAsBitmapText, 0, 0);
        return false;
    default:
        // An unknown type is replaced by one that suits the pages, yet false is returned: the user
        // still sees the dialog, now with that type preselected.
        m_nSaveType = AreAllPagesBilevel() ? kSaveTiffGroup4 : kSaveTiffPackBits;
        return false;
    }
}

BOOL CImageDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    if (GetCurrentPage() == nullptr)
        return FALSE;
    CString path(lpszPathName != nullptr ? lpszPathName : "");
    // A file cut to the document's pages is never written back over.
    bool ask = path.IsEmpty() || m_bPagesDropped;
    // Set before the prompt, which picks its initial filter from m_nSaveType.
    if (ask)
        m_nSaveType = AreAllPagesBilevel() ? kSaveTiffGroup4 : kSaveTiffPackBits;
    else
        ask = !AcceptSaveType();
    // Repeats until the chosen type suits the pages; cancelling the dialog leaves without saving.
    while (ask) {
        if (PromptForSaveName(path, bReplace) == 0)
            return FALSE;
        ask = !AcceptSaveType();
    }
    if (!OnSaveDocument(path)) {
        AfxMessageBox(kSaveFailedText, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // When bReplace is false the file is a copy: the document keeps its own path, and
    // m_bPagesDropped still forces a question at the next save.
    if (bReplace) {
        m_bPagesDropped = false;
        SetPathName(path);
    }
    return TRUE;
}

int CImageDoc::PromptForSaveName(CString& name, BOOL bReplace)
{
    QString base = (name.IsEmpty() ? GetPathName() : name).ToQString();
    // Cuts at both kinds of separator, so "C:\scans\page.tif" and "/scans/page.tif" both end as
    // "page".
    base = base.mid(base.lastIndexOf(QLatin1Char('\\')) + 1);
    base = base.mid(base.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, so ".scan" is not cut to nothing.
    if (dot > 0)
        base.truncate(dot);
    if (bReplace && base.isEmpty())
        base = GetTitle().ToQString();
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    const QString folder = settings != nullptr ? settings->GetString(kSettingSaveFolder).ToQString() : QString();
    int chosenBit = 0;
    const QString chosen = OVQtFileDialog::GetSaveFileName(kSaveFilterMask, FilterOfSaveType(m_nSaveType),
                                                           folder + QLatin1Char('/') + base, &chosenBit);
    if (chosen.isEmpty())
        return 0;
    const QFileInfo file(chosen);
    // The folder is remembered as soon as a name is chosen, whether or not the write succeeds
    // later.
    if (settings != nullptr)
        settings->SetString(kSettingSaveFolder, CString(file.absolutePath()));
    m_nSaveType = SaveTypeOfFilter(chosenBit);
    name = NameWithImageExtension(CString(file.absoluteFilePath()), chosenBit);
    return 1;
}

} // namespace ov
