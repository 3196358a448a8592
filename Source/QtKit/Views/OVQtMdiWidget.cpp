/*
 * Derives the size hint from the enclosing MDI area, looked up afresh on each call, and activates
 * the window when the pointer enters.
 */
#include "QtKit/Views/OVQtMdiWidget.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <algorithm>

namespace ov {

OVQtMdiWidget::OVQtMdiWidget(double widthFraction, double heightFraction, QWidget* parent)
    : QWidget(parent), m_widthFraction(widthFraction), m_heightFraction(heightFraction)
{
}

QSize OVQtMdiWidget::sizeHint() const
{
    const QSize own = QWidget::sizeHint();
    auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = subWindow != nullptr ? subWindow->mdiArea() : nullptr;
    if (area == nullptr)
        return own;
    const QSize areaSize = area->rect().size();
    // With an area 1000 wide, a fraction of 0.75 and an own width of 400 the hint is 750 wide; an
    // own width of 800 would win.
    return QSize(std::max(own.width(), static_cast<int>(areaSize.width() * m_widthFraction)),
                 std::max(own.height(), static_cast<int>(areaSize.height() * m_heightFraction)));
}

void OVQtMdiWidget::enterEvent(QEvent* event)
{
    if (QApplication::activeWindow() != nullptr || QApplication::focusWidget() != nullptr)
        activateWindow();
    QWidget::enterEvent(event);
}

} // namespace ov
