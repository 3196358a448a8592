#pragma once

// OVQtAutoSizeScrollArea: a scroll area that asks for the size of its
// content, may shrink to nothing across its scrolling direction's other
// axis, and turns every wheel turn into scrolling along its direction.
// GUI thread only.

#include <QtWidgets/QScrollArea>

namespace ov {

class OVQtAutoSizeScrollArea : public QScrollArea {
    Q_OBJECT

public:
    // Orientation codes: 1 horizontal, anything else vertical.
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;

    explicit OVQtAutoSizeScrollArea(QWidget* parent = nullptr, int nOrientation = kVertical);

    int GetOrientation() const { return m_nOrientation; }

    // The content widget's size hint (the base's without content).
    QSize sizeHint() const override;
    // The base's, with the width (horizontal) or height (vertical) 0.
    QSize minimumSizeHint() const override;

protected:
    // The wheel goes to the scroll bar of the direction.
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_nOrientation;
};

} // namespace ov
