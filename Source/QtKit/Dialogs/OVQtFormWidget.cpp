/*
 * Builds the form on this widget, whose QWidget part is ready first.
 */
#include "QtKit/Dialogs/OVQtFormWidget.h"

namespace ov {

OVQtFormWidget::OVQtFormWidget(OVQtUI* binding, QWidget* parent) : QWidget(parent), OVQtFormWidgetBase(binding, this)
{
}

OVQtFormWidget::~OVQtFormWidget() = default;

} // namespace ov
