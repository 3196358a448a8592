#pragma once

// The follow-up events of the event translator (Qt2MfcEventFilter): after a
// mouse move it posts a set-cursor event, after a key press or committed
// input-method text a character event, each to the watched object again.

#include "Mac/MacMFC/Windows/WndEventBridge.h"
#include "QtKit/TaskEvent.h"

#include <QtCore/QPoint>
#include <QtCore/QString>

namespace ov {

// Lets the window set its cursor; carries the screen position of the move.
class OVQtSetCursorEvent : public OVQtEvent {
public:
    explicit OVQtSetCursorEvent(const QPoint& globalPos);
    QPoint GetGlobalPos() const { return m_globalPos; }

private:
    QPoint m_globalPos;
};

// Typed or committed characters, delivered one handler call per code point.
class OVQtCharEvent : public OVQtEvent {
public:
    explicit OVQtCharEvent(const QString& text);
    QString GetText() const { return m_text; }

private:
    QString m_text;
};

} // namespace ov
