/*
 * Hands help, painting, OK and Cancel to Default() instead of calling the CDialog versions
 * directly; OK does so only after UpdateData(TRUE) succeeds, and otherwise does nothing more.
 */
#include "Mac/MacMFC/Dialogs/CommonDialog.h"

#include "Mac/MacMFC/Windows/WinMessages.h"

namespace ov {

BEGIN_MESSAGE_MAP(CCommonDialog, CDialog)
    {WM_HELP, 0, 0, 0, AfxSig_bHELPINFO,
     OV_MSG_HANDLER(BOOL (CCmdTarget::*)(tagHELPINFO*), &CCommonDialog::OnHelpInfo)},
    ON_WM_PAINT()
END_MESSAGE_MAP()

CCommonDialog::CCommonDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

BOOL CCommonDialog::OnHelpInfo(tagHELPINFO*)
{
    Default();
    return FALSE;
}

void CCommonDialog::OnOK()
{
    if (UpdateData(TRUE))
        Default();
}

void CCommonDialog::OnCancel()
{
    Default();
}

void CCommonDialog::OnPaint()
{
    Default();
}

} // namespace ov
