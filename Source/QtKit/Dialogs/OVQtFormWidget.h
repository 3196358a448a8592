#pragma once

// OVQtFormWidget: a plain widget that shows a Designer form and owns its
// binding; the base of the program's form panels. GUI thread only.

#include "QtKit/Dialogs/OVQtFormWidgetBase.h"

#include <QtWidgets/QWidget>

namespace ov {

class OVQtFormWidget : public QWidget, public OVQtFormWidgetBase {
    Q_OBJECT

public:
    // Builds the binding's form on the new widget, whose children its
    // widgets become.
    explicit OVQtFormWidget(OVQtUI* binding, QWidget* parent = nullptr);
    ~OVQtFormWidget() override;
};

} // namespace ov
