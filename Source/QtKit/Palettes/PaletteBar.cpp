/*
 * Fills a fixed tool bar with command buttons and finds them again through the bar's actions.
 * QToolBar wraps each added widget in an action, so the order of adding sets the indexes that
 * GetButton takes and AttachMenu walks through.
 */
#include "QtKit/Palettes/PaletteBar.h"

#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Themes/Theme.h"

#include <QtWidgets/QAction>

namespace ov {

CPaletteBar::CPaletteBar(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::LeftToolBarArea);
    setStyleSheet(GetCurrentTheme().PaletteBarStyleSheet());
}

CPaletteBar::~CPaletteBar() = default;

COVToolBtn* CPaletteBar::AddButton(CPaletteBar* pBar, int nID, const QSize& size)
{
    auto* button = new COVToolBtn(size, nID, pBar, 1, true);
    pBar->addWidget(button);
    return button;
}

void CPaletteBar::AddButtons(CPaletteBar* pBar, const std::vector<int>& commandIds, const QSize& size)
{
    for (const int nID : commandIds)
        AddButton(pBar, nID, size);
}

void CPaletteBar::AddSpacer(CPaletteBar* pBar, const QSize& buttonSize)
{
    // A spacer takes an index like a button does: after one button and one spacer, the next button
    // is at 2.
    auto* spacer = new QWidget(pBar);
    spacer->setFixedSize(buttonSize.width(), buttonSize.height() / 2);
    pBar->addWidget(spacer);
}

COVToolBtn* CPaletteBar::AddEmptyButton(CPaletteBar* pBar, const QSize& size)
{
    // Id 0 stands for no command until the button is bound.
    return AddButton(pBar, 0, size);
}

COVToolBtn* CPaletteBar::GetButton(CPaletteBar* pBar, int nIndex)
{
    const QList<QAction*> actions = pBar->actions();
    if (nIndex < 0 || nIndex >= actions.size())
        return nullptr;
    // The cast gives null for a spacer, so AttachMenu checks each result before using it.
    return qobject_cast<COVToolBtn*>(pBar->widgetForAction(actions[nIndex]));
}

void CPaletteBar::AttachMenu(CPaletteBar* pBar, int nID, const std::vector<int>& commandIds)
{
    for (int nIndex = 0; nIndex < pBar->actions().size(); ++nIndex) {
        COVToolBtn* button = GetButton(pBar, nIndex);
        if (button != nullptr && button->GetCommandID() == nID) {
            button->CreateMenu(commandIds);
            return;
        }
    }
}

} // namespace ov
