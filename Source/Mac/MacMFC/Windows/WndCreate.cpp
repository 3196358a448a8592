/*
 * Creates and tears down the widget behind a CWnd. Create and CreateExRect feed CreateEx, which
 * lets PreCreateWindow edit the CREATESTRUCT, has CreateWidget build the widget, binds it, joins
 * the parent's child list and then calls OnCreate and OnSize. A failure in building or in OnCreate
 * goes through AbandonCreation, which undoes these steps. DestroyWindow is the way out for a
 * finished window.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtWidgets/QMdiSubWindow>

#include <cstdio>

namespace ov {

CREATESTRUCT CWnd::MakeCreateStruct(LPVOID lpCreateParams, const CWnd* pParentWnd, const CRect& rect, DWORD dwStyle,
                                   LPCSTR lpszWindowName, LPCSTR lpszClassName, DWORD dwExStyle)
{
    // The fields are positional, with height before width and top before left. A rectangle from
    // (10, 20) to (110, 70) gives 50, 100, 20, 10.
    return CREATESTRUCT{lpCreateParams,
                        nullptr,
                        0,
                        pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr,
                        rect.Height(),
                        rect.Width(),
                        rect.top,
                        rect.left,
                        static_cast<LONG>(dwStyle),
                        lpszWindowName,
                        lpszClassName,
                        dwExStyle};
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

// This version builds nothing, so CreateEx fails with it. A version that returns TRUE must also
// have set m_hControlWidget or m_hOuterWidget.
BOOL CWnd::CreateWidget(QWidget*, const CRect&, DWORD, LPCSTR, UINT)
{
    return FALSE;
}

void CWnd::CalcWindowRect(LPRECT, UINT)
{
}

void CWnd::PostNcDestroy()
{
}

QWidget* CWnd::CreationParentWidget(HWND hWndParent)
{
    // A control's widget cannot hold a window: a window created under one
    // lives in the sub-window around it.
    return IsWindowWidget(hWndParent) ? hWndParent : FindMdiSubWindow(hWndParent);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.Width(),
                    rect.Height(), pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nID, pContext);
}

BOOL CWnd::CreateExRect(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const CRect& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.Width(),
                    rect.Height(), pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu, LPVOID lpParam)
{
    // Widgets live on the GUI thread only; the caller goes on using this
    // object, so the creation cannot be handed over.
    if (!AfxCheckGuiThread("A window"))
        return FALSE;
    CREATESTRUCT cs{lpParam, nullptr, nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                    static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    // Nothing has been built yet at this point, so a refusal needs only PostNcDestroy and no
    // AbandonCreation.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    // From here on the values come from cs, not from the parameters, so that changes made in
    // PreCreateWindow take effect.
    const auto nID = static_cast<UINT>(cs.hMenu);
    QWidget* parentWidget = CreationParentWidget(cs.hwndParent);
    // The structure holds a size but CRect wants edges: x 10 with cx 100 gives a right edge of
    // 110.
    const BOOL built = CreateWidget(parentWidget, CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy),
                                    static_cast<DWORD>(cs.style), cs.lpszName, nID);
    if (!built || (m_hControlWidget == nullptr && m_hOuterWidget == nullptr)) {
        AbandonCreation();
        return FALSE;
    }

    m_bOwnsWidget = TRUE;
    if (m_hControlWidget != nullptr) {
        ::ov::SetDlgCtrlID(m_hControlWidget, ControlID{static_cast<std::int32_t>(nID), m_nKindTag});
        m_hWnd = m_hControlWidget.data();
        BindWidget();
        // For a control the outer widget is the parent's widget; for a window it is the window's
        // own. AbandonCreation relies on this difference.
        m_hOuterWidget = parentWidget;
    } else {
        m_hWnd = m_hOuterWidget.data();
        BindWidget();
    }
    SetWindowLongA(m_hWnd, GWL_STYLE, cs.style);

    m_pParentWnd = cs.hwndParent != nullptr ? FromWidget(cs.hwndParent) : nullptr;
    if (m_pParentWnd != nullptr)
        m_pParentWnd->AddChild(static_cast<int>(nID), this);

    if (m_hControlWidget != nullptr)
        ConnectWidget();
    // OnCreate runs once the handle, style, parent and connections are in place, so it can use
    // them. A nonzero result cancels the creation.
    if (OnCreate(&cs) != 0) {
        AbandonCreation();
        return FALSE;
    }

    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    // OnCreate and OnSize can run code that destroys the window, so the handle is tested again
    // before it is shown or hidden.
    if (!IsWindow(m_hWnd)) {
        std::fputs("CWnd::ShowWindow() : not a window\n", stdout);
        return FALSE;
    }
    if (cs.style & static_cast<LONG>(WS_VISIBLE))
        ShowWidget(m_hWnd);
    else
        HideWidget(m_hWnd);
    return TRUE;
}

void CWnd::AbandonCreation()
{
    // The parent must not keep a child that has no widget and no parent.
    if (m_pParentWnd != nullptr)
        m_pParentWnd->RemoveChild(this);
    UnbindWidget();
    // The control is preferred because m_hOuterWidget may then be the parent's widget, which must
    // survive the failure.
    QWidget* made = m_hControlWidget != nullptr ? m_hControlWidget.data() : m_hOuterWidget.data();
    if (made != nullptr) {
        ReleaseTranslator(made);
        // Deletion waits for the event loop, so code still running on the widget does not lose it
        // midway.
        made->deleteLater();
    }
    m_hControlWidget = nullptr;
    m_pParentWnd = nullptr;
    m_hWnd = nullptr;
    m_hOuterWidget = nullptr;
    m_bOwnsWidget = FALSE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    OnBeforeDestroy();
    OnDestroy();
    BOOL destroyed = FALSE;
    // The handle is tested a second time because the two handlers above may have cleared it. A
    // widget this object does not own is only detached, and the result is then FALSE.
    if (m_bOwnsWidget && m_hWnd != nullptr)
        destroyed = ::ov::DestroyWindow(m_hWnd);
    m_bOwnsWidget = FALSE;
    ReleaseChildren();
    DetachWidget();
    return destroyed;
}

void CWnd::DestroyOrFinish()
{
    // Without a handle there is no window to destroy, so PostNcDestroy is called directly to give
    // the object its final step.
    if (m_hWnd != nullptr)
        DestroyWindow();
    else
        PostNcDestroy();
}

} // namespace ov
