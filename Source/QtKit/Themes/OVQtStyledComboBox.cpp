#include "QtKit/Themes/OVQtStyledComboBox.h"

#include "QtKit/Themes/OVQtComboBoxStyle.h"

#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>

namespace ov {

OVQtStyledComboBox::OVQtStyledComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // The style is a child of the box, so it goes with it.
    auto* style = new OVQtComboBoxStyle;
    style->setParent(this);
    setStyle(style);
}

OVQtStyledComboBox::~OVQtStyledComboBox() = default;

void OVQtStyledComboBox::SetArrowVisible(bool bVisible)
{
    m_bShowArrow = bVisible;
}

void OVQtStyledComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (!m_bShowArrow)
        option.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
}

} // namespace ov
