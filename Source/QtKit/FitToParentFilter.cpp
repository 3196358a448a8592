/*
 * Ties a child's geometry to its container's resizes, taking the new size from the event. Nothing
 * is set at installation, so the child keeps its geometry until the first resize.
 */
#include "QtKit/FitToParentFilter.h"

#include "QtKit/LambdaEventFilter.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QWidget>

namespace ov {

QObject* InstallFitToParentFilter(QObject* object, QWidget* child)
{
    auto* filter = new LambdaEventFilter(object);
    // The child may go before its container.
    const QPointer<QWidget> fitted(child);
    filter->AddHandler(QEvent::Resize, [fitted](QObject*, QEvent* event) {
        if (fitted != nullptr)
            fitted->setGeometry(QRect(QPoint(0, 0), static_cast<QResizeEvent*>(event)->size()));
        return false;
    });
    object->installEventFilter(filter);
    return filter;
}

} // namespace ov
