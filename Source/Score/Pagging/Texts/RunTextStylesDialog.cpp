/*
 * Runs the dialog on a copy of the score's style table and, once it is confirmed, writes
 * deletions, table and selected style back as one recorded step.
 */
#include "Score/Pagging/Texts/RunTextStylesDialog.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Score.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <map>

namespace ov {

namespace {

constexpr UINT kChangeTextStylesStep = 44128;
constexpr UINT kExampleText = 45000;

} // namespace

int RunTextStylesDialog(CScore& score, COperationRecorder& recorder, int style, bool locked, IScoreDialogs& dialogs)
{
    // This local copy must outlive the dialog, which reaches it through the pointer in the
    // request. Cancel simply drops it.
    CETextStyleMgr styles(score.GetTextStyles());
    STextStylesRequest request;
    request.styles = &styles;
    request.example.LoadString(kExampleText);
    request.currentStyle = style;
    request.locked = locked;
    if (!dialogs.TextStyles(nullptr, request))
        return -1;

    // Opened only after the dialog has closed with OK, so that Cancel leaves no step behind.
    recorder.Begin(kChangeTextStylesStep);
    for (int deleted : request.deleted)
        score.RemapTextStyles(recorder, { { deleted, 0 } });
    score.SetTextStyles(recorder, styles);
    score.SetSelectedTextStyle(recorder, request.currentStyle);
    recorder.End();
    return request.currentStyle;
}

} // namespace ov
