/*
 * Gives Qt widgets the handle functions of Win32: control ids, searching, walking the widget tree,
 * focus queries and messages. A control is a widget whose dynamic property holds a ControlID;
 * GetControlIDProperty reads it, and the id, window and search functions build on that. A widget
 * without a ControlID, or one of the view kind, counts as a window. Sent messages go straight to
 * the CWnd, while posted ones become either a delayed close or a command. The remaining functions
 * are fixed answers that touch no widget.
 */
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <array>
#include <iterator>

namespace ov {

namespace {

// The kinds FindControlWidget tries, in order: with two descendants of the
// same id, the one whose kind comes first wins.
constexpr std::array<UINT, 18> kControlKindOrder = {
    kKindEdit,       kKindComboBox,   kKindEditComboBox, kKindCheckBox,   kKindStatic,           kKindStaticColor,
    kKindGroupBox,   kKindPushButton, kKindTreeCtrl,     kKindListBox,    kKindSpin,             kKindDoubleSpin,
    kKindScrollBar,  kKindSlider,     kKindTabCtrl,      kKindRadioButton, kKindGroupRadioButton, kKindWidget,
};

// The widget's neighbour among its parent's widget children, step +1 or -1.
HWND SiblingWidget(HWND hWnd, int step)
{
    const QObject* parent = hWnd->parent();
    if (parent == nullptr)
        return nullptr;
    const QObjectList& children = parent->children();
    // Children are kept in one list together with layouts, timers and other objects. From A in [A,
    // layout, B], a step of +1 passes over the layout and returns B.
    int index = children.indexOf(hWnd);
    if (index < 0)
        return nullptr;
    for (index += step; index >= 0 && index < children.size(); index += step) {
        if (children.at(index)->isWidgetType())
            return static_cast<QWidget*>(children.at(index));
    }
    return nullptr;
}

} // namespace

// The result is an error flag: FALSE means a ControlID was found, TRUE that there is none. pValue
// may be null for a mere test and is left alone on failure.
BOOL GetControlIDProperty(HWND hWnd, ControlID* pValue)
{
    if (IsPlacementHandle(hWnd))
        return TRUE;
    const QVariant value = hWnd->property(kControlIDProperty);
    const int typeId = ControlIDMetaType();
    // A property of a built-in type, such as a plain int, is refused here rather than converted.
    if (!value.isValid() || static_cast<int>(value.type()) != QVariant::UserType || !value.canConvert(typeId))
        return TRUE;
    if (pValue != nullptr)
        *pValue = qvariant_cast<ControlID>(value);
    return FALSE;
}

BOOL HasControlID(HWND hWnd)
{
    return GetControlIDProperty(hWnd, nullptr) == FALSE;
}

int GetDlgCtrlID(HWND hWnd)
{
    ControlID value;
    // 0 stands both for a widget without a ControlID and for a control whose id is 0; HasControlID
    // tells them apart.
    return GetControlIDProperty(hWnd, &value) == FALSE ? value.id : 0;
}

BOOL IsWindowWidget(HWND hWnd)
{
    if (IsPlacementHandle(hWnd))
        return FALSE;
    ControlID value;
    // The kind is looked at only after a successful read; the order of the two tests matters.
    return GetControlIDProperty(hWnd, &value) != FALSE || value.kind == kKindView;
}

BOOL IsWindow(HWND hWnd)
{
    return !IsPlacementHandle(hWnd);
}

int SetDlgCtrlID(HWND hWnd, const ControlID& value)
{
    if (!IsPlacementHandle(hWnd)) {
        ControlIDMetaType();
        // Replaces the whole ControlID, kind included. To change only the id, read the old value
        // first, as SetWindowLongA does.
        hWnd->setProperty(kControlIDProperty, QVariant::fromValue(value));
    }
    return 0;
}

// Uses the same reversed result as GetControlIDProperty: FALSE means found. pFound may be null
// when only the existence matters, and is cleared first so that a failed search leaves null.
BOOL FindChildControl(HWND hParent, const ControlID& wanted, HWND* pFound)
{
    if (pFound != nullptr)
        *pFound = nullptr;
    if (IsPlacementHandle(hParent))
        return TRUE;
    // The search covers descendants at every depth, not just direct children, and stops at the
    // first match.
    for (QWidget* child : hParent->findChildren<QWidget*>()) {
        ControlID value;
        if (GetControlIDProperty(child, &value) == FALSE && value == wanted) {
            if (pFound != nullptr)
                *pFound = child;
            return FALSE;
        }
    }
    return TRUE;
}

HWND FindControlWidget(HWND hParent, int nID)
{
    // Only windows and views are searched. Any other parent goes straight to the warning, as does
    // an id that is not found.
    if (IsWindowWidget(hParent)) {
        // One walk: the first descendant of each kind, the best-ranked kind wins.
        HWND found = nullptr;
        // Starting at the list's size means that a kind missing from the list, which gets that
        // same rank, can never be chosen.
        auto foundRank = kControlKindOrder.size();
        for (QWidget* child : hParent->findChildren<QWidget*>()) {
            ControlID value;
            if (GetControlIDProperty(child, &value) != FALSE || value.id != nID)
                continue;
            const auto rank = static_cast<std::size_t>(
                std::distance(kControlKindOrder.begin(),
                              std::find(kControlKindOrder.begin(), kControlKindOrder.end(), value.kind)));
            // If a static (rank 4) is met first and an edit (rank 0) with the same id later, the
            // edit replaces it. The strict comparison keeps the first of two widgets of equal
            // rank.
            if (rank < foundRank) {
                found = child;
                foundRank = rank;
            }
        }
        if (found != nullptr)
            return found;
    }
    NotImplementedWarn("HiView API", __FILE__, __LINE__);
    return nullptr;
}

HWND GetWindow(HWND hWnd, UINT nCmd)
{
    // Controls are refused, so this cannot be used to step from one dialog control to the next.
    if (!IsWindowWidget(hWnd))
        return nullptr;
    switch (nCmd) {
    case GW_HWNDNEXT:
        return SiblingWidget(hWnd, 1);
    case GW_HWNDPREV:
        return SiblingWidget(hWnd, -1);
    case GW_CHILD:
        return GetTopWindow(hWnd);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    if (IsPlacementHandle(hWnd))
        return nullptr;
    // Looks at direct children only and returns the first widget in Qt's child order, hidden or
    // not.
    for (QObject* child : hWnd->children()) {
        if (child->isWidgetType())
            return static_cast<QWidget*>(child);
    }
    return nullptr;
}

HWND GetParent(HWND hWnd)
{
    if (IsPlacementHandle(hWnd))
        return nullptr;
    // A control answers with its Qt parent. A widget without a ControlID answers with the main
    // window instead, whatever its Qt parent is, or null while there is no main window.
    if (HasControlID(hWnd))
        return hWnd->parentWidget();
    const CWnd* pMainWnd = AfxGetMainWnd();
    return pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
}

BOOL IsChild(HWND hParent, HWND hWnd)
{
    if (IsPlacementHandle(hWnd))
        return FALSE;
    // Only a direct child counts; a widget nested deeper gives FALSE.
    return hWnd->parent() == hParent && hParent != nullptr;
}

HWND GetLastActivePopup(HWND hWnd)
{
    return IsWindowWidget(hWnd) && hWnd == QApplication::activeWindow() ? hWnd : nullptr;
}

HWND GetActiveWindow()
{
    // A window opened now over a hidden one would go with it when it is
    // deleted.
    QWidget* widget = QApplication::activeWindow();
    // Climbs from a hidden window to the window holding its parent. A hidden dialog over a visible
    // main window therefore yields the main window, and a hidden window without a parent yields
    // null.
    while (widget != nullptr && !widget->isVisible())
        widget = widget->parentWidget() != nullptr ? widget->parentWidget()->window() : nullptr;
    return widget;
}

HWND GetFocus()
{
    return QApplication::focusWidget();
}

QMdiSubWindow* FindMdiSubWindow(HWND hWnd)
{
    if (IsPlacementHandle(hWnd))
        return nullptr;
    // The walk begins with the widget itself, so a subwindow finds itself.
    for (QWidget* widget = hWnd; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(widget))
            return subWindow;
    }
    return nullptr;
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Calls the window procedure at once, without a queue, so the result is available to the
    // caller.
    return pWnd != nullptr ? pWnd->WindowProc(nMsg, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM)
{
    // Closing is the one message that uses the window. For all others the message number is
    // dropped and wParam is taken as a command id.
    if (nMsg == WM_CLOSE) {
        if (hWnd == nullptr || IsPlacementHandle(hWnd))
            return FALSE;
        // The window closes as the user's close would, once the running
        // message is done: the widget may be gone by then.
        const QPointer<QWidget> target(hWnd);
        // The zero timer fires only after control returns to the event loop. With hWnd as its
        // context, Qt drops the call if the widget is destroyed first.
        QTimer::singleShot(0, hWnd, [target] {
            if (target != nullptr)
                target->close();
        });
        return TRUE;
    }
    // TRUE is returned even when there is no command object to take the command, so it does not
    // prove delivery.
    if (ICommandActions* actions = AfxGetCommandActions())
        actions->PostCommand(static_cast<UINT>(wParam));
    return TRUE;
}

LRESULT DefFrameProcA(HWND, HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

int GetClassNameA(HWND, LPSTR, int)
{
    // A length of 0 with the buffer unwritten: callers must not read the buffer.
    return 0;
}

int IsDialogMessageA(HWND, tagMSG*)
{
    // 0 says the message was not consumed, so a message loop goes on to dispatch it as usual.
    return 0;
}

BOOL MapDialogRect(HWND, tagRECT*)
{
    return TRUE;
}

int ScrollWindowEx(HWND, int, int, const tagRECT*, const tagRECT*, CRgn*, tagRECT*, UINT)
{
    return 0;
}

int TranslateAcceleratorA(HWND, HACCEL, tagMSG*)
{
    // No accelerator is matched here; as with IsDialogMessageA, 0 leaves the message to the
    // caller.
    return 0;
}

int TranslateMDISysAccel(HWND, tagMSG*)
{
    return 0;
}

} // namespace ov
