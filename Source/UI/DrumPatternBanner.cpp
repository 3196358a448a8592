/*
 * Builds the banner from its form and offers the means to tie its buttons to program commands. The
 * constructor connects only Cancel; the other two buttons do nothing until BindButtonToAction is
 * called for them.
 */
#include "UI/DrumPatternBanner.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "QtKit/Dialogs/OVQtUIImpl.h"

#include "ui_DrumPatternBanner.h"

#include <QtWidgets/QAction>
#include <QtWidgets/QPushButton>

namespace ov {

CDrumPatternBanner::CDrumPatternBanner(QWidget* parent)
    : OVQtFormWidget(new OVQtUIImpl<Ui::CDrumPatternBanner>, parent)
{
    QObject::connect(GetCancelButton(), &QPushButton::clicked, this, &QWidget::hide);
}

CDrumPatternBanner::~CDrumPatternBanner() = default;

void CDrumPatternBanner::BindButtonToAction(QAbstractButton& button, UINT nID)
{
    ICommandActions* actions = AfxGetCommandActions();
    QAction* action = actions != nullptr ? actions->FindAction(nID) : nullptr;
    if (action == nullptr)
        return;
    // With the action as context, Qt drops the connection when either side is destroyed. Binding a
    // button twice would trigger the action twice.
    QObject::connect(&button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    QObject::connect(action, &QAction::changed, &button, [action, &button] { button.setEnabled(action->isEnabled()); });
    // The signal reports later changes only, so the current state is copied once here.
    button.setEnabled(action->isEnabled());
}

QPushButton* CDrumPatternBanner::GetOpenMapButton()
{
    return GetFormAs<Ui::CDrumPatternBanner>()->btnOpenMap;
}

QPushButton* CDrumPatternBanner::GetSavePatternButton()
{
    return GetFormAs<Ui::CDrumPatternBanner>()->btnSavePattern;
}

QPushButton* CDrumPatternBanner::GetCancelButton()
{
    return GetFormAs<Ui::CDrumPatternBanner>()->btnCancel;
}

} // namespace ov
