#pragma once

// OVQtEditComboBox: the editable combo box of Designer forms (kind 'ComE'),
// a QComboBox with a line edit. GUI thread only.

#include <QtWidgets/QComboBox>

namespace ov {

class OVQtEditComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit OVQtEditComboBox(QWidget* parent = nullptr);
};

} // namespace ov
