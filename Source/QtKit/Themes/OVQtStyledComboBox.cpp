#include "QtKit/Themes/OVQtStyledComboBox.h"

#include "QtKit/Themes/OVQtComboBoxStyle.h"

#include <QtCore/QEvent>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>

namespace ov {

OVQtStyledComboBox::OVQtStyledComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // The style is a child of the box, so it goes with it.
    auto* style = new OVQtComboBoxStyle;
    style->setParent(this);
    m_bTakingStyle = true;
    setStyle(style);
    m_bTakingStyle = false;
}

OVQtStyledComboBox::~OVQtStyledComboBox() = default;

void OVQtStyledComboBox::SetArrowVisible(bool bVisible)
{
    m_bShowArrow = bVisible;
}

void OVQtStyledComboBox::changeEvent(QEvent* event)
{
    // A combo box answers a change of style by building its popup list to
    // give it the style's item delegate; that list is some ten widgets made
    // and deleted again with every box, though most boxes never pop up. The
    // new box has no list, line edit or size yet to bring in line with the
    // style: the list, when first needed, is built with the style the box
    // has then.
    if (m_bTakingStyle && event->type() == QEvent::StyleChange) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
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
