// The line-formatting tasks of the page view, run as the document's
// progress tasks.

#include "Score/Pagging/LineFormatTasks.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/Justifier.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"

namespace ov {

namespace {

// Which indent a drag sets.
enum class EIndentSide { Left, Right };

// A non-null result also proves that the context has a score, which the tasks below rely on when
// they use GetScore without a test.
IScoreDocument* LineFormatDocument(const ScoreContext& context)
{
    return context.GetScore() != nullptr ? context.GetScore()->GetDocument() : nullptr;
}

// The body of an indent drag, on the task's worker.
void LineFormatIndentDrag(ScoreContext& context, IProgress& progress, EIndentSide side, int x)
{
    // The score, recorder, part, page and line are used directly here because
    // LineFormatRunIndentDrag has checked them before starting the task.
    CScore& score = *context.GetScore();
    COperationRecorder& recorder = *context.GetRecorder();
    const bool justify =
        CDrawSettings(score.GetDocumentProperties()).Bool(kMinimizeReformattingSetting, true);
    // Two units of progress: one for the indent and one for what follows it, so both branches
    // below must step once.
    progress.PushRange(2);
    CJustifier justifier(&progress, *context.GetPart());
    // The justifier has to record the lines before the indent changes, since Apply later works
    // from that record.
    if (justify) {
        justifier.Record(true);
        context.RefreshIfStale();
    }
    // Page and line are asked from the context only after the refresh above, not carried over from
    // before it.
    const CENFPage& page = *context.GetPage();
    const CPageTemplate& format = page.GetTemplate();
    // With a left margin of 3600, x = 5400 gives an indent of 1800, or 5 mm. On the right, width
    // 75600, margin 3600 and x = 68400 give 3600. Nothing is clamped, so an x outside the margin
    // gives a negative indent.
    if (side == EIndentSide::Left)
        context.GetSystemLine()->SetLeftIndent(recorder, x - format.leftMargin);
    else
        context.GetSystemLine()->SetRightIndent(recorder, format.width - format.rightMargin - x);
    progress.Step(1);
    if (justify) {
        justifier.Apply(recorder);
        progress.Step(1);
    } else {
        progress.Step(1);
        // Written only when set, so an unchanged flag adds nothing to the recorder.
        if (score.GetParam(CScore::kRecognisedLayoutParam) != 0)
            score.SetParam(recorder, CScore::kRecognisedLayoutParam, 0);
    }
    progress.PopRange();
}

ETaskResult LineFormatRunIndentDrag(ScoreContext& context, EIndentSide side, int x)
{
    // Refreshed before the tests, so that they look at the current page and line.
    context.RefreshIfStale();
    IScoreDocument* document = LineFormatDocument(context);
    if (document == nullptr || context.GetRecorder() == nullptr || context.GetPart() == nullptr
        || context.GetPage() == nullptr || context.GetSystemLine() == nullptr)
        return ETaskResult::Failed;
    // Side and x are copied into the body, but the context is held by reference and must outlive
    // the task.
    return document->RunProgressTask(CString(), [&context, side, x](IProgress& progress) {
        LineFormatIndentDrag(context, progress, side, x);
        return true;
    });
}

} // namespace

ETaskResult RunLeftIndentDrag(ScoreContext& context, int x)
{
    return LineFormatRunIndentDrag(context, EIndentSide::Left, x);
}

ETaskResult RunRightIndentDrag(ScoreContext& context, int x)
{
    return LineFormatRunIndentDrag(context, EIndentSide::Right, x);
}

ETaskResult RunApplyPageTemplates(ScoreContext& context, const CPageTemplateList& templates, bool allParts)
{
    context.RefreshIfStale();
    IScoreDocument* document = LineFormatDocument(context);
    CPart* part = context.GetPart();
    COperationRecorder* recorder = context.GetRecorder();
    // The current part is needed only when the templates are not meant for every part.
    if (document == nullptr || recorder == nullptr || (!allParts && part == nullptr))
        return ETaskResult::Failed;
    // The body refers to this function's locals and parameters, so it must be finished before
    // RunProgressTask returns.
    return document->RunProgressTask(CString(), [&](IProgress& progress) {
        progress.PushRange(1);
        if (allParts)
            context.GetScore()->ApplyPageTemplates(*recorder, templates, false, &progress, true);
        else
            part->ApplyPageTemplates(*recorder, templates, true, &progress);
        progress.Step(1);
        progress.PopRange();
        return true;
    });
}

} // namespace ov
