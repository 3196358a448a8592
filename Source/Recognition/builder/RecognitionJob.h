#pragma once

// CRecognitionJob: one recognition run over a flat page list into one
// score. It starts a worker per hardware thread (CRecogThread), hands them
// the pages one by one under its lock, prepares each page (the resolution
// fix, the run's page size, a rotated retry), counts the finished pages on
// the progress dialog, and when every worker ended well merges the page
// scores into the document's score and finishes it. Made on the progress
// dialog's coordinator thread and run there once.

#include "Recognition/RecognitionOptions.h"
#include "Recognition/builder/ScoreBuilderList.h"

#include <cstdint>
#include <functional>
#include <mutex>

namespace ov {

class CRecogList;
class IParallelProgress;
class CScore;
class CString;
struct CRecogPage;
struct CRecogWorkerState;
struct SRecognitionStatistics;

// What the job answers a worker asking for a page.
enum class ENextPage {
    Page,
    // The list is done.
    None,
    // The page could not be prepared: it fails like a page that was not
    // recognised.
    Failed,
};

class CRecognitionJob {
public:
    // Asks the user about a failed page from a worker: 2 (Cancel) stops
    // the run, other answers go on.
    using TQuestion = std::function<int(const CString& text, const CString& caption)>;

    // The document's score (empty, bound to its document), the list (not
    // owned), the value handed to every page builder, and the options of
    // the run, read once on the GUI thread for every worker.
    CRecognitionJob(CScore* score, CRecogList* list, std::int64_t builderValue, const SRecognitionOptions& options);
    ~CRecognitionJob();
    CRecognitionJob(const CRecognitionJob&) = delete;
    CRecognitionJob& operator=(const CRecognitionJob&) = delete;

    // The question a failed page asks; without one the run goes on.
    void SetQuestion(TQuestion question) { m_question = std::move(question); }
    // The number of workers; 0 (the default) takes the machine's thread
    // count.
    void SetWorkerCount(int count) { m_workerCount = count; }

    // Recognises the list with the dialog's workers; 1 when the document's
    // score was built.
    int Run(IParallelProgress* progress);

    // --- Called by the workers with the lock held ------------------------
    ENextPage NextPage(CRecogPage& record, CRecogWorkerState& state, bool newPart);
    bool PreparePage(CRecogPage& record, CRecogWorkerState& state);
    // Both page images rotated by -atan(1 / skew) degrees, then prepared
    // again; false without an item.
    bool RetryRotated(CRecogPage& record, CRecogWorkerState& state, double skew);
    // Frees the item's split images once its page is done (the OCR picture
    // stays with the item); false when they were gone.
    bool ReleasePageImages(CRecogPage& record);
    void CountPageDone();
    void ResetWorkerProgress(int index);
    bool IsCancelled() const;
    // Every worker's progress line cancelled.
    void CancelAll();
    // Asks the question of a failed page; the answer.
    int AskAboutFailedPage(const CString& text, const CString& caption) const;
    bool GetStatistics(SRecognitionStatistics& statistics) const;

    std::recursive_mutex& GetLock() { return m_lock; }
    CScoreBuilderList& GetBuilders() { return m_builders; }
    const SRecognitionOptions& GetOptions() const { return m_options; }
    IParallelProgress* GetProgress() const { return m_pDialog; }

    // The resolution fix of a page whose stated resolution is too low for
    // its size: the dots per inch the page takes, or `dpi` unchanged.
    static int FixedResolution(int dpi, int width, int height);
    // 0 to 3 from the run's largest page side in inches.
    static int PageSizeClass(double width, double height);

private:
    CRecogList* m_pList;
    CScoreBuilderList m_builders;
    SRecognitionOptions m_options;
    IParallelProgress* m_pDialog = nullptr;
    std::recursive_mutex m_lock;
    TQuestion m_question;
    int m_workerCount = 0;
};

} // namespace ov
