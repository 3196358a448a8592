#pragma once

// An event filter that hands events of chosen types to function objects.
// Owned by its parent, the object it is usually installed on. GUI thread.

#include <QtCore/QObject>

#include <functional>
#include <map>

namespace ov {

class LambdaEventFilter : public QObject {
    Q_OBJECT
public:
    // Answers the filter's question: true consumes the event.
    using Handler = std::function<bool(QObject* watched, QEvent* event)>;

    explicit LambdaEventFilter(QObject* parent);

    // Stores the handler for the event type; a handler already stored for the
    // type stays and the new one is dropped. An empty handler is ignored.
    void AddHandler(int eventType, Handler handler);

    // The handler's answer for an event of a handled type; false otherwise.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<int, Handler> m_handlers;
};

} // namespace ov
