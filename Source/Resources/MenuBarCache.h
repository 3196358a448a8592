#pragma once

// CMenuBarCache: the menus of each menu bar, built once per menu-bar id
// (CreateMenuBar) at the first request and handed out again on every later
// one. The main frame keeps one and, whenever a document window becomes
// active, puts the menus of that window's menu-bar id into its menu bar
// (kMenuBarMain while no document window is open). The cache owns the
// menus and deletes them when it goes; a menu bar that still shows them
// simply loses them. GUI thread only.

#include <map>
#include <vector>

class QMenu;
class QMenuBar;

namespace ov {

class CMenuBarCache {
public:
    CMenuBarCache() = default;
    ~CMenuBarCache();
    CMenuBarCache(const CMenuBarCache&) = delete;
    CMenuBarCache& operator=(const CMenuBarCache&) = delete;

    // The menus of the menu-bar id in order, built on the first request;
    // none for an id without a bar.
    const std::vector<QMenu*>& GetMenus(int menuBarId);

    // Clears the menu bar and adds the menus of the id in order (an id
    // without a bar leaves it empty). Nothing for a null menu bar.
    void SetMenuBar(QMenuBar* menuBar, int menuBarId);

private:
    std::map<int, std::vector<QMenu*>> m_menus;
};

} // namespace ov
