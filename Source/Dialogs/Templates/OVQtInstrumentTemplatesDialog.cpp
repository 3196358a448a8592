/*
 * Runs an optional callback ahead of the normal dialog handling of a resize; without a callback
 * the base class acts alone.
 */
#include "Dialogs/Templates/OVQtInstrumentTemplatesDialog.h"

namespace ov {

OVQtInstrumentTemplatesDialog::OVQtInstrumentTemplatesDialog(OVQtDialogUI* binding, QWidget* parent, CDialog* owner)
    : OVQtDialog(binding, parent, owner)
{
}

void OVQtInstrumentTemplatesDialog::resizeEvent(QResizeEvent* event)
{
    if (m_resizeHandler)
        m_resizeHandler();
    OVQtDialog::resizeEvent(event);
}

} // namespace ov
