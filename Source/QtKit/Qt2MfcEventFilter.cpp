/*
 * Translates subscribed Qt events into calls of a window's handlers. An event enters eventFilter,
 * which sets the handled flag, lets Translate call the handlers, refreshes the command states if
 * asked and then answers Qt from the flag. Cursor and character handling take a second trip:
 * Translate posts its own events to the watched object, and they come back through the same
 * filter, so their types must be subscribed too. Handlers may release the translator or destroy
 * the watched object midway, which is why both are checked again after calls.
 */
#include "QtKit/Qt2MfcEventFilter.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/KeyMaps.h"
#include "QtKit/InputEvents.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QMoveEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QWheelEvent>

#include <cstdint>

namespace ov {

namespace {

// The flag word of mouse and wheel handlers: the buttons held at the time of
// the event and the keyboard modifiers. Alt, the keypad modifier and the
// extra mouse buttons set no bit.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    // Qt leaves the released button out of buttons(), so a left release with Shift held gives
    // MK_SHIFT without MK_LBUTTON.
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    // On macOS Qt by default reports the Command key as ControlModifier and the Control key as
    // MetaModifier.
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    if (modifiers & Qt::MetaModifier)
        flags |= MK_META;
    return flags;
}

// Posts a follow-up event to the watched object, unless a handler destroyed
// it; Qt delivers it after the events already queued.
void PostFollowUp(const QPointer<QObject>& watched, QEvent* event)
{
    // postEvent takes ownership of the event; in the other branch nobody would, so it is deleted
    // there.
    if (watched != nullptr)
        QCoreApplication::postEvent(watched, event);
    else
        delete event;
}

// Wheel deltas reach the handlers as signed 16-bit values (the low 16 bits).
short WheelDelta(int delta)
{
    // A delta of -120 passes through as 65416 and comes out as -120 again; 40000 would wrap to
    // -25536.
    return static_cast<short>(static_cast<std::uint16_t>(delta));
}

} // namespace

unsigned VirtualKeyFromQtKey(int qtKey)
{
    if (qtKey < 0 || qtKey > 0x1FFFFFF)
        return 0;
    // The map is built on the first lookup that finds it empty.
    if (QtKeyToVirtualKeyTable().empty())
        BuildQtToVirtualKeyMap();
    const auto& table = QtKeyToVirtualKeyTable();
    const auto found = table.find(qtKey);
    return found != table.end() ? found->second : 0;
}

// The translator has no parent, so it lives until Release is called on it.
IWndEventTranslator* AfxCreateEventTranslator(IWndEventHandlers* window, QObject* watched)
{
    auto* translator = new Qt2MfcEventFilter(window);
    translator->Install(watched);
    return translator;
}

Qt2MfcEventFilter::Qt2MfcEventFilter(IWndEventHandlers* window)
    : QObject(nullptr), m_window(window)
{
}

// Types gather in a set: repeated ones collapse, and later calls add to earlier ones.
void Qt2MfcEventFilter::AddEventTypes(const std::vector<int>& types)
{
    m_eventTypes.insert(types.begin(), types.end());
}

// Meant to be called from within a handler. The flag is set to true again before each translated
// event, so the choice holds for the current event only.
void Qt2MfcEventFilter::SetHandled(BOOL handled)
{
    m_handled = handled != FALSE;
}

void Qt2MfcEventFilter::Install(QObject* watched)
{
    if (watched == nullptr)
        return;
    m_watched = watched;
    watched->installEventFilter(this);
}

// May be called by a handler while eventFilter is still running on this object. Clearing the
// window stops further handler calls, and deleteLater keeps the object valid until the calls in
// progress have returned; a plain delete would pull it away from under them.
void Qt2MfcEventFilter::Release()
{
    if (m_watched != nullptr)
        m_watched->removeEventFilter(this);
    m_watched = nullptr;
    m_window = nullptr;
    deleteLater();
}

bool Qt2MfcEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (m_window == nullptr || m_eventTypes.count(event->type()) == 0)
        return QObject::eventFilter(watched, event);

    // A handler that never calls SetHandled therefore counts as having handled the event.
    m_handled = true;
    // A handler may destroy the watched object (a window closing itself);
    // Qt must then not deliver the event any further.
    const QPointer<QObject> watchedGuard(watched);
    bool refresh = false;
    if (!Translate(watchedGuard, event, refresh))
        return QObject::eventFilter(watched, event);
    // This runs after the handlers, so that the actions reflect what the handlers changed.
    if (refresh && AfxGetMainWnd() != nullptr) {
        if (ICommandActions* actions = AfxGetCommandActions())
            actions->UpdateAllActions();
    }
    return m_handled || watchedGuard == nullptr;
}

bool Qt2MfcEventFilter::Translate(const QPointer<QObject>& watched, QEvent* event, bool& refresh)
{
    // A handler may make the window let go of the translator; where a second
    // handler follows, the window is checked again.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Activation comes before the button handler, as a click in an inactive window expects;
        // the call may release the translator, hence the check below.
        m_window->OnMouseActivate(m_window->GetHandlerParentFrame(), 0, 0);
        const UINT flags = MouseFlags(mouse->buttons(), mouse->modifiers());
        const CPoint point(mouse->pos());
        if (m_window != nullptr) {
            switch (mouse->button()) {
            case Qt::LeftButton: m_window->OnLButtonDown(flags, point); break;
            case Qt::RightButton: m_window->OnRButtonDown(flags, point); break;
            case Qt::MiddleButton: m_window->OnMButtonDown(flags, point); break;
            default: break;
            }
        }
        event->setAccepted(m_handled);
        refresh = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const UINT flags = MouseFlags(mouse->buttons(), mouse->modifiers());
        const CPoint point(mouse->pos());
        switch (mouse->button()) {
        case Qt::LeftButton: m_window->OnLButtonUp(flags, point); break;
        case Qt::RightButton: m_window->OnRButtonUp(flags, point); break;
        case Qt::MiddleButton: m_window->OnMButtonUp(flags, point); break;
        default: break;
        }
        event->setAccepted(m_handled);
        refresh = true;
        return true;
    }
    // Qt sends this event in place of the second press, so a double click gives down, up, double
    // click, up, with no second OnLButtonDown.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const UINT flags = MouseFlags(mouse->buttons(), mouse->modifiers());
        const CPoint point(mouse->pos());
        switch (mouse->button()) {
        case Qt::LeftButton: m_window->OnLButtonDblClk(flags, point); break;
        case Qt::RightButton: m_window->OnRButtonDblClk(flags, point); break;
        case Qt::MiddleButton: m_window->OnMButtonDblClk(flags, point); break;
        default: break;
        }
        refresh = true;
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_window->OnMouseMove(MouseFlags(mouse->buttons(), mouse->modifiers()), CPoint(mouse->pos()));
        // The cursor event is queued behind the move and returns through this filter as
        // OnSetCursor. Refresh stays false here, so moving the mouse does not update every action.
        PostFollowUp(watched, new OVQtSetCursorEvent(mouse->globalPos()));
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The key code is 0 for keys missing from the map, and the handler is still called.
        m_window->OnKeyDown(VirtualKeyFromQtKey(key->key()), static_cast<UINT>(key->count()), 0);
        event->setAccepted(m_handled);
        // Posting the text makes OnChar come after OnKeyDown. The text is empty for keys such as
        // the arrows, and then no OnChar follows.
        PostFollowUp(watched, new OVQtCharEvent(key->text()));
        refresh = true;
        return true;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        m_window->OnKeyUp(VirtualKeyFromQtKey(key->key()), static_cast<UINT>(key->count()), 0);
        event->setAccepted(m_handled);
        refresh = true;
        return true;
    }
    case QEvent::Leave:
        m_window->OnMouseLeave();
        return true;
    case QEvent::Move: {
        const QPoint pos = static_cast<QMoveEvent*>(event)->pos();
        m_window->OnMove(pos.x(), pos.y());
        return true;
    }
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        m_window->OnSize(0, size.width(), size.height());
        return true;
    }
    case QEvent::Show:
        m_window->OnShowWindow(TRUE, 0);
        refresh = true;
        return true;
    case QEvent::Hide:
        m_window->OnShowWindow(FALSE, 0);
        refresh = true;
        return true;
    case QEvent::Close:
        m_window->OnClose();
        // The flag is inverted here. By default it is true, so the close event is ignored and kept
        // from the widget, and the window stays open unless OnClose closes it. A handler that
        // calls SetHandled(FALSE) gets the event accepted and passed on, and Qt closes the window.
        event->setAccepted(!m_handled);
        refresh = true;
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const UINT flags = MouseFlags(wheel->buttons(), wheel->modifiers());
        const CPoint screenPoint(wheel->globalPosition().toPoint());
        const QPoint delta = wheel->angleDelta();
        // Each axis with movement gets its own call, horizontal first: a delta of (120, -240)
        // gives 120 with MK_HWHEEL, then -240 without it.
        if (delta.x() != 0)
            m_window->OnMouseWheel(flags | MK_HWHEEL, WheelDelta(delta.x()), screenPoint);
        if (delta.y() != 0 && m_window != nullptr)
            m_window->OnMouseWheel(flags, WheelDelta(delta.y()), screenPoint);
        refresh = true;
        return true;
    }
    case QEvent::ContextMenu:
        m_window->OnContextMenu(m_window->GetHandlerWnd(),
                                CPoint(static_cast<QContextMenuEvent*>(event)->globalPos()));
        refresh = true;
        return true;
    case QEvent::InputMethod: {
        // Only committed text counts; text still being composed produces no characters. The commit
        // takes the same path to OnChar as typed keys.
        const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
        if (!commit.isEmpty())
            PostFollowUp(watched, new OVQtCharEvent(commit));
        refresh = true;
        return true;
    }
    default:
        break;
    }

    const int type = event->type();
    // The cast checks that an event with this type number really is of the expected class.
    if (type == kSetCursorEventType && dynamic_cast<OVQtSetCursorEvent*>(event) != nullptr) {
        m_window->OnSetCursor(m_window->GetHandlerWnd(), HTCLIENT, 0);
        return true;
    }
    if (auto* chars = type == kCharEventType ? dynamic_cast<OVQtCharEvent*>(event) : nullptr) {
        // Converting to UCS-4 gives one call per code point: U+1D11E, two UTF-16 units in the
        // string, arrives as a single OnChar. The window is checked each time because any
        // character may close it.
        for (const uint codePoint : chars->GetText().toUcs4()) {
            if (m_window == nullptr)
                break;
            m_window->OnChar(codePoint, 0, 0);
        }
        refresh = true;
        return true;
    }
    return false;
}

} // namespace ov
