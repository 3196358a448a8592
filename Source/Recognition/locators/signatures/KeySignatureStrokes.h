#pragma once

// The measurements the key-signature recognisers share: where a vertical
// stroke pattern holds along a staff, the darkest stroke near a column, a
// sharp's second stroke and its two stroke boxes, whether two strokes are
// alike and a band is clear, and the network's word on a sharp; the stroke
// tests generated from a staff step and the position rows of the clefs.
// Every count is of the run-length page over two columns; staff steps and
// their y are those of the staff store's geometry.

#include "Recognition/Box.h"
#include "Recognition/locators/signatures/KeySigCandidate.h"

#include <initializer_list>

namespace ov {

class CLocStave;

// The network's class of a sharp.
constexpr int kSharpClassCode = 120;

// One row of a sharp recogniser's stroke tests: at a staff step, the ink
// at least or at most the limit.
struct TStrokeTestRow {
    int step;
    bool atLeast;
    int limit;
};

constexpr bool kAtLeast = true;
constexpr bool kAtMost = false;

// The tests added to the list in their order.
void FillStrokeTests(TStrokeTestList& list, std::initializer_list<TStrokeTestRow> tests);

// The ink of the rectangle (left, top, right and bottom exclusive); 0 for
// one the page refuses.
int KeyBandInk(const CLocStave& stave, int left, int top, int right, int bottom);
// The y of staff step n at column x.
int KeyStepYAt(const CLocStave& stave, int x, int n);

// The first column of x0 .. x0 + w - 1 where every test of the list holds
// (each at the first of the offsets 0, 1, 2 that passes), moved by the
// offset most tests passed at (the smaller on a tie); -1 when none, or
// when the moved column leaves the range.
int FindStrokeColumn(const CLocStave& stave, int x0, int w, const TStrokeTestList& list);
// The left column of the darkest two-column pair near x over steps p - 3
// to p + 3, found by climbing and centred on a plateau.
int CentreStroke(const CLocStave& stave, int x, int p);
// The column of a sharp's second stroke right of x; -1 when the scan would
// run over 300 columns.
int FindSecondStroke(const CLocStave& stave, int x, int p);
// The two stroke boxes (two columns wide, steps p - 3 to p + 3) of the
// sharp whose first stroke is at x; false when the second cannot be sought.
bool GetStrokeBoxes(const CLocStave& stave, int x, int p, CBox& a, CBox& b);
// Whether the two boxes hold similar ink (the smaller at least 750 per
// mille of the larger); two empty strokes are not alike.
bool StrokesAlike(const CLocStave& stave, const CBox& a, const CBox& b);
// Whether the band at step t from P to Q (less the margin both sides) holds
// nowhere more than `limit` per mille of ink in two columns.
bool IsBandClear(const CLocStave& stave, const CBox& p, const CBox& q, int t, int limit, int margin);
// The sharp's box around its strokes when the musical-symbol network calls
// it a sharp, else an empty box.
CBox ClassifySharp(const CBox& a, const CBox& b, int p, const CLocStave& stave);

// Appends the tests of an accidental at step p: ink at the step (a space)
// or both sides of it (a line), little ink further off; with `oneSided`
// the at-most tests below it (keepAbove) or above it are left out. Sets the
// list's position.
void BuildStrokeTests(int p, bool keepAbove, bool oneSided, TStrokeTestList& list);
// The steps of the clef type's sharps (selector 0, types 2 to 5) or flats
// (selector 1, types 0 to 5); false, the output untouched, otherwise.
bool GetKeySignaturePositions(int selector, int clefType, TKeyPositions& positions);

} // namespace ov
