/*
 * Lets the user pick one kind of MIDI event and, where the kind has one, a subtype. OnInitDialog
 * fills the type list from kKinds through the mask, and a change of type reruns OnTypeChanged,
 * which rebuilds the subtype list. Both lists carry their MIDI numbers as item data, so positions
 * in the lists mean nothing outside them. The public members must be set before the dialog runs,
 * and OnOK alone writes the choice back to them.
 */
#include "MIDI/Dialogs/NewEventDialog.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MetaEvents/MidiMetaEvent.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_NewEventDialog.h"

#include <QtWidgets/QComboBox>

#include <array>
#include <functional>

namespace ov {

namespace {

// The kinds in the list's order: the mask bits that offer each and its
// status byte.
struct SEventKind {
    WORD bits;
    int status;
};

// A kind is offered when at least one of its bits is in the mask, so 0x3 lets either of two bits
// offer 144. 240 and 247 share 0x10 and come and go together.
constexpr std::array<SEventKind, 9> kKinds{ {
    { 0x3, 144 },
    { 0x4, 176 },
    { 0x10, 240 },
    { 0x10, 247 },
    { 0x20, 192 },
    { 0x40, 160 },
    { 0x80, 208 },
    { 0x100, 224 },
    { 0x8, 255 },
} };

constexpr int kControlChange = 176;
constexpr int kMetaEvent = 255;
constexpr int kLastSubtype = 127;
constexpr int kEndOfTrack = 47;
constexpr int kTempo = 81;
constexpr int kTimeSignature = 88;
// String resources whose text marks a number without a name of its own; OnTypeChanged compares
// against them to drop such numbers.
constexpr UINT kUndefinedController = 20583;
constexpr UINT kUndefinedMeta = 20521;

} // namespace

CNewEventDialog::CNewEventDialog(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CNewEventDialog>(this);
        Ui::CNewEventDialog* pForm = pDialog->GetFormAs<Ui::CNewEventDialog>();
        SetControlID(pForm->labelEventType, kIdTypeLabel, 0);
        SetControlID(pForm->comboBoxEventType, kIdType, 0);
        SetControlID(pForm->labelEventSubtype, kIdSubtypeLabel, 0);
        SetControlID(pForm->comboBoxEventSubtype, kIdSubtype, 0);
        QObject::connect(pForm->comboBoxEventType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                         [this] { OnTypeChanged(); });
        return pDialog;
    });
}

void CNewEventDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdType, m_typeList);
    DDX_Control(pDX, kIdSubtype, m_subtypeList);
}

BOOL CNewEventDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_typeList.ResetContent();
    m_subtypeList.ResetContent();
    // When the preset status is not among the offered kinds, the first item is selected instead.
    int current = 0;
    for (const SEventKind& kind : kKinds) {
        if ((m_nKindMask & kind.bits) == 0)
            continue;
        // Kinds the mask leaves out shift the later ones, so the index AddString returns is used
        // rather than the position in kKinds.
        const int item = m_typeList.AddString(GetStatusName(kind.status));
        m_typeList.SetItemData(item, static_cast<DWORD_PTR>(kind.status));
        if (kind.status == m_nStatus)
            current = item;
    }
    m_typeList.SetCurSel(current);
    // Selecting the item that is already current sends no change signal, so the subtype list is
    // filled by a direct call.
    OnTypeChanged();
    return TRUE;
}

int CNewEventDialog::CurrentStatus() const
{
    const int item = m_typeList.GetCurSel();
    return item >= 0 ? static_cast<int>(m_typeList.GetItemData(item)) : 0;
}

void CNewEventDialog::OnTypeChanged()
{
    const int status = CurrentStatus();
    m_subtypeList.ResetContent();
    const bool listed = status == kControlChange || status == kMetaEvent;
    m_subtypeList.EnableWindow(listed ? TRUE : FALSE);
    if (CWnd* label = GetDlgItem(kIdSubtypeLabel))
        label->EnableWindow(listed ? TRUE : FALSE);
    if (!listed)
        return;
    const bool scoreTrack = m_bScoreModel && m_bFixedTrack;
    const CString undefined = LoadResString(status == kControlChange ? kUndefinedController : kUndefinedMeta);
    for (int number = 0; number <= kLastSubtype; ++number) {
        // End of track is never offered. On the fixed track of a score model, 81 and 88 are the
        // only meta types left.
        if (status == kMetaEvent &&
            (number == kEndOfTrack || (scoreTrack && number != kTempo && number != kTimeSignature)))
            continue;
        const CString name =
            status == kControlChange ? CMidiControlEvent::GetControllerName(number) : GetMetaEventName(number);
        if (name == undefined)
            continue;
        const int item = m_subtypeList.AddString(name);
        m_subtypeList.SetItemData(item, static_cast<DWORD_PTR>(number));
    }
    m_subtypeList.SetCurSel(0);
}

void CNewEventDialog::OnOK()
{
    m_nStatus = CurrentStatus();
    const int subtype = m_subtypeList.GetCurSel();
    // The status decides whether the subtype counts; other kinds, or an empty subtype list, give
    // 0.
    m_nSubtype = (m_nStatus == kControlChange || m_nStatus == kMetaEvent) && subtype >= 0
        ? static_cast<int>(m_subtypeList.GetItemData(subtype))
        : 0;
    CDialog::OnOK();
}

} // namespace ov
