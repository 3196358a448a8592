#pragma once

// Services of the Qt user-interface kit that the framework calls. The kit
// (QtKit/) builds on the framework, which therefore may not include it: the
// services are declared here and implemented by the kit.

#include <functional>

class QEvent;
class QObject;
class QString;

namespace ov {

// Runs the function later on the GUI thread: posts it as a task event to the
// application object, after the events already queued. Callable from any
// thread; returns at once. The function must hold copies or weak references
// of what it uses, never references to the poster's stack.
void AfxPostTask(std::function<void()> task);

// Installs on the object an event filter, owned by the object, that answers
// events of the type with the handler's result (true consumes the event);
// other events pass on. Returns the filter. GUI thread only.
QObject* AfxInstallEventHandler(QObject* object, int eventType,
                                std::function<bool(QObject* watched, QEvent* event)> handler);

// The style sheet of a context menu's title row in the current theme; empty
// while no theme is installed. GUI thread only.
QString AfxMenuTitleStyleSheet();

} // namespace ov
