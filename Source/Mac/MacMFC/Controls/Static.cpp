/*
 * Wraps a QLabel as a static control, with the low four bits of the style choosing text alignment
 * or a black frame. Creation goes through CWnd::Create with a class name and uses CreateWidget for
 * the label, while PrepareWidget asks for the mouse presses that OnLButtonDown handles. Painting
 * and clicks either stop here or are passed on through Default().
 */
#include "Mac/MacMFC/Controls/Static.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>

namespace ov {

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BEGIN_MESSAGE_MAP(CStatic, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CStatic::CStatic()
{
    SetKindTag(kKindStatic);
}

CStatic::~CStatic()
{
    // Done here while the object is still a CStatic; once the base destructor runs, virtual calls
    // no longer reach this class's overrides.
    DestroyWindow();
}

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CStatic::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName, UINT)
{
    auto* label = new QLabel(QString::fromUtf8(lpszWindowName != nullptr ? lpszWindowName : ""), pParentWidget);
    // setAlignment replaces both directions at once, so the label's vertical part is kept and
    // combined with the new horizontal one.
    const Qt::Alignment vertical = label->alignment() & Qt::AlignVertical_Mask;
    switch (dwStyle & 0xF) {
    case SS_LEFT:
        label->setAlignment(vertical | Qt::AlignLeft);
        break;
    case SS_CENTER:
        label->setAlignment(vertical | Qt::AlignHCenter);
        break;
    case SS_RIGHT:
        label->setAlignment(vertical | Qt::AlignRight);
        break;
    default:
        break;
    }
    label->setGeometry(rect.ToQRect());
    SetControlWidget(label);
    // Set again after the constructor, so a derived class that chose its own tag carries the
    // static kind once this has run.
    SetKindTag(kKindStatic);
    return TRUE;
}

void CStatic::PrepareWidget()
{
    CWnd::PrepareWidget();
    InstallMessageFilter({QEvent::MouseButtonPress});
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT)
{
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

void CStatic::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    // The low four bits hold one value, not flags: SS_BLACKFRAME is 7, which shares bits with
    // SS_CENTER (1) and SS_RIGHT (2), so it is compared whole.
    if ((GetStyle() & 0xF) != SS_BLACKFRAME) {
        Default();
        return;
    }
    CRect client;
    GetClientRect(&client);
    CBrush black(RGB(0, 0, 0));
    pDC->FrameRect(&client, &black);
}

void CStatic::OnLButtonDown(UINT, CPoint)
{
    if ((GetStyle() & SS_NOTIFY) == 0)
        Default();
}

} // namespace ov
