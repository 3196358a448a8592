#pragma once

// CButton: the window object of a push or tool button, check box, radio button,
// grouped radio button or group box.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

namespace ov {

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    CButton();
};

} // namespace ov
