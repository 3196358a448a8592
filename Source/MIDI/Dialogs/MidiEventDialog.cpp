/*
 * Edits one MIDI event through rows that the event itself defines. The widget factory builds the
 * form with its rows hidden, and OnInitDialog asks the event for its parameters, lets them make
 * their editors and shows the rows that got one. Parameters and editors sit in two arrays under
 * the same parameter index until OnOK passes both to ApplyMidiEventEdits within a recorder step.
 * OK, Cancel, Delete and the destructor all release them through FreeSlots.
 */
#include "MIDI/Dialogs/MidiEventDialog.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Params/MidiParam.h"
#include "MIDI/Views/EventList/MidiEventEdits.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Operations/OperationRecorder.h"

#include "ui_MidiEventDialog.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <array>

namespace ov {

namespace {

constexpr UINT kChangeEventStep = 44149;
// The first editor's control id is its parameter index + 3.
constexpr UINT kEditorIdBase = 3;
// Entry n of this table and of kFrameIds belongs to row n of EventRows, so the three must keep the
// same order.
constexpr std::array<int, CMidiEventDialog::kRows> kLabelIds = { 20883, 20962, 20881, 20886, 20965,
                                                                 20967, 20969, 20971, 20973 };
constexpr std::array<int, CMidiEventDialog::kRows> kFrameIds = { 20960, 20961, 20963, 20964, 20966,
                                                                 20968, 20970, 20972, 20974 };

// Borrowed pointers into the form, which owns the widgets.
struct SEventRow {
    QLabel* label;
    QFrame* frame;
};

// The rows of parameter indexes 1 to 9, in that order.
std::array<SEventRow, CMidiEventDialog::kRows> EventRows(Ui::CMidiEventDialog& form)
{
    return { { { form.labelChannel, form.frameChannel },
               { form.labelTime, form.frameTime },
               { form.labelDuration, form.frameDuration },
               { form.labelPitch, form.framePitch },
               { form.labelP2, form.frameP2 },
               { form.labelP3, form.frameP3 },
               { form.labelP4, form.frameP4 },
               { form.labelP5, form.frameP5 },
               { form.labelP6, form.frameP6 } } };
}

Ui::CMidiEventDialog* EventForm(const CDialog& dialog)
{
    auto* pDialog = dynamic_cast<OVQtDialog*>(dialog.GetDialogWidget());
    return pDialog != nullptr ? pDialog->GetFormAs<Ui::CMidiEventDialog>() : nullptr;
}

} // namespace

CMidiEventDialog::CMidiEventDialog(CMidiTrackEvent* event, CWnd* pParentWnd, bool allowDelete)
    : CDialog(IDD, pParentWnd)
    , m_pEvent(event)
    , m_bAllowDelete(allowDelete)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiEventDialog>(this);
        Ui::CMidiEventDialog* pForm = pDialog->GetFormAs<Ui::CMidiEventDialog>();
        const auto rows = EventRows(*pForm);
        // The rows start hidden, and OnInitDialog shows those that receive an editor; the others
        // stay out of sight.
        for (std::size_t row = 0; row < rows.size(); ++row) {
            SetControlID(rows[row].label, kLabelIds[row], 0);
            SetControlID(rows[row].frame, kFrameIds[row], 0);
            rows[row].label->hide();
            rows[row].frame->hide();
        }
        SetControlID(pForm->deleteBtn, kIdDelete, 0);
        pForm->deleteBtn->hide();
        QObject::connect(pForm->deleteBtn, &QPushButton::clicked, this, [this] { OnDelete(); });
        return pDialog;
    });
}

CMidiEventDialog::~CMidiEventDialog()
{
    FreeSlots();
}

BOOL CMidiEventDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    Ui::CMidiEventDialog* pForm = EventForm(*this);
    if (m_pEvent == nullptr || pForm == nullptr)
        return TRUE;
    SetWindowText(m_pEvent->GetParamText(0, m_nDisplayMode));
    const auto rows = EventRows(*pForm);
    // Row slot - 1 is read below, so kSlots must not exceed kRows + 1.
    const int count = std::min(m_pEvent->GetParamCount(), kSlots);
    for (int index = 0; index < count; ++index) {
        CMidiParam* param = m_pEvent->CreateParam(index);
        if (param == nullptr)
            continue;
        const auto slot = static_cast<std::size_t>(index);
        // The slot owns the parameter from here on, even when no editor follows. Slot 0 is filled
        // too, although it has no row.
        m_params[slot].reset(param);
        // Index 0, the status, names the window and has no row.
        if (index == 0)
            continue;
        // The display mode is set before the refresh, so that Refresh already runs with it.
        param->SetTimeBase(m_nDisplayMode);
        param->Refresh();
        const SEventRow& row = rows[slot - 1];
        const QRect frame = row.frame->geometry();
        // QRect::right() is the last column inside, while CRect wants the edge beyond it: left 10
        // and width 50 give right() = 59, so 60 is passed. Control ids run from 4 for index 1.
        std::unique_ptr<CWnd> editor =
            param->CreateEditor(CRect(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1), this,
                                kEditorIdBase + static_cast<UINT>(index));
        QWidget* widget = editor != nullptr ? editor->GetSafeHwnd() : nullptr;
        // An editor without a widget is destroyed here and its row stays hidden, while the
        // parameter stays in its slot.
        if (widget == nullptr)
            continue;
        row.frame->layout()->addWidget(widget);
        row.label->setText(m_pEvent->GetColumnTitle(index).ToQString());
        row.label->show();
        row.frame->show();
        widget->show();
        m_editors[slot] = std::move(editor);
    }
    pForm->deleteBtn->setVisible(m_bAllowDelete);
    SetVerticalSizePolicy(1);
    return TRUE;
}

void CMidiEventDialog::FreeSlots()
{
    // The window is destroyed before its object, and editors go before the parameters that made
    // them. The pointers end up null, so a repeated call does nothing, which OnOK and the
    // destructor rely on.
    for (std::unique_ptr<CWnd>& editor : m_editors) {
        if (editor != nullptr)
            editor->DestroyWindow();
        editor.reset();
    }
    for (std::unique_ptr<CMidiParam>& param : m_params)
        param.reset();
}

void CMidiEventDialog::OnOK()
{
    CMidi* model = m_pEvent != nullptr ? m_pEvent->GetMidi() : nullptr;
    // A recorder given through SetRecorder wins over the model's own. With neither, no edit is
    // applied and the dialog just closes.
    COperationRecorder* recorder =
        m_pRecorder != nullptr ? m_pRecorder : (model != nullptr ? model->GetRecorder() : nullptr);
    bool update = false;
    if (recorder != nullptr && m_pEvent != nullptr) {
        recorder->Begin(kChangeEventStep);
        // True also for a note's pitch, velocity or voice, which leave
        // recorded steps of their own: the views show them too.
        update = ApplyMidiEventEdits(*m_pEvent, m_params, m_editors);
        // The slots are released while the step is still open; the call after the block covers the
        // path without a recorder.
        FreeSlots();
        recorder->End();
    }
    FreeSlots();
    // Views are refreshed after End, when the step is closed and no editor is left.
    if (update && model != nullptr)
        CMidiView::UpdateDocumentViews(*model);
    CDialog::OnOK();
}

void CMidiEventDialog::OnCancel()
{
    FreeSlots();
    CDialog::OnCancel();
}

void CMidiEventDialog::OnDelete()
{
    // Pending edits are dropped unapplied; the opener learns of the choice from the dialog's
    // result.
    FreeSlots();
    EndDialog(kDeleteResult);
}

} // namespace ov
