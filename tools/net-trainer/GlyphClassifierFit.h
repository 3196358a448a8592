#pragma once

// Fits a three-class glyph classifier's tables to measured cut-outs:
// min-max scale and offset per feature (a feature constant in training
// keeps scale 1, offset 0 and weight 0), then one-vs-rest logistic
// regression with a ridge penalty by Newton steps, deterministic for given
// samples. The score of class j is -bias[j] + w_j . x, as the classifier
// computes it. Writes the tables as a C++ source and a report. One thread.

#include "net-trainer/GlyphClassifierSamples.h"

#include <QString>

#include <array>
#include <vector>

namespace ov::trainer {

struct GlyphClassifierFit {
    TThreeClassGlyphTables tables{};
    int iterations = 0;
};

// Fits the tables; codes and fallback come from `codes` and `fallback`.
GlyphClassifierFit FitGlyphClassifier(const std::vector<GlyphClassifierSample>& samples, const char (&codes)[3],
                                      char fallback, double ridge);

// Per class: correct and total, over the samples that are (not) degraded.
struct GlyphClassAccuracy {
    std::array<int, kGlyphClasses> correct{};
    std::array<int, kGlyphClasses> total{};
    double Share(int cls) const { return total[cls] > 0 ? static_cast<double>(correct[cls]) / total[cls] : 0.0; }
};
GlyphClassAccuracy MeasureAccuracy(const TThreeClassGlyphTables& tables,
                                   const std::vector<GlyphClassifierSample>& samples, bool degraded);

// The answer of the tables for a raw feature vector, as the classifier
// gives it.
char ClassifyRaw(const TThreeClassGlyphTables& tables, const std::array<double, kGlyphFeatures>& raw);

// The C++ definition of a table constant named `name`.
QString TablesSource(const TThreeClassGlyphTables& tables, const QString& name);

} // namespace ov::trainer
