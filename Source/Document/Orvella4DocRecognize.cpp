// COrvella4Doc: recognition into a new document. The recognition dialog
// collects the pages, they are prepared (loaded, and the largest page size
// measured), the recognition job builds the score on the multithreaded
// progress dialog's coordinator thread, and the document is laid out and
// named after its first entry. The dialog and the job come from the
// recognition pipeline (Recognition/RecognitionPipeline.h).

#include "Document/Orvella4Doc.h"

#include "ApplicationProperties.h"
#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecogThread.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecognitionPipeline.h"
#include "Score/Score.h"
#include "UI/Progress/MultithreadProgressDlg.h"
#include "UI/Progress/RunTaskWithProgress.h"

#include <QtCore/QThread>

namespace ov {

namespace {

// The request flags a recognition that makes no document leaves clear.
constexpr DWORD kRecognitionRequestMask = 0xa033;
// Lists of this many entries or more are prepared on a worker thread.
constexpr int kPrepareOnWorkerEntries = 6;
// Pages whose resolution lies outside these dots per inch do not count for
// the largest page size.
constexpr int kSmallestCountedDpi = 200;
constexpr int kLargestCountedDpi = 1200;

bool IsCountedResolution(int dpi)
{
    return dpi >= kSmallestCountedDpi && dpi <= kLargestCountedDpi;
}

} // namespace

BOOL COrvella4Doc::RecognizeIntoDocument()
{
    g_nRecognitionRun.store(0);
    g_bLowResolutionPages.store(false);
    m_pRecogList = CollectPages();
    if (m_pRecogList == nullptr) {
        AfxGetApp()->m_dwAppFlags &= ~kRecognitionRequestMask;
        return FALSE;
    }

    BeginWaitCursor();
    // The job runs on the dialog's coordinator thread, which must not read
    // the settings store.
    m_recognitionOptions = ReadRecognitionOptions();
    int result = 0;
    {
        CMultithreadProgressDlg dialog(QThread::idealThreadCount(), m_pRecogList->Count() - 1, &RecognitionJob, this);
        result = dialog.Run();
    }

    CString name;
    if (CRecogItem* first = m_pRecogList->GetAt(0))
        name = first->GetFileName();
    name += ".enf";
    m_pRecogList.reset();

    if (result != 0) {
        POSITION position = GetFirstViewPosition();
        if (position == nullptr || m_pScore == nullptr) {
            result = 0;
        } else {
            if (!UseFirstViewContext([this](CDC& dc) { m_pScore->RelayoutWithContext(dc); }))
                m_pScore->Relayout(nullptr);
            CString path = GetAppPropertiesOwner()->GetString(kSettingLastScoreFolder);
            if (!path.IsEmpty() && path.Right(1) != "/")
                path += "/";
            SetPathName(path + name, FALSE);
        }
    }
    EndWaitCursor();
    return result != 0 ? TRUE : FALSE;
}

std::unique_ptr<CRecogList> COrvella4Doc::CollectPages()
{
    auto list = std::make_unique<CRecogList>();
    if (!GetRecognitionPipeline().RunRecognitionDialog(AfxGetMainWnd(), *list))
        return nullptr;
    bool prepared = false;
    if (list->Count() < kPrepareOnWorkerEntries) {
        prepared = PreparePages(*list, nullptr);
    } else {
        CRecogList& pages = *list;
        prepared = RunTaskWithProgress(CString(), [&pages](IProgress& progress) {
            return PreparePages(pages, &progress);
        }) == ETaskResult::Succeeded;
    }
    if (!prepared)
        return nullptr;
    return list;
}

bool COrvella4Doc::PreparePages(CRecogList& list, IProgress* progress)
{
    if (progress != nullptr) {
        progress->SetMessage("Pre-processing image");
        progress->PushRange(2);
        progress->Step(1);
        progress->PushRange(list.Count());
    }
    for (CRecogItem* item = list.GetFirst(); item != nullptr; item = list.GetNext()) {
        if (!item->IsHeader() && !item->LoadPage(true)) {
            // The run passes the page over; the log says which and why.
            qCWarning(lcRecognition).noquote()
                << PageProgressText(item->GetFileName(), item->GetPage()).ToQString() + QStringLiteral(": ")
                       + PageFileFaultOr(QStringLiteral("it cannot be loaded"));
        } else if (!item->IsHeader()) {
            // The image library keeps the resolution as whole dots per inch.
            const ImageRecord* page = item->GetLoadedPage();
            const int xDpi = GetImageXDpi(page);
            const int yDpi = GetImageYDpi(page);
            if (IsCountedResolution(xDpi) && IsCountedResolution(yDpi)) {
                list.RaiseLargestSize(static_cast<double>(GetImageWidth(page)) / xDpi,
                                      static_cast<double>(GetImageHeight(page)) / yDpi);
            }
        }
        if (progress != nullptr) {
            progress->Step(1);
            if (progress->IsCancelled())
                return false;
        }
    }
    if (progress != nullptr) {
        progress->PopRange();
        progress->Step(1);
        progress->PopRange();
    }
    return true;
}

int COrvella4Doc::RecognitionJob(CMultithreadProgressDlg* pDialog, void* pContext)
{
    // The coordinator thread: the GUI thread only shows the dialog until
    // this returns and touches the document and its score afterwards.
    auto& document = *static_cast<COrvella4Doc*>(pContext);
    document.m_pScore = std::make_unique<CScore>();
    document.m_pScore->SetDocument(&document);
    SRecognitionStatistics statistics;
    const bool built = GetRecognitionPipeline().RunJob(*document.m_pScore, *document.m_pRecogList,
                                                       document.m_recognitionOptions, *pDialog, statistics);
    if (built)
        document.m_recognitionStatistics = statistics;
    return built ? 1 : 0;
}

} // namespace ov
