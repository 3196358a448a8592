#pragma once

// OVQtBlueTabBar: the tab row of the main window's tab bar, whose tabs are
// all as wide as the widest one seen so far. GUI thread only.

#include <QtWidgets/QTabBar>

namespace ov {

class OVQtBlueTabBar : public QTabBar {
    Q_OBJECT

public:
    using QTabBar::QTabBar;

protected:
    // The ordinary hint of the tab with the widest width seen so far.
    QSize tabSizeHint(int index) const override;

private:
    mutable int m_nWidestWidth = 0;
    mutable int m_nWidestIndex = 0;
};

} // namespace ov
