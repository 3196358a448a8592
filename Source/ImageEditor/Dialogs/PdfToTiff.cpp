#include "ImageEditor/Dialogs/PdfToTiff.h"

#include "ImageEditor/Dialogs/PDFtoTIFFDlg.h"
#include "ImageEditor/Dialogs/PdfToTiffFileExistDlg.h"
#include "ImageEditor/Files/PdfConverterTask.h"
#include "ImageEditor/ImageTaskRunner.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Collections/String.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

namespace ov {

namespace {

constexpr UINT kConversionFailedText = 63044;

QString& ConverterFolderOverride()
{
    static QString folder;
    return folder;
}

// Asks what to do with an existing TIFF: true to go on converting (the file
// is deleted), false to stop with `useExisting` telling the answer.
bool AskAboutExistingTiff(const CString& tiffPath, bool* useExisting)
{
    *useExisting = false;
    if (!QFileInfo(tiffPath.ToQString()).isFile())
        return true;
    CPdfToTiffFileExistDlg question;
    question.m_strTiffPath = tiffPath;
    if (question.DoModal() != IDOK)
        return false;
    if (question.m_nChoice == CPdfToTiffFileExistDlg::kUseExisting) {
        *useExisting = true;
        return false;
    }
    QFile::remove(tiffPath.ToQString());
    return true;
}

} // namespace

void SetPdfConverterFolder(const QString& folder)
{
    ConverterFolderOverride() = folder;
}

QString PdfConverterFolder()
{
    const QString& folder = ConverterFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

bool ConvertPdfToTiff(const CString& pdfPath, const CString& tiffPath)
{
    bool useExisting = false;
    if (!AskAboutExistingTiff(tiffPath, &useExisting))
        return useExisting;
    bool converted = false;
    {
        CPDFtoTIFFDlg notice;
        notice.m_strPdfPath = pdfPath;
        notice.m_strTiffPath = tiffPath;
        if (notice.CreateFromId(CPDFtoTIFFDlg::IDD)) {
            notice.UpdateData(FALSE);
            notice.ShowWindow(SW_SHOW);
            notice.UpdateWindow();
        }
        CPdfConverterTask task(pdfPath, tiffPath, PdfConverterFolder());
        converted = RunImageTask(CString(), [&task](IProgress& progress) { return task.Run(progress); })
                    == ETaskResult::Succeeded;
        notice.DestroyWindow();
    }
    // The notice's widget goes now: the failure message must not take the
    // dying window as its parent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (converted)
        return true;
    // Whatever a failed or cancelled converter left is no conversion.
    QFile::remove(tiffPath.ToQString());
    AfxMessageBox(kConversionFailedText, MB_ICONERROR);
    return false;
}

} // namespace ov
