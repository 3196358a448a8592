/*
 * Drives one worker thread through the pages its job hands out. The job's lock is held while the
 * loop takes a page, adds or removes its builder and reports the outcome, and is released only
 * around RecognizePage, so that workers recognise side by side. m_state carries the current
 * builder and score to the recogniser, and m_record carries the page there and the wanted skew
 * back.
 */
#include "Recognition/RecogThread.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/builder/RecognitionJob.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Score/Progress.h"

#include <exception>
#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcRecognition)

namespace ov {

namespace {

// "Recognition failed for page ", "WARNING".
constexpr UINT kIdsPageFailed = 24596;
constexpr UINT kIdsPageFailedCaption = 24597;

} // namespace

CString PageProgressText(const CString& fileName, int pageNumber)
{
    // Without a slash the whole name is used; "/scores/a.tif" and page 3 give "a.tif, p. 3".
    const int slash = fileName.ReverseFind('/');
    const CString name = slash >= 0 ? fileName.Mid(slash + 1) : fileName;
    CString text;
    text.Format("%s, p. %i", name, pageNumber);
    return text;
}

CRecogThread::CRecogThread(CRecognitionJob& job, int index)
{
    m_state.job = &job;
    m_state.index = index;
    // The recogniser is given the address of m_state, which therefore has to stay where it is as
    // long as the recogniser lives.
    m_state.recognizer = std::make_unique<CPageRecognizer>(&m_state);
    m_state.recognizer->SetOptions(job.GetOptions());
}

CRecogThread::~CRecogThread()
{
    // The thread works on this object's members, and destroying a std::thread that is still
    // joinable ends the program.
    Join();
}

void CRecogThread::Start()
{
    m_thread = std::thread([this] { Run(); });
}

void CRecogThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CRecogThread::Run()
{
    // A plain bool written on the worker thread: read it through GetResult after Join.
    m_state.result = RecognizePages();
}

bool CRecogThread::RecognizePages()
{
    CRecognitionJob& job = *m_state.job;
    std::unique_lock<std::recursive_mutex> lock(job.GetLock());
    job.ResetWorkerProgress(m_state.index);
    IParallelProgress* dialog = job.GetProgress();
    IProgress* progress = dialog != nullptr ? dialog->WorkerProgress(m_state.index) : nullptr;
    bool retry = false;
    CScoreBuilder* builder = nullptr;
    for (;;) {
        bool prepared = true;
        if (!retry) {
            const ENextPage next = job.NextPage(m_record, m_state, false);
            if (next == ENextPage::None)
                return true;
            builder = job.GetBuilders().AddPage();
            if (builder == nullptr) {
                // The run cannot be whole: every worker stops.
                qCCritical(lcRecognition) << "recognition: no page score could be made";
                job.CancelAll();
                return false;
            }
            m_state.builder = builder;
            m_state.score = builder->GetScore();
            builder->BeginPart();
            builder->m_bNewPart = m_record.newPart != 0;
            prepared = next == ENextPage::Page;
        } else {
            // The retry keeps the first attempt's record and builder, and the skew must be passed
            // on here before it is cleared below.
            prepared = job.RetryRotated(m_record, m_state, static_cast<double>(m_record.skew));
        }
        const CString text = PageProgressText(m_record.fileName, m_record.pageNumber);
        int recognised = 0;
        if (prepared) {
            if (progress != nullptr)
                progress->SetMessage(text);
            m_record.retryAllowed = retry ? 0 : 1;
            m_record.skew = 0;
            lock.unlock();
            // An exception leaving a thread's body would end the program; caught here, it counts
            // as a failed page, and the lock is taken again on either path.
            try {
                recognised = m_state.recognizer->RecognizePage(m_record, *builder, progress);
            } catch (const std::exception& fault) {
                qCCritical(lcRecognition) << "recognition: page" << m_record.pageNumber << "fails:" << fault.what();
                recognised = 0;
            }
            lock.lock();
        }
        if (recognised != 0) {
            job.CountPageDone();
            job.ReleasePageImages(m_record);
            builder->Clear();
            builder = nullptr;
            m_state.builder = nullptr;
            m_state.score = nullptr;
            retry = false;
            continue;
        }
        // A skew left by the first attempt asks for one more try; with retry already set, a second
        // failure falls through to the handling below.
        if (prepared && !retry && m_record.skew != 0) {
            retry = true;
            continue;
        }
        retry = false;
        qCCritical(lcRecognition).noquote() << "Recognition of page " << m_record.pageNumber << " failed.";
        builder->Clear();
        // A failed page's builder leaves the job's list, whereas a recognised page's builder stays
        // in it and is only cleared.
        job.GetBuilders().RemovePage(builder);
        builder = nullptr;
        m_state.builder = nullptr;
        m_state.score = nullptr;
        CString question;
        question.LoadString(kIdsPageFailed);
        question += text;
        CString caption;
        caption.LoadString(kIdsPageFailedCaption);
        // Once the job is cancelled, the user is not asked again about the failed page.
        if (job.IsCancelled() || job.AskAboutFailedPage(question, caption) == IDCANCEL) {
            job.CancelAll();
            return false;
        }
    }
}

} // namespace ov
