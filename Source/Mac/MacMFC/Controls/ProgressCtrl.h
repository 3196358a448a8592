#pragma once

// CProgressCtrl: the window object of a progress bar.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

namespace ov {

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    CProgressCtrl();
};

} // namespace ov
