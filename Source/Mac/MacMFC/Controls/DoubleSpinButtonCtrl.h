#pragma once

// CDoubleSpinButtonCtrl: the window object of a floating-point spin box.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

namespace ov {

class CDoubleSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CDoubleSpinButtonCtrl)

public:
    CDoubleSpinButtonCtrl();
};

} // namespace ov
