/*
 * Creates a shortcut under a parent widget and ties its activation to a caller's function.
 */
#include "QtKit/Shortcut.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QShortcut>

#include <utility>

namespace ov {

QShortcut* AddShortcut(const QKeySequence& keySequence, QWidget* parent, std::function<void()> function,
                       Qt::ShortcutContext context)
{
    auto* shortcut = new QShortcut(parent);
    shortcut->setKey(keySequence);
    shortcut->setContext(context);
    // The connection keeps the moved function, so whatever it captures lives until the shortcut is
    // destroyed.
    QObject::connect(shortcut, &QShortcut::activated, shortcut, std::move(function), Qt::DirectConnection);
    return shortcut;
}

} // namespace ov
