#pragma once

// The program's menus as constant data, read once by the menu tables
// (Resources/MenuTemplates.cpp). Each pop-up is an outline: its own line at
// depth 0, then its entries in display order one level deeper, the entries
// of a nested pop-up right after it one level deeper again. Texts are the
// English source texts, translated (context "QObject") when the tables are
// built. The data files hold data only; blocks and tables are sorted by id.

#include "Mac/MacMFC/Input/MenuTemplate.h"

#include <QtCore/QString>

#include <cstddef>
#include <optional>

namespace ov {

enum EMenuLineKind : int {
    kLineCmd = 0,   // a command; target is its command id
    kLineSep = 1,   // a separator; target 0, no text
    kLinePop = 2,   // a pop-up; target 0 (its lines follow) or the id of the template that fills it
    kLineAbout = 3, // the About command (target 57664), whose text the tables make from the product name
};

struct TMenuLine {
    int depth;
    int kind;         // EMenuLineKind
    int target;
    const char* text; // null for separators and the About entry
};

struct TMenuOutline {
    const TMenuLine* lines;
    std::size_t count;
};

template <std::size_t N>
constexpr TMenuOutline Outline(const TMenuLine (&lines)[N])
{
    return TMenuOutline{lines, N};
}

// One menu bar: its top-level pop-ups, left to right.
struct TMenuBarData {
    int id;
    const TMenuOutline* const* popups;
    std::size_t count;
};

struct TMenuBarBlock {
    const TMenuBarData* bars;
    std::size_t count;
};

// One pop-up that windows load by menu id.
struct TMenuTemplateData {
    int id;
    TMenuOutline outline;
};

struct TMenuTemplateBlock {
    const TMenuTemplateData* templates;
    std::size_t count;
};

// Pop-ups that the bars of both blocks show.
extern const TMenuOutline g_menuHelp;
extern const TMenuOutline g_menuWindow;

// Bars 128 (main window), 129 (score) and 130 (page image).
extern const TMenuBarBlock g_menuBarsDocuments;
// Bars 271 (karaoke), 20483, 20752 and 20753 (MIDI).
extern const TMenuBarBlock g_menuBarsMidi;
// The context menus and shared pop-ups.
extern const TMenuTemplateBlock g_menuTemplates;

// The pop-up of an outline with its texts translated now, the About entry
// showing aboutText; none (with a warning) when the outline is malformed:
// empty, not opening with a pop-up at depth 0, an entry more than one level
// below the one before, entries under a command or under a pop-up filled
// from a template, or a second line at depth 0.
std::optional<MenuItemTemplate> BuildMenuPopup(const TMenuOutline& outline, const QString& aboutText);

} // namespace ov
