#include "Recognition/RecognitionPipeline.h"

#include "Mac/MacMFC/App/NotImplementedBox.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

namespace {

// Until the recognition dialog and job exist: the dialog tells the user so
// and counts as cancelled, so no page list and no document come about.
class CDefaultRecognitionPipeline final : public IRecognitionPipeline {
public:
    bool RunRecognitionDialog(CWnd*, CRecogList&) override
    {
        NotImplementedWarn("IRecognitionPipeline: the recognition dialog (CRecognitionDlg)", __FILE__, __LINE__);
        AfxNotImplementedBox();
        return false;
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
