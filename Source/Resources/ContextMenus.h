#pragma once

// The context menus and drop-down menus that views open, loaded from the
// menu templates by id (Resources/MenuTemplates.h). Each is a new CMenu
// without parent that the caller owns and deletes once it has run:
//     if (std::unique_ptr<CMenu> menu = LoadScoreViewMenu())
//         menu->TrackPopupMenu(0, screenPoint.x, screenPoint.y, this);
// A chosen entry runs its command's action inside TrackPopupMenu. The
// command entries show the registry's shared actions, so what is done to
// an entry here (its icon) shows wherever the command's action is shown.
// GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <memory>

class QAbstractButton;

namespace ov {

class CMenu;

// The pop-up of the menu id in a new menu; null when the id has no template.
std::unique_ptr<CMenu> LoadContextMenu(UINT nIDResource);

// The score view's context menu (kMenuScoreView) with a title row reading
// the string 24764 ("Score Properties") above its first entry.
std::unique_ptr<CMenu> LoadScoreViewMenu();

// The voice menu (kMenuSetVoice): its first four entries, by position, get
// 16 x 16 icons filled with the colours of voices 1 to 4 (Windows colour
// values; the program keeps them in application settings 1554 to 1557).
std::unique_ptr<CMenu> LoadVoiceMenu(const std::array<COLORREF, 4>& voiceColours);

// Runs the menu modally at the bottom-left corner of the button, the
// button showing checked while the menu is open; afterwards the button's
// check state (and checkability) is as before and it is repainted. The
// button's signals stay quiet throughout. The button may go while the menu
// runs (a command closed its window).
void TrackMenuUnderButton(CMenu& menu, QAbstractButton& button);

} // namespace ov
