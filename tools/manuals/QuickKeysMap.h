#pragma once

// The Quick-keys Map: every key of the program's default keyboard
// (UI/DefaultShortcuts.h) with what it does and, where the command has one,
// its place in the menus, and the keys the menus name, as an HTML page for
// a text document. One row per key, so a command with two keys has two
// rows. Made from the tables each time the build runs, so it always lists
// the keys the program has.

#include <QtCore/QString>

#include <vector>

namespace ov {

struct SQuickKeysRow {
    QString key;  // Qt's portable key text, "Ctrl+Shift+T"
    QString what; // what the key does
    QString menu; // "File > Save", or empty
};

// The rows of the map's tables: the commands' keys (shown in the menus),
// the main window's one-key tools, modes and palette pages, and the keys
// that menu entries name beside their text and the table does not hold
// (the windows handle them: Space plays, Escape ends a tool), in the
// order of their command ids.
std::vector<SQuickKeysRow> QuickKeysMenuRows();
std::vector<SQuickKeysRow> QuickKeysWindowRows();
std::vector<SQuickKeysRow> QuickKeysMenuHintRows();

// The languages the map's own words are written in.
enum class EManualLanguage { English, German };

// The map's title, as its first page shows it.
QString QuickKeysMapTitle(EManualLanguage language);
// The whole map as HTML, its headings and explanations in the language.
QString QuickKeysMapHtml(EManualLanguage language);

} // namespace ov
