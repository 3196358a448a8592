/*
 * Builds the menus of a bar on demand, keeps them by id and swaps them into a given QMenuBar.
 */
#include "Resources/MenuBarCache.h"

#include "Resources/MenuTemplates.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace ov {

CMenuBarCache::~CMenuBarCache()
{
    for (const auto& [menuBarId, menus] : m_menus) {
        for (QMenu* menu : menus)
            delete menu;
    }
}

const std::vector<QMenu*>& CMenuBarCache::GetMenus(int menuBarId)
{
    auto found = m_menus.find(menuBarId);
    if (found == m_menus.end())
        found = m_menus.emplace(menuBarId, CreateMenuBar(menuBarId)).first;
    return found->second;
}

void CMenuBarCache::SetMenuBar(QMenuBar* menuBar, int menuBarId)
{
    if (menuBar == nullptr)
        return;
    const std::vector<QMenu*>& menus = GetMenus(menuBarId);
    // Clearing only takes the menus off the bar: QMenuBar does not own menus passed to addMenu, so
    // the cached ones survive.
    menuBar->clear();
    for (QMenu* menu : menus)
        menuBar->addMenu(menu);
}

} // namespace ov
