#pragma once

// OVQtMdiArea: the main window's MDI area, which holds every document window.
// Next-child key sequence and Ctrl+Shift+Tab cycle through its sub-windows
// from anywhere in the application. GUI thread only.

#include <QtWidgets/QMdiArea>

namespace ov {

class OVQtMdiArea : public QMdiArea {
    Q_OBJECT

public:
    explicit OVQtMdiArea(QWidget* parent = nullptr);
};

} // namespace ov
