/*
 * Registers one handler for wheel turns and one for key presses; each returns true for an event it
 * used up and false to let it pass.
 */
#include "QtKit/Controls/OVQtStepSpinFilter.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAbstractSpinBox>

namespace ov {

OVQtStepSpinFilter::OVQtStepSpinFilter(QAbstractSpinBox* spinBox, QObject* parent)
    : LambdaEventFilter(parent), m_spinBox(spinBox)
{
    AddHandler(QEvent::Wheel, [this](QObject*, QEvent* event) {
        // The QPointer turns null when the spin box is deleted, so the filter may outlive it.
        if (m_spinBox == nullptr)
            return false;
        if (static_cast<QWheelEvent*>(event)->angleDelta().y() > 0)
            m_spinBox->stepUp();
        else
            m_spinBox->stepDown();
        event->accept();
        return true;
    });
    AddHandler(QEvent::KeyPress, [this](QObject*, QEvent* event) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (m_spinBox == nullptr || (key != Qt::Key_Up && key != Qt::Key_Down))
            return false;
        if (key == Qt::Key_Up)
            m_spinBox->stepUp();
        else
            m_spinBox->stepDown();
        event->accept();
        return true;
    });
}

} // namespace ov
