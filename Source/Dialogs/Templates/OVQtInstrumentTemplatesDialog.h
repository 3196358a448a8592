#pragma once

// OVQtInstrumentTemplatesDialog: the Qt window of the Instrument Templates
// dialog. Its one addition to the program's dialog: a resize first runs
// the handler its dialog object gives (which stores an open in-place edit,
// since the editor would no longer lie over its cell). GUI thread only.

#include "QtKit/Dialogs/OVQtDialog.h"

#include <functional>
#include <utility>

namespace ov {

class OVQtInstrumentTemplatesDialog : public OVQtDialog {
    Q_OBJECT

public:
    OVQtInstrumentTemplatesDialog(OVQtDialogUI* binding, QWidget* parent, CDialog* owner);

    void SetResizeHandler(std::function<void()> handler) { m_resizeHandler = std::move(handler); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_resizeHandler;
};

} // namespace ov
