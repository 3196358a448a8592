#pragma once

// The rule rows of the clef raters: per feature its weight and the outer
// and core ranges of its trapezoid, and the rating of measured values
// against such a row (EvaluateTrapezoidRules with a closing record).

#include "Recognition/locators/LocStaveParams.h"

namespace ov {

struct TClefFeature {
    double weight;
    double outerLow;
    double outerHigh;
    double coreLow;
    double coreHigh;
};

// Features of the bass-clef rater, in row order B0 .. B10.
constexpr int kBassClefFeatures = 11;
extern const TClefFeature kBassClefRules[kBassClefFeatures];
// Features of the treble-clef rater, T0 .. T8 (T0 inside a staff), and
// T0's rule at a staff start.
constexpr int kTrebleClefFeatures = 9;
extern const TClefFeature kTrebleClefRules[kTrebleClefFeatures];
extern const TClefFeature kTrebleClefStartTop;
// Features of the C-clef rater, C0 .. C9.
constexpr int kCClefFeatures = 10;
extern const TClefFeature kCClefRules[kCClefFeatures];

// The weighted rating of `count` measured values against the row; a value
// below a feature's outer low rates 0 there, its weight still counting.
double RateClefFeatures(const TClefFeature* row, const double* values, int count);

} // namespace ov
