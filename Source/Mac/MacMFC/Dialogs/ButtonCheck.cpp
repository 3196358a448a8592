#include "Mac/MacMFC/Dialogs/ButtonCheck.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>

#include <vector>

namespace ov {

namespace {

// The button and the buttons that checking it may clear: those of its
// group, or its auto-exclusive siblings.
std::vector<QObject*> ExclusiveButtons(QAbstractButton* button)
{
    std::vector<QObject*> buttons{button};
    if (const QButtonGroup* group = button->group()) {
        for (QAbstractButton* member : group->buttons())
            buttons.push_back(member);
    } else if (button->autoExclusive() && button->parentWidget() != nullptr) {
        for (QAbstractButton* sibling :
             button->parentWidget()->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            buttons.push_back(sibling);
    }
    return buttons;
}

} // namespace

void AfxSetButtonChecked(QAbstractButton* button, bool checked)
{
    if (button == nullptr)
        return;
    const OVQtSignalBlocker blocker(ExclusiveButtons(button));
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    // An exclusive radio button cannot be cleared while it is the checked
    // one, so its exclusiveness is lifted meanwhile.
    QButtonGroup* group = button->group();
    const bool groupExclusive = group != nullptr && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

} // namespace ov
