#include "Recognition/RecognitionPipeline.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Recognition/dialogs/RecognitionDlg.h"

namespace ov {

namespace {

// The program's pipeline: the Begin Recognition dialog fills the page
// list; until the recognition job exists, a run builds nothing.
class CDefaultRecognitionPipeline final : public IRecognitionPipeline {
public:
    bool RunRecognitionDialog(CWnd* pParent, CRecogList& list) override
    {
        CRecognitionDlg dialog(pParent);
        dialog.SetOutputList(&list);
        return dialog.DoModal() == IDOK;
    }
    void SetPendingFile(const CString& path) override { m_pendingFile = path; }
    CString GetPendingFile() const override { return m_pendingFile; }
    bool RunJob(CScore&, CRecogList&, CMultithreadProgressDlg&, SRecognitionStatistics&) override
    {
        NotImplementedWarn("IRecognitionPipeline: the recognition job (CRecognitionJob)", __FILE__, __LINE__);
        return false;
    }

private:
    CString m_pendingFile;
};

CDefaultRecognitionPipeline g_defaultPipeline;
IRecognitionPipeline* g_pPipeline = &g_defaultPipeline;

} // namespace

std::atomic<int> g_nRecognitionRun{0};

IRecognitionPipeline& GetRecognitionPipeline()
{
    return *g_pPipeline;
}

IRecognitionPipeline* SetRecognitionPipeline(IRecognitionPipeline* pipeline)
{
    IRecognitionPipeline* previous = g_pPipeline;
    g_pPipeline = pipeline != nullptr ? pipeline : &g_defaultPipeline;
    return previous;
}

} // namespace ov
