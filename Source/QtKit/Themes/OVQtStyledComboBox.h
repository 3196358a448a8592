#pragma once

// OVQtStyledComboBox: a combo box drawn by its own OVQtComboBoxStyle (owned
// by the box and deleted with it): picture arrow and centred label, with an
// arrow that can be hidden. Like a plain combo box, it builds its popup list
// only when the list is first needed. GUI thread only.

#include <QtWidgets/QComboBox>

namespace ov {

class OVQtStyledComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit OVQtStyledComboBox(QWidget* parent = nullptr);
    ~OVQtStyledComboBox() override;

    // Whether the arrow is drawn (and takes its place); the next paint
    // follows it. Shown at first.
    void SetArrowVisible(bool bVisible);
    bool IsArrowVisible() const { return m_bShowArrow; }

protected:
    // Draws the whole box as the style's combo-box control, without the
    // arrow while it is hidden.
    void paintEvent(QPaintEvent* event) override;
    // The style given at construction leaves the popup list unbuilt.
    void changeEvent(QEvent* event) override;

private:
    bool m_bShowArrow = true;
    // Set while the constructor gives the box its style.
    bool m_bTakingStyle = false;
};

} // namespace ov
