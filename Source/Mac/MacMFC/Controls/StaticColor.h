#pragma once

// CStaticColor: the window object of a colour swatch.
// A new object has the kind tag of its control and no widget;
// CWnd::GetDlgItem makes one for a form's widget of that kind. GUI thread only.

#include "Mac/MacMFC/ControlID.h"
#include "Mac/MacMFC/Controls/Static.h"

namespace ov {

class CStaticColor : public CStatic {
    DECLARE_DYNAMIC(CStaticColor)

public:
    CStaticColor();
};

} // namespace ov
