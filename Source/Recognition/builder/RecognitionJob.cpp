/*
 * Runs recognition from the page list to the finished score. Run starts the workers and waits for
 * them, while they call back for pages through NextPage, which skips unusable items and hands the
 * rest to PreparePage. That step loads the images, inverts the grey one, corrects the resolution
 * and fills both the page record and the worker's state; RetryRotated turns the images and goes
 * through it again. The list, the builders and the dialog are shared by all workers, and the merge
 * starts only after every worker has been joined.
 */
#include "Recognition/builder/RecognitionJob.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecogPage.h"
#include "Recognition/RecogThread.h"
#include "Recognition/RecognitionPipeline.h"
#include "Recognition/RecognitionLogging.h"
#include "Recognition/ocr/OVPix.h"
#include "Score/Progress.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcRecognition)

namespace ov {

namespace {

// "Recognition process, please wait...", "Recognition postprocessing,
// please wait...".
constexpr int kIdsRecognising = 258;
constexpr int kIdsPostprocessing = 272;

bool HasSplitImages(CRecogItem& item)
{
    // Both the holder's address and the image pointer behind it can be null, so each is tested
    // before use.
    ImageRecord** bilevel = item.GetBilevelHolder().GetPageAddress();
    ImageRecord** grey = item.GetGreyHolder().GetPageAddress();
    return bilevel != nullptr && *bilevel != nullptr && grey != nullptr && *grey != nullptr
           && item.GetOcrPicture().IsValid();
}

} // namespace

CRecognitionJob::CRecognitionJob(CScore* score, CRecogList* list, std::int64_t builderValue,
                                 const SRecognitionOptions& options)
    : m_pList(list)
    , m_builders(score, builderValue, options)
    , m_options(options)
{
}

CRecognitionJob::~CRecognitionJob() = default;

int CRecognitionJob::FixedResolution(int dpi, int width, int height)
{
    // The stated value cancels out below, leaving the smaller of width / 8 and height / 10.5. A
    // page of 1700 by 2200 pixels stated at 72 is 23.6 inches wide, and becomes min(212.5, 209.5),
    // cut to 209. A zero or negative value returns here, before the division.
    if (dpi <= 0 || dpi >= 200 || static_cast<double>(width) / dpi < 8.5)
        return dpi;
    return static_cast<int>(dpi * std::min(static_cast<double>(width) / dpi * 0.125,
                                           static_cast<double>(height) / dpi / 10.5));
}

int CRecognitionJob::PageSizeClass(double width, double height)
{
    const double larger = std::max(width, height);
    // The limits are inclusive: a larger side of exactly 11.0 gives 0, and 11.69 gives 1.
    if (larger <= 11.0)
        return 0;
    if (larger <= 11.7)
        return 1;
    if (larger <= 14.0)
        return 2;
    return 3;
}

ENextPage CRecognitionJob::NextPage(CRecogPage& record, CRecogWorkerState& state, bool newPart)
{
    for (;;) {
        // The record is built afresh on each pass, so nothing of a skipped item stays in it.
        record = CRecogPage();
        record.newPart = newPart ? 1 : 0;
        record.recognizeText = m_options.recognizeText ? 1 : 0;
        record.recognizeTuplets = m_options.recognizeTuplets ? 1 : 0;
        record.retryAllowed = 1;
        CRecogItem* item = m_pList != nullptr ? m_pList->GetNext() : nullptr;
        if (item == nullptr)
            return ENextPage::None;
        if (item->IsHeader() || !HasSplitImages(*item)) {
            // A skipped item, header or imageless, makes the next usable page start a new part;
            // the flag survives further skips within this call.
            newPart = true;
            continue;
        }
        record.item = item;
        record.fileName = item->GetFileName();
        record.pageNumber = item->GetPage();
        // On failure the record still names its item, file and page number.
        return PreparePage(record, state) ? ENextPage::Page : ENextPage::Failed;
    }
}

bool CRecognitionJob::PreparePage(CRecogPage& record, CRecogWorkerState& state)
{
    CRecogItem* item = record.item;
    if (item == nullptr)
        return false;
    if (!item->IsHeader() && !item->LoadPage(true))
        return false;
    ImageRecord** grey = item->GetGreyHolder().GetPageAddress();
    ImageRecord** bilevel = item->GetBilevelHolder().GetPageAddress();
    if (grey == nullptr || *grey == nullptr || bilevel == nullptr || *bilevel == nullptr)
        return false;
    // The networks want the grey page the other way round; a retry prepares
    // the page again and so inverts it again.
    InvertHeldImage(grey);
    // The pointers are read after the inversion, which receives the address of the grey pointer
    // and so could replace the image. Record and state borrow them from the item's holders.
    record.page = *bilevel;
    record.grey = *grey;
    record.ocrPicture = item->GetOcrPicture().Get();
    record.pageNumber = item->GetPage();
    state.page = record.page;
    state.grey = record.grey;
    state.ocrPicture = record.ocrPicture;
    const int width = GetImageWidth(record.page);
    const int height = GetImageHeight(record.page);
    // The mean of both axes, turned from dots per metre into dots per inch and rounded: 2835 on
    // each axis gives 72.
    const int stated = static_cast<int>(
        (GetImageXPelsPerMeter(record.page) + GetImageYPelsPerMeter(record.page)) * 0.0254 * 0.5 + 0.5);
    const int fixed = FixedResolution(stated, width, height);
    // A fix that truncates to 0 is ignored. Otherwise both images get the same new value, so that
    // they stay in agreement; 209 dots per inch is written as 8228 per metre.
    if (fixed != stated && fixed > 0) {
        g_bLowResolutionPages.store(true);
        const auto perMetre = static_cast<std::int32_t>(fixed / 0.0254);
        for (ImageRecord* image : {record.page, record.grey}) {
            SetImageXPelsPerMeter(image, perMetre);
            SetImageYPelsPerMeter(image, perMetre);
        }
    }
    // The size comes from the whole list, not from this page, so pages of mixed sizes share one
    // class. Without a list it is 0 by 0, which gives class 0.
    const double largestWidth = m_pList != nullptr ? m_pList->GetLargestWidth() : 0.0;
    const double largestHeight = m_pList != nullptr ? m_pList->GetLargestHeight() : 0.0;
    record.pageWidth = largestWidth;
    record.pageHeight = largestHeight;
    record.landscape = largestWidth > largestHeight ? 1 : 0;
    record.sizeClass = PageSizeClass(largestWidth, largestHeight);
    return true;
}

bool CRecognitionJob::RetryRotated(CRecogPage& record, CRecogWorkerState& state, double skew)
{
    // A skew of 0 would divide by zero below, so it means no retry.
    if (record.item == nullptr || skew == 0.0)
        return false;
    // The skew is an inverse slope: 100 turns the page by about -0.57 degrees, -100 by the same
    // angle the other way, and a smaller magnitude turns it further.
    const double degrees = -std::atan(1.0 / skew) * 57.29577950560105;
    record.item->GetBilevelHolder().RotatePage(degrees, false);
    // The grey page stands inverted since its preparation, its paper dark:
    // the corners the rotation uncovers are filled dark, inverted paper
    // like the rest, and turn bright with it when the preparation inverts
    // the page again.
    record.item->GetGreyHolder().RotatePage(degrees, false);
    // Preparing again also renews the image pointers in record and state, and judges the
    // resolution by the rotated width and height.
    return PreparePage(record, state);
}

bool CRecognitionJob::ReleasePageImages(CRecogPage& record)
{
    if (record.item == nullptr || !HasSplitImages(*record.item))
        return false;
    record.item->GetBilevelHolder().FreeImages();
    record.item->GetGreyHolder().FreeImages();
    // Clearing the item makes a second call return false instead of freeing again.
    record.item = nullptr;
    return true;
}

void CRecognitionJob::CountPageDone()
{
    if (m_pDialog != nullptr)
        m_pDialog->AddFinishedUnit();
}

void CRecognitionJob::ResetWorkerProgress(int index)
{
    if (m_pDialog != nullptr)
        m_pDialog->ResetWorker(index);
}

bool CRecognitionJob::IsCancelled() const
{
    return m_pDialog != nullptr && m_pDialog->IsCancelled();
}

void CRecognitionJob::CancelAll()
{
    if (m_pDialog != nullptr)
        m_pDialog->CancelAll();
}

int CRecognitionJob::AskAboutFailedPage(const CString& text, const CString& caption) const
{
    return m_question ? m_question(text, caption) : IDOK;
}

bool CRecognitionJob::GetStatistics(SRecognitionStatistics& statistics) const
{
    return m_builders.GetStatistics(statistics);
}

int CRecognitionJob::Run(IParallelProgress* dialog)
{
    if (m_pList == nullptr)
        return 0;
    // The dialog is set and the list rewound before any worker starts, since the workers use both
    // through this job.
    m_pDialog = dialog;
    m_pList->Rewind();
    if (m_pDialog != nullptr)
        m_pDialog->SetMessageId(kIdsRecognising);
    const int count = m_workerCount > 0 ? m_workerCount : std::max(1, QThread::idealThreadCount());
    std::vector<std::unique_ptr<CRecogThread>> workers;
    for (int i = 0; i < count; ++i) {
        workers.push_back(std::make_unique<CRecogThread>(*this, i));
        workers.back()->Start();
    }
    bool succeeded = !workers.empty();
    for (const std::unique_ptr<CRecogThread>& worker : workers) {
        // The join comes before the result is tested, so every worker is waited for even after one
        // has failed; each holds a reference to this job.
        worker->Join();
        succeeded = succeeded && worker->GetResult();
    }
    workers.clear();
    // One failed worker is enough to skip the merge, because the test stops at the first
    // condition.
    if (!succeeded || !m_builders.MergeIntoDocument())
        return 0;
    IProgress* progress = nullptr;
    // The dialog starts over as a single unit, and the first worker's line, now free, shows the
    // finishing step. Without a dialog the builders get a null progress.
    if (m_pDialog != nullptr) {
        m_pDialog->SetFinishedUnits(0);
        m_pDialog->SetTotalUnits(1);
        m_pDialog->RestartClock();
        m_pDialog->ResetWorker(0);
        m_pDialog->SetMessageId(kIdsPostprocessing);
        progress = m_pDialog->WorkerProgress(0);
    }
    m_builders.Finish(progress);
    return 1;
}

} // namespace ov
