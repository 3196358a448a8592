// The pop-ups that windows load by menu id: context menus, drop-down menus
// and the sub-menus that several menus share. Data only, sorted by id.

#include "Resources/MenuData.h"

#include <QtCore/QtGlobal>

#include <iterator>

namespace ov {

namespace {

// The context menu of the scan view window (the magnifier over the page
// image) and the "Scan View Window" pop-up of the score windows.
const TMenuLine kScanViewWindowLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Scan View Window")},
    {1, kLineCmd, 288, QT_TRANSLATE_NOOP("QObject", "&Show")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 64776, QT_TRANSLATE_NOOP("QObject", "&Image View")},
    {1, kLineCmd, 64777, QT_TRANSLATE_NOOP("QObject", "&Enf View")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 285, QT_TRANSLATE_NOOP("QObject", "Zoom &Normal")},
    {1, kLineCmd, 286, QT_TRANSLATE_NOOP("QObject", "Zoom &50%")},
    {1, kLineCmd, 287, QT_TRANSLATE_NOOP("QObject", "Zoom &25%")},
};

// The page-image view's pen width, opened under its tool button.
const TMenuLine kLineWidthLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Line Width")},
    {1, kLineCmd, 950, QT_TRANSLATE_NOOP("QObject", "1")},
    {1, kLineCmd, 951, QT_TRANSLATE_NOOP("QObject", "2")},
    {1, kLineCmd, 952, QT_TRANSLATE_NOOP("QObject", "3")},
    {1, kLineCmd, 953, QT_TRANSLATE_NOOP("QObject", "4")},
    {1, kLineCmd, 954, QT_TRANSLATE_NOOP("QObject", "5")},
    {1, kLineCmd, 955, QT_TRANSLATE_NOOP("QObject", "7")},
    {1, kLineCmd, 956, QT_TRANSLATE_NOOP("QObject", "10")},
    {1, kLineCmd, 957, QT_TRANSLATE_NOOP("QObject", "15")},
    {1, kLineCmd, 958, QT_TRANSLATE_NOOP("QObject", "20")},
    {1, kLineCmd, 959, QT_TRANSLATE_NOOP("QObject", "30")},
    {1, kLineCmd, 960, QT_TRANSLATE_NOOP("QObject", "50")},
};

// The score view's context menu; the view shows a title row above it.
const TMenuLine kScoreViewLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "001")},
    {1, kLineCmd, 35025, QT_TRANSLATE_NOOP("QObject", "Line/Staff Spacing...")},
    {1, kLineCmd, 35027, QT_TRANSLATE_NOOP("QObject", "Staff Properties")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Bracketing")},
    {2, kLineCmd, 32951, QT_TRANSLATE_NOOP("QObject", "None")},
    {2, kLineCmd, 32952, QT_TRANSLATE_NOOP("QObject", "Brace")},
    {2, kLineCmd, 32953, QT_TRANSLATE_NOOP("QObject", "Grand Staff")},
    {1, kLineCmd, 32939, QT_TRANSLATE_NOOP("QObject", "Part &Linking...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 906, QT_TRANSLATE_NOOP("QObject", "Add empty pages...")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "System")},
    {2, kLineCmd, 32827, QT_TRANSLATE_NOOP("QObject", "Insert above")},
    {2, kLineCmd, 32830, QT_TRANSLATE_NOOP("QObject", "Insert below")},
    {2, kLineCmd, 32833, QT_TRANSLATE_NOOP("QObject", "Remove")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Staff / Part")},
    {2, kLineCmd, 64774, QT_TRANSLATE_NOOP("QObject", "Insert above")},
    {2, kLineCmd, 64775, QT_TRANSLATE_NOOP("QObject", "Insert below")},
    {2, kLineCmd, 32921, QT_TRANSLATE_NOOP("QObject", "Remove")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Ossia")},
    {2, kLineCmd, 33213, QT_TRANSLATE_NOOP("QObject", "Insert above")},
    {2, kLineCmd, 33214, QT_TRANSLATE_NOOP("QObject", "Insert below")},
    {2, kLineCmd, 33215, QT_TRANSLATE_NOOP("QObject", "Remove")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32876, QT_TRANSLATE_NOOP("QObject", "Go To...")},
};

// The rows follow the function keys F2 to F8, not the ids: F3 is 16387, F4 is 16386 and F5 is
// 16385. Neither the key nor the position can be worked out from the id, so a reordered row must
// take its own id and key text along. In "Barlines && Repeats" the doubled ampersand yields one
// visible ampersand, while a single one marks the Alt key. The Alt letters are all different
// within this pop-up; a new entry should pick a free one.
const TMenuLine kPalettesLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Palettes")},
    {1, kLineCmd, 16384, QT_TRANSLATE_NOOP("QObject", "&Notes\tF2")},
    {1, kLineCmd, 16387, QT_TRANSLATE_NOOP("QObject", "&Articulations\tF3")},
    {1, kLineCmd, 16386, QT_TRANSLATE_NOOP("QObject", "&Clefs and signatures\tF4")},
    {1, kLineCmd, 16385, QT_TRANSLATE_NOOP("QObject", "&Barlines && Repeats\tF5")},
    {1, kLineCmd, 16389, QT_TRANSLATE_NOOP("QObject", "&Tempo\tF6")},
    {1, kLineCmd, 16390, QT_TRANSLATE_NOOP("QObject", "Text and Too&ls\tF7")},
    {1, kLineCmd, 16388, QT_TRANSLATE_NOOP("QObject", "&Dynamics\tF8")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32897, QT_TRANSLATE_NOOP("QObject", "Sh&ow All")},
    {1, kLineCmd, 32898, QT_TRANSLATE_NOOP("QObject", "&Hide All")},
    {1, kLineCmd, 32877, QT_TRANSLATE_NOOP("QObject", "R&eset")},
    {1, kLineCmd, 99, QT_TRANSLATE_NOOP("QObject", "Rec&ycle")},
};

// The status bar's zoom button and the zoom pop-up of the score windows.
const TMenuLine kZoomLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Zoom")},
    {1, kLineCmd, 40270, QT_TRANSLATE_NOOP("QObject", "8%")},
    {1, kLineCmd, 40271, QT_TRANSLATE_NOOP("QObject", "10%")},
    {1, kLineCmd, 40272, QT_TRANSLATE_NOOP("QObject", "12%")},
    {1, kLineCmd, 40273, QT_TRANSLATE_NOOP("QObject", "14%")},
    {1, kLineCmd, 40274, QT_TRANSLATE_NOOP("QObject", "16%")},
    {1, kLineCmd, 40275, QT_TRANSLATE_NOOP("QObject", "20%")},
    {1, kLineCmd, 40276, QT_TRANSLATE_NOOP("QObject", "25%")},
    {1, kLineCmd, 40277, QT_TRANSLATE_NOOP("QObject", "33%")},
    {1, kLineCmd, 40278, QT_TRANSLATE_NOOP("QObject", "50%")},
    {1, kLineCmd, 40279, QT_TRANSLATE_NOOP("QObject", "100%")},
    {1, kLineCmd, 40280, QT_TRANSLATE_NOOP("QObject", "200%")},
    {1, kLineCmd, 40281, QT_TRANSLATE_NOOP("QObject", "400%")},
    {1, kLineCmd, 40282, QT_TRANSLATE_NOOP("QObject", "800%")},
    {1, kLineCmd, 40283, QT_TRANSLATE_NOOP("QObject", "1600%")},
    {1, kLineCmd, 40284, QT_TRANSLATE_NOOP("QObject", "Fit page width")},
    {1, kLineCmd, 40285, QT_TRANSLATE_NOOP("QObject", "Fit page height")},
};

// The state ids are consecutive and start at "Default", so state n has the id 64313 + n: "State 1"
// is 64314 and "State 10" is 64323. Keep the block without gaps if code relies on that sum. An
// eleventh state would need 64324, directly after the block. The save and manage commands, 64311
// and 64312, lie just below the block although they stand last in the menu, so a range test for
// states has to start at 64313.
const TMenuLine kResetPalettesLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Reset Palettes")},
    {1, kLineCmd, 64313, QT_TRANSLATE_NOOP("QObject", "Default")},
    {1, kLineCmd, 64314, QT_TRANSLATE_NOOP("QObject", "State 1")},
    {1, kLineCmd, 64315, QT_TRANSLATE_NOOP("QObject", "State 2")},
    {1, kLineCmd, 64316, QT_TRANSLATE_NOOP("QObject", "State 3")},
    {1, kLineCmd, 64317, QT_TRANSLATE_NOOP("QObject", "State 4")},
    {1, kLineCmd, 64318, QT_TRANSLATE_NOOP("QObject", "State 5")},
    {1, kLineCmd, 64319, QT_TRANSLATE_NOOP("QObject", "State 6")},
    {1, kLineCmd, 64320, QT_TRANSLATE_NOOP("QObject", "State 7")},
    {1, kLineCmd, 64321, QT_TRANSLATE_NOOP("QObject", "State 8")},
    {1, kLineCmd, 64322, QT_TRANSLATE_NOOP("QObject", "State 9")},
    {1, kLineCmd, 64323, QT_TRANSLATE_NOOP("QObject", "State 10")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 64311, QT_TRANSLATE_NOOP("QObject", "&Save current state...")},
    {1, kLineCmd, 64312, QT_TRANSLATE_NOOP("QObject", "&Manage states...")},
};

// The score view's voice menu. It gives its first four entries the colours
// of voices 1 to 4 by position, so the order must stay.
const TMenuLine kSetVoiceLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Set Voice")},
    {1, kLineCmd, 64754, QT_TRANSLATE_NOOP("QObject", "Voice 1")},
    {1, kLineCmd, 64755, QT_TRANSLATE_NOOP("QObject", "Voice 2")},
    {1, kLineCmd, 64756, QT_TRANSLATE_NOOP("QObject", "Voice 3")},
    {1, kLineCmd, 64757, QT_TRANSLATE_NOOP("QObject", "Voice 4")},
};

// "Local Database" opens a sub-menu with the two depth 2 rows after it, and "Help" at depth 1
// closes it again. Moving "Help" up between those rows would split the sub-menu and leave
// "Delete..." without its parent. The ids run from 64268 to 64275 but skip 64274, so they should
// not be counted through by row. "Clean Up..." carries its key text after the tab, as the palette
// entries do.
const TMenuLine kSymbolLocatorLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Symbol Locator")},
    {1, kLineCmd, 64268, QT_TRANSLATE_NOOP("QObject", "Add New Images...")},
    {1, kLineCmd, 64269, QT_TRANSLATE_NOOP("QObject", "Open...")},
    {1, kLineCmd, 64270, QT_TRANSLATE_NOOP("QObject", "Remove...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 64271, QT_TRANSLATE_NOOP("QObject", "Sync Now")},
    {1, kLineSep, 0, nullptr},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Local Database")},
    {2, kLineCmd, 64272, QT_TRANSLATE_NOOP("QObject", "Clean Up...\tCtrl+N")},
    {2, kLineCmd, 64273, QT_TRANSLATE_NOOP("QObject", "Delete...")},
    {1, kLineCmd, 64275, QT_TRANSLATE_NOOP("QObject", "Help")},
};

// The first number is the id of the whole pop-up, not of a command, and the two kinds may
// coincide: 64754 is the Set Voice menu here and also the command "Voice 1" inside it. Code that
// handles ids has to know which kind it holds. A new entry goes in at its place by number; a menu
// with id 900, for example, belongs between 847 and 22502. The outlines are built in place, since
// no menu bar in this file needs to point to them by name.
const TMenuTemplateData kTemplates[] = {
    {380, Outline(kScanViewWindowLines)},
    {847, Outline(kLineWidthLines)},
    {22502, Outline(kScoreViewLines)},
    {63576, Outline(kPalettesLines)},
    {63577, Outline(kZoomLines)},
    {64332, Outline(kResetPalettesLines)},
    {64754, Outline(kSetVoiceLines)},
    {64758, Outline(kSymbolLocatorLines)},
};

} // namespace

// Makes the list available outside the unnamed namespace together with its length, currently 8.
// The count comes from the array, so adding a template needs no change here, but a table that has
// no entry in kTemplates cannot be found by id.
const TMenuTemplateBlock g_menuTemplates = {kTemplates, std::size(kTemplates)};

} // namespace ov
