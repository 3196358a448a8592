#pragma once

// CEdit: the window object of a line edit.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

namespace ov {

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit();
};

} // namespace ov
