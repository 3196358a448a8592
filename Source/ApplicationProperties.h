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
// Whether the scanner is chosen before the next scan (bool, on until the
// first scan).
constexpr unsigned kSettingAskScannerFirst = 215;
// The MIDI views' display formats (int values): time 0 measure:beat:tick, 1
// tick number; velocity 1 value 0-127, 0 percent.
constexpr unsigned kSettingMidiTimeFormat = 1282;
constexpr unsigned kSettingMidiVelocityFormat = 1283;

// Whether the integration marker names the program (bool option, on).
constexpr unsigned kOptionIntegrationMarker = 69;
// Whether start-up opens the Task Window (bool option, on).
constexpr unsigned kOptionShowTaskWindowOnStart = 67;

// Start-up offers (bool values, on): the user guide and the quick-keys map.
constexpr unsigned kSettingOfferUserGuide = 82;
constexpr unsigned kSettingOfferShortcutMap = 8367;
// Whether MIDI input is echoed to the output devices (bool value, on).
constexpr unsigned kSettingMidiEcho = 1429;

// Autosave (int options): the rule (0 every N minutes, 1 every N editing
// actions, 2 whichever comes first, 3 never; 0), the minutes (5) and the
// actions (30), 1 to 100 each. The last autosave file number handed out
// (int value, 0).
constexpr unsigned kOptionAutosaveRule = 112;
constexpr unsigned kOptionAutosaveMinutes = 116;
constexpr unsigned kOptionAutosaveActions = 118;
constexpr unsigned kSettingAutosaveNumber = 1537;
enum EAutosaveRule : int {
    kAutosaveEveryMinutes = 0,
    kAutosaveEveryActions = 1,
    kAutosaveWhicheverFirst = 2,
    kAutosaveNever = 3,
};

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

// Begins the owner's option set (persisting on change), titles it
// "Program Preferences" and defines its pages, groups, items and controls
// (the themes' colour options among them), then the document settings,
// whose items here are the defaults of new documents.
void RegisterApplicationProperties(IPropertiesOwner& owner);

// Begins the owner's value set (persisting on change) and defines the
// values the program remembers between runs: counters, last folders and
// files, dialog choices, window placements, scanner, MIDI and recognition
// choices. Text defaults that name folders come from the platform's
// documents folder.
void RegisterApplicationPropertiesExtra(IPropertiesOwner& owner);

} // namespace ov
