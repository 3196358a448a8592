#include "QtKit/Controls/OVQtRadioButtonG.h"

#include <QtCore/QEvent>
#include <QtWidgets/QButtonGroup>

namespace ov {

OVQtRadioButtonG::OVQtRadioButtonG(QWidget* parent) : QRadioButton(parent)
{
}

int OVQtRadioButtonG::GetCheckedIndex(const QAbstractButton* button)
{
    const QButtonGroup* group = button != nullptr ? button->group() : nullptr;
    if (group == nullptr)
        return -1;
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int index = 0; index < buttons.size(); ++index) {
        if (buttons.at(index)->isChecked())
            return index;
    }
    return -1;
}

void OVQtRadioButtonG::SetCheckedIndex(const QAbstractButton* button, int index)
{
    const QButtonGroup* group = button != nullptr ? button->group() : nullptr;
    if (group == nullptr)
        return;
    const QList<QAbstractButton*> buttons = group->buttons();
    if (index >= 0 && index < buttons.size())
        buttons.at(index)->setChecked(true);
}

void OVQtRadioButtonG::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (QButtonGroup* buttonGroup = group()) {
            // The button's own setting passes on, not a state that comes
            // from a disabled ancestor (which would stick to the buttons
            // when the ancestor is enabled again). Buttons already in the
            // state get no event, so the passing ends.
            const bool enabled = !testAttribute(Qt::WA_ForceDisabled);
            for (QAbstractButton* member : buttonGroup->buttons())
                member->setEnabled(enabled);
        }
    }
    QRadioButton::changeEvent(event);
}

} // namespace ov
