/*
 * Keeps the installed recognition pipeline and supplies the default one, which forwards the dialog
 * to RunBeginRecognitionDialog and runs a CRecognitionJob over the page list. The worker question
 * is kept apart from the pipelines; the default hands it to each job before running it.
 */
#include "Recognition/RecognitionPipeline.h"

#include "Recognition/builder/RecognitionJob.h"
#include "Recognition/RecognitionOptions.h"

#include <utility>

namespace ov {

namespace {

// A function-local static is built on first use, so the question can be set during another file's
// static initialisation.
TWorkerQuestion& WorkerQuestion()
{
    static TWorkerQuestion question;
    return question;
}

// The program's pipeline: the Begin Recognition dialog fills the page
// list, and a recognition job over it builds the score.
class CDefaultRecognitionPipeline final : public IRecognitionPipeline {
public:
    bool RunRecognitionDialog(CWnd* pParent, CRecogList& list) override
    {
        return RunBeginRecognitionDialog(pParent, list);
    }
    void SetPendingFile(const CString& path) override { m_pendingFile = path; }
    CString GetPendingFile() const override { return m_pendingFile; }
    bool RunJob(CScore& score, CRecogList& list, const SRecognitionOptions& options, IParallelProgress& progress,
                SRecognitionStatistics& statistics) override
    {
        CRecognitionJob job(&score, &list, 0, options);
        job.SetQuestion(WorkerQuestion());
        // A result of 0 means the run failed; the statistics record is then left untouched.
        if (job.Run(&progress) == 0)
            return false;
        job.GetStatistics(statistics);
        return true;
    }

private:
    CString m_pendingFile;
};

CDefaultRecognitionPipeline g_defaultPipeline;
// Never null: SetRecognitionPipeline turns a null argument into the default, so
// GetRecognitionPipeline dereferences it unchecked.
IRecognitionPipeline* g_pPipeline = &g_defaultPipeline;

} // namespace

std::atomic<int> g_nRecognitionRun{0};
std::atomic<bool> g_bLowResolutionPages{false};

IRecognitionPipeline& GetRecognitionPipeline()
{
    return *g_pPipeline;
}

void SetRecognitionWorkerQuestion(TWorkerQuestion question)
{
    WorkerQuestion() = std::move(question);
}

IRecognitionPipeline* SetRecognitionPipeline(IRecognitionPipeline* pipeline)
{
    IRecognitionPipeline* previous = g_pPipeline;
    g_pPipeline = pipeline != nullptr ? pipeline : &g_defaultPipeline;
    return previous;
}

} // namespace ov
