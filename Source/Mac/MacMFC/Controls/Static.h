#pragma once

// CStatic: the window object of a label, frame or group box.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

namespace ov {

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    CStatic();
};

} // namespace ov
