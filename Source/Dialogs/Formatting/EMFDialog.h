#pragma once

// CEMFDialog: the dialog base of the score's modeless editing dialogs. It
// adds nothing to CDialog; the dialogs that walk the score derive from
// CEMFPrevNextDialog.

#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CEMFDialog : public CDialog {
public:
    using CDialog::CDialog;
};

} // namespace ov
