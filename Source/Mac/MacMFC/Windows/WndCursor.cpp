/*
 * Applies a cursor to the window's widget and answers set-cursor requests from the outermost
 * parent inwards, so a parent that returns TRUE decides before this window looks at the hit-test
 * code.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Input/Cursor.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"

namespace ov {

BOOL CWnd::SetCursor(HCURSOR hCursor)
{
    if (hCursor == nullptr || m_hWnd == nullptr)
        return FALSE;
    return hCursor->Apply(m_hWnd);
}

BOOL CWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_pParentWnd != nullptr && m_pParentWnd->OnSetCursor(pWnd, nHitTest, message))
        return TRUE;
    if (nHitTest == static_cast<UINT>(HTBOTTOM)) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
        return TRUE;
    }
    return FALSE;
}

} // namespace ov
