#pragma once

// OVQtRadioButtonG: a radio button of a button group (the QButtonGroup a
// form puts it in). The group acts as one control: enabling or disabling
// one button does the same to every button of its group, and the checked
// button is read and set by its position in the group. A button without
// group acts alone. GUI thread only.

#include <QtWidgets/QRadioButton>

class QAbstractButton;

namespace ov {

class OVQtRadioButtonG : public QRadioButton {
    Q_OBJECT

public:
    explicit OVQtRadioButtonG(QWidget* parent = nullptr);

    // The position, in the button's group (in the order the buttons were
    // added), of the first checked button; -1 when none is checked, the
    // group is empty or the button has none.
    static int GetCheckedIndex(const QAbstractButton* button);
    // Checks the button at that position of the button's group (an
    // exclusive group unchecks the others); nothing for a button without
    // group or a position outside the group.
    static void SetCheckedIndex(const QAbstractButton* button, int index);

protected:
    // An enabled-state change passes to every button of the group.
    void changeEvent(QEvent* event) override;
};

} // namespace ov
