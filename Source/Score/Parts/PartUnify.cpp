/*
 * Evens out the key signatures, time signatures, clefs and spacing of a part's grid in one
 * recorder step. Redundant key signatures and clefs are removed whatever the options say; the
 * options decide on the rest. The layout is redone after the step is closed.
 */
#include "Score/Parts/Part.h"

#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/UnifyOptions.h"
#include "Score/Progress.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Has to equal the number of UnifyStep calls in UnifyScore, which are made even for passes the
// options skip.
constexpr int kUnifyProgressSteps = 6;

void UnifyStep(IProgress* progress)
{
    if (progress != nullptr)
        progress->Step(1);
}

} // namespace

void CPart::UnifyScore(COperationRecorder& recorder, IProgress* progress, const CSystem* model,
                       const CUnifyOptions& options)
{
    if (m_pManager == nullptr)
        return;
    CSystemManager& grid = *m_pManager;
    recorder.Begin(kUnifyStep);
    if (progress != nullptr)
        progress->PushRange(kUnifyProgressSteps);
    grid.RemoveRedundantKeySignatures(recorder, progress);
    UnifyStep(progress);
    grid.RemoveRedundantClefs(recorder, progress);
    UnifyStep(progress);
    if (options.unifyKeySignatures != 0) {
        if (options.keyBasis == CUnifyOptions::kKeysByStaff)
            grid.ResetKeySignatures(recorder);
        else
            grid.UnifyKeySignaturesByColumn(recorder);
    }
    UnifyStep(progress);
    if (options.unifyTimeSignatures != 0)
        grid.UnifyTimeSignatures(recorder);
    UnifyStep(progress);
    if (options.unifyClefs != 0)
        grid.ResetClefs(recorder, options.parseForChanges == 1);
    UnifyStep(progress);
    // The option alone is not enough: without a model column there is no layout to copy.
    if (options.unifySpacing != 0 && model != nullptr)
        grid.CopyLayoutFrom(recorder, *model);
    UnifyStep(progress);
    if (progress != nullptr)
        progress->PopRange();
    recorder.End();
    Relayout();
}

} // namespace ov
