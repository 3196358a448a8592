/*
 * Runs the Transpose dialog, where one scroll bar serves two values: its range tells whether it
 * carries the key or the clef. The constructor takes over the request and registers the form,
 * InitFromMeasure finds the starting clef and key, and OnInitDialog sets up the controls in key
 * mode. Switching the change type saves the outgoing mode's value and part, then restores those of
 * the new mode. Scrolling goes through SetKey or SetClef, after which the names and the preview
 * are refreshed. OnOK copies the live control values into the members for the caller.
 */
#include "Dialogs/TransposeDlg.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtRadioButtonG.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include "ui_TransposeDlg.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <array>
#include <climits>
#include <tuple>

namespace ov {

namespace {

constexpr UINT kMinorSuffix = 24692;
constexpr UINT kMajorSuffix = 24693;
constexpr int kKeyNames = 15;

// Indexed by the key in fifths + 7.
constexpr std::array<const char*, kKeyNames> kMajorNames = { "Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                                               "G",  "D",  "A",  "E",  "B",  "F#", "C#" };
// The same index gives the relative minor: index 7, no accidentals, is C in the major table and A
// here.
constexpr std::array<const char*, kKeyNames> kMinorNames = { "Ab", "Eb", "Bb", "F", "C",  "G",  "D", "A",
                                                               "E",  "B",  "F#", "C#", "G#", "D#", "A#" };

// The direction group's buttons in form order.
constexpr int kClosestIndex = 0;
constexpr int kUpIndex = 1;
constexpr int kDownIndex = 2;

// Staff first, then column: the order the selection's measures are read in.
std::tuple<int, int> MeasureOrder(const CMeasure& measure)
{
    // A measure without a staff or column gets INT_MAX in that place and so sorts behind those
    // that have one.
    const CStaff* staff = measure.GetStaff();
    const CSystem* column = measure.GetSystem();
    return { staff != nullptr ? staff->GetIndex() : INT_MAX, column != nullptr ? column->GetIndex() : INT_MAX };
}

// Null entries are skipped, and the result is null when no measure is left. The selection's own
// order does not matter, since the smallest staff and column pair wins.
const CMeasure* FirstMeasureOf(const CScoreSelection& selection)
{
    const CMeasure* first = nullptr;
    for (const CMeasure* measure : selection.GetMeasures()) {
        if (measure != nullptr && (first == nullptr || MeasureOrder(*measure) < MeasureOrder(*first)))
            first = measure;
    }
    return first;
}

// The position of the measure's first selected chunk, or none.
bool FirstSelectedPosition(const CScoreSelection* selection, const CMeasure& measure, int& position)
{
    if (selection == nullptr)
        return false;
    // The flag lets the first match replace whatever the caller passed in; later matches replace
    // it just when they lie earlier. Without a match the position is left untouched.
    bool found = false;
    for (CChunk* chunk : selection->GetChunks()) {
        const CMeasureChunk* placed = chunk != nullptr ? chunk->AsMeasureChunk() : nullptr;
        if (placed == nullptr || placed->GetMeasure() != &measure)
            continue;
        if (!found || placed->GetPosition() < position)
            position = placed->GetPosition();
        found = true;
    }
    return found;
}

} // namespace

CTransposeDlg::CTransposeDlg(const STransposeRequest& request, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
    , m_nHighestMeasure(request.highestMeasure)
    , m_nLowestMeasure(request.lowestMeasure)
    , m_staffNames(request.staffNames)
    , m_nCurrentStaff(request.currentStaff)
{
    // A highest measure below the lowest is raised to it, so the spin ranges and checks below get
    // an ordered pair: lowest 5 with highest 3 becomes 5 to 5.
    m_nHighestMeasure = std::max(m_nHighestMeasure, m_nLowestMeasure);
    // Both the flag and the selection are needed. Otherwise the range is the entire score and the
    // measure fields start at its two ends.
    if (request.useSelection && request.selection != nullptr) {
        m_pSelection = request.selection;
        m_nRange = kRangeSelected;
        m_nMeasureFrom = request.measureFrom;
        m_nMeasureThrough = request.measureThrough;
    } else {
        m_nRange = kRangeEntire;
        m_nMeasureFrom = m_nLowestMeasure;
        m_nMeasureThrough = m_nHighestMeasure;
    }
    // The preview draws nothing without its dialog, so the link is made before a window can ask it
    // to paint.
    m_preview.SetDialog(this);
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CTransposeDlg>(this);
        Ui::CTransposeDlg* pForm = pDialog->GetFormAs<Ui::CTransposeDlg>();
        m_pTabs = pForm->tabWidget;
        m_pPartCombo = pForm->comboBoxPart;
        m_pVoiceCombo = pForm->comboBoxPartVoice;
        m_pChangeHead = pForm->radioButtonChangeClef;
        m_pDirectionHead = pForm->radioButtonMoveClosest;
        // The data exchange and GetDlgItem find the widgets by these IDs. Each spin box gets two,
        // one for itself and one for its edit field, because range and text are handled
        // separately.
        const std::initializer_list<std::pair<QObject*, int>> ids = {
            { pForm->tabWidget, kIdTabs },
            { pForm->pageType, kIdPageType },
            { pForm->pageLimits, kIdPageLimits },
            { pForm->radioButtonChangeClef, kIdChangeClef },
            { pForm->radioButtonChangeKey, kIdChangeKey },
            { pForm->labelMajor, kIdMajor },
            { pForm->labelMinor, kIdMinor },
            { pForm->framePreview, kIdPreview },
            { pForm->scrollBar, kIdKeyBar },
            { pForm->checkBoxMoveNotes, kIdMoveNotes },
            { pForm->radioButtonMoveClosest, kIdMoveClosest },
            { pForm->radioButtonMoveUp, kIdMoveUp },
            { pForm->radioButtonMoveDown, kIdMoveDown },
            { pForm->spinBoxNOctaves, kIdOctavesSpin },
            { pForm->spinBoxNOctaves->GetBuddyEdit(), kIdOctaves },
            { pForm->spinBoxNSteps, kIdStepsSpin },
            { pForm->spinBoxNSteps->GetBuddyEdit(), kIdSteps },
            { pForm->checkBoxEnharmonic, kIdEnharmonic },
            { pForm->checkBoxMoveRests, kIdMoveRests },
            { pForm->checkBoxAdjustStems, kIdAdjustStems },
            { pForm->checkBoxTransposeSymbols, kIdTransposeSymbols },
            { pForm->checkBoxAskForNewChord, kIdAskForNewChord },
            { pForm->comboBoxStrategy, kIdStrategy },
            { pForm->radioButtonEntire, kIdRangeEntire },
            { pForm->radioButtonSelected, kIdRangeSelected },
            { pForm->radioButtonMeasure, kIdRangeMeasures },
            { pForm->spinBoxMeasureFrom, kIdMeasureFromSpin },
            { pForm->spinBoxMeasureFrom->GetBuddyEdit(), kIdMeasureFrom },
            { pForm->spinBoxMeasureThrough, kIdMeasureThroughSpin },
            { pForm->spinBoxMeasureThrough->GetBuddyEdit(), kIdMeasureThrough },
            { pForm->comboBoxPart, kIdPart },
            { pForm->comboBoxPartVoice, kIdPartVoice },
        };
        for (const auto& [object, id] : ids)
            SetControlID(object, id, 0);
        // The group reports the same numbers as the control IDs, so OnRangeClicked can pass the
        // clicked ID straight to CheckRadioButton.
        pForm->buttonGroupRange->setId(pForm->radioButtonEntire, kIdRangeEntire);
        pForm->buttonGroupRange->setId(pForm->radioButtonSelected, kIdRangeSelected);
        pForm->buttonGroupRange->setId(pForm->radioButtonMeasure, kIdRangeMeasures);
        // The preview paints the frame before the control is bound to it.
        pForm->framePreview->SetOwner(&m_preview);

        QObject::connect(pForm->tabWidget, &QTabWidget::currentChanged, this, [this](int) { OnTabChanged(); });
        QObject::connect(pForm->comboBoxPart, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this](int) { OnPartChanged(); });
        QButtonGroup* pRange = pForm->buttonGroupRange;
        QObject::connect(pRange, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
                         [this, pRange](QAbstractButton* pButton) { OnRangeClicked(pRange->id(pButton)); });
        // Clicks only: a check set by the program must not re-read a
        // direction the program is still setting.
        QObject::connect(pForm->checkBoxMoveNotes, &QAbstractButton::clicked, this,
                         [this] { OnMoveNotesClicked(); });
        QObject::connect(pForm->checkBoxTransposeSymbols, &QAbstractButton::clicked, this,
                         [this] { OnTransposeSymbolsClicked(); });
        // The ID passed on is the same whichever button was clicked; the handler ignores it and
        // reads the checked button from the group. The direction group below works alike.
        QObject::connect(pForm->buttonGroupChange, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
                         [this](QAbstractButton*) { OnChangeTypeClicked(kIdChangeClef); });
        QObject::connect(pForm->buttonGroupMoveNotes, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked),
                         this, [this](QAbstractButton*) { OnDirectionClicked(kIdMoveClosest); });
        return pDialog;
    });
}

CTransposeDlg::~CTransposeDlg() = default;

void CTransposeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdTabs, m_tabs);
    DDX_Control(pDX, kIdKeyBar, m_keyBar);
    DDX_Control(pDX, kIdPreview, m_preview);
    DDX_Control(pDX, kIdStepsSpin, m_spinSteps);
    DDX_Text(pDX, kIdSteps, m_nSteps);
    DDX_Check(pDX, kIdEnharmonic, m_nEnharmonic);
    DDX_Control(pDX, kIdOctavesSpin, m_spinOctaves);
    DDX_Text(pDX, kIdOctaves, m_nOctaves);
    DDX_Check(pDX, kIdAdjustStems, m_nAdjustStems);
    DDX_Check(pDX, kIdTransposeSymbols, m_nTransposeSymbols);
    DDX_Check(pDX, kIdAskForNewChord, m_nAskForNewChord);
    DDX_Check(pDX, kIdMoveRests, m_nMoveRests);
    DDX_CBIndex(pDX, kIdStrategy, m_nStrategy);
    // Range values and button IDs run in parallel, so ID minus kIdRangeEntire is the range. That
    // requires the three IDs to be consecutive and in the order of the range values. If no button
    // is checked, m_nRange keeps its value.
    if (pDX->m_bSaveAndValidate) {
        for (int range = kRangeEntire; range <= kRangeMeasures; ++range) {
            if (IsDlgButtonChecked(kIdRangeEntire + range) != 0)
                m_nRange = range;
        }
    } else if (m_nRange >= kRangeEntire && m_nRange <= kRangeMeasures) {
        CheckRadioButton(kIdRangeEntire, kIdRangeMeasures, kIdRangeEntire + m_nRange);
    }
    DDX_Text(pDX, kIdMeasureFrom, m_nMeasureFrom);
    // The lower measure is exchanged first because it then serves as the minimum for the upper
    // one. In a score of measures 1 to 20, a start of 8 leaves 8 to 20 for the end.
    DDV_MinMaxInt(pDX, m_nMeasureFrom, m_nLowestMeasure, m_nHighestMeasure);
    DDX_Text(pDX, kIdMeasureThrough, m_nMeasureThrough);
    DDV_MinMaxInt(pDX, m_nMeasureThrough, m_nMeasureFrom, m_nHighestMeasure);
    DDX_Control(pDX, kIdMeasureFromSpin, m_spinFrom);
    DDX_Control(pDX, kIdMeasureThroughSpin, m_spinThrough);
    DDX_CBIndex(pDX, kIdPart, m_nPartIndex);
    DDX_CBIndex(pDX, kIdPartVoice, m_nVoiceIndex);
}

BOOL CTransposeDlg::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    // Each spin control is tied to its edit field before it gets its range.
    m_spinFrom.SetBuddy(GetDlgItem(kIdMeasureFrom));
    m_spinThrough.SetBuddy(GetDlgItem(kIdMeasureThrough));
    m_spinSteps.SetBuddy(GetDlgItem(kIdSteps));
    m_spinOctaves.SetBuddy(GetDlgItem(kIdOctaves));
    m_spinFrom.SetRange(m_nLowestMeasure, m_nHighestMeasure);
    m_spinThrough.SetRange(m_nLowestMeasure, m_nHighestMeasure);
    if (m_pPartCombo != nullptr) {
        // The names are appended to what the form's combo box holds; further down, staff n is
        // taken to be at index n + 1, so index 0 is not a staff.
        for (const CString& name : m_staffNames)
            m_pPartCombo->addItem(name.ToQString());
    }
    SetDirection(m_nDirection);
    // The dialog opens in key mode. The button, m_nChangeType and the bar's range have to agree
    // here, since the accessors read the key from the bar as soon as its range says so.
    OVQtRadioButtonG::SetCheckedIndex(m_pChangeHead, kChangeKey);
    m_nChangeType = kChangeKey;
    m_keyBar.SetScrollRange(kKeyMinimum, kKeyMaximum);
    // The bar holds the negated key, so moving up, towards smaller positions, adds sharps: key 3
    // sits at position -3.
    m_keyBar.SetScrollPos(-m_nKey);
    QObject::connect(&m_keyBar, &CScrollBar::scrollActionTriggered, this,
                     [this](UINT code, UINT position, CScrollBar* bar) { OnVScroll(code, position, bar); });
    m_spinSteps.SetRange(-12, 12);
    m_spinOctaves.SetRange(-2, 2);
    UpdateKeyNames();
    UpdateControls();
    m_nSavedKey = m_nKey;
    m_nSavedClef = m_nClef;
    m_nSavedPartKey = 0;
    // Clef mode starts with its own part: index 1 when no staff is given, the present index for a
    // negative staff, and otherwise the staff's row, so staff 2 gives index 3.
    if (!m_nCurrentStaff)
        m_nSavedPartClef = 1;
    else if (*m_nCurrentStaff < 0)
        m_nSavedPartClef = m_nPartIndex;
    else
        m_nSavedPartClef = *m_nCurrentStaff + 1;
    // Key mode is current, so the call at the end of this method saves this 0 as the key part and
    // restores it again.
    m_nPartIndex = 0;
    if (CWnd* pSymbols = GetDlgItem(kIdTransposeSymbols))
        pSymbols->ShowWindow(SW_HIDE);
    // The check box itself follows when OnChangeTypeClicked sends the members to the controls.
    // With it cleared, the box that asks for a new chord is disabled.
    m_nTransposeSymbols = 0;
    OnTabChanged();
    // The key button is still checked, so despite the ID this call sets up key mode again: it
    // applies the saved values, fills the controls from the members and updates which are enabled.
    OnChangeTypeClicked(kIdChangeClef);
    return TRUE;
}

void CTransposeDlg::OnOK()
{
    // The accessors read the controls only while the window exists: what
    // they answer now is kept for the caller.
    m_nChangeType = GetChangeType();
    m_nDirection = GetDirection();
    // The bar's range decides, not the change type. In pitch mode the bar keeps the range of the
    // mode before, so that mode's value is the one read back.
    if (BarCarriesKey())
        m_nKey = GetKey();
    else if (BarCarriesClef())
        m_nClef = GetClef();
    CDialog::OnOK();
}

// The minimum of the bar's range is the sole sign of what it carries, so the key and clef minimums
// must differ. Without a window the answer is false, and the accessors fall back on the members.
bool CTransposeDlg::BarStartsAt(int nMinimum) const
{
    if (GetSafeHwnd() == nullptr)
        return false;
    int nBarMinimum = 0;
    m_keyBar.GetScrollRange(&nBarMinimum, nullptr);
    return nBarMinimum == nMinimum;
}

bool CTransposeDlg::BarCarriesKey() const
{
    return BarStartsAt(kKeyMinimum);
}

bool CTransposeDlg::BarCarriesClef() const
{
    return BarStartsAt(kClefMinimum);
}

int CTransposeDlg::GetChangeType() const
{
    if (GetSafeHwnd() == nullptr || m_pChangeHead == nullptr)
        return m_nChangeType;
    const int nIndex = OVQtRadioButtonG::GetCheckedIndex(m_pChangeHead);
    // With no button checked, the last known type stands in for the negative index.
    return nIndex >= 0 ? nIndex : m_nChangeType;
}

// The answer is 0 when notes are not moved, 1 for up, -1 for down and 2 for the closest position.
// These codes differ from the button indices, hence the mapping here and its reverse in
// SetDirection.
int CTransposeDlg::GetDirection() const
{
    if (GetSafeHwnd() == nullptr || m_pDirectionHead == nullptr)
        return m_nDirection;
    if (IsDlgButtonChecked(kIdMoveNotes) == 0)
        return 0;
    switch (OVQtRadioButtonG::GetCheckedIndex(m_pDirectionHead)) {
    case kUpIndex:
        return 1;
    case kDownIndex:
        return -1;
    case kClosestIndex:
        return 2;
    default:
        // If notes are to move but no direction is checked, the closest one is checked as well as
        // returned, so the form shows what the caller gets.
        OVQtRadioButtonG::SetCheckedIndex(m_pDirectionHead, kClosestIndex);
        return 2;
    }
}

void CTransposeDlg::SetDirection(int nDirection)
{
    CheckDlgButton(kIdMoveNotes, nDirection != 0 ? BST_CHECKED : BST_UNCHECKED);
    switch (nDirection) {
    case 1:
        OVQtRadioButtonG::SetCheckedIndex(m_pDirectionHead, kUpIndex);
        break;
    case 2:
        OVQtRadioButtonG::SetCheckedIndex(m_pDirectionHead, kClosestIndex);
        break;
    case -1:
        OVQtRadioButtonG::SetCheckedIndex(m_pDirectionHead, kDownIndex);
        break;
    // Direction 0 just clears the check box; the direction buttons keep their state for when notes
    // are moved again.
    default:
        break;
    }
}

int CTransposeDlg::GetKey() const
{
    return BarCarriesKey() ? -m_keyBar.GetScrollPos() : m_nKey;
}

void CTransposeDlg::SetKey(int nKey)
{
    // The bar moves just while it carries the key, but the member is set either way. The method
    // therefore also works before the window exists and while the bar carries the clef.
    if (BarCarriesKey())
        m_keyBar.SetScrollPos(-nKey);
    m_nKey = nKey;
}

int CTransposeDlg::GetClef() const
{
    return BarCarriesClef() ? m_keyBar.GetScrollPos() : m_nClef;
}

void CTransposeDlg::SetClef(int nClef)
{
    if (BarCarriesClef())
        m_keyBar.SetScrollPos(nClef);
    m_nClef = nClef;
}

void CTransposeDlg::InitFromMeasure(CMeasure* pMeasure)
{
    // Both values get defaults first, so the dialog starts with no accidentals and a treble clef
    // even if no measure is found.
    SetKey(0);
    SetClef(CClefChunk::kTreble);
    // The first measure of the selection takes precedence over the one passed in, which is used
    // when the selection is absent or has no measure.
    const CMeasure* measure = m_pSelection != nullptr ? FirstMeasureOf(*m_pSelection) : nullptr;
    if (measure == nullptr)
        measure = pMeasure;
    if (measure != nullptr) {
        const CKeySignatureChunk* key = measure->GetKeySignature();
        SetKey(key != nullptr ? key->GetMidiKey() : 0);
        int position = 0;
        // A selection that begins in the middle of a measure takes the clef in force at its first
        // chunk, which may differ from the one at the start of the measure.
        const CClefChunk* clef = FirstSelectedPosition(m_pSelection, *measure, position)
                                     ? measure->GetClefAt(position)
                                     : measure->GetStartClef();
        SetClef(clef != nullptr ? clef->GetClefKind() : CClefChunk::kTreble);
    }
    // OnChangeTypeClicked returns to these when the other value is being changed, so the preview
    // shows the unchanged clef or key in grey.
    m_nStartingClef = GetClef();
    m_nStartingKey = GetKey();
}

void CTransposeDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != &m_keyBar)
        return;
    int nMinimum = 0;
    int nMaximum = 0;
    m_keyBar.GetScrollRange(&nMinimum, &nMaximum);
    // Page steps stop at the middle first. On the key range -7 to 7 a page up from position 3 goes
    // to 0, no accidentals, and the next one goes to -7, seven sharps.
    const int nMiddle = (nMinimum + nMaximum) / 2;
    const int nPosition = m_keyBar.GetScrollPos();
    int nNew = nPosition;
    switch (nSBCode) {
    case SB_LINEUP:
        nNew = nPosition - 1;
        break;
    case SB_LINEDOWN:
        nNew = nPosition + 1;
        break;
    case SB_PAGEUP:
        nNew = nPosition > nMiddle ? nMiddle : nMinimum;
        break;
    case SB_PAGEDOWN:
        nNew = nPosition < nMiddle ? nMiddle : nMaximum;
        break;
    case SB_THUMBTRACK:
        // The cast gives a position that was wrapped into the unsigned parameter its negative
        // value back; half of the key range lies below zero.
        nNew = static_cast<int>(nPos);
        break;
    default:
        return;
    }
    // A line step at either end would leave the range, so it is held there.
    nNew = std::clamp(nNew, nMinimum, nMaximum);
    // The bar's minimum chooses the setter, which moves the bar and stores the value together; in
    // key mode the position is negated on the way.
    if (nMinimum == kKeyMinimum)
        SetKey(-nNew);
    else if (nMinimum == kClefMinimum)
        SetClef(nNew);
    else
        m_keyBar.SetScrollPos(nNew);
    UpdateKeyNames();
    m_preview.Invalidate();
}

void CTransposeDlg::UpdateKeyNames()
{
    // While the bar carries the clef the names keep the key chosen in key
    // mode.
    const int nKey = BarCarriesClef() ? m_nSavedKey : GetKey();
    // The clamp keeps the index inside the name tables. Key -3 gives -3 + 7 = 4, which names Eb
    // major and C minor.
    const auto index = static_cast<std::size_t>(std::clamp(nKey, kKeyMinimum, kKeyMaximum) - kKeyMinimum);
    SetDlgItemText(kIdMajor, CString(kMajorNames[index]) + LoadResString(kMajorSuffix));
    SetDlgItemText(kIdMinor, CString(kMinorNames[index]) + LoadResString(kMinorSuffix));
}

void CTransposeDlg::EnableItem(int nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

// Derives the enabled state of the controls from the members, so callers bring the range, part,
// change type and direction up to date first.
void CTransposeDlg::UpdateControls()
{
    const bool measures = m_nRange == kRangeMeasures;
    for (const int nID : { kIdMeasureFrom, kIdMeasureThrough, kIdMeasureFromSpin, kIdMeasureThroughSpin })
        EnableItem(nID, measures);
    // A voice can be chosen only for a single part in a pitch change. In other cases both the
    // member and the combo box go back to 0, so an earlier choice does not stay in effect behind a
    // disabled control.
    const bool voices = m_nPartIndex != 0 && m_nChangeType == kChangePitch;
    if (!voices) {
        m_nVoiceIndex = 0;
        if (m_pVoiceCombo != nullptr)
            m_pVoiceCombo->setCurrentIndex(0);
    }
    EnableItem(kIdPartVoice, voices);
    EnableItem(kIdRangeSelected, m_pSelection != nullptr);
    // The part choice is disabled for a selected range.
    EnableItem(kIdPart, m_nRange != kRangeSelected);
    for (const int nID : { kIdMajor, kIdMinor, kIdKeyBar })
        EnableItem(nID, m_nChangeType != kChangePitch);
    EnableItem(kIdOctaves, m_nChangeType == kChangeClef);
    EnableItem(kIdOctavesSpin, m_nChangeType == kChangeClef);
    EnableItem(kIdMoveNotes, m_nChangeType == kChangeKey);
    EnableItem(kIdMoveClosest, m_nChangeType == kChangeKey && m_nDirection != 0);
    for (const int nID : { kIdSteps, kIdStepsSpin, kIdEnharmonic })
        EnableItem(nID, m_nChangeType == kChangePitch);
    // This reads the check box itself and not m_nTransposeSymbols, which may lag behind it until
    // the next exchange.
    EnableItem(kIdAskForNewChord, IsDlgButtonChecked(kIdTransposeSymbols) != 0);
}

void CTransposeDlg::OnTabChanged()
{
    // Tab 1 shows the limits page; another index, or no tab widget, shows the type page.
    const bool limits = m_pTabs != nullptr && m_pTabs->currentIndex() == 1;
    if (CWnd* pType = GetDlgItem(kIdPageType))
        pType->ShowWindow(limits ? SW_HIDE : SW_SHOW);
    if (CWnd* pLimits = GetDlgItem(kIdPageLimits))
        pLimits->ShowWindow(limits ? SW_SHOW : SW_HIDE);
}

void CTransposeDlg::OnPartChanged()
{
    // The members have to be read from the controls before UpdateControls, which goes by
    // m_nPartIndex and m_nRange.
    UpdateData(TRUE);
    UpdateControls();
}

void CTransposeDlg::OnRangeClicked(int nID)
{
    // IDs outside the three range buttons are dropped, including the -1 that a Qt button group
    // returns for a button it does not know.
    if (nID < kIdRangeEntire || nID > kIdRangeMeasures)
        return;
    // The button is checked before the exchange, which takes m_nRange from the checked buttons.
    CheckRadioButton(kIdRangeEntire, kIdRangeMeasures, nID);
    UpdateData(TRUE);
    UpdateControls();
}

void CTransposeDlg::OnMoveNotesClicked()
{
    // Clearing the box gives direction 0, which disables the closest button in UpdateControls;
    // setting it reads the checked direction again.
    m_nDirection = GetDirection();
    UpdateControls();
}

void CTransposeDlg::OnDirectionClicked(int)
{
    m_nDirection = GetDirection();
    UpdateControls();
}

void CTransposeDlg::OnTransposeSymbolsClicked()
{
    EnableItem(kIdAskForNewChord, IsDlgButtonChecked(kIdTransposeSymbols) != 0);
}

void CTransposeDlg::OnChangeTypeClicked(int)
{
    const int nNew = GetChangeType();
    // m_nChangeType still names the mode being left, and the bar still has that mode's range, so
    // its value and part must be saved before anything below changes them. Leaving pitch mode
    // saves nothing.
    if (m_nChangeType == kChangeClef) {
        m_nSavedClef = GetClef();
        m_nSavedPartClef = m_nPartIndex;
    } else if (m_nChangeType == kChangeKey) {
        m_nSavedKey = GetKey();
        m_nSavedPartKey = m_nPartIndex;
    }
    switch (nNew) {
    case kChangeClef:
        m_nPartIndex = m_nSavedPartClef;
        // The key goes back to its starting value for the grey part of the preview, while the
        // user's choice waits in m_nSavedKey. With a starting key of 1 and a choice of 3, clef
        // mode draws 1, the names stay at 3, and key mode brings 3 back.
        SetKey(m_nStartingKey);
        SetClef(m_nSavedClef);
        m_keyBar.SetScrollRange(kClefMinimum, kClefMaximum);
        // SetClef may have run while the bar still carried the key and then stored just the
        // member, so the position is set once more after the range has changed.
        m_keyBar.SetScrollPos(m_nClef);
        break;
    case kChangeKey:
        m_nPartIndex = m_nSavedPartKey;
        SetClef(m_nStartingClef);
        SetKey(m_nSavedKey);
        m_keyBar.SetScrollRange(kKeyMinimum, kKeyMaximum);
        m_keyBar.SetScrollPos(-m_nKey);
        break;
    default:
        // A pitch change starts at part index 0 and leaves the bar's range and position as they
        // are.
        m_nPartIndex = 0;
        break;
    }
    // The type is replaced only after the saving above, which depends on the old one, and before
    // UpdateControls, which needs the new one.
    m_nChangeType = GetChangeType();
    m_preview.Invalidate();
    UpdateControls();
    UpdateData(FALSE);
    // The exchange has just rewritten the check boxes from the members, and one of them decides
    // whether the new-chord box is enabled, so the states are worked out again. The first pass had
    // to come before it because it may reset the voice index that the exchange sends out.
    UpdateControls();
}

} // namespace ov
