/*
 * Presents the time base, tempo, time signature, key and name set of a MIDI part for editing. The
 * constructor copies the current values into members, the widget factory gives the Qt widgets
 * their control ids, and the data exchange moves values between the two. Typing, focus changes and
 * scrolling of the tempo all work on m_nTempo and meet in ShowTempo, which keeps field and bar in
 * step. OnOK settles the tempo, runs the exchange and checks the time base before closing.
 */
#include "MIDI/Dialogs/MidiFileDialog.h"

#include "MIDI/Dialogs/MidiNumberField.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Score.h"

#include "ui_MidiFileDialog.h"

#include <QtCore/QEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace ov {

namespace {

// Ascending powers of two, so the entry at position n is 1 << n; GetDenominator relies on this
// order instead of reading the table.
constexpr std::array<int, 7> kFileDenominators{ 1, 2, 4, 8, 16, 32, 64 };
// List position of key value 0: keys are stored shifted by 7, so a key of -3 becomes entry 4 and
// GetKey turns 4 back into -3. A system without a key signature starts here.
constexpr int kFileNoKey = 7;

} // namespace

CMidiFileDialog::CMidiFileDialog(CMidiPart* part, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    // Without a part the 4/4 defaults of m_nNumerator and m_nDenominator stand.
    if (part != nullptr) {
        CMidi& model = part->GetModel();
        m_strTimeBase.Format("%d", model.GetDivision());
        if (const CMidiSystem* system = part->GetFirstSystem()) {
            m_nNumerator = system->GetNumerator();
            m_nDenominator = system->GetDenominator();
            m_nNumeratorIndex = m_nNumerator;
            m_nDenominatorIndex = m_nDenominator;
            m_nKeyIndex = kFileNoKey;
            m_nMode = 0;
            if (const CMidiMetaKeySignature* key = system->GetAnyKeySignature()) {
                m_nKeyIndex = key->GetKey() + kFileNoKey;
                m_nMode = key->GetMode() != 0 ? 1 : 0;
            }
        }
        if (const CMidiTempo* tempo = model.GetTempoEvent())
            m_nTempo = tempo->GetBpm();
        if (const CScore* score = model.GetScore())
            m_nIdSystem = score->GetInstrumentTemplates().GetInstrumentNameSet();
    }
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiFileDialog>(this);
        Ui::CMidiFileDialog* pForm = pDialog->GetFormAs<Ui::CMidiFileDialog>();
        SetControlID(pForm->lineEdit, kIdTempo, 0);
        SetControlID(pForm->scrollBar, kIdTempoBar, 0);
        SetControlID(pForm->comboBoxTimeBase, kIdTimeBase, 0);
        SetControlID(pForm->comboBoxTimeSignNum, kIdNumerator, 0);
        SetControlID(pForm->comboBoxTimeSignDen, kIdDenominator, 0);
        SetControlID(pForm->comboBoxKeySign, kIdKey, 0);
        SetControlID(pForm->radioButtonMajor, kIdMajor, 0);
        // Minor takes the id after Major, in line with m_nMode, where Major is 0 and Minor is 1.
        SetControlID(pForm->radioButtonMinor, kIdMajor + 1, 0);
        SetControlID(pForm->comboBoxIdSystem, kIdNameSet, 0);
        pForm->comboBoxIdSystem->clear();
        for (int set = 0; set < kNameSetCount; ++set)
            pForm->comboBoxIdSystem->addItem(GetNameSetTitle(set).ToQString());
        auto* filter = new LambdaEventFilter(pForm->lineEdit);
        filter->AddHandler(QEvent::FocusIn, [this](QObject*, QEvent*) {
            OnTempoSetFocus();
            return false;
        });
        filter->AddHandler(QEvent::FocusOut, [this](QObject*, QEvent*) {
            OnTempoKillFocus();
            return false;
        });
        pForm->lineEdit->installEventFilter(filter);
        // textEdited is raised by the user's typing but not by text set in code, so ShowTempo does
        // not trigger this check with its own output.
        QObject::connect(pForm->lineEdit, &QLineEdit::textEdited, this, [this] { OnTempoChange(); });
        return pDialog;
    });
}

void CMidiFileDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdTempo, m_tempoEdit);
    DDX_Control(pDX, kIdNumerator, m_numeratorList);
    DDX_Control(pDX, kIdDenominator, m_denominatorList);
    DDX_Control(pDX, kIdTimeBase, m_timeBaseList);
    DDX_Control(pDX, kIdKey, m_keyList);
    DDX_Control(pDX, kIdTempoBar, m_tempoBar);
    DDX_CBIndex(pDX, kIdKey, m_nKeyIndex);
    DDX_CBIndex(pDX, kIdNameSet, m_nIdSystem);
    DDX_CBString(pDX, kIdTimeBase, m_strTimeBase);
    DDX_CBIndex(pDX, kIdDenominator, m_nDenominatorIndex);
    DDX_CBIndex(pDX, kIdNumerator, m_nNumeratorIndex);
    DDX_Text(pDX, kIdTempo, m_nTempo);
    DDX_Radio(pDX, kIdMajor, m_nMode);
}

BOOL CMidiFileDialog::OnInitDialog()
{
    // The lists are filled after the first exchange: their choices are
    // found by value below.
    m_nNumeratorIndex = -1;
    m_nDenominatorIndex = -1;
    CDialog::OnInitDialog();
    m_numeratorList.ResetContent();
    for (int number = 1; number <= kMaxNumerator; ++number) {
        CString text;
        text.Format("%u", static_cast<unsigned>(number));
        m_numeratorList.AddString(text);
    }
    // A numerator outside 1 to 32 selects nothing: the index stays -1 and GetNumerator hands back
    // the system's own value, so 40 remains 40.
    if (m_nNumerator >= 1 && m_nNumerator <= kMaxNumerator)
        m_nNumeratorIndex = m_nNumerator - 1;
    m_numeratorList.SetCurSel(m_nNumeratorIndex);
    m_denominatorList.ResetContent();
    for (const int denominator : kFileDenominators) {
        CString text;
        text.Format("%u", static_cast<unsigned>(denominator));
        m_denominatorList.AddString(text);
    }
    const auto found = std::find(kFileDenominators.begin(), kFileDenominators.end(), m_nDenominator);
    // A denominator of 8 is found at index 3; one missing from the table, such as 128, gives -1
    // and is kept by GetDenominator.
    m_nDenominatorIndex = found != kFileDenominators.end() ? static_cast<int>(found - kFileDenominators.begin()) : -1;
    m_denominatorList.SetCurSel(m_nDenominatorIndex);
    m_tempoBar.SetScrollRange(kTempoLow, kTempoHigh, FALSE);
    m_tempoBar.SetScrollPos(m_nTempo);
    // Connected after CDialog::OnInitDialog, whose exchange binds m_tempoBar to its widget.
    QObject::connect(&m_tempoBar, &CScrollBar::scrollActionTriggered, this,
                     [this](UINT code, UINT position, CScrollBar* bar) { OnHScroll(code, position, bar); });
    m_tempoEdit.EmptyUndoBuffer();
    SetVerticalSizePolicy(1);
    return TRUE;
}

int CMidiFileDialog::GetNumerator() const
{
    return m_nNumeratorIndex >= 0 ? m_nNumeratorIndex + 1 : m_nNumerator;
}

int CMidiFileDialog::GetDenominator() const
{
    if (m_nDenominatorIndex < 0)
        return m_nDenominator;
    // Index 3 gives 1 << 3 = 8. The remainder keeps the shift below 32.
    return 1 << (m_nDenominatorIndex % 32);
}

int CMidiFileDialog::GetTimeBase() const
{
    const std::string text(static_cast<const char*>(m_strTimeBase));
    // strtol stops at the first character outside the number: "480 x" gives 480, and text without
    // a leading number gives 0, which OnOK refuses.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

void CMidiFileDialog::OnTempoSetFocus()
{
    CMidiNumberField::SelectAll(m_tempoEdit);
}

void CMidiFileDialog::RejectTempoText()
{
    if (m_tempoEdit.CanUndo())
        m_tempoEdit.Undo();
    MessageBeep(0x10);
    OnTempoSetFocus();
}

void CMidiFileDialog::OnTempoChange()
{
    CString text;
    m_tempoEdit.GetWindowText(text);
    if (!CMidiNumberField::IsPositiveDigits(text))
        RejectTempoText();
    // An empty field is allowed while typing but keeps its undo step, so that OnTempoKillFocus can
    // bring the earlier number back through RejectTempoText.
    if (!text.IsEmpty())
        m_tempoEdit.EmptyUndoBuffer();
}

void CMidiFileDialog::OnTempoKillFocus()
{
    // m_tempoEdit gets its window from DDX_Control; a focus event before that is ignored.
    if (m_tempoEdit.GetSafeHwnd() == nullptr)
        return;
    CString text;
    m_tempoEdit.GetWindowText(text);
    int value = 0;
    if (!CMidiNumberField::ReadLeadingNumber(text, value)) {
        RejectTempoText();
        return;
    }
    m_nTempo = value;
    ShowTempo();
}

void CMidiFileDialog::ShowTempo()
{
    // A typed 0 becomes 1 before the field and the bar show it.
    m_nTempo = std::max(m_nTempo, 1);
    CMidiNumberField::ShowOnBar(m_tempoBar, m_nTempo);
    CString text;
    text.Format("%d", m_nTempo);
    m_tempoEdit.SetWindowText(text);
    m_tempoEdit.EmptyUndoBuffer();
}

void CMidiFileDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr) {
        CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    if (pScrollBar->GetDlgCtrlID() != kIdTempoBar)
        return;
    int low = 0;
    int high = 0;
    // This is the bar's current range, which ShowOnBar may have widened: after a typed 400 the bar
    // can still reach 400.
    pScrollBar->GetScrollRange(&low, &high);
    int value = 0;
    if (!CMidiNumberField::ScrollValue(nSBCode, nPos, m_nTempo, low, high, value))
        return;
    m_nTempo = value;
    ShowTempo();
}

void CMidiFileDialog::OnOK()
{
    // OK can arrive with the focus still in the tempo field, so the focus-out rule is applied here
    // before the exchange reads the text.
    OnTempoKillFocus();
    if (!UpdateData(TRUE))
        return;
    const int timeBase = GetTimeBase();
    if (timeBase < 1 || timeBase > kMaxTimeBase) {
        MessageBeep(0x10);
        return;
    }
    // The exchange has just overwritten m_nTempo with the field's number, so the lower limit is
    // applied again.
    m_nTempo = std::max(m_nTempo, 1);
    EndDialog(IDOK);
}

} // namespace ov
