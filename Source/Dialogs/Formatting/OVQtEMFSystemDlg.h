#pragma once

// OVQtEMFSystemDlg: the Qt window of the System Manager. A resize runs the
// dialog's handler, which keeps the staff list above its sibling widgets
// and an open cell editor above the list. GUI thread only.

#include "QtKit/Dialogs/OVQtDialog.h"

#include <functional>

namespace ov {

class OVQtEMFSystemDlg : public OVQtDialog {
public:
    OVQtEMFSystemDlg(OVQtDialogUI* binding, QWidget* parent, CDialog* owner, std::function<void()> onResize);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_onResize;
};

} // namespace ov
