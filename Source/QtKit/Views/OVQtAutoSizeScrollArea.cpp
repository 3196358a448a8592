/*
 * Takes the size hint from the content widget, lets one axis shrink to zero according to the
 * orientation code, and hands wheel events to the scroll bar of that direction.
 */
#include "QtKit/Views/OVQtAutoSizeScrollArea.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

namespace ov {

OVQtAutoSizeScrollArea::OVQtAutoSizeScrollArea(QWidget* parent, int nOrientation)
    : QScrollArea(parent)
    , m_nOrientation(nOrientation)
{
}

QSize OVQtAutoSizeScrollArea::sizeHint() const
{
    const QWidget* content = widget();
    return content != nullptr ? content->sizeHint() : QScrollArea::sizeHint();
}

QSize OVQtAutoSizeScrollArea::minimumSizeHint() const
{
    QSize size = QScrollArea::minimumSizeHint();
    if (m_nOrientation == kHorizontal)
        size.setWidth(0);
    else
        size.setHeight(0);
    return size;
}

void OVQtAutoSizeScrollArea::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = m_nOrientation == kHorizontal ? horizontalScrollBar() : verticalScrollBar();
    // sendEvent delivers at once and does not take ownership, so the caller's event can be passed
    // on as it is.
    QCoreApplication::sendEvent(bar, event);
}

} // namespace ov
