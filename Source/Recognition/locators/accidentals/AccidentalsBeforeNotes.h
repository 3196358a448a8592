#pragma once

// The accidentals written left of the notes of one stem or chord: sharps,
// naturals, flats (also a natural before a flat), double flats and double
// sharps, each located by column profiles and runs of the page left of its
// note and accepted by its shape score. An accidental two notes claim goes
// to the better claim, the other note searching again further left; notes
// close in pitch share their search starts. Worker thread of the page
// recogniser; every profile goes into the caller's buffer, checked against
// its capacity first; nothing is allocated.

#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/WorkSpan.h"

#include <cstdint>

namespace ov {

class CPageRecognizer;
class CRlePage;

// Accidental kinds of a note.
constexpr int kAccidentalNone = 0;
constexpr int kAccidentalNatural = 8;
constexpr int kAccidentalFlat = 32;
constexpr int kAccidentalDoubleFlat = 48;
constexpr int kAccidentalSharp = 128;
constexpr int kAccidentalDoubleSharp = 192;

// A sharp scoring below this confidence is not taken.
constexpr int kSharpBeforeNoteFloor = 150;

// One search: the page, the staff's first sample (its first and last lines
// give the staff's height) and the profile buffer.
struct TNoteAccidentalContext {
    const CPageRecognizer* page = nullptr;
    const TStaveSample* sample = nullptr;
    TWorkSpan profile;
};

// For each of the `count` notes, its search box (the left edge is where the
// search starts, reaching left; top and bottom span the head) and its
// position code: on return a note with an accidental has the accidental's
// box and its kind in `codes`, the others kind 0 with their search box as
// it was moved. True when any note got an accidental.
bool FindAccidentalsBeforeNotes(const TNoteAccidentalContext& context, TRect16* boxes, std::int16_t* codes,
                                int count);

// The shape fits left of a note box (its left edge and position code), on
// the note's row y with the staff height H: a confidence with the
// accidental's box in `out`, 0 for none.
int FitFlatBeforeNote(const TNoteAccidentalContext& context, const TRect16& note, int code, int y, int H,
                      TRect16& out);
// Whether the strokes of the box, followed from row y through unbroken ink
// and over the column steps of a turned page, stand as a natural's: the
// left one rising above the right one and the right one falling below the
// left one by an eighth of the staff height H.
bool StrokesReachLikeANatural(const CRlePage& page, const TRect16& box, int y, int H);
// The better of a sharp (kind 128) and a natural (kind 8).
int FitSharpOrNaturalBeforeNote(const TNoteAccidentalContext& context, const TRect16& note, int code, int y,
                                int H, TRect16& out, int& kind);
// The sharp's and the natural's confidences weighed: a sharp below the
// floor counts 0; the natural (kind 8) when it scores higher, else the
// sharp (kind 128, possibly 0).
int WeighSharpAndNatural(int sharp, int natural, int& kind);
// 0 or 818 .. 1000.
int ScoreDoubleSharp(const TNoteAccidentalContext& context, const TRect16& note, int y, int H, TRect16& out);

// Whether a stroke runs up from below the sharp's or natural's box into
// the flat's bowl (its lowest quarter down to the sharp's bottom) over at
// least three quarters of that height: then the flat is a piece of that
// stroke, not a flat.
bool IsFlatCrossedFromBelow(const TNoteAccidentalContext& context, const TRect16& sharp, const TRect16& flat);

// The area a shares with b in per mille of a's area; 0 when they do not
// meet or a is empty.
int RectOverlapPerMille(const TRect16& a, const TRect16& b);
// Whether two notes' accidental boxes are one accidental claimed twice:
// b covers more than half of a (501 per mille or more).
bool ClaimSameAccidental(const TRect16& a, const TRect16& b);
// The smallest of values[a .. b - 1]; values[a] when a >= b.
int MinInRange(const std::int16_t* values, int a, int b);

// How one note's candidates are weighed: the sharp or natural, the flat
// (kind 32 or 48) and the double sharp, each with its confidence (0: none).
struct TAccidentalChoice {
    int sharpOrNaturalKind = kAccidentalNone;
    int sharpOrNaturalScore = 0;
    int flatKind = kAccidentalNone;
    int flatScore = 0;
    int doubleSharpScore = 0;
};
// The kind chosen: a double sharp outright, else the higher score (the
// sharp or natural on equal scores); 0 when none scored.
int ChooseAccidental(const TAccidentalChoice& choice, int& score);

} // namespace ov
