#include "recognize-pages/PageFilesRecognition.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Recognition/RecogItem.h"
#include "Recognition/builder/RecognitionJob.h"
#include "Recognition/RecognitionPipeline.h"
#include "Score/Progress.h"
#include "Score/Score.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>

#include <memory>

namespace ov {

namespace {

// Pages whose resolution lies outside these count for no page size.
constexpr int kSmallestCountedDpi = 200;
constexpr int kLargestCountedDpi = 1200;

CString Utf8(const QString& text)
{
    return CString(text.toUtf8().constData());
}

// The job's progress, headless: only the clock of each finished page (the
// job counts them under its lock) and no worker bars.
class CPageClock : public IParallelProgress {
public:
    explicit CPageClock(std::vector<double>& seconds) : m_seconds(seconds) { m_clock.start(); }

    // The seconds since the last page ended.
    double Lap()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const double lap = double(now - m_last) / 1e9;
        m_last = now;
        return lap;
    }

    IProgress* WorkerProgress(int) const override { return nullptr; }
    void ResetWorker(int) override {}
    void AddFinishedUnit() override { m_seconds.push_back(Lap()); }
    void SetFinishedUnits(int) override {}
    void SetTotalUnits(int) override {}
    void RestartClock() override {}
    void SetMessageId(int) override {}
    bool IsCancelled() const override { return false; }
    void CancelAll() override {}

private:
    std::vector<double>& m_seconds;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

} // namespace

bool CPageFilesRecognition::AddFile(const QString& path, const QString& name, QString& error)
{
    // A TIFF file of a count of pages an image document holds is counted
    // from its directories: decoding every grey page only to count it took
    // a third as long as recognising it. Each page is loaded below; where
    // one fails, the file is counted as the window counts it, which names a
    // fault of the file itself (too large, cut short) before one of its page.
    int count = CountTiffPages(path.toUtf8().constData(), kImageMaxPages + 1);
    if ((count < 1 || count > kImageMaxPages) && !CountPages(path, name, count, error))
        return false;
    if (m_list.IsEmpty()) {
        m_list.AddTail(std::make_unique<CRecogItem>(Utf8(QFileInfo(name).completeBaseName()), 0,
                                                    std::make_unique<CRecogList>()));
    }
    for (int page = 1; page <= count; ++page) {
        if (!AddPage(path, page)) {
            const QString reason = PageFileFaultOr("it is not black and white, grey or colour");
            if (!CountPages(path, name, count, error))
                return false;
            error = QString("page %1 of %2 cannot be recognised: %3").arg(page).arg(name).arg(reason);
            return false;
        }
        ++m_pages;
    }
    return true;
}

bool CPageFilesRecognition::CountPages(const QString& path, const QString& name, int& count, QString& error)
{
    if (ov::GetPageCount(path.toUtf8().constData(), &count) != 0 || count < 1) {
        error = "no page image in " + name + ": " + PageFileFaultOr("it holds no page");
        return false;
    }
    return true;
}

bool CPageFilesRecognition::AddPage(const QString& path, int page)
{
    auto item = std::make_unique<CRecogItem>(Utf8(path), page);
    if (!item->LoadPage(true))
        return false;
    if (m_dpi > 0) {
        for (CGear* holder : {&item->GetBilevelHolder(), &item->GetGreyHolder()}) {
            ImageRecord* record = *holder->GetPageAddress();
            if (GetImageXDpi(record) <= 0 || GetImageYDpi(record) <= 0) {
                SetImageXDpi(record, m_dpi);
                SetImageYDpi(record, m_dpi);
            }
        }
    }
    const ImageRecord* loaded = item->GetLoadedPage();
    const int xDpi = GetImageXDpi(loaded);
    const int yDpi = GetImageYDpi(loaded);
    if (xDpi >= kSmallestCountedDpi && xDpi <= kLargestCountedDpi && yDpi >= kSmallestCountedDpi
        && yDpi <= kLargestCountedDpi) {
        m_list.RaiseLargestSize(static_cast<double>(GetImageWidth(loaded)) / xDpi,
                                static_cast<double>(GetImageHeight(loaded)) / yDpi);
    }
    m_list.AddTail(std::move(item));
    return true;
}

bool CPageFilesRecognition::Recognise(CScore& score, const SRecognitionOptions& options, int workers,
                                      const TFailedPage& failed)
{
    g_bLowResolutionPages.store(false);
    m_pageSeconds.clear();
    CPageClock clock(m_pageSeconds);
    CRecognitionJob job(&score, &m_list, 0, options);
    job.SetWorkerCount(workers);
    job.SetQuestion([&failed](const CString& text, const CString&) {
        if (failed)
            failed(text.ToQString());
        return IDOK;
    });
    const bool recognised = job.Run(&clock) != 0;
    m_lowResolution = g_bLowResolutionPages.load();
    if (recognised)
        score.Relayout(nullptr);
    m_finishSeconds = clock.Lap();
    return recognised;
}

} // namespace ov
