#pragma once

// SRecognitionOptions: the recognition settings of the application, read
// once on the GUI thread before a run and handed to every page recogniser.
// Workers see options through this snapshot only, never through the
// settings store; tests set it directly.

namespace ov {

class IPropertiesOwner;

// Settings ids of the recognition options (values of the application).
constexpr unsigned kSettingRecognizeText = 515;
constexpr unsigned kSettingRecognizeTuplets = 517;
constexpr unsigned kSettingHymnalFonts = 520;
constexpr unsigned kSettingRecognizePedals = 522;
constexpr unsigned kSettingRecognizeBowings = 523;
constexpr unsigned kSettingPartLinking = 524;
constexpr unsigned kSettingRecognizeOssias = 529;
constexpr unsigned kSettingLimitToTriplets = 533;
constexpr unsigned kSettingTextEngine = 8359;
constexpr unsigned kSettingSuppressFingerings = 8391;
// Shown by the Begin Recognition dialog, not in the snapshot.
constexpr unsigned kSettingFretboardStrings = 513; // 0: no fretboard
constexpr unsigned kSettingJoinOffsetVoices = 525; // alignment index 0 to 4
constexpr unsigned kSettingConvert4LineStaff = 547;

struct SRecognitionOptions {
    // "Text": the page's text regions and the digit pass.
    bool recognizeText = true;
    // "Tuplets": tuplet search and export.
    bool recognizeTuplets = true;
    // "Hymnal Fonts": the flag counter by row profiles.
    bool hymnalFonts = false;
    // "Pedals": the pedal classes of the network glue and dynamics.
    bool recognizePedals = false;
    // "Bowings": the up-bow and down-bow tests.
    bool recognizeBowings = false;
    // "Part Linking": 0 new parts go to the top, 1 to the bottom.
    int partLinking = 0;
    // "Ossias": the ossia pass.
    bool recognizeOssias = false;
    // "Limit to Triplets": only tuplets of 3 are created.
    bool limitToTriplets = true;
    // The text recognition engine.
    int textEngine = 0;
    // "Supress Fingerings": no fingering items.
    bool suppressFingerings = false;
};

// The options from the settings, the defaults for every one that is
// missing and for a null owner. GUI thread.
SRecognitionOptions ReadRecognitionOptions(const IPropertiesOwner* settings);
// The same from the application's settings.
SRecognitionOptions ReadRecognitionOptions();

} // namespace ov
