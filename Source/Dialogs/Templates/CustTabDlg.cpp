/*
 * Keeps a tuning in m_tuning and moves it to and from twenty rows of note lists by data exchange.
 * The widget factory gives the form's widgets their control ids and connects their signals;
 * OnInitDialog then fills the lists and shows the tuning. A changed count is read, clamped and
 * shown at once, while a changed note starts a timer whose end reads the lists and looks up the
 * template name. m_bInitialised guards both handlers, because loading the controls raises the same
 * signals as the user's edits.
 */
#include "Dialogs/Templates/CustTabDlg.h"

#include "Dialogs/Templates/TabTemplateDialogs.h"
#include "MIDI/Events/MidiNote.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_CustTabDlg.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ov {

namespace {

// A hidden row keeps its place, so the rows below it do not move.
void KeepPlaceWhenHidden(QWidget* pWidget)
{
    // sizePolicy returns a copy, so the changed policy has to be set back on the widget.
    QSizePolicy policy = pWidget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    pWidget->setSizePolicy(policy);
}

} // namespace

CCustTabDlg::CCustTabDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CCustTabDlg>(this);
        Ui::CCustTabDlg* pForm = pDialog->GetFormAs<Ui::CCustTabDlg>();
        for (int nString = 0; nString < kMaxStrings; ++nString) {
            // The form numbers its widgets from 1 and the ids count from 0: nString 0 is
            // cmbString1 with id 12101, and nString 19 is cmbString20 with id 12120 and label id
            // 12220.
            const QString number = QString::number(nString + 1);
            auto* pList = pDialog->findChild<QComboBox*>(QStringLiteral("cmbString") + number);
            auto* pLabel = pDialog->findChild<QLabel*>(QStringLiteral("stcString") + number);
            if (pList == nullptr || pLabel == nullptr)
                continue;
            SetControlID(pList, kIdFirstList + nString, 0);
            SetControlID(pLabel, kIdFirstLabel + nString, 0);
            KeepPlaceWhenHidden(pList);
            KeepPlaceWhenHidden(pLabel);
            QObject::connect(pList, qOverload<int>(&QComboBox::currentIndexChanged), this,
                             [this] { OnNoteChanged(); });
        }
        // The edit is hidden but still used: under kIdCount it carries the string count in the
        // data exchange, and OnInitDialog makes it the spin control's buddy.
        pForm->numStringsUpdown->GetBuddyEdit()->hide();
        SetControlID(pForm->numStringsUpdown, kIdCountSpin, 0);
        SetControlID(pForm->numStringsUpdown->GetBuddyEdit(), kIdCount, 0);
        SetControlID(pForm->loadTemplate, kIdLoadTemplate, 0);
        SetControlID(pForm->saveAsTemplate, kIdSaveAsTemplate, 0);
        SetControlID(pForm->name, kIdName, 0);
        QObject::connect(pForm->numStringsUpdown, qOverload<int>(&QSpinBox::valueChanged), this,
                         [this] { OnStringCountChanged(); });
        QObject::connect(pForm->loadTemplate, &QPushButton::clicked, this, [this] { OnLoadTemplate(); });
        QObject::connect(pForm->saveAsTemplate, &QPushButton::clicked, this, [this] { OnSaveAsTemplate(); });
        return pDialog;
    });
}

void CCustTabDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int nString = 0; nString < kMaxStrings; ++nString) {
        const auto index = static_cast<std::size_t>(nString);
        DDX_Control(pDX, kIdFirstList + nString, m_lists[index]);
        // The lists run from the highest note down, so note 76 is row 51 (127 - 76). The row is
        // computed before DDX_CBIndex when loading and turned back into a note after it when
        // saving. A list without a selection gives a negative index and leaves its note as it was.
        if (!pDX->m_bSaveAndValidate)
            m_indexes[index] = kHighestNote - m_tuning.notes[index];
        DDX_CBIndex(pDX, kIdFirstList + nString, m_indexes[index]);
        if (pDX->m_bSaveAndValidate && m_indexes[index] >= 0)
            m_tuning.notes[index] = kHighestNote - m_indexes[index];
        DDX_Control(pDX, kIdFirstLabel + nString, m_labels[index]);
    }
    DDX_Text(pDX, kIdCount, m_tuning.stringCount);
    DDX_Control(pDX, kIdCountSpin, m_countSpin);
    DDX_Control(pDX, kIdName, m_name);
}

BOOL CCustTabDlg::OnInitDialog()
{
    // The base call and the filling of the lists change the controls, so the handlers stay off
    // until the end. The base call comes first because its data exchange attaches the member
    // controls used below.
    m_bInitialised = false;
    CDialog::OnInitDialog();
    m_countSpin.SetBuddy(GetDlgItem(kIdCount));
    for (CComboBox& list : m_lists) {
        // Row r gets the name of note 127 - r, the order DoDataExchange counts on. Refilling drops
        // the selection, which ShowRows sets again.
        list.ResetContent();
        for (int note = kHighestNote; note >= 0; --note)
            list.AddString(CMidiNote::GetPitchName(note));
    }
    m_countSpin.SetRange(1, kMaxStrings);
    LoadTabTemplates(m_templates);
    ShowRows();
    ShowTemplateName();
    m_bInitialised = true;
    return TRUE;
}

void CCustTabDlg::ShowRows()
{
    // ShowTemplateName uses the count as a length into the notes, so it must be in range first: 0
    // becomes 1 and 25 becomes 20.
    m_tuning.stringCount = std::clamp(m_tuning.stringCount, 1, kMaxStrings);
    // The old value is restored rather than set to true, so a call from OnInitDialog does not
    // switch the handlers on early.
    const bool bWasInitialised = m_bInitialised;
    // Loading the controls is not the user's change.
    m_bInitialised = false;
    for (int nString = 0; nString < kMaxStrings; ++nString) {
        const int nShow = nString < m_tuning.stringCount ? SW_SHOW : SW_HIDE;
        const auto index = static_cast<std::size_t>(nString);
        m_lists[index].ShowWindow(nShow);
        m_labels[index].ShowWindow(nShow);
    }
    UpdateData(FALSE);
    // A name lookup still waiting is dropped, as the callers show the name themselves right after
    // this.
    KillTimer(kNameTimer);
    m_bInitialised = bWasInitialised;
}

void CCustTabDlg::ShowTemplateName()
{
    const auto used = static_cast<std::size_t>(m_tuning.stringCount);
    for (const auto& entry : m_templates) {
        const STabTemplate& record = entry.second;
        // The size test keeps std::equal from reading past a template with too few notes. Strings
        // beyond the count are not compared, so a six-string tuning matches whatever its hidden
        // rows hold.
        if (record.stringCount != m_tuning.stringCount || record.notes.size() < used)
            continue;
        if (std::equal(record.notes.begin(), record.notes.begin() + static_cast<std::ptrdiff_t>(used),
                       m_tuning.notes.begin())) {
            m_name.SetWindowText(entry.first);
            return;
        }
    }
    m_name.SetWindowText(CString());
}

void CCustTabDlg::OnStringCountChanged()
{
    if (!m_bInitialised)
        return;
    // The controls are read before ShowRows writes them again; otherwise the new count and freshly
    // picked notes would be overwritten by the old tuning.
    UpdateData(TRUE);
    ShowRows();
    ShowTemplateName();
}

void CCustTabDlg::OnNoteChanged()
{
    // Setting a timer that is already running restarts it, so stepping quickly through a list
    // leads to one lookup.
    if (m_bInitialised)
        SetTimer(kNameTimer, kNameDelay);
}

void CCustTabDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kNameTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed, and one lookup is wanted.
    KillTimer(kNameTimer);
    UpdateData(TRUE);
    ShowTemplateName();
}

void CCustTabDlg::OnLoadTemplate()
{
    STabTemplate chosen;
    if (!ChooseTabTemplate(this, chosen))
        return;
    // A count a hand-edited file holds outside 1 to 20 is brought inside.
    m_tuning.stringCount = std::clamp(chosen.stringCount, 1, kMaxStrings);
    // A template with fewer than 20 notes replaces the first strings and leaves the others: with 6
    // notes, strings 7 to 20 keep theirs.
    const std::size_t copied = std::min(chosen.notes.size(), m_tuning.notes.size());
    std::copy_n(chosen.notes.begin(), copied, m_tuning.notes.begin());
    ShowRows();
    ShowTemplateName();
}

void CCustTabDlg::OnSaveAsTemplate()
{
    UpdateData(TRUE);
    // The saved vector is as long as the count, so the notes of hidden rows stay out of the
    // template.
    const auto used = static_cast<std::size_t>(std::clamp(m_tuning.stringCount, 1, kMaxStrings));
    SaveTabTemplate(this, std::vector<int>(m_tuning.notes.begin(), m_tuning.notes.begin() + used));
    // The table is read again so that later name lookups know a template just saved.
    LoadTabTemplates(m_templates);
}

void CCustTabDlg::OnOK()
{
    // Switched off before closing, so that a late signal from a control starts neither an exchange
    // nor a timer.
    m_bInitialised = false;
    CDialog::OnOK();
}

void CCustTabDlg::OnCancel()
{
    m_bInitialised = false;
    CDialog::OnCancel();
}

} // namespace ov
