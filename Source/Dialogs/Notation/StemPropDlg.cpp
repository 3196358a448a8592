/*
 * Runs the note properties form, whose articulation tabs share one set of controls. OnInitDialog
 * hides what the object lacks and creates one record per tab from the amount bytes. ShowTab is the
 * centre: it stores the controls in the record of the tab being left, then loads the record of the
 * new one, and OnOK uses it to store the last tab before packing the records back into bytes. The
 * slider and the number box mirror each other. m_bReady is shared by the signal handlers and is
 * false while code, not the user, changes the controls.
 */
#include "Dialogs/Notation/StemPropDlg.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Pagging/Properties/RememberedSettings.h"

#include "ui_StemPropDlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstddef>

namespace ov {

namespace {

constexpr UINT kTurnCaption = 52038;    // "Turn accidentals:"
constexpr UINT kMordentCaption = 52039; // "Mordent accidental:"
// Tenuto and accents show 100 plus the stored amount.
constexpr int kShownOffset = 100;
// Quarter notes and longer have no half beam (duration index of the eighth).
constexpr int kFirstHalfBeamIndex = 4;

// The shown range (tenuto and accents include the offset).
struct SKindRow {
    int minimum;
    int maximum;
    // Kept on the stored scale, unlike the range above: tenuto's 30 is shown as 130, which lies
    // within 105 to 150.
    int factory;
    UINT setting;
    UINT tabText;
    UINT info;
    UINT dontUse;
    UINT applyToAll;
};

// By kind: staccato, tenuto, fermata, accents.
constexpr SKindRow kKindRows[CStemPropDlg::kKindCount] = {
    { 25, 90, 50, 1068, 63010, 63014, 63015, 63016 },
    { 105, 150, 30, 1064, 63011, 63017, 63018, 63019 },
    { 25, 90, 50, 1066, 63012, 63020, 63021, 63022 },
    { 110, 200, 15, 1065, 63013, 63023, 63024, 63025 },
};

const SKindRow& RowOf(int nKind)
{
    // The kind is used as the index unchecked, so it must be 0 to 3 and the table must keep the
    // order of EKind.
    return kKindRows[static_cast<std::size_t>(nKind)];
}

int ShownOffsetOf(int nKind)
{
    return nKind == CStemPropDlg::kTenuto || nKind == CStemPropDlg::kAccents ? kShownOffset : 0;
}

} // namespace

UINT CStemPropDlg::SettingOf(int nKind)
{
    return RowOf(nKind).setting;
}

int CStemPropDlg::FactoryAmountOf(int nKind)
{
    return RowOf(nKind).factory;
}

CStemPropDlg::CStemPropDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CStemPropDlg>(this);
        Ui::CStemPropDlg* pForm = pDialog->GetFormAs<Ui::CStemPropDlg>();
        // These pointers stay null until the factory has run, hence the null tests in the methods
        // that use them.
        m_pTabs = pForm->tabWidget;
        m_pContent = pForm->widgetTabContent;
        m_pSlider = pForm->slider1;
        m_pNumber = pForm->spinBox;
        SetControlID(pForm->combo7, kIdDuration, 0);
        SetControlID(pForm->combo8, kIdDots, 0);
        SetControlID(pForm->static2, kIdHalfBeamLabel, 0);
        SetControlID(pForm->combo6, kIdHalfBeam, 0);
        SetControlID(pForm->static1, kIdHeadGroup, 0);
        SetControlID(pForm->combo1, kIdHeadType, 0);
        SetControlID(pForm->check1, kIdApplyToSimilar, 0);
        SetControlID(pForm->check2, kIdApplyToSelected, 0);
        SetControlID(pForm->staticMordent, kIdOrnamentGroup, 0);
        SetControlID(pForm->staticUp, kIdUpLabel, 0);
        SetControlID(pForm->combo9, kIdUpper, 0);
        SetControlID(pForm->staticDown, kIdDownLabel, 0);
        SetControlID(pForm->combo10, kIdLower, 0);
        SetControlID(pForm->tabWidget, kIdTabs, 0);
        SetControlID(pForm->infotext, kIdInfo, 0);
        SetControlID(pForm->slider1, kIdSlider, 0);
        // The id belongs to the buddy edit, so the exchange reads and writes the edit's text. The
        // spin box itself has no id here and is shown and enabled through m_pNumber.
        SetControlID(pForm->spinBox->GetBuddyEdit(), kIdNumber, 0);
        SetControlID(pForm->percent, kIdPercent, 0);
        SetControlID(pForm->dontuse, kIdDontUse, 0);
        SetControlID(pForm->applytoall, kIdApplyToAll, 0);
        SetControlID(pForm->btnResetDefaults, kIdResetDefaults, 0);
        SetControlID(pForm->btnBackToDefault, kIdBackToDefault, 0);
        SetControlID(pForm->applytoall2, kIdFutureFiles, 0);
        QObject::connect(pForm->tabWidget, &QTabWidget::currentChanged, this,
                         [this](int nIndex) { OnTabChanged(nIndex); });
        QObject::connect(pForm->slider1, &QSlider::valueChanged, this, [this] { OnSliderMoved(); });
        QObject::connect(pForm->spinBox, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this](int nValue) { OnNumberChanged(nValue); });
        QObject::connect(pForm->btnBackToDefault, &QPushButton::clicked, this, [this] { OnBackToDefault(); });
        QObject::connect(pForm->btnResetDefaults, &QPushButton::clicked, this, [this] { OnResetDefaults(); });
        QObject::connect(pForm->dontuse, &QCheckBox::clicked, this, [this] { OnDontUse(); });
        return pDialog;
    });
}

void CStemPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kIdDuration, m_nDuration);
    DDX_CBIndex(pDX, kIdDots, m_nDots);
    DDX_CBIndex(pDX, kIdHalfBeam, m_nHalfBeam);
    DDX_CBIndex(pDX, kIdHeadType, m_nHeadType);
    DDX_Check(pDX, kIdApplyToSimilar, m_bApplyToSimilar);
    DDX_Check(pDX, kIdApplyToSelected, m_bApplyToSelected);
    DDX_Text(pDX, kIdOrnamentGroup, m_strOrnamentCaption);
    DDX_CBIndex(pDX, kIdUpper, m_nUpper);
    DDX_CBIndex(pDX, kIdLower, m_nLower);
    DDX_Text(pDX, kIdInfo, m_strInfo);
    DDX_Slider(pDX, kIdSlider, m_nSlider);
    DDX_Text(pDX, kIdNumber, m_nNumber);
    DDX_Check(pDX, kIdDontUse, m_bDontUse);
    DDX_Check(pDX, kIdApplyToAll, m_bApplyToAll);
    DDX_Check(pDX, kIdFutureFiles, m_bFutureFiles);
}

void CStemPropDlg::Show(int nID, bool bShow)
{
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CStemPropDlg::AddTab(int nKind)
{
    const SKindRow& row = RowOf(nKind);
    const int amount = m_nAmount[static_cast<std::size_t>(nKind)];
    STabRecord record;
    record.kind = nKind;
    // Splits the byte: a tenuto amount of 158 (0x9E) gives 30 in the low bits, shown as 130, and
    // bit 7 ticks "Don't use".
    record.value = (amount & kAmountBits) + ShownOffsetOf(nKind);
    record.minimum = row.minimum;
    record.maximum = row.maximum;
    record.dontUse = (amount & kDontUseBit) != 0 ? 1 : 0;
    m_records.push_back(record);
    // Page and record are appended together, so a tab index is also an index into m_records. The
    // page starts empty; ShowTab moves the shared content into it.
    if (m_pTabs != nullptr)
        m_pTabs->addTab(new QWidget, LoadResString(row.tabText).ToQString());
}

BOOL CStemPropDlg::OnInitDialog()
{
    // Adding the first page makes it current and sends currentChanged, which OnTabChanged must
    // ignore until the records are complete.
    m_bReady = false;
    CDialog::OnInitDialog();
    m_records.clear();
    // No tab is shown yet, so the first ShowTab has no record to store into.
    m_nShownTab = -1;
    if (!m_bHasNote) {
        Show(kIdHeadType, false);
        Show(kIdHeadGroup, false);
        Show(kIdApplyToSimilar, false);
        Show(kIdApplyToSelected, false);
    } else if (m_bNoteSelected) {
        // A selected note starts with this box ticked, whatever the caller set; for an unselected
        // one the box is disabled instead.
        m_bApplyToSelected = 1;
    } else if (CWnd* pSelected = GetDlgItem(kIdApplyToSelected)) {
        pSelected->EnableWindow(FALSE);
    }
    // Index of the tab to open: the first one whose articulation is present, in tab order, or tab
    // 0 if none is.
    int nFirst = -1;
    const auto showOrnament = [this](bool bGroup, bool bUp, bool bDown) {
        Show(kIdOrnamentGroup, bGroup);
        Show(kIdUpLabel, bUp);
        Show(kIdUpper, bUp);
        Show(kIdDownLabel, bDown);
        Show(kIdLower, bDown);
    };
    if (m_bHasStem) {
        if (m_nDuration < kFirstHalfBeamIndex) {
            Show(kIdHalfBeamLabel, false);
            Show(kIdHalfBeam, false);
        } else if (CWnd* pHalfBeam = GetDlgItem(kIdHalfBeam)) {
            // A note of eighth length or shorter keeps the box visible, but it can be used only on
            // a beamed stem.
            pHalfBeam->EnableWindow(m_bBeamed ? TRUE : FALSE);
        }
        // The first flag that matches wins. An inverted mordent offers only the upper accidental,
        // a mordent only the lower, a turn both.
        if (m_bInvertedMordent) {
            m_strOrnamentCaption = LoadResString(kMordentCaption);
            showOrnament(true, true, false);
        } else if (m_bMordent) {
            m_strOrnamentCaption = LoadResString(kMordentCaption);
            showOrnament(true, false, true);
        } else if (m_bTurn) {
            m_strOrnamentCaption = LoadResString(kTurnCaption);
            showOrnament(true, true, true);
        } else {
            showOrnament(false, false, false);
        }
        // Tab order differs from the kind values: accents (3) get tab 2 and fermata (2) gets tab
        // 3. Without a stem, fermata is the sole tab, at index 0. Never use a kind as a tab index.
        for (const int nKind : { kStaccato, kTenuto, kAccents }) {
            AddTab(nKind);
            if (nFirst < 0 && m_bPresent[static_cast<std::size_t>(nKind)])
                nFirst = static_cast<int>(m_records.size()) - 1;
        }
    } else {
        Show(kIdHalfBeamLabel, false);
        Show(kIdHalfBeam, false);
        showOrnament(false, false, false);
    }
    AddTab(kFermata);
    if (nFirst < 0 && m_bPresent[kFermata])
        nFirst = static_cast<int>(m_records.size()) - 1;
    // Must come before ShowTab, which starts by reading the controls; otherwise the caption and
    // values set above would be overwritten by the controls' old content.
    UpdateData(FALSE);
    if (nFirst < 0)
        nFirst = 0;
    if (m_pTabs != nullptr) {
        // ShowTab is called directly below, because setCurrentIndex sends no signal when the index
        // is already current.
        const OVQtSignalBlocker blocker(m_pTabs);
        m_pTabs->setCurrentIndex(nFirst);
    }
    ShowTab(nFirst);
    return TRUE;
}

const CStemPropDlg::STabRecord* CStemPropDlg::FindRecord(int nKind) const
{
    // Searches by kind because the position varies; a kind without a tab, such as staccato on a
    // rest, gives null.
    for (const STabRecord& record : m_records) {
        if (record.kind == nKind)
            return &record;
    }
    return nullptr;
}

bool CStemPropDlg::GetApplyToAll(int nKind) const
{
    const STabRecord* record = FindRecord(nKind);
    return record != nullptr && record->applyToAll != 0;
}

bool CStemPropDlg::GetFutureFiles(int nKind) const
{
    const STabRecord* record = FindRecord(nKind);
    return record != nullptr && record->futureFiles != 0;
}

void CStemPropDlg::LoadRecord(const STabRecord& record)
{
    {
        // Setting a range can push the current value inside it and send valueChanged, which would
        // look like user input.
        const OVQtSignalBlocker blocker({ m_pSlider, m_pNumber });
        if (m_pSlider != nullptr) {
            m_pSlider->setRange(record.minimum, record.maximum);
            // Fermata: the handle moves right as the tempo falls; the keys
            // follow the drawing.
            m_pSlider->setInvertedAppearance(record.kind == kFermata);
            m_pSlider->setInvertedControls(record.kind == kFermata);
        }
        if (m_pNumber != nullptr && m_pSlider != nullptr)
            m_pNumber->setRange(m_pSlider->minimum(), m_pSlider->maximum());
    }
    // Only members are filled from here on, so the caller has to follow with UpdateData(FALSE).
    m_nNumber = record.value;
    m_nSlider = record.value;
    m_bDontUse = record.dontUse;
    m_bApplyToAll = record.applyToAll;
    m_bFutureFiles = record.futureFiles;
}

void CStemPropDlg::EnableValue()
{
    // An articulation that the object lacks still has a tab, but its controls are disabled.
    const bool bPresent =
        m_nShownTab >= 0 && m_bPresent[static_cast<std::size_t>(m_records[static_cast<std::size_t>(m_nShownTab)].kind)];
    for (const int nID : { kIdInfo, kIdDontUse, kIdApplyToAll, kIdFutureFiles, kIdResetDefaults, kIdBackToDefault }) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bPresent ? TRUE : FALSE);
    }
    // The amount controls also need "Don't use" to be off. This reads the member, so m_bDontUse
    // must be current before the call.
    for (const int nID : { kIdSlider, kIdNumber, kIdPercent }) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bPresent && m_bDontUse == 0 ? TRUE : FALSE);
    }
    if (m_pNumber != nullptr)
        m_pNumber->setEnabled(bPresent && m_bDontUse == 0);
}

bool CStemPropDlg::ShowTab(int nIndex)
{
    const bool bTab = nIndex >= 0 && nIndex < static_cast<int>(m_records.size());
    if (bTab && m_pTabs != nullptr && m_pContent != nullptr) {
        QWidget* pPage = m_pTabs->widget(nIndex);
        if (pPage->layout() == nullptr)
            new QVBoxLayout(pPage);
        // Adding the content to this layout takes it out of the page it was on. A widget becomes
        // hidden when its parent changes, so it has to be shown again.
        pPage->layout()->addWidget(m_pContent);
        m_pContent->show();
    }
    // The controls still hold the values of the tab being left, so they are read and stored before
    // m_nShownTab changes. A failed read leaves the record as it was.
    if (!UpdateData(TRUE))
        return false;
    if (m_nShownTab >= 0) {
        STabRecord& shown = m_records[static_cast<std::size_t>(m_nShownTab)];
        shown.value = m_nNumber;
        shown.dontUse = m_bDontUse;
        shown.applyToAll = m_bApplyToAll;
        shown.futureFiles = m_bFutureFiles;
    }
    // With -1 the work ends here, after storing.
    if (!bTab)
        return true;
    m_bReady = false;
    m_nShownTab = nIndex;
    const STabRecord& record = m_records[static_cast<std::size_t>(nIndex)];
    const SKindRow& row = RowOf(record.kind);
    m_strInfo = LoadResString(row.info);
    SetDlgItemText(kIdDontUse, LoadResString(row.dontUse));
    SetDlgItemText(kIdApplyToAll, LoadResString(row.applyToAll));
    for (const int nID : { kIdSlider, kIdNumber, kIdPercent, kIdInfo, kIdDontUse, kIdApplyToAll, kIdFutureFiles,
                           kIdResetDefaults, kIdBackToDefault })
        Show(nID, true);
    if (m_pNumber != nullptr)
        m_pNumber->show();
    // The order counts: LoadRecord fills the members, EnableValue needs the new m_bDontUse, and
    // UpdateData then writes the members to the controls.
    LoadRecord(record);
    EnableValue();
    UpdateData(FALSE);
    m_bReady = true;
    return true;
}

void CStemPropDlg::OnTabChanged(int nIndex)
{
    if (m_bReady)
        ShowTab(nIndex);
}

void CStemPropDlg::OnSliderMoved()
{
    if (!m_bReady || m_pSlider == nullptr)
        return;
    m_nSlider = m_nNumber = m_pSlider->value();
    if (m_pNumber != nullptr) {
        // The box's own signals carry the text to its buddy edit; the
        // number handler ignores them meanwhile.
        m_bReady = false;
        m_pNumber->setValue(m_nNumber);
        m_bReady = true;
    }
}

void CStemPropDlg::OnNumberChanged(int nValue)
{
    if (!m_bReady || m_pSlider == nullptr)
        return;
    {
        // Keeps OnSliderMoved from answering by setting the number box again.
        const OVQtSignalBlocker blocker(m_pSlider);
        m_pSlider->setValue(nValue);
    }
    // Read back from the slider, which limits a value to its range, so both members agree with
    // what it shows.
    m_nSlider = m_nNumber = m_pSlider->value();
}

void CStemPropDlg::OnDontUse()
{
    // The new tick has to reach m_bDontUse before EnableValue tests it.
    if (!m_bReady || !UpdateData(TRUE))
        return;
    EnableValue();
}

void CStemPropDlg::OnBackToDefault()
{
    if (!m_bReady || m_nShownTab < 0 || !UpdateData(TRUE))
        return;
    STabRecord& record = m_records[static_cast<std::size_t>(m_nShownTab)];
    // LoadRecord copies the whole record into the members, so the two option ticks are saved
    // first; otherwise changes made since the tab was opened would be lost.
    record.applyToAll = m_bApplyToAll;
    record.futureFiles = m_bFutureFiles;
    // The remembered value has the layout of an amount byte: 178 for fermata means amount 50 with
    // "Don't use" ticked.
    const int setting = ReadRememberedInt(SettingOf(record.kind), FactoryAmountOf(record.kind));
    record.dontUse = (setting & kDontUseBit) != 0 ? 1 : 0;
    record.value = (setting & kAmountBits) + ShownOffsetOf(record.kind);
    m_bReady = false;
    LoadRecord(record);
    EnableValue();
    UpdateData(FALSE);
    m_bReady = true;
}

void CStemPropDlg::OnResetDefaults()
{
    if (m_nShownTab < 0)
        return;
    const int nKind = m_records[static_cast<std::size_t>(m_nShownTab)].kind;
    // Changes the remembered value but not the record or the controls. The built-in amounts are
    // below 0x80, so this also clears a remembered "Don't use".
    WriteRememberedInt(SettingOf(nKind), FactoryAmountOf(nKind));
}

void CStemPropDlg::OnOK()
{
    // Stores the open tab, whose latest edits are not in its record yet. If the read fails, the
    // dialog stays open and no amount is changed.
    if (!ShowTab(-1))
        return;
    for (const STabRecord& record : m_records) {
        // Reverses AddTab: a shown tenuto of 130 becomes 30, or 158 with "Don't use". Kinds
        // without a tab have no record, so their m_nAmount entries keep the caller's values.
        int amount = (record.value - ShownOffsetOf(record.kind)) & kAmountBits;
        if (record.dontUse != 0)
            amount |= kDontUseBit;
        m_nAmount[static_cast<std::size_t>(record.kind)] = amount;
        if (record.futureFiles != 0)
            WriteRememberedInt(SettingOf(record.kind), amount);
    }
    CDialog::OnOK();
}

} // namespace ov
