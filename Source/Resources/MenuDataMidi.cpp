// The menu bars of the MIDI windows (20753 overview, piano roll and event
// list; 20752 and 20483 further MIDI bars) and of the karaoke windows (271),
// with their pop-ups. Data only.

#include "Resources/MenuData.h"

#include <QtCore/QtGlobal>

#include <iterator>

namespace ov {

namespace {

// Describes each pop-up as a flat table of rows holding nesting depth, row kind, command id and
// label, then groups the tables into menu bars keyed by a numeric id. Depth and row order alone
// carry the tree: a kLinePop row at depth 1 owns the depth 2 rows after it, up to the next depth 1
// row. Outline wraps each table, a bar lists pointers to outlines, and g_menuBarsMidi hands out
// the bars. Several bars point to the same outline, so an edit to one table changes each of those
// bars. QT_TRANSLATE_NOOP only marks the labels; translating them is left to run time.
const TMenuLine kFileMidiLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&File")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&New")},
    {2, kLineCmd, 57600, QT_TRANSLATE_NOOP("QObject", "New E&NF...")},
    {2, kLineCmd, 32923, QT_TRANSLATE_NOOP("QObject", "New &MIDI")},
    {1, kLineCmd, 57601, QT_TRANSLATE_NOOP("QObject", "&Open...")},
    {1, kLineCmd, 57602, QT_TRANSLATE_NOOP("QObject", "&Close")},
    {1, kLineCmd, 57603, QT_TRANSLATE_NOOP("QObject", "&Save")},
    {1, kLineCmd, 57604, QT_TRANSLATE_NOOP("QObject", "Save &As...")},
    {1, kLineCmd, 32899, QT_TRANSLATE_NOOP("QObject", "Task Window...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57616, QT_TRANSLATE_NOOP("QObject", "Recent ENF Files")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57665, QT_TRANSLATE_NOOP("QObject", "Quit Orvella 64")},
};

// Same rows as kFileMidiLines plus "Save as MP3...", command 64719, after "Save As...". The tables
// are separate copies, so a change to a common File entry has to be made in both or the MIDI and
// karaoke windows drift apart.
const TMenuLine kFileKaraokeLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&File")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&New")},
    {2, kLineCmd, 57600, QT_TRANSLATE_NOOP("QObject", "New E&NF...")},
    {2, kLineCmd, 32923, QT_TRANSLATE_NOOP("QObject", "New &MIDI")},
    {1, kLineCmd, 57601, QT_TRANSLATE_NOOP("QObject", "&Open...")},
    {1, kLineCmd, 57602, QT_TRANSLATE_NOOP("QObject", "&Close")},
    {1, kLineCmd, 57603, QT_TRANSLATE_NOOP("QObject", "&Save")},
    {1, kLineCmd, 57604, QT_TRANSLATE_NOOP("QObject", "Save &As...")},
    {1, kLineCmd, 64719, QT_TRANSLATE_NOOP("QObject", "Save as MP3...")},
    {1, kLineCmd, 32899, QT_TRANSLATE_NOOP("QObject", "Task Window...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57616, QT_TRANSLATE_NOOP("QObject", "Recent ENF Files")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57665, QT_TRANSLATE_NOOP("QObject", "Quit Orvella 64")},
};

// Ids do not follow row order: "Durations" holds 22416 and 22417, while "Velocities" below it
// holds 22414 and 22415. Take a command from its row, not from its position. The two kLinePop rows
// carry id 0 because they only open a sub-menu and have no command of their own.
const TMenuLine kEditMidiLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Edit")},
    {1, kLineCmd, 57643, QT_TRANSLATE_NOOP("QObject", "&Undo")},
    {1, kLineCmd, 57644, QT_TRANSLATE_NOOP("QObject", "&Redo")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22458, QT_TRANSLATE_NOOP("QObject", "S&elect...")},
    {1, kLineCmd, 57642, QT_TRANSLATE_NOOP("QObject", "Select A&ll")},
    {1, kLineCmd, 57635, QT_TRANSLATE_NOOP("QObject", "Cu&t")},
    {1, kLineCmd, 57634, QT_TRANSLATE_NOOP("QObject", "&Copy")},
    {1, kLineCmd, 57637, QT_TRANSLATE_NOOP("QObject", "&Paste")},
    {1, kLineCmd, 22457, QT_TRANSLATE_NOOP("QObject", "Paste &Special...")},
    {1, kLineCmd, 57632, QT_TRANSLATE_NOOP("QObject", "&Delete")},
    {1, kLineCmd, 22460, QT_TRANSLATE_NOOP("QObject", "Delete &Track")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22465, QT_TRANSLATE_NOOP("QObject", "&Velocity/Duration...")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Durations")},
    {2, kLineCmd, 22416, QT_TRANSLATE_NOOP("QObject", "Tick Number")},
    {2, kLineCmd, 22417, QT_TRANSLATE_NOOP("QObject", "Measure:Beat:Tick")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Velocities")},
    {2, kLineCmd, 22414, QT_TRANSLATE_NOOP("QObject", "Value 0-127")},
    {2, kLineCmd, 22415, QT_TRANSLATE_NOOP("QObject", "Percent")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22464, QT_TRANSLATE_NOOP("QObject", "Pro&gram Change...")},
    {1, kLineCmd, 22466, QT_TRANSLATE_NOOP("QObject", "Create &Automatic Drum Track Pattern")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32890, QT_TRANSLATE_NOOP("QObject", "Convert MIDI to &ENF...")},
};

// Copy of kEditMidiLines without the "Program Change..." row, command 22464. The separator before
// that row stays, since the drum track row 22466 still follows it; dropping that row as well would
// leave two separators side by side. Other edits to the Edit menu belong in both tables.
const TMenuLine kEditMidiWithoutProgramChangeLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Edit")},
    {1, kLineCmd, 57643, QT_TRANSLATE_NOOP("QObject", "&Undo")},
    {1, kLineCmd, 57644, QT_TRANSLATE_NOOP("QObject", "&Redo")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22458, QT_TRANSLATE_NOOP("QObject", "S&elect...")},
    {1, kLineCmd, 57642, QT_TRANSLATE_NOOP("QObject", "Select A&ll")},
    {1, kLineCmd, 57635, QT_TRANSLATE_NOOP("QObject", "Cu&t")},
    {1, kLineCmd, 57634, QT_TRANSLATE_NOOP("QObject", "&Copy")},
    {1, kLineCmd, 57637, QT_TRANSLATE_NOOP("QObject", "&Paste")},
    {1, kLineCmd, 22457, QT_TRANSLATE_NOOP("QObject", "Paste &Special...")},
    {1, kLineCmd, 57632, QT_TRANSLATE_NOOP("QObject", "&Delete")},
    {1, kLineCmd, 22460, QT_TRANSLATE_NOOP("QObject", "Delete &Track")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22465, QT_TRANSLATE_NOOP("QObject", "&Velocity/Duration...")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Durations")},
    {2, kLineCmd, 22416, QT_TRANSLATE_NOOP("QObject", "Tick Number")},
    {2, kLineCmd, 22417, QT_TRANSLATE_NOOP("QObject", "Measure:Beat:Tick")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Velocities")},
    {2, kLineCmd, 22414, QT_TRANSLATE_NOOP("QObject", "Value 0-127")},
    {2, kLineCmd, 22415, QT_TRANSLATE_NOOP("QObject", "Percent")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22466, QT_TRANSLATE_NOOP("QObject", "Create &Automatic Drum Track Pattern")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32890, QT_TRANSLATE_NOOP("QObject", "Convert MIDI to &ENF...")},
};

// Used by bars 20483 and 20752. The commands 33133, 33131 and 33132 at the end also close the
// other two View tables, in the same order.
const TMenuLine kViewMidiLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&View")},
    {1, kLineCmd, 22400, QT_TRANSLATE_NOOP("QObject", "Sync&hronize")},
    {1, kLineCmd, 33216, QT_TRANSLATE_NOOP("QObject", "Show Actual Playback")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 33224, QT_TRANSLATE_NOOP("QObject", "ENF View")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 33133, QT_TRANSLATE_NOOP("QObject", "&Overview")},
    {1, kLineCmd, 33131, QT_TRANSLATE_NOOP("QObject", "&Piano Roll")},
    {1, kLineCmd, 33132, QT_TRANSLATE_NOOP("QObject", "&Event List")},
};

// kViewMidiLines with "Show Track 0", command 32940, put in front. Only bar 20753 points to this
// variant, so the other bars offer no such entry. The remaining rows match and should be changed
// together.
const TMenuLine kViewMidiWithTrack0Lines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&View")},
    {1, kLineCmd, 32940, QT_TRANSLATE_NOOP("QObject", "Show &Track 0")},
    {1, kLineCmd, 22400, QT_TRANSLATE_NOOP("QObject", "Sync&hronize")},
    {1, kLineCmd, 33216, QT_TRANSLATE_NOOP("QObject", "Show Actual Playback")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 33224, QT_TRANSLATE_NOOP("QObject", "ENF View")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 33133, QT_TRANSLATE_NOOP("QObject", "&Overview")},
    {1, kLineCmd, 33131, QT_TRANSLATE_NOOP("QObject", "&Piano Roll")},
    {1, kLineCmd, 33132, QT_TRANSLATE_NOOP("QObject", "&Event List")},
};

// Shorter than kViewMidiLines: the "Show Actual Playback" and "ENF View" rows are left out
// together with one of the two separators, so that no empty group remains between the lines.
const TMenuLine kViewKaraokeLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&View")},
    {1, kLineCmd, 22400, QT_TRANSLATE_NOOP("QObject", "Sync&hronize")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 33133, QT_TRANSLATE_NOOP("QObject", "&Overview")},
    {1, kLineCmd, 33131, QT_TRANSLATE_NOOP("QObject", "&Piano Roll")},
    {1, kLineCmd, 33132, QT_TRANSLATE_NOOP("QObject", "&Event List")},
};

// The snap ids run from 22401 to 22410 but not in menu order: "Quarter" is 22406 and stands
// between "Half" 22403 and "Eighth" 22404. Working out a snap value as id minus 22401 therefore
// does not give the row index; for "Quarter" it gives 5, while the row is the fourth, index 3. The
// same ten rows are repeated in the two tables below.
const TMenuLine kOptionsMidiTrackLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Options")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Snap to")},
    {2, kLineCmd, 22401, QT_TRANSLATE_NOOP("QObject", "Nothing")},
    {2, kLineCmd, 22402, QT_TRANSLATE_NOOP("QObject", "Whole")},
    {2, kLineCmd, 22403, QT_TRANSLATE_NOOP("QObject", "Half")},
    {2, kLineCmd, 22406, QT_TRANSLATE_NOOP("QObject", "Quarter")},
    {2, kLineCmd, 22404, QT_TRANSLATE_NOOP("QObject", "Eighth")},
    {2, kLineCmd, 22405, QT_TRANSLATE_NOOP("QObject", "Eighth Triplet")},
    {2, kLineCmd, 22407, QT_TRANSLATE_NOOP("QObject", "Sixteenth")},
    {2, kLineCmd, 22408, QT_TRANSLATE_NOOP("QObject", "Sixteenth Triplet")},
    {2, kLineCmd, 22409, QT_TRANSLATE_NOOP("QObject", "32nd")},
    {2, kLineCmd, 22410, QT_TRANSLATE_NOOP("QObject", "32nd Triplet")},
    {1, kLineCmd, 22418, QT_TRANSLATE_NOOP("QObject", "&File Settings...")},
    {1, kLineCmd, 22419, QT_TRANSLATE_NOOP("QObject", "T&rack...")},
};

// Ends with "Shuttle on", command 32924, where kOptionsMidiTrackLines has "Track...". The sub-menu
// title is "&Snap to" here and "Snap to" there; the source text is the lookup key for
// translations, so these are two separate entries for a translator.
const TMenuLine kOptionsMidiShuttleLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Options")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Snap to")},
    {2, kLineCmd, 22401, QT_TRANSLATE_NOOP("QObject", "Nothing")},
    {2, kLineCmd, 22402, QT_TRANSLATE_NOOP("QObject", "Whole")},
    {2, kLineCmd, 22403, QT_TRANSLATE_NOOP("QObject", "Half")},
    {2, kLineCmd, 22406, QT_TRANSLATE_NOOP("QObject", "Quarter")},
    {2, kLineCmd, 22404, QT_TRANSLATE_NOOP("QObject", "Eighth")},
    {2, kLineCmd, 22405, QT_TRANSLATE_NOOP("QObject", "Eighth Triplet")},
    {2, kLineCmd, 22407, QT_TRANSLATE_NOOP("QObject", "Sixteenth")},
    {2, kLineCmd, 22408, QT_TRANSLATE_NOOP("QObject", "Sixteenth Triplet")},
    {2, kLineCmd, 22409, QT_TRANSLATE_NOOP("QObject", "32nd")},
    {2, kLineCmd, 22410, QT_TRANSLATE_NOOP("QObject", "32nd Triplet")},
    {1, kLineCmd, 22418, QT_TRANSLATE_NOOP("QObject", "&File Settings...")},
    {1, kLineCmd, 32924, QT_TRANSLATE_NOOP("QObject", "S&huttle on")},
};

// Union of the two tables above: it has both "Track..." 22419 and "Shuttle on" 32924 after the
// file settings. A new snap step must be added to all three tables to appear in each MIDI bar.
const TMenuLine kOptionsMidiTrackAndShuttleLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Options")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Snap to")},
    {2, kLineCmd, 22401, QT_TRANSLATE_NOOP("QObject", "Nothing")},
    {2, kLineCmd, 22402, QT_TRANSLATE_NOOP("QObject", "Whole")},
    {2, kLineCmd, 22403, QT_TRANSLATE_NOOP("QObject", "Half")},
    {2, kLineCmd, 22406, QT_TRANSLATE_NOOP("QObject", "Quarter")},
    {2, kLineCmd, 22404, QT_TRANSLATE_NOOP("QObject", "Eighth")},
    {2, kLineCmd, 22405, QT_TRANSLATE_NOOP("QObject", "Eighth Triplet")},
    {2, kLineCmd, 22407, QT_TRANSLATE_NOOP("QObject", "Sixteenth")},
    {2, kLineCmd, 22408, QT_TRANSLATE_NOOP("QObject", "Sixteenth Triplet")},
    {2, kLineCmd, 22409, QT_TRANSLATE_NOOP("QObject", "32nd")},
    {2, kLineCmd, 22410, QT_TRANSLATE_NOOP("QObject", "32nd Triplet")},
    {1, kLineCmd, 22418, QT_TRANSLATE_NOOP("QObject", "&File Settings...")},
    {1, kLineCmd, 22419, QT_TRANSLATE_NOOP("QObject", "T&rack...")},
    {1, kLineCmd, 32924, QT_TRANSLATE_NOOP("QObject", "S&huttle on")},
};

// Four sub-menus followed by one plain command. "Show dashes" is back at depth 1, which ends the
// "Scrolling" sub-menu; at depth 2 it would become a third scrolling choice. Its id 57402 lies
// between the ball frequency ids 57399 to 57401 and the scrolling ids 57403 and 57404, so a range
// test over the ids has to stop at the right group. "Quarter", "Eighth" and "Sixteenth" share
// their translations with the snap rows, having the same context and text.
const TMenuLine kOptionsKaraokeLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Options")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Colors")},
    {2, kLineCmd, 57406, QT_TRANSLATE_NOOP("QObject", "&Background...")},
    {2, kLineCmd, 57407, QT_TRANSLATE_NOOP("QObject", "&Current lyric...")},
    {2, kLineCmd, 57408, QT_TRANSLATE_NOOP("QObject", "&Lyric text...")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Text size")},
    {2, kLineCmd, 57394, QT_TRANSLATE_NOOP("QObject", "Lar&gest")},
    {2, kLineCmd, 57395, QT_TRANSLATE_NOOP("QObject", "&Larger")},
    {2, kLineCmd, 57396, QT_TRANSLATE_NOOP("QObject", "&Medium")},
    {2, kLineCmd, 57397, QT_TRANSLATE_NOOP("QObject", "&Smaller")},
    {2, kLineCmd, 57398, QT_TRANSLATE_NOOP("QObject", "Sm&allest")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Ball frequency")},
    {2, kLineCmd, 57399, QT_TRANSLATE_NOOP("QObject", "Quarter")},
    {2, kLineCmd, 57400, QT_TRANSLATE_NOOP("QObject", "Eighth")},
    {2, kLineCmd, 57401, QT_TRANSLATE_NOOP("QObject", "Sixteenth")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Scrolling")},
    {2, kLineCmd, 57403, QT_TRANSLATE_NOOP("QObject", "&Lyrics...")},
    {2, kLineCmd, 57404, QT_TRANSLATE_NOOP("QObject", "&Ball")},
    {1, kLineCmd, 57402, QT_TRANSLATE_NOOP("QObject", "Show &dashes")},
};

// The part of a label after the tab, such as "Space" or the comma of "Rewind", names the key and
// is not part of the entry's name. It belongs to the translatable text, so a translation has to
// keep the tab.
const TMenuLine kPlaybackMidiLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Playback")},
    {1, kLineCmd, 32881, QT_TRANSLATE_NOOP("QObject", "Set Play &Range...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32869, QT_TRANSLATE_NOOP("QObject", "&Play\tSpace")},
    {1, kLineCmd, 32870, QT_TRANSLATE_NOOP("QObject", "&Stop")},
    {1, kLineCmd, 32871, QT_TRANSLATE_NOOP("QObject", "&Rewind\t,")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32872, QT_TRANSLATE_NOOP("QObject", "&Playback console...")},
    {1, kLineCmd, 32935, QT_TRANSLATE_NOOP("QObject", "Floating &Mini-Console...")},
    {1, kLineCmd, 22433, QT_TRANSLATE_NOOP("QObject", "Playback &Setup...")},
    {1, kLineCmd, 22444, QT_TRANSLATE_NOOP("QObject", "MIDI Panic")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22445, QT_TRANSLATE_NOOP("QObject", "Jukebox...")},
};

// Differs from kPlaybackMidiLines only in the title, which has no ampersand and so defines no Alt
// key for the pop-up. The commands are the same and need the same edits.
const TMenuLine kPlaybackKaraokeLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Playback")},
    {1, kLineCmd, 32881, QT_TRANSLATE_NOOP("QObject", "Set Play &Range...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32869, QT_TRANSLATE_NOOP("QObject", "&Play\tSpace")},
    {1, kLineCmd, 32870, QT_TRANSLATE_NOOP("QObject", "&Stop")},
    {1, kLineCmd, 32871, QT_TRANSLATE_NOOP("QObject", "&Rewind\t,")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32872, QT_TRANSLATE_NOOP("QObject", "&Playback console...")},
    {1, kLineCmd, 32935, QT_TRANSLATE_NOOP("QObject", "Floating &Mini-Console...")},
    {1, kLineCmd, 22433, QT_TRANSLATE_NOOP("QObject", "Playback &Setup...")},
    {1, kLineCmd, 22444, QT_TRANSLATE_NOOP("QObject", "MIDI Panic")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22445, QT_TRANSLATE_NOOP("QObject", "Jukebox...")},
};

// Adds "Solo", command 22455, in a group of its own between the transport commands and the
// consoles. Some Alt keys differ from the other playback tables: "Rewind" has none and the console
// entry uses b instead of P. Copying rows across unchanged would undo that.
const TMenuLine kPlaybackSoloLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "Playback")},
    {1, kLineCmd, 32881, QT_TRANSLATE_NOOP("QObject", "Set Play &Range...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32869, QT_TRANSLATE_NOOP("QObject", "&Play\tSpace")},
    {1, kLineCmd, 32870, QT_TRANSLATE_NOOP("QObject", "&Stop")},
    {1, kLineCmd, 32871, QT_TRANSLATE_NOOP("QObject", "Rewind\t,")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22455, QT_TRANSLATE_NOOP("QObject", "&Solo")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 32872, QT_TRANSLATE_NOOP("QObject", "Play&back console...")},
    {1, kLineCmd, 32935, QT_TRANSLATE_NOOP("QObject", "Floating &Mini-Console...")},
    {1, kLineCmd, 22433, QT_TRANSLATE_NOOP("QObject", "Playback &Setup...")},
    {1, kLineCmd, 22444, QT_TRANSLATE_NOOP("QObject", "MIDI Panic")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 22445, QT_TRANSLATE_NOOP("QObject", "Jukebox...")},
};

// The tables have no end marker, so the row count has to come from the array type. Pass the array
// itself to Outline, not a pointer to its first row. As constexpr objects the outlines are
// complete before any start-up code runs, which requires each table to be defined above its
// outline.
constexpr TMenuOutline kFileMidi = Outline(kFileMidiLines);
constexpr TMenuOutline kFileKaraoke = Outline(kFileKaraokeLines);
constexpr TMenuOutline kEditMidi = Outline(kEditMidiLines);
constexpr TMenuOutline kEditMidiWithoutProgramChange = Outline(kEditMidiWithoutProgramChangeLines);
constexpr TMenuOutline kViewMidi = Outline(kViewMidiLines);
constexpr TMenuOutline kViewMidiWithTrack0 = Outline(kViewMidiWithTrack0Lines);
constexpr TMenuOutline kViewKaraoke = Outline(kViewKaraokeLines);
constexpr TMenuOutline kOptionsMidiTrack = Outline(kOptionsMidiTrackLines);
constexpr TMenuOutline kOptionsMidiShuttle = Outline(kOptionsMidiShuttleLines);
constexpr TMenuOutline kOptionsMidiTrackAndShuttle = Outline(kOptionsMidiTrackAndShuttleLines);
constexpr TMenuOutline kOptionsKaraoke = Outline(kOptionsKaraokeLines);
constexpr TMenuOutline kPlaybackMidi = Outline(kPlaybackMidiLines);
constexpr TMenuOutline kPlaybackKaraoke = Outline(kPlaybackKaraokeLines);
constexpr TMenuOutline kPlaybackSolo = Outline(kPlaybackSoloLines);

// The pointer order is the order of the pop-ups in the bar. This one has no Edit pop-up. The last
// two outlines are defined in MenuDataShared.cpp; only their addresses are taken here, so the
// order in which the two files are initialised does not matter.
const TMenuOutline* const kBar271[] = {&kFileKaraoke,     &kViewKaraoke, &kOptionsKaraoke,
                                       &kPlaybackKaraoke, &g_menuWindow, &g_menuHelp};
// The only bar with kPlaybackSolo and with the Options variant that offers both the track and the
// shuttle entry.
const TMenuOutline* const kBar20483[] = {&kFileMidi,    &kEditMidi,    &kViewMidi, &kOptionsMidiTrackAndShuttle,
                                         &kPlaybackSolo, &g_menuWindow, &g_menuHelp};
// The only MIDI bar without a Playback pop-up, so it has six entries where 20483 and 20753 have
// seven. It also takes the Edit variant without the program change.
const TMenuOutline* const kBar20752[] = {&kFileMidi,         &kEditMidiWithoutProgramChange, &kViewMidi,
                                         &kOptionsMidiTrack, &g_menuWindow,                  &g_menuHelp};
// Shares the File and Edit outlines with bar 20483 but has its own View, Options and Playback
// variants.
const TMenuOutline* const kBar20753[] = {&kFileMidi,     &kEditMidi,    &kViewMidiWithTrack0, &kOptionsMidiShuttle,
                                         &kPlaybackMidi, &g_menuWindow, &g_menuHelp};

// Each entry names its bar twice, once for the pointer and once for the count, and both must be
// the same array. std::size follows the array, so a pop-up added to kBar271 raises its count from
// 6 to 7 without an edit here. The entries stand in ascending id order.
const TMenuBarData kMidiBars[] = {
    {271, kBar271, std::size(kBar271)},
    {20483, kBar20483, std::size(kBar20483)},
    {20752, kBar20752, std::size(kBar20752)},
    {20753, kBar20753, std::size(kBar20753)},
};

} // namespace

// The one name in this file outside the unnamed namespace, and so the way in to all the tables
// above. A bar missing from kMidiBars cannot be reached through it.
const TMenuBarBlock g_menuBarsMidi = {kMidiBars, std::size(kMidiBars)};

} // namespace ov
