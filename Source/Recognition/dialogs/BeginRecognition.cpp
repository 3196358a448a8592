/*
 * Runs the dialog modally to fill the caller's list; only OK returns true.
 */
#include "Recognition/RecognitionPipeline.h"

#include "Recognition/dialogs/RecognitionDlg.h"

namespace ov {

bool RunBeginRecognitionDialog(CWnd* pParent, CRecogList& list)
{
    CRecognitionDlg dialog(pParent);
    dialog.SetOutputList(&list);
    return dialog.DoModal() == IDOK;
}

} // namespace ov
