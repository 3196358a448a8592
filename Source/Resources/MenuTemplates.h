#pragma once

// The menu bars of the program's windows and the pop-ups that windows load
// by id, built from the menu tables (Resources/MenuData.h; the template
// lookup GetMenuTemplate of Mac/MacMFC/Input/MenuTemplate.h is implemented here).
// Each table is built on first use, its texts translated once at that time
// (so the translators of the chosen language must be installed before the
// first menu is built), and never changes. GUI thread only (menus).

#include <QtWidgets/QMenu>

#include <vector>

namespace ov {

// Menu-bar ids: the resource ids of the main frame and the document templates.
constexpr int kMenuBarMain = 128;       // the main window while no document window is open
constexpr int kMenuBarScore = 129;      // score windows
constexpr int kMenuBarPageImage = 130;  // page-image windows
constexpr int kMenuBarKaraoke = 271;    // karaoke windows
constexpr int kMenuBarMidiSolo = 20483; // MIDI bar with solo playback
constexpr int kMenuBarMidiTrack = 20752; // MIDI bar with track options, no playback
constexpr int kMenuBarMidi = 20753;     // MIDI windows (overview, piano roll, event list)

// Menu ids of the pop-ups that windows load (CMenu::LoadMenu).
constexpr int kMenuScanViewWindow = 380; // scan view window's context menu
constexpr int kMenuLineWidth = 847;      // page-image view's pen width
constexpr int kMenuScoreView = 22502;    // score view's context menu
constexpr int kMenuPalettes = 63576;
constexpr int kMenuZoom = 63577;         // status bar's zoom button, score windows' zoom pop-up
constexpr int kMenuResetPalettes = 64332;
constexpr int kMenuSetVoice = 64754;     // score view's voice menu
constexpr int kMenuSymbolLocator = 64758;

// The command whose text every Help menu builds from the product name.
constexpr int kAboutCommand = 57664;

// New menus, one per top-level pop-up of the menu bar in order, each a
// CMenu without parent that the caller owns; none for an id without a bar.
std::vector<QMenu*> CreateMenuBar(int menuBarId);

} // namespace ov
