#pragma once

// IRecognitionPipeline: what a recognition into a new score document asks
// of the recognition pipeline: the recognition dialog that fills the page
// list, the file that dialog offers as its first page (a scan saved for
// recognition), and the job that recognises the pages into the document's
// score. The program's pipeline is installed here: its dialog is Begin
// Recognition (CRecognitionDlg, run through RunBeginRecognitionDialog), its
// run a recognition job (CRecognitionJob).

#include "Mac/MacMFC/Collections/String.h"

#include <atomic>
#include <functional>

namespace ov {

class CRecogList;
class CScore;
class CWnd;
class IParallelProgress;
struct SRecognitionOptions;
struct SRecognitionStatistics;

class IRecognitionPipeline {
public:
    virtual ~IRecognitionPipeline() = default;

    // The modal recognition dialog over the parent: on OK it has appended a
    // header entry and the pages to the empty list and answers true. GUI
    // thread.
    virtual bool RunRecognitionDialog(CWnd* pParent, CRecogList& list) = 0;
    // The file the next recognition dialog takes as its first page; empty
    // for none. GUI thread.
    virtual void SetPendingFile(const CString& path) = 0;
    virtual CString GetPendingFile() const = 0;
    // Recognises the prepared pages into the score (new and bound to its
    // document) with the options (read on the GUI thread before the job
    // started) and the dialog's workers, asking the user about failed
    // pages; the summed page statistics go to the record when it
    // succeeded. Whether the score was built. Runs on the dialog's
    // coordinator thread.
    virtual bool RunJob(CScore& score, CRecogList& list, const SRecognitionOptions& options,
                        IParallelProgress& progress, SRecognitionStatistics& statistics) = 0;
};

// The program's Begin Recognition dialog over the parent, as the program's
// pipeline runs it (its body is the dialog's, in Recognition/dialogs/).
bool RunBeginRecognitionDialog(CWnd* pParent, CRecogList& list);

// The run value that the workers of a recognition job share; every
// recognition into a new document starts it at 0.
extern std::atomic<int> g_nRecognitionRun;
// Set by a recognition run whose page stated a resolution too low for its
// size (the page was recognised at a corrected one); cleared before every
// recognition into a new document.
extern std::atomic<bool> g_bLowResolutionPages;

// How a worker of the program's pipeline asks the user about a failed
// page (text, caption; the answer, 2 for Cancel). The application installs
// its worker question at start-up; without one a failed page is passed
// over.
using TWorkerQuestion = std::function<int(const CString& text, const CString& caption)>;
void SetRecognitionWorkerQuestion(TWorkerQuestion question);

// The installed pipeline (the default one unless another was installed).
IRecognitionPipeline& GetRecognitionPipeline();
// Installs the pipeline (not owned; null puts the default back) and
// returns the one installed before. GUI thread, while no recognition runs.
IRecognitionPipeline* SetRecognitionPipeline(IRecognitionPipeline* pipeline);

} // namespace ov
