/*
 * Prepares print records for a print or a setup dialog without showing either. The public
 * constructor fills the object's own m_pd, while the private one points m_pPD at another dialog's
 * record, so a setup dialog made by AttachOnSetup works on the flags of the dialog that started
 * it.
 */
#include "Mac/MacMFC/Dialogs/PrintDialog.h"

namespace ov {

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

static_assert(sizeof(PRINTDLG) == 120, "the print record is 120 bytes");

namespace {

// The dialog ids of the print and print-setup dialogs, and the command of
// the setup button.
constexpr int kIdPrintDialog = 28680;
constexpr int kIdPrintSetupDialog = 28681;
constexpr UINT kIdPrintSetup = 1024;

UINT_PTR NoPrintHook(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CPrintDialog, CCommonDialog)
    ON_COMMAND(kIdPrintSetup, &CPrintDialog::OnPrintSetup)
END_MESSAGE_MAP()

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(0, pParentWnd), m_pPD(&m_pd)
{
    m_pd.lStructSize = sizeof(PRINTDLG);
    m_pd.Flags = dwFlags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    m_pd.lpfnPrintHook = &NoPrintHook;
    m_pd.lpfnSetupHook = &NoPrintHook;
    if (bPrintSetupOnly) {
        SetDialogId(kIdPrintSetupDialog);
        m_pd.Flags |= PD_PRINTSETUP;
    } else {
        SetDialogId(kIdPrintDialog);
        m_pd.Flags |= PD_RETURNDC;
    }
    // Comes last, so that a PD_RETURNIC passed in dwFlags is dropped too.
    m_pd.Flags &= ~PD_RETURNIC;
}

// Keeps only the address of the shared record, which must therefore outlive this dialog.
CPrintDialog::CPrintDialog(PRINTDLG& shared, CWnd* pParentWnd) : CCommonDialog(0, pParentWnd), m_pPD(&shared)
{
    SetDialogId(kIdPrintSetupDialog);
}

INT_PTR CPrintDialog::DoModal()
{
    return 0;
}

CPrintDialog* CPrintDialog::AttachOnSetup()
{
    return new CPrintDialog(*m_pPD, GetParent());
}

void CPrintDialog::OnPrintSetup()
{
    // An override of AttachOnSetup must also return an object made with new, since it is deleted
    // here.
    CPrintDialog* setup = AttachOnSetup();
    Default();
    delete setup;
}

} // namespace ov
