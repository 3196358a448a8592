#pragma once

// Key signatures read by the clef: a series of sharps and a series of flats
// fitted at the staff steps the clef prescribes, one accidental after the
// other, each located by column profiles around its step and accepted by
// its shape score; the longer series wins. And the naturals that cancel a
// key before a key change. Worker thread of the page recogniser; every
// profile goes into the caller's buffer, checked against its capacity.

#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/WorkSpan.h"

#include <array>
#include <cstdint>
#include <functional>

namespace ov {

class CPageRecognizer;
struct TSegmentList;

// Accidental kinds of a reading's slot 0.
constexpr int kKeyFlatKind = 1;
constexpr int kKeySharpKind = 16;
// Result word bits.
constexpr int kKeySharps = 0x100;
constexpr int kKeyFlats = 0x200;

// The eight accidental boxes of a reading.
using TKeySlots = std::array<TRect16, 8>;
// Position codes (136 - staff step) of the seven accidentals in writing
// order.
using TKeyTable = std::array<int, 7>;

// What a fit works with: the page, the current staff's record (its first
// sample gives the series' staff height), the profile buffer, and the
// key-signature locator's stop test (non-zero ends a series at a staff
// start); an empty stop test asks the page recogniser's TimeSignatureAt.
struct TKeyFitContext {
    const CPageRecognizer* page = nullptr;
    const TStaveRecord* staff = nullptr;
    TWorkSpan profile;
    std::function<int(const TRect16& box)> endTest;
};

// The tables of a clef kind; false for kinds without them (6, 9 and up).
bool GetKeyTables(int clefKind, TKeyTable& sharps, TKeyTable& flats);
// The y of a position code at the cross-section (codes 126 .. 138; others
// are held to that range).
int KeyStepY(const TStaveSample& section, int code);

// When both readings found accidentals: whether the sharps stand, that is
// whether their first accidental starts left of the flats' first, or less
// than u right of it.
bool SharpReadingWins(int sharpLeft, int flatLeft, int u);

// The result word (count | 0x100 sharps, | 0x200 flats; 0 for none); the
// winning reading's boxes replace `boxes` only then. Slot 0 brings the
// start box: its right edge is where both readings begin.
int FindKeySignature(const TKeyFitContext& context, int staffStart, int clefKind, TKeySlots& boxes);
// The accidentals of one series (0 .. 7); the kind comes from slot 0's
// top. The octave retry of a failed position is made only with `retry`.
int FitAccidentalSeries(const TKeyFitContext& context, TKeySlots& boxes, const TKeyTable& table, int noCheck,
                        bool retry);
int FitAccidentalAt(const TKeyFitContext& context, int kind, TRect16& slot, int code);
int FitFlatAt(const TKeyFitContext& context, TRect16& slot, int code);
int FitSharpAt(const TKeyFitContext& context, TRect16& slot, int code);

// The naturals after `box` (its right edge ends the symbol before them)
// that cancel the previous key (count in the low byte, 0x100 sharps): their
// number, with `box` covering them; 0 (the box collapsed to a point) when
// none. The first natural's strokes are two blobs of the staff's box list
// ({x, width, height, vertical centre}, in x order).
int FindCancellingNaturals(const TKeyFitContext& context, int clefKind, int previousKey, TRect16& box,
                           const TSegmentList& boxList);

} // namespace ov
