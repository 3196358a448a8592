#pragma once

// The framing rules of the recipes: for each caller of a network, which
// symbols of a training page it would ask the network about, with what
// answer, and the rectangle it would cut, computed as the caller computes
// it (integer divisions included). S is the staff space and H the staff
// height (top line to bottom line) in whole pixels, as the staff records
// hold them.
//
//   tight        the symbol's ink box; the recipe's classes, other ink as 171
//                when the recipe has 171
//   stem-middle  the stem finder's long line: square of side 3S on the line;
//                stems 191, barlines and brackets 171
//   notehead     the note-head test: square of side 2 (3S / 2) on the head;
//                hollow 169, filled 170, others 171
//   solid-head   the head pass of a stem: square of side 3S + 1 on the try;
//                hollow 169, filled 170, stems and empty staff 171
//   stem-note-line, stem-note-space
//                the finder of further heads along a stem: square of side
//                2 (3S / 2) on the head; a head on a line (in a space) 169,
//                empty lines (spaces) and stems 171
//   whole-line, whole-space, whole
//                the whole-note finders: square of side 2a, a = 3S / 2, on
//                the head; whole and double-whole heads 97 (on lines, in
//                spaces, anywhere), half heads, rests and empty staff 171
//   flag         the flag counter: square of side H at the stem's centre x
//                and the flag's centre y moved towards the heads by up to S
//                (or away by up to S / 4), as the counter's traced strokes
//                place it; 202 to 206, flagless stem ends, beams and ties 171
//   short-tie    the short-tie search: square of side H on the box between
//                the tie's ends; ties of at most kShortTieSpaces staff
//                spaces 207 and 208, arcs of kLongArcSpaces or more and
//                beams 171
//   rest         the rest network check of leftover objects: square of side
//                f = H + 1 on the object, asked only of objects at least
//                (S + 1) / 2 wide and (2S + 3) / 6 high and at most f both
//                ways; block rests 194, the quarter, eighth, sixteenth and
//                thirty-second rests and the drawn forms as they are, heads,
//                accidentals, flags, clefs and beams 171
//   trill        the trill finder: square of side K = 2 max(w, h) on the
//                mark's box; trill signs 201, other marks 171
//   pedal        the pedal check: the mark's box made square (side the
//                larger of w and h, the shorter side centred) and grown by
//                side / 8 every way; press marks 158, release stars 159,
//                other marks 171
//   dot          the dot confirmation: square of side H on the blob; dots
//                15, small heads, heads, accidentals, pieces of ledger
//                lines, empty staff and other marks (commas, pieces of
//                letters) 171
//   simile       the measure-repeat check: square of side h = bottom line -
//                top line + 1 (at the object's middle column, the symbol's
//                related box) on the object; one-bar repeat signs 193,
//                other signs on the staff 171
//   semicircle   the semicircle time-signature check: the sign's box made
//                to span the staff (the related box's lines): a square of
//                the lines' distance from the top line, shifted left by
//                half of what the box is narrower, or, for a wider box, as
//                tall as wide, raised above the top line by half of what
//                it is wider; common time 125, cut time 126, other signs on
//                the staff 171
//   fingering    the single-digit check: square of side (6 max(w, h) + 2) / 4
//                on the digit's box, asked only of boxes no wider than
//                high; fingerings 1 to 5 (18 to 22), other marks 171
//   time-number  the time-signature number check: u = (S + 1) / 4 around
//                the stack (the related box: the stack's columns, the
//                staff's lines), its upper box from the top line (or the
//                number's ink above it) to the middle line + u, its lower
//                box from the middle line - u to the bottom line (or the
//                ink below it); the numbers 2 to 9 and 12 (173 to 180,
//                183), other numbers and other ink on a half of the staff
//                171
//   symbol       the symbol network glue: the box of the component it grows
//                (the symbol's ink with the staff lines crossing it), asked
//                only of boxes more than S / 2 both ways, narrower than
//                5.5 S and lower than 10 S; the key-signature recognisers'
//                boxes of sharps, flats and naturals (the related box);
//                rests, accidentals, whole notes, time signatures and
//                pedal marks as they are, heads, clefs, beams, flags and
//                brackets as their catch-all families (SymbolGluePage.h)
//   text-object  the text recogniser: the box of one connected ink object
//                of a text rectangle, or of a glyph's objects together as
//                the merges join them (TextObjects.h); the characters' codes,
//                and pieces of glyphs and touching glyphs with no class
//                (kNoClassCode)

#include <QRect>
#include <QString>

#include <vector>

namespace ov::samples {

class CTrainingPage;
struct TrainingSymbol;

enum class EFraming {
    Tight,
    StemMiddle,
    Notehead,
    SolidHead,
    StemNoteLine,
    StemNoteSpace,
    WholeLine,
    WholeSpace,
    Whole,
    Flag,
    ShortTie,
    Rest,
    Dot,
    Trill,
    Pedal,
    Simile,
    Semicircle,
    Fingering,
    TimeNumber,
    TextObject,
    Symbol,
};

constexpr int kNoLabel = -1;
constexpr int kRejectCode = 171;
// The code of a sample that belongs to no output: a network without a
// reject class is trained towards -1 on every output for it.
constexpr int kNoClassCode = 0;
// The longest tie the short-tie search takes, staff spaces.
constexpr int kShortTieSpaces = 4;
// The shortest arc the short-tie rule shows as another shape, staff spaces.
constexpr int kLongArcSpaces = 6;

// The rule of a framing word; false for an unknown word.
bool ParseFraming(const QString& word, EFraming& framing);
// Whether the rule asks for places of the staves where nothing is drawn.
bool FramingWantsEmptyStaff(EFraming framing);
// Whether the rule frames the symbol's own ink box, found again on a
// degraded page, without its staff (tight, trill, pedal, fingering).
bool FramingOnInkBox(EFraming framing);

// The network's answer for the symbol on its staff (S, the top line's y);
// kNoLabel when the caller would not ask about it.
int FramingLabel(EFraming framing, const TrainingSymbol& symbol, int s, double topLineY, const std::vector<int>& codes);

// Whether a sample of no class is left out because its rectangle holds the
// middle of a symbol the rule answers with a class (`answered`, boxes as
// they lie on the page that is cut): the flag rule's square of a tie that
// leaves a flagged note frames the note's flags just as the counter does,
// and must not teach the network to refuse them.
bool FramingHidesAnswer(EFraming framing, const QRect& rect, const std::vector<QRect>& answered);

// The caller's rectangle for the symbol's box (and the box of the symbol
// it goes with, for flags); `box` and `related` as they lie on the page
// that is cut.
QRect FramingRect(EFraming framing, const QRect& box, const QRect& related, int s, int h, const TrainingSymbol& symbol);

} // namespace ov::samples
