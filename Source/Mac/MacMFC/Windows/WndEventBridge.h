#pragma once

// The bridge between Qt events and window objects. An event translator,
// installed as the event filter of a widget (or other Qt object), turns the
// Qt events its window subscribed to into direct calls of the window's
// handler operations. The translator belongs to the Qt kit, which builds on
// the framework; the framework sees it only through the interfaces below.
// GUI thread only.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/WinTypes.h"

#include <vector>

class QObject;

namespace ov {

class CWnd;

// Flag bits of mouse and wheel handlers besides the Win32 MK_ ones: the Meta
// (Windows) key, and for wheel calls the horizontal wheel.
constexpr UINT MK_META = 0x4000;
constexpr UINT MK_HWHEEL = 0x8000;

// The translator's own follow-up events, which a window subscribes to like
// Qt's: the set-cursor request after a mouse move and the characters after a
// key press or committed input-method text.
constexpr int kSetCursorEventType = 1001;
constexpr int kCharEventType = 1002;

// The handler operations the translator calls, one per translated Qt event.
// CWnd implements them with its message-handler defaults; a handler that
// leaves an event to Qt calls CWnd::Default, which clears the handled flag of
// the window's translators. Points are client coordinates of the watched
// widget, except for wheel and context-menu calls, which get screen
// coordinates.
class IWndEventHandlers {
public:
    virtual ~IWndEventHandlers() = default;

    // The window object itself, and its nearest frame ancestor (none when it
    // has none), as the handlers that name a window receive them.
    virtual CWnd* GetHandlerWnd() = 0;
    virtual CWnd* GetHandlerParentFrame() = 0;

    virtual int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message) = 0;
    virtual void OnLButtonDown(UINT flags, CPoint point) = 0;
    virtual void OnLButtonUp(UINT flags, CPoint point) = 0;
    virtual void OnLButtonDblClk(UINT flags, CPoint point) = 0;
    virtual void OnRButtonDown(UINT flags, CPoint point) = 0;
    virtual void OnRButtonUp(UINT flags, CPoint point) = 0;
    virtual void OnRButtonDblClk(UINT flags, CPoint point) = 0;
    virtual void OnMButtonDown(UINT flags, CPoint point) = 0;
    virtual void OnMButtonUp(UINT flags, CPoint point) = 0;
    virtual void OnMButtonDblClk(UINT flags, CPoint point) = 0;
    virtual void OnMouseMove(UINT flags, CPoint point) = 0;
    virtual void OnMouseLeave() = 0;
    // delta: eighths of a degree, 120 per notch of a common wheel.
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) = 0;
    virtual void OnContextMenu(CWnd* window, CPoint screenPoint) = 0;
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) = 0;

    // Virtual-key code (0 for a key without one), the key's repeat count, flags.
    virtual void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) = 0;
    virtual void OnKeyUp(UINT virtualKey, UINT repeatCount, UINT flags) = 0;
    // One Unicode code point.
    virtual void OnChar(UINT codePoint, UINT repeatCount, UINT flags) = 0;

    virtual void OnMove(int x, int y) = 0;
    virtual void OnSize(UINT type, int width, int height) = 0;
    virtual void OnShowWindow(BOOL show, UINT status) = 0;
    virtual void OnClose() = 0;
};

// One translator per window object and watched Qt object.
class IWndEventTranslator {
public:
    // Subscribes Qt event types; types already subscribed stay once. The
    // subscription only grows.
    virtual void AddEventTypes(const std::vector<int>& types) = 0;
    // The handled flag: set before each translated event, cleared by a
    // handler (CWnd::Default) to let Qt go on with the event.
    virtual void SetHandled(BOOL handled) = 0;
    // Lets go of the window: the translator leaves the watched object's
    // event filters, forgets the window (later events pass untouched) and is
    // deleted later through the event loop. Call at most once.
    virtual void Release() = 0;

protected:
    ~IWndEventTranslator() = default;
};

// Creates the translator of the window for the watched object and installs
// it as the object's event filter; it translates nothing until types are
// subscribed. Owned by the window object, which lets go of it by Release.
IWndEventTranslator* AfxCreateEventTranslator(IWndEventHandlers* window, QObject* watched);

} // namespace ov
