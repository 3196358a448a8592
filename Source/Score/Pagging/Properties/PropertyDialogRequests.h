#pragma once

// What the page view exchanges with the notation property dialogs through
// the dialogs seam (IScoreDialogs): each record holds the presets the view
// puts in and, after OK, the values and options the user chose. The
// dialogs never see the score; the view turns the results into operations.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/Parts/DrumMap.h"

#include <array>
#include <vector>

namespace ov {

// The common range dialog of accelerandos, crescendos, hairpins, dynamics,
// slurs and tempo words: one value (start) or two (start and end) on a
// slider. Texts are string ids; an end label of 0 shows one value only.
struct SRangePropertiesRequest {
    // The constraint kept between the two values while the user moves one.
    static constexpr int kNoConstraint = 0;
    static constexpr int kStartNotAboveEnd = 1;
    static constexpr int kStartNotBelowEnd = 2;

    UINT titleId = 0;
    UINT startLabelId = 0;
    UINT endLabelId = 0;
    UINT applyTextId = 0;
    // The caption of the none box that a tempo word shows for its default
    // state (see isDefault); 0 for none such box.
    UINT defaultStateLabelId = 0;
    // The values are percent (a "%" after each number).
    bool percent = false;
    int constraint = kNoConstraint;
    // The uncommon-name field: shown or not, and its text (in and out).
    bool nameShown = false;
    CString name;
    int minimum = 0;
    int maximum = 0;
    int builtInStart = 0;
    int builtInEnd = 0;
    int rememberedStart = 0;
    int rememberedEnd = 0;
    // The current values (in and out).
    int start = 0;
    int end = 0;
    // The slur's switch that turns its extension off (in and out), when
    // shown, and its remembered state.
    bool flagShown = false;
    bool flag = false;
    bool rememberedFlag = false;
    bool builtInFlag = false;
    // The value shown is the score's default rather than the object's own
    // (a tempo word's none box, in and out), with the remembered and the
    // built-in default state.
    bool isDefault = false;
    bool rememberedDefault = false;
    bool builtInDefault = false;
    // The three options (in and out).
    bool applyToAll = false;
    bool remember = false;
    bool reset = false;
};

// The arpeggio's style (spread, 0 to 255).
struct SArpeggioRequest {
    int style = 0;
    bool applyToAll = false;
    bool remember = false;
};

// A key as an index 0 to 14: 7 - flats, 7 none, 7 + sharps; flag: the
// signature is not repeated at the line's end.
struct SKeySignatureRequest {
    int index = 7;
    bool flag = false;
};

// flag: the signature is not repeated at the line's end.
struct STimeSignatureRequest {
    int numerator = 4;
    int denominator = 4;
    bool flag = false;
};

// The trill's value (the low 6 bits count).
struct STrillRequest {
    int value = 0;
    bool applyToAll = false;
};

// The tuplet dialog: the ratio, whether the text shows it ("3:2") rather
// than the number alone, and the symbol's hidden state, each with its
// scope.
struct STupletRequest {
    // The text's scope: this tuplet, or also every tuplet of the score with
    // the new ratio.
    static constexpr int kTextThis = 0;
    static constexpr int kTextAllSymbols = 1;
    // The hidden state's scope: this tuplet, or the run of following
    // tuplets of the same ratio in the same or directly following measures
    // (the clicked one keeping its own state).
    static constexpr int kHideThis = 0;
    static constexpr int kHideSubsequent = 1;

    int number = 3;
    int inSpaceOf = 2;
    bool ratio = false;
    int textScope = kTextThis;
    bool hidden = false;
    int hideScope = kHideThis;
};

// The barline dialog ("Measure Properties").
struct SBarlineRequest {
    // 0 none, 1 "Break page at this barline", 2 "Never break system at
    // this barline".
    int pageLayout = 0;
    bool invisible = false;
    // The repeat count minus 2, and whether the repeat options are offered.
    int repeatCount = 0;
    bool repeatEnabled = false;
    // The following column lasts as written (else as its time signature
    // says), and whether that may change: not while the document plays
    // every column as written.
    bool playback = false;
    bool playbackEnabled = false;
    // Whether "Split Systems" is offered: not on a line's first or last
    // barline.
    bool splitEnabled = true;
    bool splitSystems = false;
};

// The note and rest dialog. In: what the clicked object has and its
// values; out after OK: the values and each articulation's options.
struct SStemRequest {
    // The articulation kinds, in the dialog's order.
    static constexpr int kStaccato = 0;
    static constexpr int kTenuto = 1;
    static constexpr int kFermata = 2;
    static constexpr int kAccents = 3;

    // One articulation: present on the object (in), its amount byte (bits
    // 0-6 the amount, bit 7 not applied in playback; in and out), applied
    // to every stem (and rest, for the fermata) and remembered for new
    // files (out).
    struct SArticulation {
        bool present = false;
        int amount = 0;
        bool applyToAll = false;
        bool remember = false;
    };

    // A stem (a rest has none), beamed or not.
    bool hasStem = false;
    bool beamed = false;
    // A note head, for half notes and shorter, and whether it is selected.
    bool hasNote = false;
    bool noteSelected = false;
    // The head type (note parameter 4); out: to every similar note of the
    // staff, and to the notes of the part's selected stems.
    int headType = 0;
    bool headToSimilar = false;
    bool headToSelected = false;
    // The half-beam side (stem parameter 5): 0 left, 1 right.
    int halfBeam = 0;
    // Duration index (code - 1) and dots.
    int duration = 0;
    int dots = 0;
    // The ornaments whose accidentals the dialog offers.
    bool turn = false;
    bool mordent = false;
    bool invertedMordent = false;
    // The accidentals above and below an ornament: 0 none, 1 sharp, 2 flat,
    // 3 natural.
    std::array<int, 2> ornamentAccidentals{};
    std::array<SArticulation, 4> articulations{};
};

// The staff dialog. Presets: the staff's name, programs of its voices, its
// ossia ranges, whether it has a row in the clicked line, its percussion
// map, its type (0 normal, 1 percussion, 2 tablature, 4 tablature whose
// clef carries its own tuning) with the line count, line position and
// hidden-line mask of the measure its type is read from and the string
// pitches from the top string; the guitar-tablature preset opens with the
// staff type applied as a six-string tablature. Results: the range and
// what to apply over it.
struct SStaffPropertiesRequest {
    static constexpr int kTypeNormal = 0;
    static constexpr int kTypePercussion = 1;
    static constexpr int kTypeTablature = 2;
    static constexpr int kTypeTunedTablature = 4;

    // "Apply to:".
    static constexpr int kAllParts = 0;
    static constexpr int kEntirePart = 1;
    static constexpr int kSystemOnward = 2;
    static constexpr int kCurrentLine = 3;

    // "Visibility".
    static constexpr int kVisibilityUnchanged = 0;
    static constexpr int kShowStaff = 1;
    static constexpr int kHideStaff = 2;

    // "Apply staff type" choices.
    static constexpr int kChoiceMelody = 0;
    static constexpr int kChoicePercussion = 1; // lineCount lines, 1 to 5
    static constexpr int kChoiceTablature = 2;  // lineCount strings: 6, 5 or 4
    static constexpr int kChoiceCustomTablature = 3;

    CString name;
    std::vector<int> voicePrograms;
    bool hasOssia = false;
    bool rowShown = true;
    int staffType = kTypeNormal;
    int lineCount = 5;
    int linePosition = 0x8000;
    int hiddenLines = 0;
    std::vector<int> stringPitches;
    bool guitarTabPreset = false;

    int applyTo = kEntirePart;
    bool applyLineSpacing = false;
    int visibility = kVisibilityUnchanged;
    bool applyPercussionMap = false;
    CDrumMap percussionMap;
    bool applyStaffType = false;
    int typeChoice = kChoiceMelody;
    int typeLines = 5;
    // The custom tablature's tuning, from the top string.
    std::vector<int> tuning;
    // 1: a tablature staff is made normal before its new tuning.
    int reconvert = 0;
    bool applyMeasuresPerLine = false;
    int measuresPerLine = 4;
};

} // namespace ov
