#pragma once

// OVQtSpinBox: the integer spin box of Designer forms (kind 'Spin').
//
// It carries a hidden line edit, its buddy, which the dialog factories give
// a control id of its own: MFC-style code reads and writes the number as the
// text of an edit control and the spin box follows; the buddy's text follows
// the spin box's value changes in turn. The buddy is a child of the spin
// box, which owns it; a text that is not a number reads as 0 (then clamped
// to the range).
//
// Inverted (set by the spin-button control for a range given upper bound
// first, never cleared): the arrows and step keys count the other way, and
// the arrows are enabled as their new direction allows.
//
// GUI thread only.

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

namespace ov {

class OVQtSpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit OVQtSpinBox(QWidget* parent = nullptr);

    QLineEdit* GetBuddyEdit() const { return m_buddyEdit; }

    bool IsInverted() const { return m_inverted; }
    void SetInverted(bool inverted) { m_inverted = inverted; }

    // Steps by -steps while inverted.
    void stepBy(int steps) override;

protected:
    // While inverted: none when read-only, both when wrapping, otherwise up
    // above the minimum and down below the maximum.
    StepEnabled stepEnabled() const override;

private:
    QLineEdit* m_buddyEdit;
    bool m_inverted = false;
};

} // namespace ov
