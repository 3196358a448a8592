/*
 * Runs the modal text-styles dialog on a local style manager built from the score's styles. On OK,
 * the deletions, the styles and the chosen style go to the recorder as one step; any other answer
 * returns -1 and records nothing.
 */
#include "Score/Pagging/RunTextStylesDialog.h"

#include "Dialogs/TextStylesDlg.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <map>

namespace ov {

namespace {

constexpr UINT kChangeTextStylesStep = 44128;
constexpr UINT kExampleText = 45000;

} // namespace

int RunTextStylesDialog(CScore& score, COperationRecorder& recorder, int style, bool locked)
{
    CETextStyleMgr styles(score.GetTextStyles());
    CString example;
    example.LoadString(kExampleText);
    CTextStylesDlg dialog(&styles, example);
    dialog.m_nCurrentStyle = style;
    dialog.m_bLocked = locked;
    if (dialog.DoModal() != IDOK)
        return -1;

    recorder.Begin(kChangeTextStylesStep);
    // Each deleted index is remapped to style 0 in its own call, before the edited styles are set.
    for (int index = 0; index < dialog.m_deleted.GetSize(); ++index)
        score.RemapTextStyles(recorder, { { dialog.m_deleted.GetAt(index), 0 } });
    score.SetTextStyles(recorder, styles);
    score.SetSelectedTextStyle(recorder, dialog.m_nCurrentStyle);
    recorder.End();
    return dialog.m_nCurrentStyle;
}

} // namespace ov
