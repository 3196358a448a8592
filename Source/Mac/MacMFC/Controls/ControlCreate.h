#pragma once

// The extended creation shared by the common controls: the control's own
// Create, then, when it succeeded, the extended style is added.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CWnd;

template <class TControl>
BOOL CreateControlEx(TControl& control, DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID)
{
    const BOOL created = control.Create(dwStyle, rect, pParentWnd, nID);
    if (created)
        control.ModifyStyleEx(0, dwExStyle);
    return created;
}

} // namespace ov
