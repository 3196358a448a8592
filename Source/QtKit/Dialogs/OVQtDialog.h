#pragma once

// OVQtDialog: the Qt dialog that shows a dialog object's Designer form. The
// dialog object (CDialog) builds it through its factory and stays in charge
// of the dialog's logic, data exchange and ending: accept and reject do
// nothing here, so neither the button box's signals that generated forms
// connect to them, nor Qt's own Esc and close handling, end the dialog.
//
// The usual factory (OVQtCreateDialog) creates the form's binding, takes
// the window of the dialog's safe owner as parent and builds the dialog;
// the dialog class then gives the form's widgets their control ids and
// connects the signals it handles. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/Dialogs/DialogForm.h"
#include "QtKit/Dialogs/OVQtFormWidgetBase.h"

#include <QtWidgets/QDialog>

namespace ov {

class OVQtDialog : public QDialog, public OVQtFormWidgetBase, public IDialogForm {
    Q_OBJECT

public:
    // Takes the binding and builds its form on the new dialog; the owner is
    // the dialog object (not owned). The title bar shows no context-help
    // button.
    OVQtDialog(OVQtDialogUI* binding, QWidget* parent, CDialog* owner);
    ~OVQtDialog() override;

    CDialog* GetOwner() const { return m_pOwner; }
    QDialogButtonBox* GetFormButtonBox() const override;

public slots:
    void accept() override;
    void reject() override;

private:
    OVQtDialogUI* m_pDialogUI;
    CDialog* m_pOwner;
};

// The dialog of the form class Form for the dialog object: parented to the
// widget of the dialog's safe owner (its parent window, else the main
// window), or to none when that has no widget.
template <typename Form>
OVQtDialog* OVQtCreateDialog(CDialog* owner)
{
    CWnd* safeOwner = CWnd::GetSafeOwner(owner != nullptr ? owner->GetParent() : nullptr);
    QWidget* parent = safeOwner != nullptr ? safeOwner->GetSafeHwnd() : nullptr;
    return new OVQtDialog(new OVQtDialogUIImpl<Form>, parent, owner);
}

} // namespace ov
