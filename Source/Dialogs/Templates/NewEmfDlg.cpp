/*
 * Collects the settings of a new score, or of a new part for an existing score, and hands them
 * back in m_params, m_templates and GetStaffSetup. Choosing a system type copies its template into
 * m_layout and from there into m_params, which the data exchange then shows in the fields. The two
 * modes share one form and differ by m_bNewScore, which decides the types on offer and how a list
 * position maps to a type index. m_bReady holds back the selection handler while the code itself
 * changes the controls.
 */
#include "Dialogs/Templates/NewEmfDlg.h"

#include "Dialogs/Formatting/DialogDocumentPageSetup.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Score.h"

#include "ui_NewEmfDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cstddef>

namespace ov {

namespace {

constexpr UINT kPartTypeLabel = 42;
constexpr UINT kPartWindowTitle = 43;
// An item's code before its text: the sign ("+" offered for a part), the
// staff count in two digits and the tablature and percussion marks.
constexpr int kTypeCodeLength = 5;
constexpr char kPartTypeSign = '+';
// New-part mode looks at the first eight types only.
constexpr int kPartTypeItems = 8;

// Ties a spin button to its text field and to the inclusive range that both the spin and the
// validation use, so the two limits can't drift apart.
struct TNewScoreSetting {
    int spinId;
    int textId;
    int minimum;
    int maximum;
};

// Staves, systems, measures, staff spacing, system spacing, line spacing.
constexpr TNewScoreSetting kNewScoreSettings[CNewEmfDlg::kSettingCount] = {
    { CNewEmfDlg::kIdStavesSpin, CNewEmfDlg::kIdStaves, 1, SSystemTemplate::kMaxStaves },
    { CNewEmfDlg::kIdSystemsSpin, CNewEmfDlg::kIdSystems, 1, 32 },
    { CNewEmfDlg::kIdMeasuresSpin, CNewEmfDlg::kIdMeasures, 1, 16 },
    { CNewEmfDlg::kIdStaffSpacingSpin, CNewEmfDlg::kIdStaffSpacing, 72, 720 },
    { CNewEmfDlg::kIdSystemSpacingSpin, CNewEmfDlg::kIdSystemSpacing, 120, 1200 },
    { CNewEmfDlg::kIdLineSpacingSpin, CNewEmfDlg::kIdLineSpacing, 18, 180 },
};

// Without a properties owner nothing is stored, and the next opening starts from type 0.
void StoreSystemType(int type)
{
    if (IPropertiesOwner* owner = GetAppPropertiesOwner())
        owner->SetInt(CNewEmfDlg::kLastSystemTypeValue, type);
}

} // namespace

CNewEmfDlg::CNewEmfDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    InitStaffSetup(m_layout);
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CNewEmfDlg>(this);
        Ui::CNewEmfDlg* pForm = pDialog->GetFormAs<Ui::CNewEmfDlg>();
        SetControlID(pForm->titleCheckBox, kIdShowTitle, 0);
        SetControlID(pForm->titleLineEdit, kIdTitle, 0);
        SetControlID(pForm->composerCheckBox, kIdShowComposer, 0);
        SetControlID(pForm->composerLineEdit, kIdComposer, 0);
        SetControlID(pForm->partLineEdit, kIdPartName, 0);
        SetControlID(pForm->labelSystemType, kIdTypeLabel, 0);
        SetControlID(pForm->systemTypeComboBox, kIdSystemType, 0);
        SetControlID(pForm->pageSetupPushButton, kIdPageSetup, 0);
        SetControlID(pForm->tempoPushButton, kIdTempo, 0);
        SetControlID(pForm->insertClefsCheckBox, kIdInsertClefs, 0);
        // The order must match kNewScoreSettings and the values array in DoDataExchange, because
        // all three are read with the same index.
        const OVQtSpinBox* spins[kSettingCount] = { pForm->stavesPerSystemSpinBox, pForm->numOfSystemsSpinBox,
                                                    pForm->measuresInSystemSpinBox, pForm->staffSpacingSpinBox,
                                                    pForm->systemSpacingSpinBox, pForm->lineSpacingSpinBox };
        for (int setting = 0; setting < kSettingCount; ++setting) {
            auto* spin = const_cast<OVQtSpinBox*>(spins[setting]);
            SetControlID(spin, kNewScoreSettings[setting].spinId, 0);
            SetControlID(spin->GetBuddyEdit(), kNewScoreSettings[setting].textId, 0);
        }
        // This also fires when the code fills or trims the list, which is why the handler tests
        // m_bReady first.
        QObject::connect(pForm->systemTypeComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this] { OnSelChangeScoreType(); });
        QObject::connect(pForm->pageSetupPushButton, &QPushButton::clicked, this, [this] { OnPageSetup(); });
        QObject::connect(pForm->tempoPushButton, &QPushButton::clicked, this, [this] { OnTempo(); });
        return pDialog;
    });
}

// The mode must be set before the base call, since OnInitDialog reads it while the dialog opens.
INT_PTR CNewEmfDlg::DoModal()
{
    m_bNewScore = true;
    return CDialog::DoModal();
}

// A null score leaves the title and composer in m_params as they were. Both fields are disabled in
// this mode, so they only show the score's texts.
INT_PTR CNewEmfDlg::DoModalForPart(const CScore* score)
{
    m_bNewScore = false;
    if (score != nullptr) {
        m_params.title = score->GetTitle();
        m_params.composer = score->GetComposer();
    }
    return CDialog::DoModal();
}

void CNewEmfDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdSystemType, m_systemType);
    for (int setting = 0; setting < kSettingCount; ++setting)
        DDX_Control(pDX, kNewScoreSettings[setting].spinId, m_spins[static_cast<std::size_t>(setting)]);
    // The check boxes exchange ints, so the flags go through locals and are copied back at the
    // end. When the fields are being filled, that copy returns the same values.
    int showTitle = m_params.firstHeader ? 1 : 0;
    int showComposer = m_params.secondHeader ? 1 : 0;
    int insertClefs = m_params.clefs ? 1 : 0;
    DDX_Check(pDX, kIdShowTitle, showTitle);
    DDX_Text(pDX, kIdTitle, m_params.title);
    DDX_Check(pDX, kIdShowComposer, showComposer);
    DDX_Text(pDX, kIdComposer, m_params.composer);
    DDX_Text(pDX, kIdPartName, m_params.partName);
    DDX_CBIndex(pDX, kIdSystemType, m_nTypeItem);
    int* values[kSettingCount] = { &m_params.staffCount,    &m_params.lineCount,     &m_params.systemsPerLine,
                                   &m_params.staffSpacing,  &m_params.systemSpacing, &m_params.staffSize };
    // Each value is checked right after its own exchange, so a failure concerns the field just
    // read. For example, 40 systems breaks the 1 to 32 range, and UpdateData(TRUE) then reports
    // failure to its caller.
    for (int setting = 0; setting < kSettingCount; ++setting) {
        const TNewScoreSetting& range = kNewScoreSettings[setting];
        DDX_Text(pDX, range.textId, *values[setting]);
        DDV_MinMaxInt(pDX, *values[setting], range.minimum, range.maximum);
    }
    DDX_Check(pDX, kIdInsertClefs, insertClefs);
    m_params.firstHeader = showTitle != 0;
    m_params.secondHeader = showComposer != 0;
    m_params.clefs = insertClefs != 0;
}

// The order matters here: the base call attaches the controls, the signs are read before the texts
// are shortened, and the list is cut down for a part before any position is turned into a type.
BOOL CNewEmfDlg::OnInitDialog()
{
    m_bReady = false;
    CDialog::OnInitDialog();
    const IPropertiesOwner* owner = GetAppPropertiesOwner();
    int type = owner != nullptr ? owner->GetInt(kLastSystemTypeValue) : 0;

    // The items carry their code before the text the list shows.
    m_partTypes.assign(static_cast<std::size_t>(std::max(0, m_systemType.GetCount())), false);
    // Each item is deleted and put back at the same position, so positions still equal type
    // indexes after the loop.
    for (int item = m_systemType.GetCount() - 1; item >= 0; --item) {
        CString text;
        m_systemType.GetLBText(item, text);
        // The sign is cut off the text just below, so m_partTypes becomes the one record of which
        // types suit a part.
        m_partTypes[static_cast<std::size_t>(item)] = !text.IsEmpty() && text[0] == kPartTypeSign;
        m_systemType.DeleteString(static_cast<UINT>(item));
        m_systemType.InsertString(item, text.Mid(kTypeCodeLength));
    }

    // Layouts are built for a Letter page.
    m_pageTemplate = CPageTemplate();
    m_pageTemplate.orientation = CPageTemplate::kPortrait;
    m_templates = CPageTemplateList();

    for (int setting = 0; setting < kSettingCount; ++setting) {
        const TNewScoreSetting& range = kNewScoreSettings[setting];
        CSpinButtonCtrl& spin = m_spins[static_cast<std::size_t>(setting)];
        spin.SetBuddy(GetDlgItem(range.textId));
        spin.SetRange(range.minimum, range.maximum);
    }
    UpdateData(FALSE);

    // A type needs both a list item and a template, so the smaller count is the limit. With 12
    // items and 10 templates, a remembered type 11 falls back to 0.
    const int types = std::min(m_systemType.GetCount(), m_systemTypes.GetCount());
    if (m_bNewScore) {
        // A remembered type opens as itself while the list has it.
        if (type < 0 || type >= types)
            type = 0;
        m_nTypeItem = type;
        m_params.templateIndex = type;
    } else {
        ApplyPartMode();
        m_nTypeItem = 0;
        m_params.templateIndex = TypeOfItem(0);
    }
    m_systemType.SetCurSel(m_nTypeItem);
    LoadSystemType(m_params.templateIndex);

    if (!m_bNewScore) {
        for (int id : { kIdTitle, kIdComposer, kIdTempo }) {
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(FALSE);
        }
        CString caption;
        caption.LoadString(kPartWindowTitle);
        SetWindowText(caption);
        CString label;
        label.LoadString(kPartTypeLabel);
        if (CWnd* control = GetDlgItem(kIdTypeLabel))
            control->SetWindowText(label);
    }
    // LoadSystemType changes only the members, so this second transfer is what shows the chosen
    // type's values.
    UpdateData(FALSE);
    m_bReady = true;
    return TRUE;
}

// Reduces the list to the signed types among the first kPartTypeItems. Both loops run from the end
// because a deletion shifts the later items, and m_partTypes is indexed by the original positions.
void CNewEmfDlg::ApplyPartMode()
{
    for (int item = m_systemType.GetCount() - 1; item >= kPartTypeItems; --item)
        m_systemType.DeleteString(static_cast<UINT>(item));
    for (int item = std::min(m_systemType.GetCount(), kPartTypeItems) - 1; item >= 0; --item) {
        if (!m_partTypes[static_cast<std::size_t>(item)])
            m_systemType.DeleteString(static_cast<UINT>(item));
    }
}

// Turns a list position into a type index. For a part it counts the signed types in the order
// ApplyPartMode left them: with signs on types 0, 2 and 5, item 1 passes type 0, skips type 1 and
// gives type 2. A position that matches nothing gives 0.
int CNewEmfDlg::TypeOfItem(int item) const
{
    if (m_bNewScore)
        return item >= 0 && item < m_systemTypes.GetCount() ? item : 0;
    int offered = 0;
    const int items = std::min<int>(kPartTypeItems, static_cast<int>(m_partTypes.size()));
    for (int type = 0; type < items && type < m_systemTypes.GetCount(); ++type) {
        if (!m_partTypes[static_cast<std::size_t>(type)])
            continue;
        if (offered == item)
            return type;
        ++offered;
    }
    return 0;
}

// Replaces the counts, spacings, clefs and keys in m_params with those of the template,
// overwriting what the user typed. An index without a template changes nothing.
void CNewEmfDlg::LoadSystemType(int index)
{
    if (m_systemTypes.GetAt(index) == nullptr)
        return;
    const int variant = m_pageTemplate.paperKind == CPageTemplate::kA4 ? 1 : 0;
    CopySystemTemplate(m_layout, m_systemTypes.GetTemplates(), index, variant);
    m_params.staffCount = m_layout.staffCount;
    m_params.lineCount = m_layout.headerA;
    m_params.systemsPerLine = m_layout.headerB;
    // The space below the first staff serves as the staff spacing and the space below the last as
    // the system spacing. With four staves these are entries 0 and 3; with one staff both come
    // from entry 0. The test keeps an empty layout from indexing entry -1.
    if (m_layout.staffCount > 0) {
        const SNewStaffSetup& first = m_layout.staves[0];
        const SNewStaffSetup& last = m_layout.staves[static_cast<std::size_t>(m_layout.staffCount - 1)];
        m_params.staffSpacing = first.spacingBelow;
        m_params.systemSpacing = last.spacingBelow;
        m_params.staffSize = first.lineSpacing;
    }
    for (std::size_t staff = 0; staff < m_layout.staffCount; ++staff) {
        m_params.staffClefs[staff] = m_layout.staves[staff].clef;
        m_params.staffKeys[staff] = m_layout.staves[staff].key;
    }
}

// Reads the fields, loads the chosen type and shows its values. If a field fails validation, no
// type is stored or loaded.
void CNewEmfDlg::OnSelChangeScoreType()
{
    if (!m_bReady)
        return;
    m_bReady = false;
    if (UpdateData(TRUE)) {
        m_params.templateIndex = TypeOfItem(m_nTypeItem);
        // The type index is stored, not the list position, since a part's shorter list numbers its
        // items differently. It is stored at once, so it stays remembered even if the dialog is
        // cancelled.
        StoreSystemType(m_params.templateIndex);
        LoadSystemType(m_params.templateIndex);
        UpdateData(FALSE);
    }
    m_bReady = true;
}

// A field out of range keeps the dialog open.
void CNewEmfDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Systems are never set closer than staves: a staff spacing of 300 with a system spacing of
    // 200 gives 300 for both. The result stays in range, as staff spacing ends at 720 and system
    // spacing at 1200.
    m_params.systemSpacing = std::max(m_params.systemSpacing, m_params.staffSpacing);
    m_params.templateIndex = TypeOfItem(m_nTypeItem);
    EndDialog(IDOK);
}

// The page setup dialog edits its own copy, so cancelling it leaves m_templates unchanged.
void CNewEmfDlg::OnPageSetup()
{
    CDialogDocumentPageSetup dialog(nullptr);
    dialog.m_templates = m_templates;
    dialog.m_nPartCount = 1;
    if (dialog.DoModal() == IDOK)
        m_templates = dialog.m_templates;
}

void CNewEmfDlg::OnTempo()
{
    STempoRequest request;
    // Dialogs supplied through m_pDialogs take precedence over the application's own.
    IScoreDialogs& dialogs = m_pDialogs != nullptr ? *m_pDialogs : GetScoreDialogs();
    if (!dialogs.Tempo(nullptr, request))
        return;
    m_params.tempoUnit = request.beatUnit;
    m_params.tempoDotted = request.dots != 0;
    m_params.beatsPerMinute = request.beatsPerMinute;
}

// Returns a copy of the staves in use, empty when the layout has none. They carry the template's
// values; numbers typed into the fields are found in m_params.
std::vector<SNewStaffSetup> CNewEmfDlg::GetStaffSetup() const
{
    const std::size_t count = std::min<std::size_t>(m_layout.staffCount, m_layout.staves.size());
    return std::vector<SNewStaffSetup>(m_layout.staves.begin(),
                                       m_layout.staves.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace ov
