/*
 * Installs the custom tab row in the constructor, because QTabWidget must get its tab bar before
 * any tab is added.
 */
#include "QtKit/Palettes/OVQtBlueTabWidget.h"

#include "QtKit/Palettes/OVQtBlueTabBar.h"

namespace ov {

OVQtBlueTabWidget::OVQtBlueTabWidget(QWidget* parent)
    : QTabWidget(parent)
{
    auto* bar = new OVQtBlueTabBar(this);
    bar->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    bar->setDrawBase(false);
    setTabBar(bar);
}

OVQtBlueTabWidget::~OVQtBlueTabWidget() = default;

} // namespace ov
