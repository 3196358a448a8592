#pragma once

// OVQtToolBtnStyle: paints a tool button entirely from four images, one per
// state (normal, mouse over, pressed or checked, disabled), on a state
// background with a one-pixel outline in the current theme's colours; no
// text, arrow or focus frame. Every other control is left to the
// application style. One instance serves one button, which owns it. GUI
// thread only.
//
// The images are bitmap ids of the bitmap resource paths; an id without a
// path, or whose file gives no picture, draws no image.

#include <QtWidgets/QProxyStyle>

#include <array>

namespace ov {

class OVQtToolBtnStyle : public QProxyStyle {
    Q_OBJECT

public:
    OVQtToolBtnStyle(int nNormalId, int nHoverId, int nPressedId, int nDisabledId);
    ~OVQtToolBtnStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The bitmap ids: normal, mouse over, pressed, disabled.
    const std::array<int, 4>& GetImageIds() const { return m_imageIds; }

private:
    std::array<int, 4> m_imageIds;
};

} // namespace ov
