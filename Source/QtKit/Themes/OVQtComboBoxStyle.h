#pragma once

// OVQtComboBoxStyle: draws the program's styled combo boxes
// (OVQtStyledComboBox): the drop-down arrow from the current theme's four
// arrow pictures (normal, mouse over, pressed, disabled; taken when the
// style is made), 8 x 6 pixels centred in the arrow's place, and the label
// of a non-editable box centred in its edit field, over the whole width when
// the arrow is hidden. No frame or background; every other control is left
// to the application style. One instance serves one combo box. GUI thread
// only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QProxyStyle>

#include <array>

namespace ov {

class OVQtComboBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    OVQtComboBoxStyle();
    ~OVQtComboBoxStyle() override;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;

    // The arrow's bitmap ids: normal, mouse over, pressed, disabled.
    const std::array<UINT, 4>& GetArrowImageIds() const { return m_arrowImageIds; }

private:
    void DrawArrow(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;

    std::array<UINT, 4> m_arrowImageIds;
};

} // namespace ov
