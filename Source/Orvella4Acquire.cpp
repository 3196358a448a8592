// COrvella4App: the scanning commands: Acquire (the scanner choice before
// the first scan, the scan and post-scan dialogs, then the pages saved as a
// TIFF file and recognised, or opened as a page-image document), Select
// Scanner and the choice between the program's scan dialog and the
// scanner's own interface.

#include "Orvella4.h"

#include "AcquireService.h"
#include "ApplicationProperties.h"
#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Recognition/RecognitionPipeline.h"

#include <QtCore/QFileInfo>

#include <vector>

namespace ov {

namespace {

// "%1 could not be saved."
constexpr UINT kScanSaveFailedPrompt = 61698;
// The page-image template, the sixth.
constexpr DWORD kImageTemplateBit = 0x20;
// The page-image editor mode of the main window.
constexpr int kImageEditorMode = 3;

// The path with ".tif" in place of the file name's extension (from its last
// "."); a dot in a folder name is no extension.
CString WithTiffExtension(const CString& path)
{
    const CString extension = GetFileExtension(path);
    return path.Left(path.GetLength() - extension.GetLength()) + ".tif";
}

// The page made black and white at the threshold computed from its grey
// levels when it is not; false when that fails.
bool MakeBilevel(ImageRecord* page)
{
    if (GetImageKind(page) == kImageBilevel)
        return true;
    if (ConvertToGrey(page) != kImageOk)
        return false;
    return BinarizeImage(page, ComputeGreyThreshold(page)) == kImageOk;
}

int TiffSaveTypeOfFilter(int filterBit)
{
    switch (filterBit) {
    case kFilterTiffUncompressed:
        return kSaveTiffNoneFlagged;
    case kFilterTiffCcittG4:
        return kSaveTiffGroup4Flagged;
    default:
        return 0;
    }
}

} // namespace

void COrvella4App::OnAcquire()
{
    IAcquireService& service = GetAcquireService();
    if (GetBool(kSettingAskScannerFirst)) {
        OnSelectScanner();
        SetBool(kSettingAskScannerFirst, false);
    }
    if ((GetDword(kSettingScannerFlags) & kScannerFlagOwnInterface) != 0) {
        AfxMessageBox("Scan interface is not available.\nPlease choose Orvella's interface in File > Scan Music > "
                      "Select Scanner...",
                      MB_ICONERROR);
        return;
    }
    std::vector<CImage> pages;
    if (!service.Scan(m_pMainWnd, pages)) {
        GetRecognitionPipeline().SetPendingFile(CString());
        return;
    }
    switch (service.AskAfterScan(m_pMainWnd)) {
    case IDOK:
        SaveScanAndRecognize(pages);
        break;
    case kAcquireOpenPages:
        OpenScanAsDocument(pages);
        break;
    default:
        break;
    }
}

void COrvella4App::SaveScanAndRecognize(std::vector<CImage>& pages)
{
    if (pages.empty())
        return;
    int chosenFilter = 0;
    const QString chosen = OVQtFileDialog::GetSaveFileName(kFilterTiffUncompressed | kFilterTiffCcittG4,
                                                           kFilterTiffCcittG4,
                                                           GetString(kSettingLastImageFolder).ToQString(),
                                                           &chosenFilter);
    if (chosen.isEmpty())
        return;
    const CString chosenPath(chosen);
    SetString(kSettingLastImageFolder, GetFolderPart(chosenPath, FALSE));
    const CString path = WithTiffExtension(chosenPath);
    // The save dialog confirmed replacing the name it was given; a file of
    // the changed name is replaced only when the user agrees.
    if (path != chosenPath && QFileInfo::exists(path.ToQString())) {
        const CString question = path + " already exists.\nDo you want to replace it?";
        if (AfxMessageBox(question, MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
    }
    std::vector<ImageRecord*> records;
    for (CImage& page : pages) {
        if (!page.IsEmpty() && MakeBilevel(page.GetRecord()))
            records.push_back(page.GetRecord());
    }
    if (SaveImagePages(path, records.data(), static_cast<int>(records.size()), TiffSaveTypeOfFilter(chosenFilter))
        != 0) {
        CString message;
        AfxFormatString1(message, kScanSaveFailedPrompt, path);
        AfxMessageBox(message, MB_ICONERROR);
        return;
    }
    AddToRecentFileList(path);
    GetRecognitionPipeline().SetPendingFile(path);
    m_dwAppFlags |= kAppFlagRecognizeIntoNewDocument;
    if (CDocTemplate* scoreTemplate = GetTemplate(1))
        scoreTemplate->OpenDocumentFile(nullptr, TRUE);
}

void COrvella4App::OpenScanAsDocument(std::vector<CImage>& pages)
{
    if (pages.empty())
        return;
    CDocTemplate* imageTemplate = GetTemplate(kImageTemplateBit);
    auto* document =
        imageTemplate != nullptr ? dynamic_cast<CImageDoc*>(imageTemplate->OpenDocumentFile(nullptr, TRUE)) : nullptr;
    if (document == nullptr)
        return;
    bool allAdded = true;
    for (CImage& page : pages) {
        ImageRecord* record = page.Release();
        if (document->AddPage(record) == 0) {
            FreeImageRecord(record);
            allAdded = false;
        }
    }
    if (allAdded)
        document->ConvertAcquiredPages();
    if (document->GetPageCount() > 0) {
        document->SetCurrentPage(0);
        document->UpdateAllViews(nullptr);
    }
    document->SetModifiedFlag(TRUE);
    SetEditorMode(kImageEditorMode, false);
    document->SetTool(1);
    document->UpdateAllViews(nullptr);
}

void COrvella4App::OnUpdateAcquire(CCmdUI* pCmdUI)
{
    pCmdUI->Enable((m_dwAppFlags & kAppFlagScannerAvailable) != 0);
}

void COrvella4App::OnSelectScanner()
{
    GetAcquireService().SelectScanner();
}

void COrvella4App::OnScanSI()
{
    SetDword(kSettingScannerFlags, GetDword(kSettingScannerFlags) & ~kScannerFlagOwnInterface);
}

void COrvella4App::OnUpdateScanSI(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio((GetDword(kSettingScannerFlags) & kScannerFlagOwnInterface) == 0);
}

void COrvella4App::OnScanUI()
{
    SetDword(kSettingScannerFlags, GetDword(kSettingScannerFlags) | kScannerFlagOwnInterface);
}

void COrvella4App::OnUpdateScanUI(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio((GetDword(kSettingScannerFlags) & kScannerFlagOwnInterface) != 0);
}

} // namespace ov
