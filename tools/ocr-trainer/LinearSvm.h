#pragma once

// Trains a linear two-class support-vector machine with libsvm and gives it
// back as one weight vector over the unscaled features: the decision
// w . x - rho, above 0 for the first class. Training runs on features
// scaled to 0 .. 1 by the given minima and ranges (a feature of range 0
// reads 0); the scaling is folded into w and rho afterwards.

#include <vector>

namespace ov::ocrtrainer {

struct TLinearModel {
    std::vector<double> weights; // one per feature, unscaled
    double rho = 0.0;
};

struct TFeatureScaling {
    std::vector<double> minimum;
    std::vector<double> range; // maximum - minimum; 0 for a constant feature
};

// The first class's vectors, then the second's; both non-empty. C is
// libsvm's cost.
TLinearModel TrainLinearSvm(const std::vector<const std::vector<double>*>& first,
                            const std::vector<const std::vector<double>*>& second, const TFeatureScaling& scaling,
                            double cost);

// w . x - rho, summed in feature order as the program's decision does.
double LinearDecision(const TLinearModel& model, const std::vector<double>& features);

} // namespace ov::ocrtrainer
