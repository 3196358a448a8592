// CImageDoc: opening a page file (a PDF through its TIFF).

#include "ImageEditor/Document/ImageDoc.h"

#include "ImageEditor/Dialogs/PdfToTiff.h"
#include "ImageEditor/ImageEditorLogging.h"
#include "ImageEditor/Files/BmpPageFile.h"
#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/File.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QCoreApplication>

#include <tiffio.h>

#include <cstdint>

namespace ov {

namespace {

constexpr UINT kCompressedBitmapText = 63057;
constexpr UINT kOnlyBilevelOrGreyText = 63052;

// The TIFF path of a PDF path ("x.pdf" becomes "x.tif"); empty for another
// extension.
CString TiffPathOfPdf(const CString& path)
{
    const QString text = path.ToQString();
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1 || text.mid(dot + 1).compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        return CString();
    return CString(text.left(dot + 1) + QLatin1String("tif"));
}

// Whether each of the first maxPages pages of a TIFF file fits the caps of a
// page (true for a file that is no TIFF); pages past them are never read.
bool TiffPagesWithinCaps(const char* path, int maxPages)
{
    STiffHandle* handle = OpenTiffRead(path);
    if (handle == nullptr)
        return true;
    TIFF* tiff = GetTiffFile(handle);
    bool within = true;
    int page = 0;
    do {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        within = width <= std::uint32_t(kImageMaxSide) && height <= std::uint32_t(kImageMaxSide)
                 && std::int64_t(width) * height <= kImageMaxPixelBytes;
        if (!within)
            NotePageFileFault(
                QStringLiteral("it is too large: page %1 is %2 x %3 pixels").arg(page + 1).arg(width).arg(height));
    } while (within && ++page < maxPages && TIFFReadDirectory(tiff) == 1);
    CloseTiff(handle);
    return within;
}

// A page as the document keeps it: an own copy, colour made grey; null for
// a kind the document cannot hold (palette and 4-bit pages).
ImageRecord* DocumentPage(const ImageRecord* page)
{
    ImageRecord* copy = CopyImageRect(page, 0, 0, GetImageWidth(page), GetImageHeight(page));
    if (copy == nullptr || GetImageBitCount(copy) == 1)
        return copy;
    if (ConvertToGrey(copy) == kImageOk && GetImageBitCount(copy) == 8)
        return copy;
    FreeImageRecord(copy);
    return nullptr;
}

} // namespace

BOOL CImageDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    const CString path(lpszPathName != nullptr ? lpszPathName : "");
    const CString tiffPath = TiffPathOfPdf(path);
    if (!tiffPath.IsEmpty()) {
        // The TIFF opens as a document of its own; this one is discarded.
        if (ConvertPdfToTiff(path, tiffPath)) {
            if (CWinApp* app = AfxGetApp())
                app->OpenDocumentFile(tiffPath);
        }
        return FALSE;
    }
    if (!CDocument::OnOpenDocument(lpszPathName) || path.IsEmpty())
        return FALSE;
    return LoadPageFile(lpszPathName);
}

BOOL CImageDoc::LoadPageFile(LPCSTR lpszPathName)
{
    UINT failureText = kOnlyBilevelOrGreyText;
    CString failure;
    std::uint16_t compression = 0;
    ImageShell* list = nullptr;
    bool opened = false;
    try {
        CFile test(lpszPathName, CFile::modeRead | CFile::shareDenyWrite);
        opened = true;
    } catch (CException* error) {
        error->Delete();
    }
    int fileCount = 0;
    ClearPageFileFault();
    if (!opened)
        NotePageFileFault(QStringLiteral("it cannot be read"));
    if (opened && !TiffPagesWithinCaps(lpszPathName, kMaxPages)) {
        failure = CString(QCoreApplication::translate(
            "CImageDoc", "Cannot open image. A page of this file is larger than Orvella can hold."));
    } else if (opened) {
        // Pages past the document's cap are never read: a long file must not
        // fail on what would be dropped.
        list = LoadImagePages(lpszPathName, &compression, kMaxPages, &fileCount);
    }
    if (list != nullptr) {
        m_nSaveType = compression;
        const int count = GetShellCount(list);
        m_bPagesDropped = fileCount > count;
        bool copied = true;
        for (int i = 0; i < count && i < kMaxPages && copied; ++i) {
            ImageRecord* page = DocumentPage(GetShellImage(list, i));
            copied = AddPage(page) != 0;
        }
        FreeImageShell(list);
        if (copied) {
            m_nCurrent = 0;
            if (m_nPageCount > 0 && !IsCurrentPageBilevel())
                m_dwSelectionMode = kModeOpaque;
            if (m_bPagesDropped) {
                AfxMessageBox(CString(QCoreApplication::translate(
                                  "CImageDoc",
                                  "This file holds %1 pages. Orvella opens the first %2 of them; save them under "
                                  "another name to keep the file whole.")
                                  .arg(fileCount)
                                  .arg(count)),
                              MB_ICONEXCLAMATION);
            }
            ShowPageImageToolsOnHost();
            return TRUE;
        }
    }
    FreePages();
    // The message box's text is fixed; the log tells which file and why.
    qCWarning(lcImage).noquote() << QString::fromUtf8(lpszPathName) + QStringLiteral(": ")
                                        + PageFileFaultOr(QStringLiteral("it is not black and white, grey or colour"));
    if (compression == kBmpCompressed)
        failureText = kCompressedBitmapText;
    if (failure.IsEmpty())
        failure.LoadString(failureText);
    CWnd* pMainWnd = AfxGetMainWnd();
    MessageBoxA(pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr, failure, "", MB_ICONEXCLAMATION);
    return FALSE;
}

} // namespace ov
