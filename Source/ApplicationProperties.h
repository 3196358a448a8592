#pragma once

// The program's own settings schema: the items of the application object's
// settings sets, defined once at start-up before any window reads them.

namespace ov {

class IPropertiesOwner;

// Main-window values of the application's value set.
constexpr unsigned kSettingMainWindowPlacement = 8346;
// Whether the floating mini console was shown when the program closed.
constexpr unsigned kSettingMiniConsoleShown = 8362;
// How often the program has started (int, 0 before the first run).
constexpr unsigned kSettingRunCounter = 146;
// The scanner flags (dword); bit 0x8 selects the scanner's own interface.
constexpr unsigned kSettingScannerFlags = 208;
constexpr unsigned kScannerFlagOwnInterface = 0x8;

// Whether the integration marker names the program (bool option, on).
constexpr unsigned kOptionIntegrationMarker = 69;

// Where documents open and save (strings of the value set): the last score
// file, and the last folders of scores, MIDI files and page images (the
// documents folder at first); the file kind of the last typed open command
// (int, 0).
constexpr unsigned kSettingLastScoreFile = 265;
constexpr unsigned kSettingLastScoreFolder = 266;
constexpr unsigned kSettingLastMidiFolder = 267;
constexpr unsigned kSettingLastImageFolder = 268;
constexpr unsigned kSettingTypedOpenKind = 177;
// Options of score documents: centre the music on the page before a
// MusicXML export (bool, on); the remembered MIDI writing choice (int, 0
// without articulations, 1 with them) and whether to ask for it (bool, on);
// no mini console next to a new score (bool, off).
constexpr unsigned kOptionCenterMusicOnPage = 52;
constexpr unsigned kOptionMidiWritingFormat = 1442;
constexpr unsigned kOptionAskMidiWritingFormat = 1443;
constexpr unsigned kOptionNoMiniConsoleForNew = 8366;

// Begins the owner's option set (persisting on change) and defines the
// integration marker's option, the score documents' options and the
// options of the themes' colour choices.
void RegisterApplicationOptions(IPropertiesOwner& owner);

// Begins the owner's value set (persisting on change) and defines the
// internal values the program remembers between runs: the run counter, the
// scanner flags, the last score file, the last folders and the typed open
// kind, the main window's placement, the tabbed view of the MDI area, the
// arrangement of its document windows, the geometry of the tool windows
// (the symbol selector, the mini console) and whether the mini console is
// shown.
void RegisterApplicationPropertiesExtra(IPropertiesOwner& owner);

} // namespace ov
