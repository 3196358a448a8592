/*
 * Runs a view made of child controls: creation, keyboard messages, first data load and focus
 * memory. Create parks the creation context in a member, and OnCreate, running inside the base
 * class's Create, passes it on through the creation record. Both activation handlers ask
 * FocusedFormChild which control has the focus and store it in a guarded pointer, which turns null
 * if that widget is deleted.
 */
#include "Mac/MacMFC/Document/FormView.h"

#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace ov {

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
    ON_WM_SETFOCUS()
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// A visible child window with a border.
constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
constexpr DWORD kBorderAndCaption = 0x00C00000;
// SWP_NOZORDER | SWP_NOACTIVATE
constexpr UINT kPlaceOnly = 0x14;
constexpr UINT kInactive = 0;

} // namespace

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(static_cast<WORD>(nIDTemplate))
{
}

BOOL CFormView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const CRect& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // Must be set before the base class's Create runs, because OnCreate reads it there; each way
    // out clears it again, so no pointer to the caller's context stays behind.
    m_pCreateContext = pContext;
    if (dwStyle == 0)
        dwStyle = kDefaultStyle;
    CREATESTRUCT cs{};
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    // PreCreateWindow may change the record, so class, style and extended style are read back from
    // it below; a refusal ends creation before any widget exists.
    if (!PreCreateWindow(cs)) {
        m_pCreateContext = nullptr;
        return FALSE;
    }

    // The view gets its widget, the scroll area, in its creation handler.
    CView::Create(cs.lpszClass, lpszWindowName, static_cast<DWORD>(cs.style), rect, pParentWnd, nID, pContext);
    m_pCreateContext = nullptr;

    ModifyStyle(0, static_cast<DWORD>(cs.style) & kBorderAndCaption);
    ModifyStyleEx(0, cs.dwExStyle & WS_EX_CLIENTEDGE);
    SetDlgCtrlID(static_cast<int>(nID));
    SetScrollSizes(MM_TEXT, rect.Size());
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kPlaceOnly);
    if ((dwStyle & WS_VISIBLE) != 0)
        ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    lpCreateStruct->lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(lpCreateStruct);
}

void CFormView::OnSetFocus(CWnd*)
{
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    // The base class comes first, then help mode stops the search, then the parent frames are
    // asked from the innermost outwards until one takes the message.
    if (CView::PreTranslateMessage(pMsg))
        return TRUE;
    auto* pTopFrame = dynamic_cast<CFrameWnd*>(GetTopLevelFrame());
    if (pTopFrame != nullptr && pTopFrame->m_bHelpMode)
        return FALSE;
    for (CWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame()) {
        if (pFrame->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return FALSE;
}

void CFormView::OnDraw(CDC*)
{
}

void CFormView::OnInitialUpdate()
{
    // FALSE means members to controls; the controls must hold their values before the update that
    // follows.
    UpdateData(FALSE);
    OnUpdate(nullptr, 0, nullptr);
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // With the focus inside the form the base class is not called, whether the view is being
    // activated or deactivated.
    if (QWidget* pFocus = FocusedFormChild()) {
        m_pFocusWidget = pFocus;
        return;
    }
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CFormView::OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd)
{
    if (nState == kInactive) {
        if (QWidget* pFocus = FocusedFormChild())
            m_pFocusWidget = pFocus;
    }
    CScrollView::OnActivateFrame(nState, pFrameWnd);
}

QWidget* CFormView::FocusedFormChild() const
{
    QWidget* pFocus = QApplication::focusWidget();
    // The view's own widget does not count: only a descendant of it is a control worth
    // remembering.
    if (pFocus == nullptr || m_hWnd == nullptr || pFocus == m_hWnd)
        return nullptr;
    return m_hWnd->isAncestorOf(pFocus) ? pFocus : nullptr;
}

} // namespace ov
