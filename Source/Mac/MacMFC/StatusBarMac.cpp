/*
 * Reports both pane operations as not implemented, on every call rather than once per site; Create
 * also returns FALSE, so callers can tell no bar was built.
 */
#include "Mac/MacMFC/StatusBarMac.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

IMPLEMENT_DYNAMIC(CStatusBarMac, CWnd)

CStatusBarMac::CStatusBarMac()
{
    setObjectName(QStringLiteral("CStatusBarMac"));
}

CStatusBarMac::~CStatusBarMac() = default;

BOOL CStatusBarMac::Create(CFrameWnd*, int)
{
    NotImplementedWarn("CStatusBarMac::Create", __FILE__, __LINE__);
    return FALSE;
}

void CStatusBarMac::SetPaneText(int, LPCSTR, BOOL)
{
    NotImplementedWarn("CStatusBarMac::SetPaneText", __FILE__, __LINE__);
}

} // namespace ov
