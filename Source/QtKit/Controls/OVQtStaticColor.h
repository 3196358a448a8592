#pragma once

// OVQtStaticColor: the colour swatch of Designer forms (kind 'StCr'), a
// plain frame whose background the window layer's CStaticColor paints.
// GUI thread only.

#include <QtWidgets/QFrame>

namespace ov {

class OVQtStaticColor : public QFrame {
    Q_OBJECT

public:
    explicit OVQtStaticColor(QWidget* parent = nullptr);
};

} // namespace ov
