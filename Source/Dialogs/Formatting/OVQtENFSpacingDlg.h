#pragma once

// OVQtENFSpacingDlg: the Qt window of the Spacing dialog. A resize runs the
// dialog's handler (which closes an open cell editor, whose place over the
// list no longer fits). GUI thread only.

#include "QtKit/Dialogs/OVQtDialog.h"

#include <functional>

namespace ov {

class OVQtENFSpacingDlg : public OVQtDialog {
public:
    OVQtENFSpacingDlg(OVQtDialogUI* binding, QWidget* parent, CDialog* owner, std::function<void()> onResize);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_onResize;
};

} // namespace ov
