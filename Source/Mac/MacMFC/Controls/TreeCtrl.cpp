/*
 * Creates the QTreeWidget behind a tree control and gives the item methods access to it. The
 * widget is set up as a plain one-column list of nested items, since item text and data are kept
 * in column 0.
 */
#include "Mac/MacMFC/Controls/TreeCtrl.h"

#include "Mac/MacMFC/Controls/ControlCreate.h"

#include <QtWidgets/QTreeWidget>

// Creation of tree controls; the items are in TreeCtrlItems.cpp.

namespace ov {

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BEGIN_MESSAGE_MAP(CTreeCtrl, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTreeCtrl::CTreeCtrl()
{
    SetKindTag(kKindTreeCtrl);
}

CTreeCtrl::~CTreeCtrl()
{
    DestroyWindow();
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysTreeView32", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CTreeCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlEx(*this, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

BOOL CTreeCtrl::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD, LPCSTR, UINT)
{
    auto* treeWidget = new QTreeWidget(pParentWidget);
    treeWidget->setColumnCount(1);
    treeWidget->setHeaderHidden(true);
    treeWidget->setGeometry(rect.ToQRect());
    SetControlWidget(treeWidget);
    SetKindTag(kKindTreeCtrl);
    return TRUE;
}

QTreeWidget* CTreeCtrl::GetTreeWidget() const
{
    // Null when there is no widget or it is not a QTreeWidget, so callers must test the result
    // before touching items.
    return qobject_cast<QTreeWidget*>(m_hWnd.data());
}

} // namespace ov
