/*
 * Lets the base class handle a resize before the stored handler runs, and tests the handler
 * because calling an empty std::function throws.
 */
#include "Dialogs/Formatting/OVQtENFSpacingDlg.h"

#include <utility>

namespace ov {

OVQtENFSpacingDlg::OVQtENFSpacingDlg(OVQtDialogUI* binding, QWidget* parent, CDialog* owner,
                                     std::function<void()> onResize)
    : OVQtDialog(binding, parent, owner)
    , m_onResize(std::move(onResize))
{
}

void OVQtENFSpacingDlg::resizeEvent(QResizeEvent* event)
{
    OVQtDialog::resizeEvent(event);
    if (m_onResize)
        m_onResize();
}

} // namespace ov
