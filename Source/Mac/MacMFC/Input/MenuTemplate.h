#pragma once

// The menu templates of the program's resources, as the framework's menus
// read them: one entry per menu item, pop-ups holding their entries in
// display order. The tables themselves belong to the resources
// (Resources/MenuTemplates.cpp), which the framework may not include: the
// lookup is declared here and implemented there. Templates are values;
// the tables are built on first use and never change.

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace ov {

enum EMenuItemKind : int {
    kMenuItemCommand = 0,
    kMenuItemSeparator = 1,
    kMenuItemPopup = 2,
};

struct MenuItemTemplate {
    int kind = kMenuItemCommand; // EMenuItemKind
    // Command: its command id, or a callback run when the entry is
    // triggered. Pop-up: 0 when its children follow in this entry, else the
    // menu id of the template that fills it. Separator: 0.
    std::variant<int, std::function<void()>> target = 0;
    // The entry's text ("&" before the mnemonic, "\t" before a key name), a
    // pop-up's title; empty for separators.
    QString text;
    std::vector<MenuItemTemplate> children;
};

// A copy of the template of the menu id, or none when the id has none.
std::optional<MenuItemTemplate> GetMenuTemplate(int menuId);

} // namespace ov
