/*
 * Registers two application-wide shortcuts in the constructor; their lambdas step forward and back
 * through the sub-windows, with the area itself passed as their owner.
 */
#include "QtKit/Views/OVQtMdiArea.h"

#include "QtKit/Shortcut.h"

#include <QtGui/QKeySequence>

namespace ov {

OVQtMdiArea::OVQtMdiArea(QWidget* parent) : QMdiArea(parent)
{
    AddShortcut(QKeySequence(QKeySequence::NextChild), this, [this] { activateNextSubWindow(); },
                Qt::ApplicationShortcut);
    AddShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this, [this] { activatePreviousSubWindow(); },
                Qt::ApplicationShortcut);
}

} // namespace ov
