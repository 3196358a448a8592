/*
 * Lets the user edit a MIDI system's tempo, time signature and key while keeping the tempo field
 * and its scroll bar in step. The constructor copies the starting values out of the system and
 * registers a factory that builds the Qt form; OnInitDialog then fills the two time signature
 * lists and picks their entries by value. Focus changes and scroll actions update m_nTempo, and
 * ShowTempo writes it back to both controls. The getters turn list indexes back into musical
 * values.
 */
#include "MIDI/Dialogs/MidiSystemDialog.h"

#include "MIDI/Dialogs/MidiNumberField.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiSystem.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"

#include "ui_MidiSystemDialog.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <array>

namespace ov {

namespace {

// Entry i must equal 1 << i, because GetDenominator computes the value from the index and does not
// read this table.
constexpr std::array<int, 7> kDenominators{ 1, 2, 4, 8, 16, 32, 64 };
// Index in the key list for a key value of 0, so keys from -7 to 7 map to indexes 0 to 14. GetKey
// in the header subtracts the same 7, and the two must stay equal.
constexpr int kNoKey = 7;

} // namespace

CMidiSystemDialog::CMidiSystemDialog(CMidiSystem* system, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    if (system != nullptr) {
        m_nNumerator = system->GetNumerator();
        m_nDenominator = system->GetDenominator();
        m_nNumeratorIndex = m_nNumerator;
        m_nDenominatorIndex = m_nDenominator;
        CMidi& model = system->GetModel();
        // The tempo in effect at the system's start, else the model's.
        auto* tempo = dynamic_cast<CMidiTempo*>(model.GetTempoEventAt(system->GetStartTick() + 1));
        if (tempo == nullptr)
            tempo = model.GetTempoEvent();
        // With no tempo event at all the value starts at 0; ShowTempo raises it to 1 once the
        // field is left or OK is pressed.
        m_nTempo = tempo != nullptr ? tempo->GetBpm() : 0;
        if (const CMidiMetaKeySignature* key = system->GetAnyKeySignature()) {
            // A key of -3 becomes index 4, and GetKey returns 4 - 7 = -3.
            m_nKeyIndex = key->GetKey() + kNoKey;
            m_nMode = key->GetMode() != 0 ? 1 : 0;
        }
    }
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiSystemDialog>(this);
        Ui::CMidiSystemDialog* pForm = pDialog->GetFormAs<Ui::CMidiSystemDialog>();
        // The IDs tie the form's widgets to the exchange calls and to the ID check in OnHScroll,
        // so they are set before the dialog is handed back.
        SetControlID(pForm->lineEdit, kIdTempo, 0);
        SetControlID(pForm->scrollBar, kIdTempoBar, 0);
        SetControlID(pForm->comboBoxTimeSignNum, kIdNumerator, 0);
        SetControlID(pForm->comboBoxTimeSignDen, kIdDenominator, 0);
        SetControlID(pForm->comboBoxKeySign, kIdKey, 0);
        SetControlID(pForm->radioButtonMajor, kIdMajor, 0);
        SetControlID(pForm->radioButtonMinor, kIdMinor, 0);
        auto* filter = new LambdaEventFilter(pForm->lineEdit);
        filter->AddHandler(QEvent::FocusIn, [this](QObject*, QEvent*) {
            OnTempoSetFocus();
            // False leaves the event unconsumed, so the line edit still does its own focus
            // handling.
            return false;
        });
        filter->AddHandler(QEvent::FocusOut, [this](QObject*, QEvent*) {
            OnTempoKillFocus();
            return false;
        });
        pForm->lineEdit->installEventFilter(filter);
        QObject::connect(pForm->lineEdit, &QLineEdit::textEdited, this, [this] { OnTempoChange(); });
        return pDialog;
    });
}

void CMidiSystemDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdTempo, m_tempoEdit);
    DDX_Control(pDX, kIdNumerator, m_numeratorList);
    DDX_Control(pDX, kIdDenominator, m_denominatorList);
    DDX_Control(pDX, kIdKey, m_keyList);
    DDX_Control(pDX, kIdTempoBar, m_tempoBar);
    DDX_CBIndex(pDX, kIdKey, m_nKeyIndex);
    DDX_CBIndex(pDX, kIdDenominator, m_nDenominatorIndex);
    DDX_CBIndex(pDX, kIdNumerator, m_nNumeratorIndex);
    DDX_Text(pDX, kIdTempo, m_nTempo);
    DDX_Radio(pDX, kIdMajor, m_nMode);
}

BOOL CMidiSystemDialog::OnInitDialog()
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
    // A numerator of 6 selects index 5. One outside 1 to 32 keeps the -1, so nothing is selected
    // and GetNumerator falls back to the stored value.
    if (m_nNumerator >= 1 && m_nNumerator <= kMaxNumerator)
        m_nNumeratorIndex = m_nNumerator - 1;
    m_numeratorList.SetCurSel(m_nNumeratorIndex);
    m_denominatorList.ResetContent();
    for (const int denominator : kDenominators) {
        CString text;
        text.Format("%u", static_cast<unsigned>(denominator));
        m_denominatorList.AddString(text);
    }
    // A denominator of 8 is found at index 3; one that is not in the table gives -1 and an empty
    // choice.
    const auto found = std::find(kDenominators.begin(), kDenominators.end(), m_nDenominator);
    m_nDenominatorIndex = found != kDenominators.end() ? static_cast<int>(found - kDenominators.begin()) : -1;
    m_denominatorList.SetCurSel(m_nDenominatorIndex);
    // The range goes first, since a position is held within the range in force when it is set.
    m_tempoBar.SetScrollRange(kTempoLow, kTempoHigh);
    m_tempoBar.SetScrollPos(m_nTempo);
    QObject::connect(&m_tempoBar, &CScrollBar::scrollActionTriggered, this,
                     [this](UINT code, UINT position, CScrollBar* bar) { OnHScroll(code, position, bar); });
    SetHorizontalSizePolicy(1);
    return TRUE;
}

int CMidiSystemDialog::GetNumerator() const
{
    return m_nNumeratorIndex >= 0 ? m_nNumeratorIndex + 1 : m_nNumerator;
}

int CMidiSystemDialog::GetDenominator() const
{
    if (m_nDenominatorIndex < 0)
        return m_nDenominator;
    // Index 3 gives 1 << 3 = 8. The list's indexes run from 0 to 6, so the remainder leaves them
    // unchanged.
    return 1 << (m_nDenominatorIndex % 32);
}

// Puts the selection off until control is back in the event loop: a mouse click that gives the
// field focus goes on to place the cursor, which would clear a selection made at once.
void CMidiSystemDialog::SelectTempoLater()
{
    QWidget* field = m_tempoEdit.GetSafeHwnd();
    auto* lineEdit = qobject_cast<QLineEdit*>(field);
    if (lineEdit == nullptr)
        return;
    // The field is the task's context: a dialog gone before it runs takes
    // the task with it.
    QTimer::singleShot(0, lineEdit, [lineEdit] { lineEdit->selectAll(); });
}

void CMidiSystemDialog::OnTempoSetFocus()
{
    SelectTempoLater();
}

// Takes back the last edit if the field can undo it, then selects the text so that the next key
// typed replaces it.
void CMidiSystemDialog::RejectTempoText()
{
    if (m_tempoEdit.CanUndo())
        m_tempoEdit.Undo();
    MessageBeep(0);
    SelectTempoLater();
}

void CMidiSystemDialog::OnTempoChange()
{
    CString text;
    m_tempoEdit.GetWindowText(text);
    if (!CMidiNumberField::IsPositiveDigits(text))
        RejectTempoText();
}

void CMidiSystemDialog::OnTempoKillFocus()
{
    if (m_tempoEdit.GetSafeHwnd() == nullptr)
        return;
    CString text;
    m_tempoEdit.GetWindowText(text);
    int value = 0;
    // When no number can be read, m_nTempo keeps its last value, and ShowTempo then writes that
    // over whatever the undo left in the field.
    if (CMidiNumberField::ReadLeadingNumber(text, value))
        m_nTempo = value;
    else
        RejectTempoText();
    ShowTempo();
}

void CMidiSystemDialog::ShowTempo()
{
    m_nTempo = std::max(m_nTempo, 1);
    CMidiNumberField::ShowOnBar(m_tempoBar, m_nTempo);
    CString text;
    text.Format("%d", m_nTempo);
    m_tempoEdit.SetWindowText(text);
}

void CMidiSystemDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == nullptr) {
        CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    if (pScrollBar->GetDlgCtrlID() != kIdTempoBar)
        return;
    int low = 0;
    int high = 0;
    // Read from the bar and not from the constants, because a typed tempo may have widened the
    // range.
    pScrollBar->GetScrollRange(&low, &high);
    int value = 0;
    if (!CMidiNumberField::ScrollValue(nSBCode, nPos, m_nTempo, low, high, value))
        return;
    m_nTempo = value;
    ShowTempo();
}

void CMidiSystemDialog::OnOK()
{
    // Return can accept the dialog while the tempo field still has the focus, so its focus-out
    // step is run by hand before closing.
    OnTempoKillFocus();
    CDialog::OnOK();
}

} // namespace ov
