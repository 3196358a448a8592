/*
 * Runs the page setup of one score part on m_templates and on a library of saved layouts,
 * m_layouts. The combos hold localised texts, so the code turns a selected text back into a mode,
 * paper or orientation code when it needs one. A change of mode refills the paper and orientation
 * combos, these decide which layouts the list and the four template combos offer, and the button
 * states follow last. The page mode and the fixed templates change when StoreChoices runs, for OK
 * or Apply; the library then goes to the presets file.
 */
#include "Dialogs/Formatting/DialogDocumentPageSetup.h"

#include "Dialogs/Formatting/PageTemplateSettings.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "ui_DialogDocumentPageSetup.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

// Texts of the mode combo, by page mode 0 to 5.
constexpr UINT kModeTexts[] = {46000, 46001, 46002, 46003, 46004, 46032};
// Kept out of kModeTexts, so that CodeOfText gives -1 for the separator and it is not stored as a
// page mode.
constexpr UINT kSeparatorText = 46036;
// Texts of the paper combo, by paper kind 0 to 3, and of its group title.
constexpr UINT kPaperTexts[] = {46008, 46007, 46009, 46021};
constexpr UINT kAvailableTitles[] = {46023, 46022, 46024, 46025};
constexpr UINT kOrientationTexts[] = {46005, 46006};
constexpr UINT kTitleText = 46027;
constexpr UINT kRemoveQuestion = 46026;
constexpr UINT kNewLayoutName = 46034;
// Application settings: the default paper kind and orientation, and the
// paper combo's last index.
constexpr UINT kDefaultPaperSetting = 50;
constexpr UINT kDefaultOrientationSetting = 51;
constexpr UINT kLastPaperIndexValue = 1536;
constexpr UINT kFormatScoreCommand = 32947;
// Rows of a standard paper that hold the built-in layouts.
constexpr int kLockedRows = 4;

// The code whose text is the given one, or -1.
template <std::size_t N>
int CodeOfText(const UINT (&texts)[N], const CString& text)
{
    // A combo without a selection yields an empty text, which would otherwise match a table entry
    // whose resource loads empty.
    if (text.IsEmpty())
        return -1;
    // The position of the matching text is the code: the third entry of kModeTexts gives 2. Of two
    // entries with equal texts the lower code wins.
    for (std::size_t code = 0; code < N; ++code) {
        if (LoadResString(texts[code]) == text)
            return static_cast<int>(code);
    }
    return -1;
}

CString SelectedText(const CComboBox& combo)
{
    CString text;
    const int selected = combo.GetCurSel();
    if (selected >= 0)
        combo.GetLBText(selected, text);
    return text;
}

// Selects the first item with the text; false, the selection unchanged,
// when there is none.
bool SelectText(CComboBox& combo, const CString& text)
{
    const int index = combo.FindStringExact(-1, text);
    if (index < 0)
        return false;
    combo.SetCurSel(index);
    return true;
}

// Without a settings owner the answer is 0, which is also a valid code: the first paper kind or
// the first orientation.
int AppOption(UINT id)
{
    const IPropertiesOwner* owner = GetAppPropertiesOwner();
    return owner != nullptr ? owner->GetOptionInt(id) : 0;
}

} // namespace

CDialogDocumentPageSetup::CDialogDocumentPageSetup(CWnd* pParent) : CDialog(IDD, pParent)
{
    // The lambda builds the form. GetDlgItem and the DDX calls find controls by id, so a control
    // they need must have its entry in this table; the Format Score and Fit to Page buttons work
    // by signal alone.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CDialogDocumentPageSetup>(this);
        Ui::CDialogDocumentPageSetup* form = dialog->GetFormAs<Ui::CDialogDocumentPageSetup>();
        const std::pair<QObject*, int> ids[] = {
            {form->comboBoxMargins, kIdModeCombo},
            {form->comboBoxTypes, kIdPaperCombo},
            {form->comboBoxOrientation, kIdOrientationCombo},
            {form->groupBoxMargins, kIdModeGroup},
            {form->groupBoxTypes, kIdPaperGroup},
            {form->groupBoxOrientation, kIdOrientationGroup},
            {form->groupBoxLayoutsForDocument, kIdPageLayoutGroup},
            {form->groupBoxAvailableLayouts, kIdAvailableGroup},
            {form->labelFront, kIdFrontLabel},
            {form->comboBoxFront, kIdFrontCombo},
            {form->labelLeft, kIdLeftLabel},
            {form->comboBoxLeft, kIdLeftCombo},
            {form->labelRight, kIdRightLabel},
            {form->comboBoxRight, kIdRightCombo},
            {form->labelCenter, kIdCenterLabel},
            {form->comboBoxCenter, kIdCenterCombo},
            {form->listWidget, kIdLayoutList},
            {form->btnAdd, kIdAdd},
            {form->btnEdit, kIdEdit},
            {form->btnRemove, kIdRemove},
            {form->checkBoxAllParts, kIdAllParts},
        };
        for (const auto& [object, id] : ids)
            SetControlID(object, id, 0);
        QObject::connect(form->comboBoxMargins, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                         [this] { OnLayoutModeChanged(); });
        for (QComboBox* combo : {form->comboBoxTypes, form->comboBoxOrientation})
            QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                             [this] { OnPaperOrOrientationChanged(); });
        QObject::connect(form->btnAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
        QObject::connect(form->btnEdit, &QPushButton::clicked, this, [this] { OnEdit(); });
        QObject::connect(form->btnRemove, &QPushButton::clicked, this, [this] { OnRemove(); });
        QObject::connect(form->btnFormatScore, &QPushButton::clicked, this, [this] { OnFormatScore(); });
        QObject::connect(form->btnFitToPage, &QPushButton::clicked, this, [this] { OnFitToPage(); });
        if (QPushButton* apply = form->buttonBox->button(QDialogButtonBox::Apply))
            QObject::connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
        QObject::connect(form->listWidget, &QListWidget::itemSelectionChanged, this,
                         [this] { OnLayoutSelChanged(); });
        return dialog;
    });
}

void CDialogDocumentPageSetup::DoDataExchange(CDataExchange* pDX)
{
    // The base OnInitDialog runs this exchange, and DDX_Control binds the members to their
    // controls, so the combos and the list can be used only after it. The check box goes both
    // ways: from m_bAllParts on opening, back into it on UpdateData(TRUE).
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdModeCombo, m_comboMode);
    DDX_Control(pDX, kIdPaperCombo, m_comboPaper);
    DDX_Control(pDX, kIdOrientationCombo, m_comboOrientation);
    DDX_Control(pDX, kIdAdd, m_btnAdd);
    DDX_Control(pDX, kIdEdit, m_btnEdit);
    DDX_Control(pDX, kIdRemove, m_btnRemove);
    DDX_Control(pDX, kIdFrontCombo, m_comboFront);
    DDX_Control(pDX, kIdCenterCombo, m_comboCenter);
    DDX_Control(pDX, kIdLeftCombo, m_comboLeft);
    DDX_Control(pDX, kIdRightCombo, m_comboRight);
    DDX_Control(pDX, kIdLayoutList, m_list);
    DDX_Check(pDX, kIdAllParts, m_bAllParts);
}

BOOL CDialogDocumentPageSetup::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    SetWindowText(LoadResString(kTitleText));
    ShowControl(kIdAllParts, m_nPartCount >= 2);
    const std::pair<int, UINT> texts[] = {
        {kIdModeGroup, 46017},   {kIdAvailableGroup, 46019}, {kIdPaperGroup, 46018}, {kIdPageLayoutGroup, 46020},
        {kIdFrontLabel, 46013},  {kIdCenterLabel, 46014},    {kIdLeftLabel, 46015},  {kIdRightLabel, 46016},
    };
    for (const auto& [id, text] : texts)
        SetDlgItemText(id, LoadResString(text));
    // The order matters: mode, paper and orientation decide which layouts are listed, the library
    // has to be loaded before the list is filled, and the stored templates are picked afterwards
    // because filling resets the four template combos.
    FillLayoutModes();
    LoadLayouts();
    FillLayoutList();
    SelectCurrentTemplates();
    UpdateLayoutButtons();
    return TRUE;
}

int CDialogDocumentPageSetup::HasPerPageTemplates() const
{
    return m_templates.GetPageTemplates().empty() ? 1 : 2;
}

void CDialogDocumentPageSetup::ShowControl(int nId, bool show)
{
    if (CWnd* control = GetDlgItem(nId))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDialogDocumentPageSetup::EnableControl(int nId, bool enable)
{
    if (CWnd* control = GetDlgItem(nId))
        control->EnableWindow(enable ? TRUE : FALSE);
}

CString CDialogDocumentPageSetup::ModeText() const
{
    return SelectedText(m_comboMode);
}

CString CDialogDocumentPageSetup::PaperText() const
{
    return SelectedText(m_comboPaper);
}

CString CDialogDocumentPageSetup::OrientationText() const
{
    return SelectedText(m_comboOrientation);
}

int CDialogDocumentPageSetup::SelectedPaperKind() const
{
    return CodeOfText(kPaperTexts, PaperText());
}

int CDialogDocumentPageSetup::SelectedOrientation() const
{
    return CodeOfText(kOrientationTexts, OrientationText());
}

// A stored mode without an item (a recognised mode on a list without
// recognised pages) selects the first item, so that the dialog always
// offers a mode and its layouts.
void CDialogDocumentPageSetup::FillLayoutModes()
{
    m_comboMode.ResetContent();
    // From Recognition is item 0 in this branch, the same one that adds the separator;
    // OnLayoutModeChanged counts on that when it moves the separator to item 0.
    if (HasPerPageTemplates() == 2) {
        for (const UINT text : {kModeTexts[CPageTemplateList::kFromRecognition],
                                kModeTexts[CPageTemplateList::kFitToPaper], kSeparatorText})
            m_comboMode.AddString(LoadResString(text));
    }
    for (int mode = CPageTemplateList::kLooseLeaf; mode <= CPageTemplateList::kFacingWithHeader; ++mode)
        m_comboMode.AddString(LoadResString(kModeTexts[mode]));
    const int mode = m_templates.GetPageMode();
    const bool known = mode >= 0 && mode < static_cast<int>(std::size(kModeTexts));
    if (!known || !SelectText(m_comboMode, LoadResString(kModeTexts[mode])))
        m_comboMode.SetCurSel(0);
    FillPaperKinds();
    FillOrientations();
    SelectPaperKind(m_templates.GetPaperKind());
    SelectOrientation(m_templates.GetOrientation());
    UpdateControlStates();
}

void CDialogDocumentPageSetup::FillPaperKinds()
{
    m_comboPaper.ResetContent();
    // The mode must be selected before this call. With From Recognition the paper combo stays
    // empty, SelectedPaperKind gives -1, and StoreChoices keeps the stored kind.
    const int mode = CodeOfText(kModeTexts, ModeText());
    if (mode != CPageTemplateList::kFromRecognition) {
        for (const int kind : {CPageTemplate::kA4, CPageTemplate::kLetter, CPageTemplate::kLegal})
            m_comboPaper.AddString(LoadResString(kPaperTexts[kind]));
        if (mode != CPageTemplateList::kFitToPaper)
            m_comboPaper.AddString(LoadResString(kPaperTexts[CPageTemplate::kCustom]));
    }
    // A part without a paper kind takes the default from the settings. It is written into
    // m_templates at once, since the selection below reads it from there.
    if (m_templates.GetPaperKind() == CPageTemplate::kNoPaper)
        m_templates.SetPaperKind(AppOption(kDefaultPaperSetting));
    SelectPaperKind(m_templates.GetPaperKind());
}

void CDialogDocumentPageSetup::FillOrientations()
{
    m_comboOrientation.ResetContent();
    // Same rule as for the paper combo, but this method does not select the stored orientation;
    // its callers do that with SelectOrientation.
    if (CodeOfText(kModeTexts, ModeText()) != CPageTemplateList::kFromRecognition) {
        for (const UINT text : kOrientationTexts)
            m_comboOrientation.AddString(LoadResString(text));
    }
    if (m_templates.GetOrientation() == CPageTemplate::kNoOrientation)
        m_templates.SetOrientation(AppOption(kDefaultOrientationSetting));
}

void CDialogDocumentPageSetup::SelectPaperKind(int paperKind)
{
    // The kind indexes the text table, so a value outside it is ignored. A kind the current mode
    // does not offer leaves the selection as it is.
    if (paperKind >= 0 && paperKind < static_cast<int>(std::size(kPaperTexts)))
        SelectText(m_comboPaper, LoadResString(kPaperTexts[paperKind]));
}

void CDialogDocumentPageSetup::SelectOrientation(int orientation)
{
    if (orientation >= 0 && orientation < static_cast<int>(std::size(kOrientationTexts)))
        SelectText(m_comboOrientation, LoadResString(kOrientationTexts[orientation]));
}

void CDialogDocumentPageSetup::UpdateControlStates()
{
    // Everything is enabled first and then switched off by mode, so the previous mode leaves no
    // trace. Edit and Remove are enabled here whatever row is selected, so UpdateLayoutButtons has
    // to run afterwards.
    const int library[] = {kIdAvailableGroup, kIdPageLayoutGroup, kIdLayoutList, kIdAdd, kIdEdit, kIdRemove};
    const int paper[] = {kIdPaperCombo, kIdOrientationCombo, kIdPaperGroup, kIdOrientationGroup};
    for (const int id : paper)
        EnableControl(id, true);
    for (const int id : library)
        EnableControl(id, true);
    struct Shown {
        bool front, center, left, right;
    };
    Shown shown{false, false, false, false};
    switch (CodeOfText(kModeTexts, ModeText())) {
    case CPageTemplateList::kFromRecognition:
        for (const int id : paper)
            EnableControl(id, false);
        // From Recognition loses the paper controls and, by falling through, the library controls
        // as well; fit to paper loses only the library.
        [[fallthrough]];
    case CPageTemplateList::kFitToPaper:
        for (const int id : library)
            EnableControl(id, false);
        break;
    case CPageTemplateList::kLooseLeaf: shown = {false, true, false, false}; break;
    case CPageTemplateList::kLooseLeafWithHeader: shown = {true, true, false, false}; break;
    case CPageTemplateList::kFacing: shown = {false, false, true, true}; break;
    case CPageTemplateList::kFacingWithHeader: shown = {true, false, true, true}; break;
    default: return;
    }
    // Combos of unused slots are hidden, not disabled: StoreChoices goes by their visibility to
    // decide which slots to store.
    const std::pair<bool, std::pair<int, int>> slotCombos[] = {
        {shown.front, {kIdFrontLabel, kIdFrontCombo}},
        {shown.center, {kIdCenterLabel, kIdCenterCombo}},
        {shown.left, {kIdLeftLabel, kIdLeftCombo}},
        {shown.right, {kIdRightLabel, kIdRightCombo}},
    };
    for (const auto& [show, controls] : slotCombos) {
        ShowControl(controls.first, show);
        ShowControl(controls.second, show);
    }
}

void CDialogDocumentPageSetup::FillLayoutList()
{
    CComboBox* const combos[] = {&m_comboFront, &m_comboCenter, &m_comboLeft, &m_comboRight};
    // Clearing comes before the early return, so a mode without a library shows an empty list and
    // not the previous layouts. It also drops the choices in the four combos; a caller that wants
    // particular templates must select them after this call.
    m_list.ResetContent();
    for (CComboBox* combo : combos)
        combo->ResetContent();
    const int mode = CodeOfText(kModeTexts, ModeText());
    const int paperKind = SelectedPaperKind();
    const int orientation = SelectedOrientation();
    if (mode < 0 || mode == CPageTemplateList::kFromRecognition || mode == CPageTemplateList::kFitToPaper ||
        paperKind < 0 || orientation < 0)
        return;
    SetDlgItemText(kIdAvailableGroup, LoadResString(kAvailableTitles[paperKind]));
    for (const CPageTemplate& layout : m_layouts) {
        // Rows count just the layouts of this paper and orientation, in library order. kLockedRows
        // is compared with these rows, not with positions in m_layouts.
        if (layout.paperKind != paperKind || layout.orientation != orientation)
            continue;
        const CString name = layout.GetDescription();
        m_list.AddString(name);
        for (CComboBox* combo : combos)
            combo->AddString(name);
    }
    // Front, Center, Left and Right default to items 0 to 3: with the
    // built-in layouts first, the header, centred, left and right ones.
    for (int item = 0; item < static_cast<int>(std::size(combos)); ++item) {
        CComboBox& combo = *combos[item];
        if (combo.GetCount() <= item)
            continue;
        CString text;
        combo.GetLBText(item, text);
        if (!SelectText(combo, text))
            combo.SetCurSel(0);
    }
}

void CDialogDocumentPageSetup::SelectCurrentTemplates()
{
    const int mode = m_templates.GetPageMode();
    if (mode >= CPageTemplateList::kFromRecognition && mode <= CPageTemplateList::kFacingWithHeader)
        SelectText(m_comboMode, LoadResString(kModeTexts[mode]));
    // The handlers are called directly to bring paper, orientation and list in line with the mode.
    // Both refill the template combos, so the stored templates are selected after them.
    OnLayoutModeChanged();
    OnPaperOrOrientationChanged();
    // Slot numbers do not follow the combo order: center is slot 0 and front slot 1. StoreChoices
    // uses the same pairs; if the two differed, OK would move templates between slots.
    const std::pair<CComboBox*, int> slotCombos[] = {
        {&m_comboFront, 1}, {&m_comboCenter, 0}, {&m_comboLeft, 2}, {&m_comboRight, 3}};
    for (const auto& [combo, slot] : slotCombos) {
        // A stored template that matches no listed layout clears its combo. StoreChoices skips a
        // combo without a selection, so that template survives OK unchanged.
        if (!SelectText(*combo, m_templates.GetFixedTemplate(slot).GetDescription()))
            combo->SetCurSel(-1);
    }
}

void CDialogDocumentPageSetup::UpdateLayoutButtons()
{
    const int row = m_list.GetCurSel();
    // On A4 paper row 3 is locked and row 4 can be changed; custom paper has no locked rows, so
    // there row 0 is enough. Without a selected row the index is -1 and both buttons are disabled.
    const bool editable = row >= kLockedRows || (row >= 0 && SelectedPaperKind() == CPageTemplate::kCustom);
    EnableControl(kIdEdit, editable);
    EnableControl(kIdRemove, editable);
}

void CDialogDocumentPageSetup::OnLayoutModeChanged()
{
    // The separator is an ordinary item that can be chosen, so it is replaced before the calls
    // below read the mode.
    if (ModeText() == LoadResString(kSeparatorText))
        m_comboMode.SetCurSel(0);
    FillPaperKinds();
    FillOrientations();
    SelectPaperKind(m_templates.GetPaperKind());
    SelectOrientation(m_templates.GetOrientation());
    UpdateControlStates();
    FillLayoutList();
    // Comes last because UpdateControlStates may have enabled Edit and Remove while the refill
    // cleared the list.
    UpdateLayoutButtons();
}

void CDialogDocumentPageSetup::OnPaperOrOrientationChanged()
{
    // The index goes to the settings at once, not with OK, so Cancel does not take it back. It is
    // the position in the combo, -1 for no selection.
    if (IPropertiesOwner* owner = GetAppPropertiesOwner())
        owner->SetInt(kLastPaperIndexValue, m_comboPaper.GetCurSel());
    FillLayoutList();
    UpdateLayoutButtons();
}

void CDialogDocumentPageSetup::OnLayoutSelChanged()
{
    UpdateLayoutButtons();
}

bool CDialogDocumentPageSetup::EditInMarginsDialog(CPageTemplate& pageTemplate, bool sizeFromPaper)
{
    CPageTemplateSettings margins(this);
    margins.m_template = pageTemplate;
    if (sizeFromPaper)
        margins.ApplyPaperKind();
    if (margins.DoModal() != IDOK)
        return false;
    pageTemplate = margins.m_template;
    pageTemplate.name = margins.m_strName;
    // The combos follow the edited paper and orientation, so that the list the caller fills next
    // shows the layout even if its paper was changed.
    SelectPaperKind(pageTemplate.paperKind);
    SelectOrientation(pageTemplate.orientation);
    return true;
}

void CDialogDocumentPageSetup::OnAdd()
{
    if (static_cast<int>(m_layouts.size()) >= kMaxPageLayouts) {
        AfxMessageBox(QCoreApplication::translate("CDialogDocumentPageSetup",
                                                  "The layout library is full: remove a layout before adding one.")
                          .toUtf8()
                          .constData(),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CPageTemplate layout;
    if (const int paperKind = SelectedPaperKind(); paperKind >= 0)
        layout.paperKind = paperKind;
    if (const int orientation = SelectedOrientation(); orientation >= 0)
        layout.orientation = orientation;
    layout.name = LoadResString(kNewLayoutName);
    // Appending keeps the built-in layouts in the first rows, where kLockedRows expects them.
    if (EditInMarginsDialog(layout, true))
        m_layouts.push_back(layout);
    FillLayoutList();
    UpdateLayoutButtons();
}

CPageTemplate* CDialogDocumentPageSetup::SelectedLayout(CString& text)
{
    const int row = m_list.GetCurSel();
    if (row < 0)
        return nullptr;
    // The row is traced back by its text, because layouts of other papers have no row: row 1 can
    // be element 9 of m_layouts.
    m_list.GetText(row, text);
    return FindLayout(text);
}

void CDialogDocumentPageSetup::OnEdit()
{
    CString text;
    CPageTemplate* found = SelectedLayout(text);
    if (found == nullptr)
        return;
    // The index is kept instead of the pointer while the other dialog runs: a pointer into
    // m_layouts dangles once the vector reallocates.
    const std::size_t index = static_cast<std::size_t>(found - m_layouts.data());
    CPageTemplate edited = *found;
    if (EditInMarginsDialog(edited, false))
        m_layouts[index] = edited;
    FillLayoutList();
    UpdateLayoutButtons();
}

void CDialogDocumentPageSetup::OnRemove()
{
    CString text;
    const CPageTemplate* found = SelectedLayout(text);
    if (found == nullptr)
        return;
    CString question;
    question.Format(kRemoveQuestion, text);
    if (MessageBox(question, LoadResString(kTitleText), MB_OKCANCEL) == IDOK) {
        // The value is copied because std::remove shifts elements while it compares. With A, B, C,
        // B and the first B selected, C moves into that slot; a reference to the slot would then
        // read C and the last B would stay.
        const CPageTemplate removed = *found;
        m_layouts.erase(std::remove(m_layouts.begin(), m_layouts.end(), removed), m_layouts.end());
    }
    FillLayoutList();
    UpdateLayoutButtons();
}

CPageTemplate* CDialogDocumentPageSetup::FindLayout(const CString& text)
{
    // The text must equal the whole GetDescription, as shown in the list, not the name member. The
    // pointer leads into m_layouts and holds until the vector changes size or is loaded again.
    const auto found = std::find_if(m_layouts.begin(), m_layouts.end(),
                                    [&text](const CPageTemplate& layout) { return layout.GetDescription() == text; });
    return found != m_layouts.end() ? &*found : nullptr;
}

void CDialogDocumentPageSetup::StoreChoices()
{
    const QWidget* dialog = GetDialogWidget();
    const std::pair<CComboBox*, int> slotCombos[] = {
        {&m_comboCenter, 0}, {&m_comboFront, 1}, {&m_comboLeft, 2}, {&m_comboRight, 3}};
    for (const auto& [combo, slot] : slotCombos) {
        // isVisibleTo tells whether the combo would show if the dialog did, so the test also works
        // for CenterOnPage, whose dialog is not shown. Slots with hidden combos keep their stored
        // templates.
        const QWidget* widget = combo->GetSafeHwnd();
        if (widget == nullptr || dialog == nullptr || !widget->isVisibleTo(dialog) || combo->GetCurSel() < 0)
            continue;
        if (const CPageTemplate* layout = FindLayout(SelectedText(*combo)))
            m_templates.SetFixedTemplate(slot, *layout);
    }
    // A code of -1 means no usable selection and keeps the stored value, as for paper and
    // orientation with From Recognition.
    if (const int mode = CodeOfText(kModeTexts, ModeText()); mode >= 0)
        m_templates.SetPageMode(mode);
    if (const int paperKind = SelectedPaperKind(); paperKind >= 0)
        m_templates.SetPaperKind(paperKind);
    if (const int orientation = SelectedOrientation(); orientation >= 0)
        m_templates.SetOrientation(orientation);
}

void CDialogDocumentPageSetup::OnOK()
{
    // The choices are read before the base ends the dialog. CDialog::OnOK also runs the data
    // exchange that fills m_bAllParts.
    StoreChoices();
    SaveLayouts();
    CDialog::OnOK();
}

void CDialogDocumentPageSetup::OnApply()
{
    StoreChoices();
    SaveLayouts();
    // EndDialog does no data exchange, unlike the base OnOK, so m_bAllParts is read from the check
    // box here.
    UpdateData(TRUE);
    EndDialog(kApplyResult);
}

void CDialogDocumentPageSetup::OnFormatScore()
{
    // Posted, not sent: the command waits in the queue while OnCancel ends this dialog, instead of
    // running inside this handler.
    if (CWnd* mainWnd = AfxGetMainWnd())
        mainWnd->PostMessage(WM_COMMAND, kFormatScoreCommand, 0);
    OnCancel();
}

void CDialogDocumentPageSetup::OnFitToPage()
{
    EndDialog(kFitToPageResult);
}

int CDialogDocumentPageSetup::CenterOnPage()
{
    const CPageTemplate first = m_templates.GetTemplateForPage(0);
    SelectText(m_comboMode, LoadResString(kModeTexts[CPageTemplateList::kFitToPaper]));
    OnLayoutModeChanged();
    // A page 600 wide and 800 high without an orientation gives portrait; a square one gives
    // landscape.
    int orientation = CPageTemplate::kLandscape;
    if (first.orientation == CPageTemplate::kPortrait ||
        (first.orientation == CPageTemplate::kNoOrientation && first.height > first.width))
        orientation = CPageTemplate::kPortrait;
    // Has to follow OnLayoutModeChanged, which puts the stored orientation back; OnOK then reads
    // this one from the combo.
    SelectOrientation(orientation);
    OnPaperOrOrientationChanged();
    OnOK();
    return IDOK;
}

void CDialogDocumentPageSetup::LoadLayouts()
{
    // Replaces the whole library in memory: unsaved edits are lost and pointers from FindLayout
    // become invalid.
    m_layouts = LoadPageLayouts(GetPageLayoutsPath());
}

void CDialogDocumentPageSetup::LoadBuiltInLayouts()
{
    m_layouts = BuiltInPageLayouts();
}

void CDialogDocumentPageSetup::SaveLayouts()
{
    SavePageLayouts(GetPageLayoutsPath(), m_layouts);
}

} // namespace ov
