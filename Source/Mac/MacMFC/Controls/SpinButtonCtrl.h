#pragma once

// CSpinButtonCtrl: the window object of an integer spin box.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

namespace ov {

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    CSpinButtonCtrl();
};

} // namespace ov
