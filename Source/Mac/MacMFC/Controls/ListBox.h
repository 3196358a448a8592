#pragma once

// CListBox: the window object of a list widget whose items are strings.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Wnd.h"

namespace ov {

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    CListBox();
};

} // namespace ov
