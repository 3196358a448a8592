/*
 * Passes each resize to the base class first, then to the stored handler; an empty handler is
 * skipped, since calling one would throw.
 */
#include "Dialogs/Formatting/OVQtEMFSystemDlg.h"

#include <utility>

namespace ov {

OVQtEMFSystemDlg::OVQtEMFSystemDlg(OVQtDialogUI* binding, QWidget* parent, CDialog* owner,
                                   std::function<void()> onResize)
    : OVQtDialog(binding, parent, owner)
    , m_onResize(std::move(onResize))
{
}

void OVQtEMFSystemDlg::resizeEvent(QResizeEvent* event)
{
    OVQtDialog::resizeEvent(event);
    if (m_onResize)
        m_onResize();
}

} // namespace ov
