/*
 * Keeps the links between window objects: a map from control id to child, a parent pointer, and an
 * owner remembered by its widget. Frame and top-level lookups climb the parent pointers, while
 * descendant, focus and active-window lookups find a widget first and may give null if it has no
 * window object. AddChild and RemoveChild change only the map, so their callers look after the
 * parent pointer; ReleaseChildren clears both.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtWidgets/QApplication>

namespace ov {

// An id already in the map is taken over by the new child; the former one is neither deleted nor
// told.
void CWnd::AddChild(int nID, CWnd* pChild)
{
    if (pChild != nullptr)
        m_childMap[nID] = pChild;
}

void CWnd::RemoveChild(CWnd* pChild)
{
    for (auto entry = m_childMap.begin(); entry != m_childMap.end(); ++entry) {
        if (entry->second == pChild) {
            // Erasing invalidates the iterator, so the search ends here; an entry for the same
            // child under another id would stay.
            m_childMap.erase(entry);
            return;
        }
    }
}

CWnd* CWnd::FindChild(int nID) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    const auto entry = m_childMap.find(nID);
    return entry != m_childMap.end() ? entry->second : nullptr;
}

// The result 0 also stands for a child that is not in the map.
int CWnd::FindChildId(const CWnd* pChild) const
{
    for (const auto& entry : m_childMap) {
        if (entry.second == pChild)
            return entry.first;
    }
    return 0;
}

void CWnd::ReleaseChildren()
{
    // The loop takes the first entry afresh each time and erases it before OnDestroy, so a handler
    // that changes the map cannot upset an iterator or meet the same entry again. Only
    // auto-created children are deleted; others stay with whoever made them.
    while (!m_childMap.empty()) {
        CWnd* pChild = m_childMap.begin()->second;
        m_childMap.erase(m_childMap.begin());
        pChild->OnDestroy();
        pChild->DetachWidget();
        pChild->m_pParentWnd = nullptr;
        if (pChild->m_bAutoCreated)
            delete pChild;
    }
}

CWnd* CWnd::GetOwner() const
{
    return m_hOwnerWidget != nullptr ? FromWidget(m_hOwnerWidget) : m_pParentWnd;
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    // An owner without widget is stored as none, and GetOwner then falls back to the parent.
    m_hOwnerWidget = pOwnerWnd != nullptr ? pOwnerWnd->m_hWnd.data() : nullptr;
}

CWnd* CWnd::GetParentFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    for (CWnd* pAncestor = m_pParentWnd; pAncestor != nullptr; pAncestor = pAncestor->m_pParentWnd) {
        if (pAncestor->IsFrameWnd())
            return pAncestor;
    }
    return nullptr;
}

CWnd* CWnd::GetTopLevelFrame() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    CWnd* pFrame = IsFrameWnd() ? const_cast<CWnd*>(this) : GetParentFrame();
    if (pFrame == nullptr)
        return nullptr;
    // A frame without widget has no parent frame, which ends the walk.
    while (CWnd* pOuter = pFrame->GetParentFrame())
        pFrame = pOuter;
    return pFrame;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent)
{
    return pParent != nullptr ? pParent : AfxGetMainWnd();
}

// A window without parent gets null, not itself.
CWnd* CWnd::GetTopLevelParent() const
{
    CWnd* pAncestor = m_pParentWnd;
    if (pAncestor == nullptr)
        return nullptr;
    while (pAncestor->m_pParentWnd != nullptr)
        pAncestor = pAncestor->m_pParentWnd;
    return pAncestor;
}

CWnd* CWnd::GetDescendantWindow(QWidget* hWnd, int nID, BOOL bOnlyPerm)
{
    // The widget carrying the id first, its own descendants with the id
    // before it; then every child widget in turn.
    if (QWidget* hWndChild = FindControlWidget(hWnd, nID)) {
        if (GetTopWindow(hWndChild) != nullptr) {
            if (CWnd* pWndChild = GetDescendantWindow(hWndChild, nID, bOnlyPerm))
                return pWndChild;
        }
        if (CWnd* pWndChild = FromWidget(hWndChild))
            return pWndChild;
        // The id was found on a widget without window object. That ends the search unless
        // bOnlyPerm is set, in which case the child widgets are tried too.
        if (!bOnlyPerm)
            return nullptr;
    }
    for (QWidget* hWndChild = GetTopWindow(hWnd); hWndChild != nullptr;
         hWndChild = ::ov::GetWindow(hWndChild, GW_HWNDNEXT)) {
        if (CWnd* pWndChild = GetDescendantWindow(hWndChild, nID, bOnlyPerm))
            return pWndChild;
    }
    return nullptr;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    HWND hWnd = ::ov::GetWindow(m_hWnd, nCmd);
    return hWnd != nullptr ? FromWidget(hWnd) : nullptr;
}

CWnd* CWnd::GetLastActivePopup() const
{
    HWND hWnd = ::ov::GetLastActivePopup(m_hWnd);
    return hWnd != nullptr ? FromWidget(hWnd) : nullptr;
}

CWnd* CWnd::GetActiveWindow()
{
    QWidget* widget = ::ov::GetActiveWindow();
    return widget != nullptr ? FromWidget(widget) : nullptr;
}

CWnd* CWnd::GetForegroundWindow()
{
    return GetActiveWindow();
}

CWnd* CWnd::GetFocus()
{
    QWidget* widget = QApplication::focusWidget();
    return widget != nullptr ? FromWidget(widget) : nullptr;
}

BOOL CWnd::IsTopParentActive() const
{
    const CWnd* pTopParent = GetTopLevelParent();
    if (pTopParent == nullptr)
        return FALSE;
    return GetActiveWindow() == pTopParent->GetLastActivePopup();
}

} // namespace ov
