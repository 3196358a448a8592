/*
 * Forwards construction to QSlider, which starts vertical when given no orientation.
 */
#include "QtKit/Views/OVQtScrollBar.h"

namespace ov {

OVQtScrollBar::OVQtScrollBar(QWidget* parent) : QSlider(parent)
{
}

OVQtScrollBar::OVQtScrollBar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
}

} // namespace ov
