#pragma once

// The event translator of a window object: installed as the event filter of
// one watched Qt object (by default the window's widget), it turns the Qt
// events the window subscribed to into direct calls of the window's handler
// operations, tells Qt from the handled flag whether to go on with the event,
// and refreshes every command's state after input. GUI thread only.

#include "Mac/MacMFC/Windows/WndEventBridge.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <set>
#include <vector>

namespace ov {

class Qt2MfcEventFilter : public QObject, public IWndEventTranslator {
    Q_OBJECT
public:
    // A translator for the window, without parent, with nothing subscribed
    // and the handled flag set.
    explicit Qt2MfcEventFilter(IWndEventHandlers* window);

    void AddEventTypes(const std::vector<int>& types) override;
    void SetHandled(BOOL handled) override;
    void Release() override;

    // Installs the translator as the object's event filter; Release takes it
    // off again.
    void Install(QObject* watched);

    IWndEventHandlers* GetWindow() const { return m_window; }
    bool IsHandled() const { return m_handled; }
    const std::set<int>& GetEventTypes() const { return m_eventTypes; }

    // For a subscribed type that the translator knows, while it has a window:
    // calls the window's handler and answers the handled flag (false lets Qt
    // go on with the event). Every other event passes on (false).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Calls the handlers of a subscribed event; false for a type the
    // translator does not know. Sets refresh when the commands' state is to
    // be refreshed afterwards.
    bool Translate(const QPointer<QObject>& watched, QEvent* event, bool& refresh);

    IWndEventHandlers* m_window;
    QPointer<QObject> m_watched;
    std::set<int> m_eventTypes;
    bool m_handled = true;
};

// The Windows virtual-key code of a Qt key code: 0 for codes above 0x1FFFFFF
// and for keys the key map does not hold.
unsigned VirtualKeyFromQtKey(int qtKey);

} // namespace ov
