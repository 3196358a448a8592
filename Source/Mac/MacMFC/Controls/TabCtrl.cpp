/*
 * Wraps a QTabWidget as a tab control. Both creation calls supply the control's class name and
 * rectangle, and CreateWidget builds the widget, attaches it and tags the object. Owner drawing is
 * routed to DrawItem, which derived classes may override.
 */
#include "Mac/MacMFC/Controls/TabCtrl.h"

#include "Mac/MacMFC/Controls/ControlCreate.h"

#include <QtWidgets/QTabWidget>

namespace ov {

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

// The tab control's own selection-change message.
constexpr UINT kTabSelChangeMessage = 0x3F4;

} // namespace

BEGIN_MESSAGE_MAP(CTabCtrl, CWnd)
    ON_WM_DESTROY()
    ON_MESSAGE(kTabSelChangeMessage, &CTabCtrl::OnSelChangeMessage)
END_MESSAGE_MAP()

CTabCtrl::CTabCtrl()
{
    SetKindTag(kKindTabCtrl);
}

CTabCtrl::~CTabCtrl()
{
    // Must run before the CTabCtrl part is gone, while virtual calls still reach its overrides.
    DestroyWindow();
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CTabCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlEx(*this, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

// Only the parent and the rectangle matter; style, window name and id are ignored here.
BOOL CTabCtrl::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD, LPCSTR, UINT)
{
    auto* tabWidget = new QTabWidget(pParentWidget);
    tabWidget->setGeometry(rect.ToQRect());
    SetControlWidget(tabWidget);
    SetKindTag(kKindTabCtrl);
    return TRUE;
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

LRESULT CTabCtrl::OnSelChangeMessage(WPARAM, LPARAM)
{
    Default();
    // The result of Default() is dropped, so the sender gets the control id whatever the default
    // handling did.
    return GetDlgCtrlID();
}

} // namespace ov
