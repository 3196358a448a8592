#pragma once

// Point scores of accidental shapes: whether a box centred on a staff step
// holds a flat, a sharp or a natural, from column and row profiles and
// column runs of the page, with the profile helpers that the key-signature
// fitting and the accidentals before notes share. A score above its
// threshold writes the box into the caller's slot and answers a confidence
// (0 for no). Every profile goes into the caller's buffer and is checked
// against its capacity first: a box whose profile would not fit scores 0.
// Worker thread of the page recogniser; nothing is allocated.

#include "Recognition/ShortRect.h"
#include "Recognition/locators/WorkSpan.h"

#include <cstdint>

namespace ov {

class CPageRecognizer;
class CRlePage;

// Acceptance thresholds and the divisors of the confidences. A flat's
// highest score (27) gives 1000; a sharp's (50) only 629 and a natural's
// (42) 583, so where both fit a flat tends to win.
constexpr int kFlatScoreAccept = 18;
constexpr int kFlatScoreDivisor = 9;
constexpr int kSharpScoreAccept = 33;
constexpr int kSharpScoreDivisor = 27;
constexpr int kNaturalScoreAccept = 28;
constexpr int kNaturalScoreDivisor = 24;

// The confidence of a score: (score - accept) * 1000 / divisor, 0 at or
// below the threshold.
int AccidentalConfidence(int score, int accept, int divisor);

// Box {l, t, r, b} around the step row ys, H the staff height there.
int ScoreFlat(const CPageRecognizer& page, const TRect16& box, TRect16& slot, int ys, int H, TWorkSpan profile);
// `a` is the half width of the box (left stroke in profile indexes 0 .. a -
// 1, right stroke a .. 2a - 1), g2 = 2H/5.
int ScoreSharp(const CPageRecognizer& page, const TRect16& box, TRect16& slot, int ys, int a, int g2, int H,
               TWorkSpan profile);
int ScoreNatural(const CPageRecognizer& page, const TRect16& box, TRect16& slot, int ys, int a, int g2, int H,
                 TWorkSpan profile);

// The raw points behind the scores (0 for a box that a profile test
// refuses); the Score functions turn them into confidences.
int FlatPoints(const CPageRecognizer& page, const TRect16& box, int ys, int H, TWorkSpan profile);
int SharpPoints(const CPageRecognizer& page, const TRect16& box, int ys, int a, int g2, int H, TWorkSpan profile,
                bool natural);

// The index of the first peak of the `count` values: the first value equal
// to t, or the first index of the highest value above t - k once a later
// value falls below both t - k and that highest value; -1 when the values
// run out first.
int FindFirstPeak(const std::int16_t* buffer, int count, int t, int k);
// The same scanning from `start` down to 0; -1 when the scan runs out.
int FindLastPeak(const std::int16_t* buffer, int start, int t, int k);
// Zero entries among the rectangle's (bottom - top) first entries.
int CountEmptyEntries(const TRect16& rect, const std::int16_t* buffer);
// For each column first .. end - 1 the length of its black run through row
// y (0 when white) into the buffer; the largest (from 0) and the smallest
// (from 4095) of them. Columns beyond the buffer's capacity are not
// measured.
void MeasureColumnRuns(const CRlePage& page, int first, int end, int y, TWorkSpan buffer, int& largest,
                       int& smallest);
// The same, adding the black run `gap` rows beyond a run (black or white)
// through y that begins (ends) fewer than k rows above (below) y.
void MeasureColumnRunsBridged(const CRlePage& page, int first, int end, int y, TWorkSpan buffer, int& largest,
                              int& smallest, int gap, int k);

} // namespace ov
