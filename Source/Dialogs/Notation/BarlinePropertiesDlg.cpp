/*
 * Edits the properties of a barline through lists and check boxes found by control id. The factory
 * assigns the ids, the data exchange moves the values between controls and members, and
 * OnInitDialog then disables what the caller's "allowed" members rule out. Those members must
 * therefore be set before the dialog opens.
 */
#include "Dialogs/Notation/BarlinePropertiesDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_BarlinePropertiesDlg.h"

#include <initializer_list>

namespace ov {

CBarlinePropertiesDlg::CBarlinePropertiesDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CBarlinePropertiesDlg>(this);
        Ui::CBarlinePropertiesDlg* pForm = pDialog->GetFormAs<Ui::CBarlinePropertiesDlg>();
        SetControlID(pForm->static2, kIdPlaybackLabel, 0);
        SetControlID(pForm->combo1, kIdPlayback, 0);
        SetControlID(pForm->static3, kIdPlaybackNote, 0);
        SetControlID(pForm->combo6, kIdPageLayout, 0);
        SetControlID(pForm->check1, kIdInvisible, 0);
        SetControlID(pForm->static1, kIdRepeatLabel, 0);
        SetControlID(pForm->combo2, kIdRepeat, 0);
        SetControlID(pForm->check2, kIdSplit, 0);
        return pDialog;
    });
}

void CBarlinePropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kIdPlayback, m_nPlayback);
    DDX_CBIndex(pDX, kIdPageLayout, m_nPageLayout);
    DDX_Check(pDX, kIdInvisible, m_bInvisible);
    DDX_Check(pDX, kIdSplit, m_bSplit);
    // The list holds an index, not the count: a section that plays 3 times is index 1.
    DDX_CBIndex(pDX, kIdRepeat, m_nRepeat);
}

BOOL CBarlinePropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Labels are disabled together with their list, and an id without a control is skipped. With
    // the members' initial values only the repeat list and its label end up disabled.
    const auto disable = [this](std::initializer_list<int> ids) {
        for (const int nID : ids) {
            if (CWnd* pControl = GetDlgItem(nID))
                pControl->EnableWindow(FALSE);
        }
    };
    if (m_bSplitAllowed == 0)
        disable({kIdSplit});
    if (m_bRepeatAllowed == 0)
        disable({kIdRepeat, kIdRepeatLabel});
    if (m_bPlaybackAllowed == 0)
        disable({kIdPlayback, kIdPlaybackLabel, kIdPlaybackNote});
    return TRUE;
}

} // namespace ov
