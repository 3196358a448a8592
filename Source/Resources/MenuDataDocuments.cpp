// The menu bars of the main window (128), the score windows (129) and the
// page-image windows (130), with their pop-ups. Data only.

#include "Resources/MenuData.h"

#include <QtCore/QtGlobal>

#include <iterator>

namespace ov {

namespace {

// Main window (128)

const TMenuLine kFileMainLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&File")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&New")},
    {2, kLineCmd, 57600, QT_TRANSLATE_NOOP("QObject", "New E&NF...")},
    {2, kLineCmd, 32923, QT_TRANSLATE_NOOP("QObject", "New &MIDI")},
    {1, kLineCmd, 57601, QT_TRANSLATE_NOOP("QObject", "&Open...")},
    {1, kLineCmd, 32899, QT_TRANSLATE_NOOP("QObject", "Task Window...")},
    {1, kLineSep, 0, nullptr},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Scan Music")},
    {2, kLineCmd, 32867, QT_TRANSLATE_NOOP("QObject", "&Acquire...")},
    {2, kLineCmd, 32868, QT_TRANSLATE_NOOP("QObject", "&Select Scanner...")},
    {1, kLineCmd, 32863, QT_TRANSLATE_NOOP("QObject", "&Recognize...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57616, QT_TRANSLATE_NOOP("QObject", "Recent ENF Files")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57665, QT_TRANSLATE_NOOP("QObject", "Quit Orvella 64")},
};

// The single entry, command 35023, also ends the score windows' Edit pop-up under the same text,
// so both look up one translation and a rewording belongs in both arrays. The title line at depth
// 0 is needed even for one entry, since an outline has to open with a pop-up there.
const TMenuLine kEditMainLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Edit")},
    {1, kLineCmd, 35023, QT_TRANSLATE_NOOP("QObject", "Program Preferences...")},
};

// Bars 128 and 130 both show this outline, so an entry added here appears in both. Its commands
// 22433, 22444 and 22445 recur with the same texts in kPlaybackScoreLines, which is a separate
// array and has to be edited separately. The title has no & while the score windows' title has
// one; as the whole source text is the lookup key, "Playback" and "&Playback" are translated as
// two strings.
const TMenuLine kPlaybackShortLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Playback")},
    {1, kLineCmd, 22433, QT_TRANSLATE_NOOP("QObject", "Playback &Setup...")},
    {1, kLineCmd, 22444, QT_TRANSLATE_NOOP("QObject", "MIDI Panic")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22445, QT_TRANSLATE_NOOP("QObject", "Jukebox...")},
};

// Only bar 128 uses this pop-up; bars 129 and 130 show g_menuHelp, so an entry added here does not
// reach them. The About line carries no text of its own: its kind makes BuildMenuPopup show the
// aboutText argument, which is why the line has a null text and no translation mark. It must keep
// the kind kLineAbout, because a plain command line would not pick up that argument.
const TMenuLine kHelpMainLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Help")},
    {1, kLineCmd, 64773, QT_TRANSLATE_NOOP("QObject", "Quick-keys Map PDF")},
    {1, kLineCmd, 335, QT_TRANSLATE_NOOP("QObject", "Orvella 64 User Guide")},
    {1, kLineCmd, 336, QT_TRANSLATE_NOOP("QObject", "Check for &Updates...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 64526, QT_TRANSLATE_NOOP("QObject", "Reset to Factory Settings...")},
    {1, kLineAbout, 57664, nullptr},
};

// Score windows (129)

const TMenuLine kFileScoreLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&File")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&New")},
    {2, kLineCmd, 57600, QT_TRANSLATE_NOOP("QObject", "New E&NF...")},
    {2, kLineCmd, 32923, QT_TRANSLATE_NOOP("QObject", "New &MIDI")},
    {1, kLineCmd, 57601, QT_TRANSLATE_NOOP("QObject", "&Open...")},
    {1, kLineCmd, 57602, QT_TRANSLATE_NOOP("QObject", "&Close")},
    {1, kLineCmd, 57603, QT_TRANSLATE_NOOP("QObject", "&Save")},
    {1, kLineCmd, 57604, QT_TRANSLATE_NOOP("QObject", "Save &As...")},
    {1, kLineCmd, 32925, QT_TRANSLATE_NOOP("QObject", "Save as MusicXML...")},
    {1, kLineCmd, 34106, QT_TRANSLATE_NOOP("QObject", "Save as PDF...")},
    {1, kLineCmd, 64719, QT_TRANSLATE_NOOP("QObject", "Save as MP3...")},
    {1, kLineCmd, 32899, QT_TRANSLATE_NOOP("QObject", "Task Window...")},
    {1, kLineSep, 0, nullptr},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Scan Music")},
    {2, kLineCmd, 32867, QT_TRANSLATE_NOOP("QObject", "&Acquire...")},
    {2, kLineCmd, 32868, QT_TRANSLATE_NOOP("QObject", "&Select Scanner...")},
    {1, kLineCmd, 32863, QT_TRANSLATE_NOOP("QObject", "&Recognize...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32818, QT_TRANSLATE_NOOP("QObject", "&Page Setup...")},
    {1, kLineCmd, 57607, QT_TRANSLATE_NOOP("QObject", "&Print...")},
    {1, kLineCmd, 34109, QT_TRANSLATE_NOOP("QObject", "Print Preview")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57616, QT_TRANSLATE_NOOP("QObject", "Recent ENF Files")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57665, QT_TRANSLATE_NOOP("QObject", "Quit Orvella 64")},
};

// Depth alone opens and closes the nested pop-ups. Bracketing opens at depth 1, its commands 32951
// to 32953 sit at depth 2, and command 906, back at depth 1, ends it. Moving 906 one line up
// without changing its depth would leave 32953 as an entry under a command, and BuildMenuPopup
// would then return none for the whole Edit pop-up. Texts such as "Split Voices\tH" hold the label
// and the key in one source string, so changing the key also changes the string that translations
// are looked up by.
const TMenuLine kEditScoreLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Edit")},
    {1, kLineCmd, 57643, QT_TRANSLATE_NOOP("QObject", "&Undo")},
    {1, kLineCmd, 57644, QT_TRANSLATE_NOOP("QObject", "&Redo")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57635, QT_TRANSLATE_NOOP("QObject", "Cu&t")},
    {1, kLineCmd, 57634, QT_TRANSLATE_NOOP("QObject", "&Copy")},
    {1, kLineCmd, 57637, QT_TRANSLATE_NOOP("QObject", "&Paste")},
    {1, kLineCmd, 57639, QT_TRANSLATE_NOOP("QObject", "Paste &Replace")},
    {1, kLineCmd, 57632, QT_TRANSLATE_NOOP("QObject", "&Delete")},
    {1, kLineCmd, 57642, QT_TRANSLATE_NOOP("QObject", "Select &All")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32821, QT_TRANSLATE_NOOP("QObject", "Score Properties...")},
    {1, kLineCmd, 32947, QT_TRANSLATE_NOOP("QObject", "&Format Score...")},
    {1, kLineCmd, 35025, QT_TRANSLATE_NOOP("QObject", "Staff Spacing...")},
    {1, kLineCmd, 33212, QT_TRANSLATE_NOOP("QObject", "Text Styles...")},
    {1, kLineCmd, 32939, QT_TRANSLATE_NOOP("QObject", "Part &Linking...")},
    {1, kLineCmd, 32819, QT_TRANSLATE_NOOP("QObject", "S&ystem Manager...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32816, QT_TRANSLATE_NOOP("QObject", "&Instrument Templates...")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Bracketing")},
    {2, kLineCmd, 32951, QT_TRANSLATE_NOOP("QObject", "&None")},
    {2, kLineCmd, 32952, QT_TRANSLATE_NOOP("QObject", "&Brace")},
    {2, kLineCmd, 32953, QT_TRANSLATE_NOOP("QObject", "&Grand Staff")},
    {1, kLineCmd, 906, QT_TRANSLATE_NOOP("QObject", "Add empty pages...")},
    {1, kLineCmd, 32853, QT_TRANSLATE_NOOP("QObject", "&Unify Signatures...\tU")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32892, QT_TRANSLATE_NOOP("QObject", "Restore Defa&ult Voices")},
    {1, kLineCmd, 32888, QT_TRANSLATE_NOOP("QObject", "Score &Header...")},
    {1, kLineCmd, 32889, QT_TRANSLATE_NOOP("QObject", "Default &Tempo...")},
    {1, kLineCmd, 33174, QT_TRANSLATE_NOOP("QObject", "Automatic Drum Track...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32851, QT_TRANSLATE_NOOP("QObject", "&Transpose...")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Edit &Mode")},
    {2, kLineCmd, 375, QT_TRANSLATE_NOOP("QObject", "&Zoom")},
    {2, kLineCmd, 32855, QT_TRANSLATE_NOOP("QObject", "S&elect\tO")},
    {2, kLineCmd, 32834, QT_TRANSLATE_NOOP("QObject", "&Insert\tC")},
    {2, kLineCmd, 32836, QT_TRANSLATE_NOOP("QObject", "Delete by &Group\tX")},
    {2, kLineCmd, 33186, QT_TRANSLATE_NOOP("QObject", "&Properties\tEsc")},
    {2, kLineCmd, 33207, QT_TRANSLATE_NOOP("QObject", "&Hand\tShift+H")},
    {2, kLineCmd, 32957, QT_TRANSLATE_NOOP("QObject", "Nudge mode\tShift")},
    {2, kLineSep, 0, nullptr},
    {2, kLineCmd, 63505, QT_TRANSLATE_NOOP("QObject", "Auto-Spacing")},
    {2, kLineCmd, 63506, QT_TRANSLATE_NOOP("QObject", "Auto-Beaming")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Special")},
    {2, kLineCmd, 63545, QT_TRANSLATE_NOOP("QObject", "Apply Auto-Spacing\tShift+A")},
    {2, kLineCmd, 63546, QT_TRANSLATE_NOOP("QObject", "Apply Auto-Beaming")},
    {2, kLineSep, 0, nullptr},
    {2, kLineCmd, 32776, QT_TRANSLATE_NOOP("QObject", "&Beam Notes\tB")},
    {2, kLineCmd, 63547, QT_TRANSLATE_NOOP("QObject", "Change Half-beam Direction\tF")},
    {2, kLineCmd, 32901, QT_TRANSLATE_NOOP("QObject", "&Vertical Alignment\tY")},
    {2, kLineCmd, 32936, QT_TRANSLATE_NOOP("QObject", "Split Voices\tH")},
    {2, kLineCmd, 32837, QT_TRANSLATE_NOOP("QObject", "&Flip Stem\tS")},
    {2, kLineCmd, 32900, QT_TRANSLATE_NOOP("QObject", "&Delete Selected Articulations\tG")},
    {2, kLineCmd, 63502, QT_TRANSLATE_NOOP("QObject", "&Swap Stems\tL")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 35024, QT_TRANSLATE_NOOP("QObject", "Document Preferences...")},
    {1, kLineCmd, 35023, QT_TRANSLATE_NOOP("QObject", "Program Preferences...")},
};

// The deepest outline of the three bars: Show is at depth 1, Part Names at 2 and its six commands
// at 3. Measure Numbers, at depth 2 again, continues Show, and the separator at depth 1 ends it.
// Entries appear in line order, not id order, so 63585 stands before 63580. The pop-up line with
// target 63577 is filled from that template and has no lines of its own; a deeper line right after
// it would make the outline malformed. The page-image windows list their zoom levels as lines
// instead.
const TMenuLine kViewScoreLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&View")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Show")},
    {2, kLineCmd, 32918, QT_TRANSLATE_NOOP("QObject", "Active Staff")},
    {2, kLineCmd, 32960, QT_TRANSLATE_NOOP("QObject", "Error Measures")},
    {2, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Part Names")},
    {3, kLineCmd, 63585, QT_TRANSLATE_NOOP("QObject", "1st System Abbreviations")},
    {3, kLineCmd, 63580, QT_TRANSLATE_NOOP("QObject", "Part Names and Abbreviations")},
    {3, kLineCmd, 63581, QT_TRANSLATE_NOOP("QObject", "Part Names Only")},
    {3, kLineCmd, 63582, QT_TRANSLATE_NOOP("QObject", "Part Abbreviations Only")},
    {3, kLineCmd, 63583, QT_TRANSLATE_NOOP("QObject", "Part Numbers")},
    {3, kLineCmd, 63584, QT_TRANSLATE_NOOP("QObject", "Do Not Show")},
    {2, kLineCmd, 63591, QT_TRANSLATE_NOOP("QObject", "Measure Numbers")},
    {2, kLineCmd, 64310, QT_TRANSLATE_NOOP("QObject", "Margins")},
    {2, kLineCmd, 33159, QT_TRANSLATE_NOOP("QObject", "&Hidden Symbols")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32814, QT_TRANSLATE_NOOP("QObject", "&Associate Image Files...")},
    {1, kLineCmd, 32815, QT_TRANSLATE_NOOP("QObject", "Image &Information...")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "View Mode")},
    {2, kLineCmd, 904, QT_TRANSLATE_NOOP("QObject", "Horizontal")},
    {2, kLineCmd, 905, QT_TRANSLATE_NOOP("QObject", "Vertical")},
    {2, kLineCmd, 903, QT_TRANSLATE_NOOP("QObject", "Facing")},
    {2, kLineCmd, 902, QT_TRANSLATE_NOOP("QObject", "Long View")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32808, QT_TRANSLATE_NOOP("QObject", "&Next Page")},
    {1, kLineCmd, 32807, QT_TRANSLATE_NOOP("QObject", "&Previous Page")},
    {1, kLineCmd, 32876, QT_TRANSLATE_NOOP("QObject", "&Go To...")},
    {1, kLineSep, 0, nullptr},
    {1, kLinePop, 63577, nullptr}, // the zoom pop-up
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 33133, QT_TRANSLATE_NOOP("QObject", "&Overview")},
    {1, kLineCmd, 33131, QT_TRANSLATE_NOOP("QObject", "&Piano Roll")},
    {1, kLineCmd, 33132, QT_TRANSLATE_NOOP("QObject", "&Event List")},
};

// Holds the commands of kPlaybackShortLines and many more, so the shared ones have to be kept
// alike by hand. In "Rewind\t," the comma is the key shown for the command, not punctuation, and
// must stay in translations. The commands 33140 to 33143 belong to Normalize Velocity through
// their depth of 2; 32989, back at depth 1, returns to the main list.
const TMenuLine kPlaybackScoreLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Playback")},
    {1, kLineCmd, 32881, QT_TRANSLATE_NOOP("QObject", "Set Play &Range...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32869, QT_TRANSLATE_NOOP("QObject", "Play-Pause\tSpace")},
    {1, kLineCmd, 32870, QT_TRANSLATE_NOOP("QObject", "Stop")},
    {1, kLineCmd, 32871, QT_TRANSLATE_NOOP("QObject", "Rewind\t,")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32872, QT_TRANSLATE_NOOP("QObject", "Playback Console...")},
    {1, kLineCmd, 32935, QT_TRANSLATE_NOOP("QObject", "Floating &Mini-Console...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22433, QT_TRANSLATE_NOOP("QObject", "Playback &Setup...")},
    {1, kLineCmd, 22446, QT_TRANSLATE_NOOP("QObject", "Percussion Map...")},
    {1, kLineCmd, 22444, QT_TRANSLATE_NOOP("QObject", "MIDI Panic")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22445, QT_TRANSLATE_NOOP("QObject", "Jukebox...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32800, QT_TRANSLATE_NOOP("QObject", "Ra&ndomizer")},
    {1, kLineCmd, 32794, QT_TRANSLATE_NOOP("QObject", "S&wing")},
    {1, kLineCmd, 32770, QT_TRANSLATE_NOOP("QObject", "Play as written")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32988, QT_TRANSLATE_NOOP("QObject", "&Velocity")},
    {1, kLineCmd, 32991, QT_TRANSLATE_NOOP("QObject", "&Reset Velocity")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Normalize Velocity")},
    {2, kLineCmd, 33140, QT_TRANSLATE_NOOP("QObject", "&20%")},
    {2, kLineCmd, 33141, QT_TRANSLATE_NOOP("QObject", "&40%")},
    {2, kLineCmd, 33142, QT_TRANSLATE_NOOP("QObject", "&60%")},
    {2, kLineCmd, 33143, QT_TRANSLATE_NOOP("QObject", "&80%")},
    {1, kLineCmd, 32989, QT_TRANSLATE_NOOP("QObject", "Ru&bato")},
    {1, kLineCmd, 32992, QT_TRANSLATE_NOOP("QObject", "R&eset Rubato")},
};

// Shows both forms of a nested pop-up. Target 380 names the template that fills it, so the next
// line stays at depth 1; View Panes, Split screen and Tile have target 0 and take the depth 2
// lines after them. "Horizontal" and "Vertical" (852 and 853) are also the texts of 904 and 905 in
// the View Mode pop-up. With the same context and source text, each pair shares one translation,
// so a wording that suits only one of the two places needs a different source text.
const TMenuLine kWindowScoreLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Window")},
    {1, kLineCmd, 32899, QT_TRANSLATE_NOOP("QObject", "Task Window...")},
    {1, kLineSep, 0, nullptr},
    {1, kLinePop, 380, nullptr}, // the scan view window's pop-up
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "View Panes")},
    {2, kLineCmd, 33218, QT_TRANSLATE_NOOP("QObject", "View TIFF and ENF")},
    {2, kLineCmd, 33219, QT_TRANSLATE_NOOP("QObject", "View ENF only")},
    {2, kLineCmd, 33220, QT_TRANSLATE_NOOP("QObject", "View TIFF only")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Split screen")},
    {2, kLineCmd, 852, QT_TRANSLATE_NOOP("QObject", "Horizontal")},
    {2, kLineCmd, 853, QT_TRANSLATE_NOOP("QObject", "Vertical")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57650, QT_TRANSLATE_NOOP("QObject", "&Cascade")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Tile")},
    {2, kLineCmd, 57651, QT_TRANSLATE_NOOP("QObject", "&Horizontally")},
    {2, kLineCmd, 57652, QT_TRANSLATE_NOOP("QObject", "&Vertically")},
    {2, kLineCmd, 57649, QT_TRANSLATE_NOOP("QObject", "&Smart")},
    {1, kLineCmd, 64309, QT_TRANSLATE_NOOP("QObject", "Tabbed View")},
};

// Page-image windows (130)

const TMenuLine kFilePageImageLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&File")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&New")},
    {2, kLineCmd, 57600, QT_TRANSLATE_NOOP("QObject", "New E&NF...")},
    {2, kLineCmd, 32923, QT_TRANSLATE_NOOP("QObject", "New &MIDI")},
    {1, kLineCmd, 57601, QT_TRANSLATE_NOOP("QObject", "&Open...")},
    {1, kLineCmd, 57602, QT_TRANSLATE_NOOP("QObject", "&Close")},
    {1, kLineCmd, 57603, QT_TRANSLATE_NOOP("QObject", "&Save")},
    {1, kLineCmd, 57604, QT_TRANSLATE_NOOP("QObject", "Save &As...")},
    {1, kLineCmd, 34106, QT_TRANSLATE_NOOP("QObject", "Save as PDF...")},
    {1, kLineCmd, 32899, QT_TRANSLATE_NOOP("QObject", "Task Window...")},
    {1, kLineSep, 0, nullptr},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Scan Music")},
    {2, kLineCmd, 32867, QT_TRANSLATE_NOOP("QObject", "&Acquire...")},
    {2, kLineCmd, 32868, QT_TRANSLATE_NOOP("QObject", "&Select Scanner...")},
    {1, kLineCmd, 32863, QT_TRANSLATE_NOOP("QObject", "&Recognize...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57607, QT_TRANSLATE_NOOP("QObject", "&Print...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57616, QT_TRANSLATE_NOOP("QObject", "Recent ENF Files")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57665, QT_TRANSLATE_NOOP("QObject", "Quit Orvella 64")},
};

// Undo, Redo, Cut, Copy, Paste, Delete and Select All use the same command ids and texts as in
// kEditScoreLines, while Paste Replace (57639) is in the score list only. Selection Mode and Pen
// Color follow each other directly: the Pen Color line at depth 1 ends the first pop-up and opens
// the second, so no separator is needed between them. Delete Page (365) is a command of its own
// beside Delete (57632).
const TMenuLine kEditPageImageLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Edit")},
    {1, kLineCmd, 57643, QT_TRANSLATE_NOOP("QObject", "&Undo")},
    {1, kLineCmd, 57644, QT_TRANSLATE_NOOP("QObject", "&Redo")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57635, QT_TRANSLATE_NOOP("QObject", "Cu&t")},
    {1, kLineCmd, 57634, QT_TRANSLATE_NOOP("QObject", "&Copy")},
    {1, kLineCmd, 57637, QT_TRANSLATE_NOOP("QObject", "&Paste")},
    {1, kLineCmd, 57632, QT_TRANSLATE_NOOP("QObject", "&Delete")},
    {1, kLineCmd, 57642, QT_TRANSLATE_NOOP("QObject", "Select &All")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32805, QT_TRANSLATE_NOOP("QObject", "&Crop")},
    {1, kLineCmd, 32771, QT_TRANSLATE_NOOP("QObject", "&Invert")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Rotate")},
    {2, kLineCmd, 142, QT_TRANSLATE_NOOP("QObject", "&Left")},
    {2, kLineCmd, 143, QT_TRANSLATE_NOOP("QObject", "&Right")},
    {2, kLineCmd, 141, QT_TRANSLATE_NOOP("QObject", "&Any...")},
    {1, kLineCmd, 365, QT_TRANSLATE_NOOP("QObject", "Delete Pa&ge")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 371, QT_TRANSLATE_NOOP("QObject", "&Selection")},
    {1, kLineCmd, 372, QT_TRANSLATE_NOOP("QObject", "&Line")},
    {1, kLineCmd, 373, QT_TRANSLATE_NOOP("QObject", "&Brush")},
    {1, kLineCmd, 374, QT_TRANSLATE_NOOP("QObject", "&Deskew")},
    {1, kLineSep, 0, nullptr},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Selection &Mode")},
    {2, kLineCmd, 32801, QT_TRANSLATE_NOOP("QObject", "&Opaque")},
    {2, kLineCmd, 32797, QT_TRANSLATE_NOOP("QObject", "&Transparent")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Pen Color")},
    {2, kLineCmd, 32798, QT_TRANSLATE_NOOP("QObject", "&Black")},
    {2, kLineCmd, 32802, QT_TRANSLATE_NOOP("QObject", "&White")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 34107, QT_TRANSLATE_NOOP("QObject", "Convert To B/W")},
};

// Zoom has target 0 because its levels follow as lines; with a template id as target, those twelve
// lines would make the outline malformed. The ids 40270 to 40281 are consecutive, but the
// percentages do not rise in even steps: 40275 is 20%, 40276 is 25% and 40279 is 100%. A level
// therefore cannot be calculated from its id by a fixed step, and reordering the lines must move
// id and text together.
const TMenuLine kViewPageImageLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&View")},
    {1, kLineCmd, 32815, QT_TRANSLATE_NOOP("QObject", "Image &Information...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32808, QT_TRANSLATE_NOOP("QObject", "&Next Page")},
    {1, kLineCmd, 32807, QT_TRANSLATE_NOOP("QObject", "&Previous Page")},
    {1, kLineSep, 0, nullptr},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Zoom")},
    {2, kLineCmd, 40270, QT_TRANSLATE_NOOP("QObject", "8%")},
    {2, kLineCmd, 40271, QT_TRANSLATE_NOOP("QObject", "10%")},
    {2, kLineCmd, 40272, QT_TRANSLATE_NOOP("QObject", "12%")},
    {2, kLineCmd, 40273, QT_TRANSLATE_NOOP("QObject", "14%")},
    {2, kLineCmd, 40274, QT_TRANSLATE_NOOP("QObject", "16%")},
    {2, kLineCmd, 40275, QT_TRANSLATE_NOOP("QObject", "20%")},
    {2, kLineCmd, 40276, QT_TRANSLATE_NOOP("QObject", "25%")},
    {2, kLineCmd, 40277, QT_TRANSLATE_NOOP("QObject", "33%")},
    {2, kLineCmd, 40278, QT_TRANSLATE_NOOP("QObject", "50%")},
    {2, kLineCmd, 40279, QT_TRANSLATE_NOOP("QObject", "100%")},
    {2, kLineCmd, 40280, QT_TRANSLATE_NOOP("QObject", "200%")},
    {2, kLineCmd, 40281, QT_TRANSLATE_NOOP("QObject", "400%")},
};

// Outline takes the line count from the array type, here 15, so adding or removing a line needs no
// change at this point. The outline only points at the lines, which live as long as the program.
constexpr TMenuOutline kFileMain = Outline(kFileMainLines);
// Two lines, the title and one command.
constexpr TMenuOutline kEditMain = Outline(kEditMainLines);
// One object for two bars: kBar128 and kBar130 both hold its address.
constexpr TMenuOutline kPlaybackShort = Outline(kPlaybackShortLines);
// Seven lines, counting the title, the separator and the About line.
constexpr TMenuOutline kHelpMain = Outline(kHelpMainLines);
// Has all the commands of kFileMain and adds closing, saving, exporting, page setup and printing.
// The common lines are repeated in three File arrays, so a change to one of them has to be made
// three times.
constexpr TMenuOutline kFileScore = Outline(kFileScoreLines);
// Used by bar 129 only; page-image windows have a shorter Edit pop-up with image commands.
constexpr TMenuOutline kEditScore = Outline(kEditScoreLines);
// Depends on template 63577 for its zoom entries, so a change to the zoom levels is not made in
// this outline.
constexpr TMenuOutline kViewScore = Outline(kViewScoreLines);
// The long form of Playback, for bar 129; the other two bars use kPlaybackShort.
constexpr TMenuOutline kPlaybackScore = Outline(kPlaybackScoreLines);
// Bar 129 only. Bar 130 shows the shared g_menuWindow, and bar 128 has no Window pop-up.
constexpr TMenuOutline kWindowScore = Outline(kWindowScoreLines);
// Lies between the other two File pop-ups: it has Close, Save, Save As, Save as PDF and Print, but
// no MusicXML or MP3 export, Page Setup or Print Preview.
constexpr TMenuOutline kFilePageImage = Outline(kFilePageImageLines);
// Shown by bar 130 only, so its image commands do not appear in the bars of the other windows.
constexpr TMenuOutline kEditPageImage = Outline(kEditPageImageLines);
// Nineteen lines, twelve of them zoom levels.
constexpr TMenuOutline kViewPageImage = Outline(kViewPageImageLines);

// The order of the pointers is the order of the pop-ups in the bar. Both the pointers and the
// outlines are const, as the popups field of TMenuBarData requires.
const TMenuOutline* const kBar128[] = {&kFileMain, &kEditMain, &kPlaybackShort, &kHelpMain};
// g_menuHelp is defined elsewhere and only its address is taken here. That address is a constant,
// so this array does not depend on the order in which source files initialise their data; copying
// the outline by value could.
const TMenuOutline* const kBar129[] = {&kFileScore, &kEditScore, &kViewScore,
                                       &kPlaybackScore, &kWindowScore, &g_menuHelp};
// Window stands before Playback here, the reverse of bar 129. Three of the six pop-ups are shared
// with other bars, so changing their contents changes those bars as well.
const TMenuOutline* const kBar130[] = {&kFilePageImage, &kEditPageImage, &kViewPageImage,
                                       &g_menuWindow, &kPlaybackShort, &g_menuHelp};

// One row per bar, in rising id order; a new bar goes in at the place of its id. The popups field
// is a bare pointer that no longer knows its length, so std::size takes the count from the array
// itself: 4, 6 and 6 pop-ups.
const TMenuBarData kDocumentBars[] = {
    {128, kBar128, std::size(kBar128)},
    {129, kBar129, std::size(kBar129)},
    {130, kBar130, std::size(kBar130)},
};

} // namespace

// A const object at namespace scope is private to its source file unless declared extern, so the
// declaration in MenuData.h has to be seen before this definition for other files to link to it.
// The tables above stay private and are reached only through the pointers that start here.
const TMenuBarBlock g_menuBarsDocuments = {kDocumentBars, std::size(kDocumentBars)};

} // namespace ov
