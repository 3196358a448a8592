/*
 * Answers a score's requests without a window; the bool a task returns alone decides between
 * success and failure, so a cancelled task has no result of its own here.
 */
#include "Score/HeadlessScoreDocument.h"

#include "Score/SilentProgress.h"
#include "Score/ScoreLogging.h"

namespace ov {

void CHeadlessScoreDocument::SetDrumInstrumentPanVolume(DWORD, DWORD) {}

ETaskResult CHeadlessScoreDocument::RunProgressTask(const CString&, const std::function<bool(IProgress&)>& task)
{
    CSilentProgress progress;
    return task(progress) ? ETaskResult::Succeeded : ETaskResult::Failed;
}

void CHeadlessScoreDocument::ShowErrorMessage(UINT stringId)
{
    qCCritical(lcScore) << "error message" << stringId;
}

} // namespace ov
