/*
 * Lets a score be worked on without a window: a task runs directly on the caller's thread with a
 * progress object that ignores steps, and error messages go to the log.
 */
#include "IO/MusicXML_Import/HeadlessScoreDocument.h"

#include "IO/MusicXML_Import/MusicXmlImportLogging.h"

namespace ov {

namespace {

// Progress that nobody watches and nobody cancels.
class CSilentProgress final : public IProgress {
public:
    void PushRange(int) override {}
    double Step(int) override { return 0.0; }
    void PopRange() override {}
    bool IsCancelled() const override { return false; }
};

} // namespace

void CHeadlessScoreDocument::SetDrumInstrumentPanVolume(DWORD, DWORD) {}

// The task has ended on return, and the result is never Cancelled.
ETaskResult CHeadlessScoreDocument::RunProgressTask(const CString&, const std::function<bool(IProgress&)>& task)
{
    CSilentProgress progress;
    return task(progress) ? ETaskResult::Succeeded : ETaskResult::Failed;
}

void CHeadlessScoreDocument::ShowErrorMessage(UINT stringId)
{
    qCCritical(lcMusicXmlImport) << "error message" << stringId;
}

} // namespace ov
