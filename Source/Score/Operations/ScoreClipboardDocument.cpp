#include "Score/Operations/ScoreClipboardDocument.h"

#include "Score/Operations/OperationsLogging.h"
#include "Score/Score.h"

namespace ov {

namespace {

// Progress that nobody watches and nobody cancels.
class CClipboardProgress final : public IProgress {
public:
    void PushRange(int) override {}
    double Step(int) override { return 0.0; }
    void PopRange() override {}
    bool IsCancelled() const override { return false; }
};

} // namespace

CScoreClipboardDocument::CScoreClipboardDocument() : m_pScore(std::make_unique<CScore>())
{
    m_pScore->SetDocument(this);
}

// The score's parts go while the document that counts their ids still
// stands.
CScoreClipboardDocument::~CScoreClipboardDocument() = default;

void CScoreClipboardDocument::SetDrumInstrumentPanVolume(DWORD, DWORD) {}

ETaskResult CScoreClipboardDocument::RunProgressTask(const CString&, const std::function<bool(IProgress&)>& task)
{
    CClipboardProgress progress;
    return task(progress) ? ETaskResult::Succeeded : ETaskResult::Failed;
}

void CScoreClipboardDocument::ShowErrorMessage(UINT stringId)
{
    qCWarning(lcOperations) << "the clipboard's score reported error" << stringId;
}

// Nothing saves the clipboard's score and nothing recovers it.
void CScoreClipboardDocument::SetModifiedFlag(bool) {}

void CScoreClipboardDocument::AutosaveTick() {}

} // namespace ov
