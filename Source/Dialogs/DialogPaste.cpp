/*
 * Lets the user pick how bars are pasted, writing each click straight into the clipboard's options
 * instead of collecting the choices until OK. Opening copies the options and the show flag aside
 * and sets the buttons with their signals blocked. After that, a toggled mode or barline button
 * first clears its rivals and then stores the new state. Cancel writes the copies back, so OK has
 * nothing left to store. The clipboard pointer must be set before the dialog runs; without it no
 * choice is stored.
 */
#include "Dialogs/DialogPaste.h"

#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Operations/Clipboard/PasteOptionsQuestion.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"

#include "ui_DialogPaste.h"

#include <QtCore/QSignalBlocker>

namespace ov {

namespace {

// Callers dereference the result directly, so pass one of the six listed ids; any other gives
// null.
QAbstractButton* DialogPasteButton(Ui::CDialogPaste& form, int id)
{
    switch (id) {
    case CDialogPaste::kIdShowBefore:
        return form.checkBoxShowBefore;
    case CDialogPaste::kIdPasteBefore:
        return form.radioButtonPasteBefore;
    case CDialogPaste::kIdPasteAfter:
        return form.radioButtonPasteAfter;
    case CDialogPaste::kIdInsert:
        return form.radioButtonInsert;
    case CDialogPaste::kIdMerge:
        return form.radioButtonMerge;
    case CDialogPaste::kIdReplace:
        return form.radioButtonReplace;
    default:
        return nullptr;
    }
}

// Sets the button without its toggle reaching a handler; an exclusive
// group refuses to uncheck its checked button, so it lets go meanwhile.
void DialogPasteSetChecked(QAbstractButton& button, bool checked)
{
    const QSignalBlocker blocker(&button);
    QButtonGroup* group = button.group();
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive && !checked)
        group->setExclusive(false);
    button.setChecked(checked);
    if (exclusive && !checked)
        group->setExclusive(true);
}

} // namespace

CDialogPaste::CDialogPaste(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CDialogPaste>(this);
        Ui::CDialogPaste* form = dialog->GetFormAs<Ui::CDialogPaste>();
        const std::pair<int, void (CDialogPaste::*)()> handlers[] = {
            { kIdInsert, &CDialogPaste::OnInsertToggled },   { kIdMerge, &CDialogPaste::OnMergeToggled },
            { kIdReplace, &CDialogPaste::OnReplaceToggled }, { kIdPasteBefore, &CDialogPaste::OnBeforeToggled },
            { kIdPasteAfter, &CDialogPaste::OnAfterToggled }, { kIdShowBefore, &CDialogPaste::OnShowToggled },
        };
        for (const auto& [id, handler] : handlers) {
            QAbstractButton* button = DialogPasteButton(*form, id);
            SetControlID(button, id, 0);
            // The signal comes for unchecking as well as checking: when a group drops Insert in
            // favour of Merge, both handlers run. They must therefore read the buttons' state and
            // not take the call as a click on their own button. The member pointer is captured by
            // copy because the table is gone once the factory returns.
            QObject::connect(button, &QAbstractButton::toggled, this, [this, handler = handler] { (this->*handler)(); });
        }
        return dialog;
    });
}

Ui::CDialogPaste* CDialogPaste::Form() const
{
    auto* dialog = qobject_cast<OVQtDialog*>(GetDialogWidget());
    return dialog != nullptr ? dialog->GetFormAs<Ui::CDialogPaste>() : nullptr;
}

// The group unchecks the button it leaves before the new one reports:
// only the button that became checked clears the others of its set.
void CDialogPaste::UncheckOthers(int own, std::initializer_list<int> others)
{
    Ui::CDialogPaste* form = Form();
    if (form == nullptr || !DialogPasteButton(*form, own)->isChecked())
        return;
    for (int id : others)
        DialogPasteSetChecked(*DialogPasteButton(*form, id), false);
}

BOOL CDialogPaste::OnInitDialog()
{
    if (!CDialog::OnInitDialog())
        return FALSE;
    Ui::CDialogPaste* form = Form();
    if (form == nullptr || m_pClipboard == nullptr)
        return TRUE;
    // Both copies are taken before the user can click anything, so OnCancel has the state from
    // before the first change.
    m_openedOptions = m_pClipboard->GetOptions();
    m_openedShow = m_pClipboard->GetShowOptions();
    const SPasteOptions& options = m_openedOptions;
    // Insert is tested first: insert 1 selects Insert whatever replace holds, insert 0 with
    // replace 1 selects Replace, and 0 with 0 selects Merge.
    const int mode = options.insert == 1 ? kIdInsert : options.replace != 0 ? kIdReplace : kIdMerge;
    DialogPasteSetChecked(*DialogPasteButton(*form, mode), true);
    // Done here as well as in OnModeChanged, because the blocked signal above keeps that handler
    // from running.
    form->radioButtonPasteBefore->setEnabled(options.insert == 1);
    form->radioButtonPasteAfter->setEnabled(options.insert == 1);
    DialogPasteSetChecked(*DialogPasteButton(*form, options.beforeBarline == 1 ? kIdPasteBefore : kIdPasteAfter),
                          true);
    // Blocked too, so the clipboard's show flag is written only when the user toggles the box.
    DialogPasteSetChecked(*form->checkBoxShowBefore, true);
    SetSizePolicy(kSizeFixed, kSizeFixed);
    return TRUE;
}

void CDialogPaste::OnBarlineChanged()
{
    Ui::CDialogPaste* form = Form();
    if (form == nullptr || m_pClipboard == nullptr)
        return;
    // Taken by reference, so the assignments below change the clipboard's own options. With
    // neither button checked the stored value stays.
    SPasteOptions& options = m_pClipboard->GetOptions();
    if (form->radioButtonPasteBefore->isChecked())
        options.beforeBarline = 1;
    else if (form->radioButtonPasteAfter->isChecked())
        options.beforeBarline = 0;
}

// Stores the mode as a pair of insert and replace: 1 and 0 for Insert, 0 and 0 for Merge, 0 and 1
// for Replace. A switch between modes may run this twice, which does no harm because both runs
// read the same buttons.
void CDialogPaste::OnModeChanged()
{
    Ui::CDialogPaste* form = Form();
    if (form == nullptr || m_pClipboard == nullptr)
        return;
    SPasteOptions& options = m_pClipboard->GetOptions();
    const bool insert = form->radioButtonInsert->isChecked();
    if (insert) {
        options.insert = 1;
        options.replace = 0;
    } else if (form->radioButtonMerge->isChecked()) {
        options.insert = 0;
        options.replace = 0;
    } else if (form->radioButtonReplace->isChecked()) {
        options.insert = 0;
        options.replace = 1;
    }
    form->radioButtonPasteBefore->setEnabled(insert);
    form->radioButtonPasteAfter->setEnabled(insert);
}

void CDialogPaste::OnShowToggled()
{
    Ui::CDialogPaste* form = Form();
    if (form != nullptr && m_pClipboard != nullptr)
        m_pClipboard->SetShowOptions(form->checkBoxShowBefore->isChecked());
}

void CDialogPaste::OnBeforeToggled()
{
    UncheckOthers(kIdPasteBefore, { kIdPasteAfter });
    OnBarlineChanged();
}

void CDialogPaste::OnAfterToggled()
{
    // Before has to be cleared first: OnBarlineChanged tests it ahead of After and would store 1
    // if both were still checked.
    UncheckOthers(kIdPasteAfter, { kIdPasteBefore });
    OnBarlineChanged();
}

void CDialogPaste::OnInsertToggled()
{
    UncheckOthers(kIdInsert, { kIdMerge, kIdReplace });
    OnModeChanged();
}

void CDialogPaste::OnMergeToggled()
{
    // If Insert were still checked here, OnModeChanged would take its first branch and store
    // insert 1 for a click on Merge.
    UncheckOthers(kIdMerge, { kIdInsert, kIdReplace });
    OnModeChanged();
}

void CDialogPaste::OnReplaceToggled()
{
    UncheckOthers(kIdReplace, { kIdInsert, kIdMerge });
    OnModeChanged();
}

// A cancelled dialog leaves no trace: the choices made while it was open
// would otherwise change later pastes the user never confirmed.
void CDialogPaste::OnCancel()
{
    if (m_pClipboard != nullptr) {
        m_pClipboard->GetOptions() = m_openedOptions;
        m_pClipboard->SetShowOptions(m_openedShow);
    }
    CDialog::OnCancel();
}

// True means OK, and the choices are already in the clipboard by then; after a cancel the earlier
// options are back in place.
bool AskPasteOptions(CScoreClipboard& clipboard)
{
    CDialogPaste dialog;
    dialog.m_pClipboard = &clipboard;
    return dialog.DoModal() == IDOK;
}

} // namespace ov
