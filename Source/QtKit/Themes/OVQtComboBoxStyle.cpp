/*
 * Paints a combo box in two steps, arrow and label, each only if the option's sub-controls ask for
 * it. Both take their place from subControlRect, which is also where hiding the arrow takes
 * effect: the edit field then grows to the full box and the label centres itself in it. The
 * arrow's bitmap ids are looked up once in the constructor, so a style keeps the pictures of the
 * theme it was made under.
 */
#include "QtKit/Themes/OVQtComboBoxStyle.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "QtKit/Themes/OVQtStyledComboBox.h"
#include "QtKit/Themes/Theme.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionComboBox>

namespace ov {

namespace {

// The user-interface id whose icons are the arrow's pictures, from the
// first icon row at the small size.
constexpr int kComboArrowIconId = 647967;
constexpr int kComboArrowIconRow = 0;
constexpr bool kComboArrowStandardSize = false;
// The arrow's picture size in pixels.
constexpr int kComboArrowWidth = 8;
constexpr int kComboArrowHeight = 6;

// The arrow counts as hidden if the option leaves it out or the styled box has it switched off.
// The second test is needed because an option not prepared by the box's paintEvent may still
// include the arrow.
bool ComboArrowHidden(const QStyleOptionComplex* option, const QWidget* widget)
{
    if (!(option->subControls & QStyle::SC_ComboBoxArrow))
        return true;
    const auto* comboBox = qobject_cast<const OVQtStyledComboBox*>(widget);
    return comboBox != nullptr && !comboBox->IsArrowVisible();
}

} // namespace

OVQtComboBoxStyle::OVQtComboBoxStyle()
{
    const CTheme& theme = GetCurrentTheme();
    // The states 0 to 3 double as indexes into the four-element array.
    for (int state = kStateNormal; state <= kStateDisabled; ++state) {
        m_arrowImageIds[static_cast<size_t>(state)] =
            theme.GetIconBitmapId(kComboArrowIconId, state, kComboArrowIconRow, kComboArrowStandardSize);
    }
}

OVQtComboBoxStyle::~OVQtComboBoxStyle() = default;

void OVQtComboBoxStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* comboOption = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    // Editable boxes keep the base label drawing, since their line edit shows the text.
    if (element != CE_ComboBoxLabel || comboOption == nullptr || comboOption->editable) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // One pixel is kept free at the left and right. Only the current text is drawn, so an item's
    // icon does not appear.
    const QRect field = subControlRect(CC_ComboBox, comboOption, SC_ComboBoxEditField, widget).adjusted(1, 0, -1, 0);
    drawItemText(painter, field, Qt::AlignCenter, comboOption->palette, comboOption->state & State_Enabled,
                 comboOption->currentText, QPalette::ButtonText);
}

void OVQtComboBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ComboBox) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (option->subControls & SC_ComboBoxArrow)
        DrawArrow(option, painter, widget);
    if (option->subControls & SC_ComboBoxEditField)
        drawControl(CE_ComboBoxLabel, option, painter, widget);
}

QRect OVQtComboBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                        SubControl subControl, const QWidget* widget) const
{
    // Other sub-controls, such as the frame, still fall through to the base style.
    if (control == CC_ComboBox && ComboArrowHidden(option, widget)) {
        switch (subControl) {
        case SC_ComboBoxEditField:
        case SC_ComboBoxListBoxPopup: return option->rect;
        case SC_ComboBoxArrow: return QRect(0, 0, 0, 0);
        default: break;
        }
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

void OVQtComboBoxStyle::DrawArrow(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const QRect place = subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
    // A hidden arrow's 0 x 0 rectangle is not valid, so painting stops here.
    if (!place.isValid())
        return;
    // In a place at x 80, y 0 of 20 x 22 pixels, the arrow lands at x 86, y 8.
    const QRect arrow(place.x() + (place.width() - kComboArrowWidth) / 2,
                      place.y() + (place.height() - kComboArrowHeight) / 2, kComboArrowWidth, kComboArrowHeight);
    int state = kStateNormal;
    // Disabled outranks the rest, and a sunken box shows the pressed picture even under the mouse.
    if (!(option->state & State_Enabled))
        state = kStateDisabled;
    else if ((option->state & State_MouseOver) && !(option->state & State_Sunken))
        state = kStateMouseOver;
    else if (option->state & State_Sunken)
        state = kStatePressed;
    // Loaded at every paint: the pictures are small and drawn rarely.
    const CBitmap picture(m_arrowImageIds[static_cast<size_t>(state)], kBitmapResourceKind);
    // If the picture cannot be had, the box is simply left without an arrow.
    if (picture.HasPixmap() && !picture.GetPixmap()->isNull())
        painter->drawPixmap(arrow, *picture.GetPixmap());
}

} // namespace ov
