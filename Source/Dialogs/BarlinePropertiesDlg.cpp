/*
 * Shows a barline's settings in a form and copies them between the controls and the members. The
 * constructor registers a factory that builds the Qt form and gives its widgets numeric ids; the
 * data exchange later finds the widgets by those ids. The three allowed flags must be set before
 * the dialog opens, since they are read once at initialisation.
 */
#include "Dialogs/BarlinePropertiesDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_BarlinePropertiesDlg.h"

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
    // The combo boxes exchange the zero-based index of the chosen entry, so reordering a list
    // changes what the stored number means.
    DDX_CBIndex(pDX, kIdPlayback, m_nPlayback);
    DDX_CBIndex(pDX, kIdPageLayout, m_nPageLayout);
    DDX_Check(pDX, kIdInvisible, m_bInvisible);
    DDX_Check(pDX, kIdSplit, m_bSplit);
    DDX_Control(pDX, kIdSplit, m_split);
    DDX_Control(pDX, kIdRepeat, m_repeat);
    DDX_Control(pDX, kIdRepeatLabel, m_repeatLabel);
    DDX_CBIndex(pDX, kIdRepeat, m_nRepeat);
    DDX_Control(pDX, kIdPlaybackLabel, m_playbackLabel);
    DDX_Control(pDX, kIdPlayback, m_playback);
    DDX_Control(pDX, kIdPlaybackNote, m_playbackNote);
}

BOOL CBarlinePropertiesDlg::OnInitDialog()
{
    // The base call comes first because its exchange attaches the control members that are
    // disabled below.
    CDialog::OnInitDialog();
    if (m_bSplitAllowed == 0)
        m_split.EnableWindow(FALSE);
    if (m_bRepeatAllowed == 0) {
        m_repeat.EnableWindow(FALSE);
        m_repeatLabel.EnableWindow(FALSE);
    }
    if (m_bPlaybackAllowed == 0) {
        m_playback.EnableWindow(FALSE);
        m_playbackLabel.EnableWindow(FALSE);
        m_playbackNote.EnableWindow(FALSE);
    }
    return TRUE;
}

} // namespace ov
