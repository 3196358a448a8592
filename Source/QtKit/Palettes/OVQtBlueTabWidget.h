#pragma once

// OVQtBlueTabWidget: the tab widget of the main window's tab bar, with an
// OVQtBlueTabBar as its tab row (named "qt_tabwidget_tabbar", no base
// line). GUI thread only.

#include <QtWidgets/QTabWidget>

namespace ov {

class OVQtBlueTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit OVQtBlueTabWidget(QWidget* parent = nullptr);
    ~OVQtBlueTabWidget() override;
};

} // namespace ov
