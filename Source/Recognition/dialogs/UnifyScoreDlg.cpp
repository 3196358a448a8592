/*
 * Lets the user pick unify options and keeps dependent controls enabled in step with them. The
 * data exchange moves m_options to and from the controls, and EnableChoices looks at m_options
 * alone, so a click first reads the controls and then applies the enable rules. The do-not-launch
 * flag stays outside the exchange: it is set on opening and stored at each click, so it survives
 * Cancel.
 */
#include "Recognition/dialogs/UnifyScoreDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_UnifyScoreDlg.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>

namespace ov {

IMPLEMENT_DYNAMIC(CUnifyScoreDlg, CDialog)

BEGIN_MESSAGE_MAP(CUnifyScoreDlg, CDialog)
    ON_COMMAND(CUnifyScoreDlg::kIdUnifyKeys, &CUnifyScoreDlg::OnUnifyClicked)
    ON_COMMAND(CUnifyScoreDlg::kIdUnifyClefs, &CUnifyScoreDlg::OnUnifyClicked)
    ON_COMMAND(CUnifyScoreDlg::kIdUnifySpacing, &CUnifyScoreDlg::OnUnifyClicked)
    ON_COMMAND(CUnifyScoreDlg::kIdDoNotLaunch, &CUnifyScoreDlg::OnDoNotLaunchClicked)
END_MESSAGE_MAP()

CUnifyScoreDlg::CUnifyScoreDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    SetSizePolicy(1, 1);
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CUnifyScoreDlg>(this);
        Ui::CUnifyScoreDlg* form = dialog->GetFormAs<Ui::CUnifyScoreDlg>();
        SetControlID(form->unifyKeySignaturesCheckBox, kIdUnifyKeys, 0);
        SetControlID(form->unifyTimeSignaturesCheckBox, kIdUnifyTimes, 0);
        SetControlID(form->unifyClefSignsCheckBox, kIdUnifyClefs, 0);
        SetControlID(form->unifySystemCheckBox, kIdUnifySpacing, 0);
        // Just the first radio button of each pair gets an id, which stands for the whole pair in
        // DDX_Radio. The second is reached through a stored pointer when it has to be enabled or
        // disabled.
        SetControlID(form->topMostStaffLineRadioButton, kIdKeyBasis, 0);
        SetControlID(form->activeSystemRadioButton, kIdSpacingBasis, 0);
        SetControlID(form->parseForChangesCheckBox, kIdParseForChanges, 0);
        SetControlID(form->doNotLaunchCheckBox, kIdDoNotLaunch, 0);
        // The boxes' clicks reach their handlers at once.
        for (QCheckBox* box : { form->unifyKeySignaturesCheckBox, form->unifyClefSignsCheckBox,
                                form->unifySystemCheckBox })
            QObject::connect(box, &QCheckBox::clicked, dialog, [this] { OnUnifyClicked(); });
        QObject::connect(form->doNotLaunchCheckBox, &QCheckBox::clicked, dialog, [this] { OnDoNotLaunchClicked(); });
        m_pKeyBasisSecond = form->firstMeasureRadioButton;
        m_pSpacingBasisSecond = form->firstSystemRadioButton;
        return dialog;
    });
}

BOOL CUnifyScoreDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Works from the options the caller set, so the dependent controls start out right before any
    // click.
    EnableChoices();
    // Set by hand because DoDataExchange does not cover this box. Any value other than 1 shows as
    // unchecked.
    CheckDlgButton(kIdDoNotLaunch, m_nDoNotLaunch == 1 ? 1 : 0);
    return TRUE;
}

void CUnifyScoreDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kIdUnifyKeys, m_options.unifyKeySignatures);
    DDX_Check(pDX, kIdUnifyTimes, m_options.unifyTimeSignatures);
    DDX_Check(pDX, kIdUnifyClefs, m_options.unifyClefs);
    DDX_Check(pDX, kIdUnifySpacing, m_options.unifySpacing);
    // A radio value is the index within its pair: for the spacing basis 0 is the active system and
    // 1 the first system; for the key basis 0 is the topmost staff line and 1 the first measure.
    DDX_Radio(pDX, kIdSpacingBasis, m_options.spacingBasis);
    DDX_Radio(pDX, kIdKeyBasis, m_options.keyBasis);
    DDX_Check(pDX, kIdParseForChanges, m_options.parseForChanges);
}

void CUnifyScoreDlg::EnableChoices()
{
    const bool keys = m_options.unifyKeySignatures == 1;
    const bool spacing = m_options.unifySpacing == 1;
    const auto Enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    Enable(kIdKeyBasis, keys);
    // The QPointer turns null once the button is destroyed, hence the test. Both buttons of a pair
    // must change together, or half of the choice would stay clickable.
    if (m_pKeyBasisSecond != nullptr)
        m_pKeyBasisSecond->setEnabled(keys);
    Enable(kIdParseForChanges, m_options.unifyClefs == 1);
    Enable(kIdSpacingBasis, spacing);
    if (m_pSpacingBasisSecond != nullptr)
        m_pSpacingBasisSecond->setEnabled(spacing);
}

void CUnifyScoreDlg::OnUnifyClicked()
{
    // Must come first, since EnableChoices would otherwise act on the state before the click. It
    // reads all exchanged controls, so radio choices made so far are kept as well.
    UpdateData(TRUE);
    EnableChoices();
}

void CUnifyScoreDlg::OnDoNotLaunchClicked()
{
    m_nDoNotLaunch = IsDlgButtonChecked(kIdDoNotLaunch) != 0 ? 1 : 0;
}

} // namespace ov
