#pragma once

// Keyboard shortcuts bound to a function. GUI thread only.

#include <QtCore/Qt>

#include <functional>

class QKeySequence;
class QShortcut;
class QWidget;

namespace ov {

// A QShortcut owned by the parent, with the key sequence and context, whose
// activation calls the function directly (the shortcut being the
// connection's context, so the call ends with the shortcut). Qt::
// WindowShortcut fires within the parent's window only, Qt::
// ApplicationShortcut in every window of the application.
QShortcut* AddShortcut(const QKeySequence& keySequence, QWidget* parent, std::function<void()> function,
                       Qt::ShortcutContext context = Qt::WindowShortcut);

} // namespace ov
