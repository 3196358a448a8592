/*
 * Hands one binding to the form base, which owns it and builds the form, while a second,
 * non-owning pointer to it serves the button box lookup.
 */
#include "QtKit/Dialogs/OVQtDialog.h"

namespace ov {

OVQtDialog::OVQtDialog(OVQtDialogUI* binding, QWidget* parent, CDialog* owner)
    : QDialog(parent), OVQtFormWidgetBase(binding, this), m_pDialogUI(binding), m_pOwner(owner)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

OVQtDialog::~OVQtDialog() = default;

QDialogButtonBox* OVQtDialog::GetFormButtonBox() const
{
    return m_pDialogUI != nullptr ? m_pDialogUI->GetButtonBox() : nullptr;
}

void OVQtDialog::accept()
{
}

void OVQtDialog::reject()
{
}

} // namespace ov
