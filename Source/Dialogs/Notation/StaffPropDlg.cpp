/*
 * Runs the staff properties form: a fixed table supplies the rows of the staff type box, and the
 * chosen row helps decide which other controls can be used. The check box and combo handlers read
 * the controls into the members with UpdateData(TRUE), let UpdateControls set the enabled states,
 * and write the members back with UpdateData(FALSE); a failed read skips the rest. The percussion
 * map and the tuning are handed to their own dialogs and taken back only after OK. OnOK may ask
 * for confirmation before it accepts a hidden staff.
 */
#include "Dialogs/Notation/StaffPropDlg.h"

#include "Dialogs/Templates/DrumSetDlg.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_StaffPropDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace ov {

namespace {

constexpr UINT kVisibilityWarning = 52037;
constexpr UINT kDoNotShowInformationAgain = 124;
// The same two limits bound the spin control and the exchange check, so the arrows stay within
// what the check accepts.
constexpr int kMinMeasures = 1;
constexpr int kMaxMeasures = 20;

} // namespace

const std::array<CStaffPropDlg::SStaffType, CStaffPropDlg::kStaffTypeCount>& CStaffPropDlg::GetStaffTypes()
{
    // The position in this table is both the combo row and m_nStaffType, so the order matters. The
    // kind tells apart rows with equal numbers: rows 0, 2 and 9 share 5, 0x8000 and 0.
    static const std::array<SStaffType, kStaffTypeCount> types{ {
        { "5-line melody (default)", 5, 0x8000, 0, kKindStandard },
        { "6-string Guitar TAB", 6, 0x7FFF, 0, kKindTablature },
        { "5-string Guitar TAB", 5, 0x8000, 0, kKindTablature },
        { "4-string Guitar TAB", 4, 0x8001, 0, kKindTablature },
        { "Custom TAB", -1, 0x8001, 0, kKindTablature },
        { "1-line percussion", 1, 0x8004, 0, kKindPercussion },
        { "2-line percussion", 3, 0x8002, 2, kKindPercussion },
        { "3-line percussion", 3, 0x8002, 0, kKindPercussion },
        { "4-line percussion", 4, 0x8001, 0, kKindPercussion },
        { "5-line percussion", 5, 0x8000, 0, kKindPercussion },
    } };
    return types;
}

CStaffPropDlg::CStaffPropDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    // Gives the map a defined content until the opener assigns one.
    m_drumMap.SetDefault();
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CStaffPropDlg>(this);
        Ui::CStaffPropDlg* pForm = pDialog->GetFormAs<Ui::CStaffPropDlg>();
        // The spin control and its buddy edit get separate ids: the arrows are attached through
        // one, and the number is read through the other.
        const std::pair<QWidget*, int> ids[] = {
            { pForm->partname, kIdName },       { pForm->check1, kIdVisibility },
            { pForm->radio1, kIdHide },         { pForm->radio2, kIdShow },
            { pForm->check4, kIdApplyStaffType }, { pForm->combo2, kIdStaffType },
            { pForm->button1, kIdPercussionMap }, { pForm->button5, kIdCustomTab },
            { pForm->convertfingerings, kIdConvertFingerings }, { pForm->check2, kIdLineSpacing },
            { pForm->openSpacing, kIdOpenSpacing }, { pForm->check3, kIdSetMeasures },
            { pForm->spin1, kIdMeasuresSpin },  { pForm->spin1->GetBuddyEdit(), kIdMeasures },
            { pForm->applyto, kIdApplyTo },
        };
        for (const auto& id : ids)
            SetControlID(id.first, id.second, 0);
        // The rows are filled before the signals are connected. Adding the first item changes the
        // current index, which would otherwise run OnStaffTypeChanged while the form is still
        // being built.
        pForm->combo2->clear();
        for (const SStaffType& type : GetStaffTypes())
            pForm->combo2->addItem(QString::fromUtf8(type.text));
        // QCheckBox sends clicked for a click but not for setChecked, so writing the members back
        // to the boxes does not start these handlers again.
        QObject::connect(pForm->check1, &QCheckBox::clicked, this, [this] { OnVisibility(); });
        QObject::connect(pForm->check2, &QCheckBox::clicked, this, [this] { OnLineSpacing(); });
        QObject::connect(pForm->check3, &QCheckBox::clicked, this, [this] { OnSetMeasures(); });
        QObject::connect(pForm->check4, &QCheckBox::clicked, this, [this] { OnApplyStaffType(); });
        QObject::connect(pForm->applyto, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this] { OnApplyToChanged(); });
        QObject::connect(pForm->combo2, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this] { OnStaffTypeChanged(); });
        QObject::connect(pForm->radio1, &QRadioButton::clicked, this, [this] { OnHide(); });
        QObject::connect(pForm->radio2, &QRadioButton::clicked, this, [this] { OnShow(); });
        QObject::connect(pForm->button1, &QPushButton::clicked, this, [this] { OnPercussionMap(); });
        QObject::connect(pForm->button5, &QPushButton::clicked, this, [this] { OnCustomTab(); });
        QObject::connect(pForm->openSpacing, &QPushButton::clicked, this, [this] { OnOpenSpacing(); });
        return pDialog;
    });
}

bool CStaffPropDlg::SelectStaffType(int lines, int linePosition, int hiddenLines, int kind)
{
    const SStaffType wanted{ "", lines, linePosition, hiddenLines, kind };
    const auto& types = GetStaffTypes();
    const auto found = std::find(types.begin(), types.end(), wanted);
    if (found == types.end())
        return false;
    m_nStaffType = static_cast<int>(found - types.begin());
    return true;
}

CStaffPropDlg::SStaffType CStaffPropDlg::GetStaffType() const
{
    const auto& types = GetStaffTypes();
    // The clamp keeps the lookup inside the table: a combo without a selection gives -1, which
    // reads as row 0.
    return types[static_cast<std::size_t>(std::clamp(m_nStaffType, 0, kStaffTypeCount - 1))];
}

void CStaffPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdName, m_strName);
    DDX_Check(pDX, kIdVisibility, m_bVisibility);
    // The Hide button has no member of its own. It is derived from m_nShow when the form is
    // filled, and what is read from it is dropped, so the Show button alone decides m_nShow.
    int nHide = m_nShow == 0 ? 1 : 0;
    DDX_Check(pDX, kIdHide, nHide);
    DDX_Check(pDX, kIdShow, m_nShow);
    DDX_Check(pDX, kIdApplyStaffType, m_bApplyStaffType);
    DDX_CBIndex(pDX, kIdStaffType, m_nStaffType);
    DDX_Check(pDX, kIdConvertFingerings, m_bConvertFingerings);
    DDX_Check(pDX, kIdLineSpacing, m_bLineSpacing);
    DDX_Check(pDX, kIdSetMeasures, m_bSetMeasures);
    DDX_Control(pDX, kIdMeasuresSpin, m_measuresSpin);
    DDX_Text(pDX, kIdMeasures, m_nMeasures);
    // A number outside 1 to 20 makes UpdateData(TRUE) fail, which the callers answer by returning
    // early. The check belongs directly after the transfer of its own field.
    DDV_MinMaxInt(pDX, m_nMeasures, kMinMeasures, kMaxMeasures);
    DDX_CBIndex(pDX, kIdApplyTo, m_nApplyTo);
}

BOOL CStaffPropDlg::OnInitDialog()
{
    // The base call runs the first exchange, which attaches m_measuresSpin to its control; the
    // range and buddy can be set only after that.
    CDialog::OnInitDialog();
    m_measuresSpin.SetRange(kMinMeasures, kMaxMeasures);
    m_measuresSpin.SetBuddy(GetDlgItem(kIdMeasures));
    // Only the command that opens the dialog on a guitar tablature turns
    // the staff type on.
    Enable(kIdApplyStaffType, false);
    // Taken once at opening, before UpdateControls needs it. Later type changes leave it alone, so
    // fingerings can be converted only from one tablature to another.
    m_bWasTablature = GetStaffType().kind == kKindTablature;
    UpdateControls();
    return TRUE;
}

void CStaffPropDlg::Enable(int nId, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(nId))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CStaffPropDlg::UpdateControls()
{
    const SStaffType type = GetStaffType();
    const bool bVisibility = m_bVisibility != 0;
    const bool bApplyType = m_bApplyStaffType != 0;
    Enable(kIdLineSpacing, m_bRowShown);
    // A staff cannot be hidden for all parts at once; the last test in this method turns the flag
    // back to show to match.
    Enable(kIdHide, bVisibility && m_nApplyTo != kAllParts);
    Enable(kIdShow, bVisibility);
    Enable(kIdMeasuresSpin, m_bSetMeasures != 0);
    Enable(kIdMeasures, m_bSetMeasures != 0);
    Enable(kIdStaffType, bApplyType);
    Enable(kIdConvertFingerings, bApplyType && m_bWasTablature && type.kind == kKindTablature);
    // The map button depends on the kind alone and works without "apply staff type", unlike the
    // custom tuning below, which also needs the row with -1 lines.
    Enable(kIdPercussionMap, type.kind == kKindPercussion);
    Enable(kIdCustomTab, type.lines == -1 && bApplyType);
    // This changes just the member; the button follows at the caller's next UpdateData(FALSE).
    if (m_nApplyTo == kAllParts && bVisibility)
        m_nShow = 1;
}

void CStaffPropDlg::Refresh()
{
    if (!UpdateData(TRUE))
        return;
    UpdateControls();
    UpdateData(FALSE);
}

void CStaffPropDlg::OnVisibility()
{
    Refresh();
}

void CStaffPropDlg::OnLineSpacing()
{
    Refresh();
}

void CStaffPropDlg::OnSetMeasures()
{
    Refresh();
}

void CStaffPropDlg::OnApplyToChanged()
{
    // Set before the read, so a later type change keeps the scope even if this read fails.
    m_bScopeChosen = true;
    if (!UpdateData(TRUE))
        return;
    if (m_nApplyTo == kAllParts)
        m_nShow = 1;
    UpdateData(FALSE);
    UpdateControls();
    UpdateData(FALSE);
}

void CStaffPropDlg::OnStaffTypeChanged()
{
    if (!UpdateData(TRUE))
        return;
    // Until a scope has been picked, a new staff type is aimed at the entire part.
    if (!m_bScopeChosen)
        m_nApplyTo = kEntirePart;
    UpdateControls();
    UpdateData(FALSE);
}

void CStaffPropDlg::OnApplyStaffType()
{
    Refresh();
    // Switching the option counts as a type change too, so the scope gets the same default.
    OnStaffTypeChanged();
}

void CStaffPropDlg::OnHide()
{
    // Both buttons are set directly and no member changes here; m_nShow picks up the choice at the
    // next UpdateData(TRUE), in OnOK at the latest.
    CheckDlgButton(kIdHide, 1);
    CheckDlgButton(kIdShow, 0);
}

void CStaffPropDlg::OnShow()
{
    CheckDlgButton(kIdShow, 1);
    CheckDlgButton(kIdHide, 0);
}

void CStaffPropDlg::OnPercussionMap()
{
    // Uses the row read by the last exchange, which OnStaffTypeChanged performs when the combo
    // changes.
    const SStaffType type = GetStaffType();
    if (type.kind != kKindPercussion)
        return;
    CDrumSetDlg dialog(this);
    dialog.m_result = m_drumMap;
    // Two lines stand as three with the middle one hidden.
    dialog.m_nLines = type.lines - (type.hiddenLines != 0 ? 1 : 0);
    if (dialog.DoModal() != IDOK)
        return;
    m_drumMap = dialog.m_result;
    // Set on OK even if the map was not edited; a cancelled dialog leaves map and flag alone.
    m_bDrumMapChanged = true;
}

void CStaffPropDlg::OnCustomTab()
{
    if (GetStaffType().kind != kKindTablature)
        return;
    CCustTabDlg dialog(this);
    dialog.m_tuning = m_tuning;
    if (dialog.DoModal() == IDOK)
        m_tuning = dialog.m_tuning;
}

void CStaffPropDlg::OnOpenSpacing()
{
    // Closes without an exchange or the visibility question, so the members keep what the last
    // handler read.
    EndDialog(kOpenSpacingResult);
}

void CStaffPropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    // The question comes up only when visibility is being applied, the staff would be hidden and
    // the option is still on. Without a settings object it is skipped.
    if (m_bVisibility != 0 && m_nShow == 0 && settings != nullptr
        && settings->GetOptionBool(kSettingVisibilityWarning)) {
        CCheckedMessageBox box(this);
        const INT_PTR answer = box.DoModalById(CCheckedMessageBox::kCaptionApplicationTitle, kVisibilityWarning,
                                               kDoNotShowInformationAgain, MB_YESNO | MB_ICONINFORMATION, 0);
        // The tick is stored before the answer is looked at, so it also counts when the user says
        // no.
        if (box.GetCheckState() != 0)
            settings->SetOptionBool(kSettingVisibilityWarning, false);
        // Any answer but yes returns to the open dialog with its values intact.
        if (answer != IDYES)
            return;
    }
    CDialog::OnOK();
}

} // namespace ov
