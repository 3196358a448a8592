/*
 * Runs the metronome mark dialog, keeping a number field, a slider of tens, a base-note list and a
 * drawn preview in step. The factory in the constructor gives the form's widgets their ids and
 * connects their signals; OnInitDialog then fills the controls from the three public members and
 * opens the m_bReady gate. The slider and list handlers write the number field and go on to
 * OnNumberChanged, which updates the slider and the preview. OnOK reads the final values back from
 * the controls.
 */
#include "Dialogs/Notation/TempoDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiMemory.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_TempoDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <algorithm>

namespace ov {

namespace {

constexpr int kQuarterDuration = 16384;
constexpr int kQuarterCode = 4;
// The base-note list's items hold dots x 256 + beat unit.
constexpr int kDotsShift = 8;
constexpr int kBeatUnitMask = 15;
// Must follow the order of the form's list, since OnInitDialog attaches them by index; 260 is 256
// + 4, a quarter with one dot.
constexpr DWORD kBaseNoteValues[] = {5, 4, 260, 3};
constexpr int kQuarterItem = 1;
// In tens of beats, so 3 to 20 must stay in step with kMinBeats and kMaxBeats, 30 to 200.
constexpr int kMinSlider = 3;
constexpr int kMaxSlider = 20;

int BaseNoteValue(int nBeatUnit, int nDots)
{
    return (nDots << kDotsShift) + nBeatUnit;
}

} // namespace

CTempoDlg::CTempoDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CTempoDlg>(this);
        Ui::CTempoDlg* pForm = pDialog->GetFormAs<Ui::CTempoDlg>();
        // The control draws the frame before it is bound to it.
        pForm->paintFrame->SetOwner(&m_tempo);
        SetControlID(pForm->paintFrame, kIdTempoCtrl, 0);
        SetControlID(pForm->spinBox, kIdSpin, 0);
        SetControlID(pForm->spinBox->GetBuddyEdit(), kIdNumber, 0);
        SetControlID(pForm->comboBox, kIdBaseNote, 0);
        SetControlID(pForm->slider, kIdSlider, 0);
        SetControlID(pForm->checkBox, kIdVisibility, 0);
        QObject::connect(pForm->spinBox->GetBuddyEdit(), &QLineEdit::textChanged, this,
                         [this] { OnNumberChanged(); });
        QObject::connect(pForm->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this] { OnBaseNoteChanged(); });
        QObject::connect(pForm->slider, &QSlider::valueChanged, this, [this] { OnSliderMoved(); });
        return pDialog;
    });
}

int CTempoDlg::Duration(int nBeatUnit, int nDots)
{
    const int nCode = nBeatUnit == 0 ? kQuarterCode : nBeatUnit;
    // Beyond these shifts the value leaves the integer range or reaches 0.
    const int nShift = std::clamp(nCode - kQuarterCode, -16, 14);
    // Code 3 gives shift -1 and 32768, code 5 gives 8192. With at most 14 places to the left even
    // a dotted value fits an int, and 14 to the right still leave 1, so OnBaseNoteChanged can
    // divide by the result.
    int nDuration = nShift >= 0 ? kQuarterDuration >> nShift : kQuarterDuration << std::min(-nShift, 14);
    int nAdded = nDuration;
    // Each dot adds half of the last addition: 16384 + 8192 + 4096 = 28672 for two dots. At 1 the
    // loop stops, as further halves would be 0.
    for (int nDot = 0; nDot < nDots && nAdded > 1; ++nDot) {
        nAdded /= 2;
        nDuration += nAdded;
    }
    return nDuration;
}

void CTempoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdTempoCtrl, m_tempo);
    DDX_Control(pDX, kIdSlider, m_slider);
    DDX_Control(pDX, kIdSpin, m_spin);
    DDX_Control(pDX, kIdBaseNote, m_baseNote);
}

BOOL CTempoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_baseNote.GetCount() == static_cast<int>(std::size(kBaseNoteValues))) {
        for (int nItem = 0; nItem < m_baseNote.GetCount(); ++nItem)
            m_baseNote.SetItemData(nItem, kBaseNoteValues[nItem]);
    }
    m_spin.SetRange(kMinBeats, kMaxBeats);
    m_spin.SetBuddy(GetDlgItem(kIdNumber));
    m_slider.SetRange(kMinSlider, kMaxSlider);
    // A value not in the list, such as 259 for a dotted half, leaves the quarter selected, and
    // OnOK takes its result from that selection.
    int nSelect = kQuarterItem;
    for (int nItem = 0; nItem < m_baseNote.GetCount(); ++nItem) {
        if (static_cast<int>(m_baseNote.GetItemData(nItem)) == BaseNoteValue(m_nBeatUnit, m_nDots))
            nSelect = nItem;
    }
    m_baseNote.SetCurSel(nSelect);
    if (static_cast<int>(GetDlgItemInt(kIdNumber)) != m_nBeatsPerMinute)
        SetDlgItemInt(kIdNumber, static_cast<UINT>(m_nBeatsPerMinute));
    // Ready only now: the selection and the number set above are not the
    // user's changes.
    m_bReady = GetDialogWidget() != nullptr && GetDlgItem(kIdVisibility) != nullptr
        && GetDlgItem(kIdNumber) != nullptr && GetDlgItem(kIdBaseNote) != nullptr;
    ShowMark();
    OnNumberChanged();
    if (QDialog* pDialog = GetDialogWidget())
        pDialog->setFixedSize(pDialog->sizeHint().expandedTo(pDialog->size()));
    return TRUE;
}

int CTempoDlg::ReadNumber()
{
    return std::clamp(static_cast<int>(GetDlgItemInt(kIdNumber)), kMinBeats, kMaxBeats);
}

void CTempoDlg::ShowMark()
{
    m_tempo.SetTempo(m_nBeatUnit, m_nDots, m_nBeatsPerMinute);
    m_tempo.Invalidate();
}

void CTempoDlg::OnNumberChanged()
{
    if (!m_bReady)
        return;
    m_nBeatsPerMinute = ReadNumber();
    // Rounds to the nearest ten: 124 gives 12, 125 gives 13. A slider at 12 writes 120, which
    // comes back as 12, so the slider is not set again.
    const int nPosition = (m_nBeatsPerMinute + 5) / 10;
    if (m_slider.GetPos() != nPosition)
        m_slider.SetPos(nPosition);
    ShowMark();
}

void CTempoDlg::OnSliderMoved()
{
    if (!m_bReady)
        return;
    SetDlgItemInt(kIdNumber, static_cast<UINT>(m_slider.GetPos() * 10));
    OnNumberChanged();
}

void CTempoDlg::OnBaseNoteChanged()
{
    if (!m_bReady)
        return;
    const int nSelect = m_baseNote.GetCurSel();
    if (nSelect < 0)
        return;
    // Taken before the members change. A quarter at 120 becomes a half at 120 x 16384 / 32768 =
    // 60; an eighth would give 240 and is clamped to 200.
    const int nOldDuration = Duration(m_nBeatUnit, m_nDots);
    const int nValue = static_cast<int>(m_baseNote.GetItemData(nSelect));
    m_nBeatUnit = nValue & kBeatUnitMask;
    m_nDots = nValue >> kDotsShift;
    const int nBeats = MulDiv(m_nBeatsPerMinute, nOldDuration, Duration(m_nBeatUnit, m_nDots));
    SetDlgItemInt(kIdNumber, static_cast<UINT>(std::clamp(nBeats, kMinBeats, kMaxBeats)));
    // Called directly too, because an unchanged text sends no textChanged and the mark must still
    // show the new note.
    OnNumberChanged();
}

void CTempoDlg::OnOK()
{
    if (!m_bReady)
        return;
    const int nSelect = m_baseNote.GetCurSel();
    const int nValue = nSelect >= 0 ? static_cast<int>(m_baseNote.GetItemData(nSelect)) : kQuarterCode;
    m_nBeatUnit = nValue & kBeatUnitMask;
    m_nDots = nValue >> kDotsShift;
    m_nBeatsPerMinute = ReadNumber();
    CDialog::OnOK();
}

} // namespace ov
