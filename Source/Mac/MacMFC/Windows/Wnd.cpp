/*
 * Ties a window object to a QWidget in both directions: the object holds the widget in guarded
 * pointers, and the widget carries the object's address in a dynamic property that FromWidget
 * reads back. Attaching writes that property and finds the parent through the parent widget's own
 * property. Detaching and destruction clear it first, so lookups stop reaching the object before
 * it lets the widget go.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtCore/QVariant>

namespace ov {

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// The capture window of the layer; no Qt mouse grab stands behind it.
CWnd* g_pCaptureWnd = nullptr;

} // namespace

CWnd::CWnd() = default;

CWnd::CWnd(QWidget* widget)
{
    // Placement values such as 1 or -1 are no addresses, so they must stay out of m_hWnd, whose
    // QPointer would dereference them.
    if (IsPlacementHandle(widget)) {
        m_hPlacement = widget;
        return;
    }
    m_hWnd = widget;
    BindWidget();
}

CWnd::~CWnd()
{
    UnbindWidget();
    // Derived parts are already destroyed here, so the call names CWnd's own version.
    if (m_hWnd != nullptr)
        CWnd::DestroyWindow();
    if (m_pParentWnd != nullptr)
        m_pParentWnd->RemoveChild(this);
    ReleaseChildren();
    m_timers.clear();
    ReleaseAllTranslators();
    // Without this, GetCapture would go on returning a deleted window.
    if (g_pCaptureWnd == this)
        g_pCaptureWnd = nullptr;
}

HWND CWnd::GetSafeHwnd() const
{
    return m_hWnd != nullptr ? m_hWnd.data() : m_hPlacement;
}

BOOL CWnd::BindWidget()
{
    if (m_hWnd == nullptr)
        return FALSE;
    // Stored from a CWnd pointer as void*, which lets FromWidget cast straight back to CWnd*;
    // another base's address could differ.
    m_hWnd->setProperty(kWndProperty, QVariant::fromValue(static_cast<void*>(this)));
    return TRUE;
}

void CWnd::UnbindWidget()
{
    if (m_hWnd != nullptr)
        m_hWnd->setProperty(kWndProperty, QVariant());
}

CWnd* CWnd::FromWidget(const QObject* object)
{
    const auto value = reinterpret_cast<INT_PTR>(object);
    if (value >= -2 && value <= 1)
        return nullptr;
    QVariant property = object->property(kWndProperty);
    if (!property.isValid())
        return nullptr;
    if (property.userType() != QMetaType::VoidStar && !property.convert(QMetaType::VoidStar))
        return nullptr;
    return static_cast<CWnd*>(property.value<void*>());
}

BOOL CWnd::Attach(QWidget* widget)
{
    if (IsPlacementHandle(widget))
        return FALSE;
    m_hWnd = widget;
    BindWidget();
    m_pParentWnd = FromWidget(widget->parentWidget());
    m_hOuterWidget = widget;
    m_hControlWidget = IsWindowWidget(widget) ? nullptr : widget;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    QWidget* widget = FindControlWidget(pParent->GetSafeHwnd(), static_cast<int>(nID));
    if (widget == nullptr)
        return FALSE;
    Attach(widget);
    PrepareWidget();
    // A control nested in a container with its own window object is registered there, not with
    // pParent. Otherwise pParent takes both roles, so the destructor's RemoveChild looks in the
    // map that holds this object.
    CWnd* pOwner = m_pParentWnd != nullptr ? m_pParentWnd : pParent;
    pOwner->AddChild(static_cast<int>(nID), this);
    if (m_pParentWnd == nullptr)
        m_pParentWnd = pParent;
    return TRUE;
}

QWidget* CWnd::DetachWidget()
{
    UnbindWidget();
    OnBeforeDestroy();
    QWidget* widget = m_hWnd;
    if (widget != nullptr) {
        m_hWnd = nullptr;
        ReleaseTranslator(widget);
        m_hControlWidget = nullptr;
        m_hOuterWidget = nullptr;
    }
    return widget;
}

CWnd* CWnd::SetCapture(CWnd* pWnd)
{
    CWnd* previous = g_pCaptureWnd;
    g_pCaptureWnd = pWnd;
    return previous;
}

CWnd* CWnd::GetCapture()
{
    return g_pCaptureWnd;
}

QObject* CWnd::GetConnectionContext()
{
    if (m_pConnectionContext == nullptr)
        m_pConnectionContext = std::make_unique<QObject>();
    return m_pConnectionContext.get();
}

BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    return nullptr;
}

void CWnd::OnDraw(CDC*)
{
}

void CWnd::ConnectWidget()
{
    // Repeated calls leave the count at 1.
    if (m_hWnd != nullptr && m_nAttachCount == 0)
        m_nAttachCount = 1;
}

} // namespace ov
