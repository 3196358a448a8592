// "Save As..." of CRecognitionDlg: every listed page, in list order, into
// one multi-page TIFF file, which then replaces the list.
//
// The pages stream into a temporary file beside the target that replaces
// the target only when every page was written (TiffPageFile.h), so the
// target may be one of the listed files, and a failure leaves the old file
// and the list as they were. Pages that cannot be read are left out and
// named to the user together with any write failure, in one message.

#include "Recognition/dialogs/RecognitionDlg.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Recognition/RecogItem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

namespace ov {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CRecognitionDlg", text);
}

// The chosen name with its extension (the file-name part's last "." on)
// replaced by ".tif".
CString TiffTarget(const CString& chosen)
{
    const CString extension = GetFileExtension(chosen);
    return chosen.Left(chosen.GetLength() - extension.GetLength()) + ".tif";
}

// The save type of the chosen filter; 0 for none the dialog offers.
int SaveTypeOfFilter(int filterBit)
{
    switch (filterBit) {
    case kFilterTiffUncompressed: return kSaveTiffNoneFlagged;
    case kFilterTiffCcittG4: return kSaveTiffGroup4Flagged;
    default: return 0;
    }
}

} // namespace

void CRecognitionDlg::OnSaveAs()
{
    int filterBit = 0;
    const QString chosen = OVQtFileDialog::GetSaveFileName(kFilterTiffUncompressed | kFilterTiffCcittG4,
                                                           kFilterTiffCcittG4, QString(), &filterBit);
    const int saveType = SaveTypeOfFilter(filterBit);
    if (chosen.isEmpty() || saveType == 0)
        return;
    const CString target = TiffTarget(CString(chosen));

    QStringList problems;
    STiffHandle* file = OpenTiffWrite(target);
    if (file == nullptr) {
        problems << Tr("The file \"%1\" cannot be created.").arg(target.ToQString());
    } else {
        QStringList unread;
        int written = 0;
        bool failed = false;
        for (int row = 0; row < m_pageList.GetCount() && !failed; ++row) {
            CRecogItem* item = ItemAt(row);
            CGear& holder = item->GetSourceHolder();
            if (item->LoadPage(false) && holder.m_pPage != nullptr) {
                // Held pages keep the paper in set bits; files the ink.
                InvertRecord(holder.m_pPage);
                failed = WriteTiffPage(file, holder.m_pPage, saveType) != 0;
                written += failed ? 0 : 1;
            } else {
                CString text;
                m_pageList.GetText(row, text);
                unread << text.ToQString();
            }
            holder.FreeImages();
        }
        if (written == 0)
            AbandonTiffWrite(file);
        const bool saved = CloseTiff(file) == 0 && written > 0;
        if (!saved)
            problems << Tr("The pages could not be written to \"%1\"; the file and the list were left as they were.")
                            .arg(target.ToQString());
        if (!unread.isEmpty())
            problems << Tr("These pages could not be read and were left out:") + QLatin1Char('\n')
                            + unread.join(QLatin1Char('\n'));
        if (saved) {
            DeleteAllEntries();
            AddFile(target);
            if (CWinApp* app = AfxGetApp())
                app->AddToRecentFileList(target);
        }
    }
    if (!problems.isEmpty())
        MessageBox(CString(problems.join(QStringLiteral("\n\n"))), CString(Tr("Save as")), MB_OK | MB_ICONEXCLAMATION);
    OnSelChange();
}

} // namespace ov
