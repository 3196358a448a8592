/*
 * Turns labelled feature vectors into the tables of a linear classifier, then scores those tables
 * and prints them as source. FitGlyphClassifier finds a scale and an offset per feature, applies
 * them to the samples and runs FitOneClass on the scaled rows for one class after another;
 * SolveSymmetric solves the Newton steps. ClassifyRaw applies the stored scale and offset itself,
 * so callers must pass unscaled features. The fit and ClassifyRaw have to agree on the weight
 * order and on the sign of the bias.
 */
#include "net-trainer/GlyphClassifierFit.h"

#include <algorithm>
#include <cmath>

namespace ov::trainer {

namespace {

constexpr int kWeights = kGlyphFeatures + 1; // the features and the intercept

// Solves a x = b for the symmetric positive definite a (n x n, row by row)
// by Cholesky; a and b are overwritten.
bool SolveSymmetric(std::vector<double>& a, std::vector<double>& b, int n)
{
    // The factor L, with a = L times its transpose, replaces the lower triangle column by column;
    // the upper triangle is never read. For a = {4, 2, 2, 5} and b = {8, 12}, L is 2, 1, 2; the
    // forward pass makes b {4, 4} and the backward pass {1, 2}.
    for (int j = 0; j < n; ++j) {
        double d = a[static_cast<std::size_t>(j * n + j)];
        for (int k = 0; k < j; ++k)
            d -= a[static_cast<std::size_t>(j * n + k)] * a[static_cast<std::size_t>(j * n + k)];
        // A pivot that is not positive means a is not positive definite. b is still untouched
        // here, but a may already be partly overwritten.
        if (d <= 0.0)
            return false;
        d = std::sqrt(d);
        a[static_cast<std::size_t>(j * n + j)] = d;
        for (int i = j + 1; i < n; ++i) {
            double s = a[static_cast<std::size_t>(i * n + j)];
            for (int k = 0; k < j; ++k)
                s -= a[static_cast<std::size_t>(i * n + k)] * a[static_cast<std::size_t>(j * n + k)];
            a[static_cast<std::size_t>(i * n + j)] = s / d;
        }
    }
    for (int i = 0; i < n; ++i) {
        double s = b[static_cast<std::size_t>(i)];
        for (int k = 0; k < i; ++k)
            s -= a[static_cast<std::size_t>(i * n + k)] * b[static_cast<std::size_t>(k)];
        b[static_cast<std::size_t>(i)] = s / a[static_cast<std::size_t>(i * n + i)];
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = b[static_cast<std::size_t>(i)];
        for (int k = i + 1; k < n; ++k)
            s -= a[static_cast<std::size_t>(k * n + i)] * b[static_cast<std::size_t>(k)];
        b[static_cast<std::size_t>(i)] = s / a[static_cast<std::size_t>(i * n + i)];
    }
    return true;
}

// One-vs-rest logistic regression of one class by Newton steps with a ridge
// on the weights (not the intercept). Answers the weights, the intercept
// last, and the steps taken.
std::vector<double> FitOneClass(const std::vector<std::array<double, kWeights>>& x, const std::vector<int>& target,
                                double ridge, int& steps)
{
    const std::size_t n = x.size();
    std::vector<double> w(kWeights, 0.0);
    steps = 0;
    for (int step = 0; step < 30; ++step) {
        std::vector<double> hessian(static_cast<std::size_t>(kWeights * kWeights), 0.0);
        std::vector<double> gradient(kWeights, 0.0);
        for (std::size_t s = 0; s < n; ++s) {
            double z = 0.0;
            for (int k = 0; k < kWeights; ++k)
                z += w[static_cast<std::size_t>(k)] * x[s][static_cast<std::size_t>(k)];
            const double p = 1.0 / (1.0 + std::exp(-z));
            const double r = p - target[s];
            // For a large |z|, p rounds to 0 or 1 and the curvature would vanish; the floor keeps
            // the sample's share of the Hessian positive.
            const double v = std::max(p * (1.0 - p), 1e-9);
            for (int i = 0; i < kWeights; ++i) {
                const double xi = x[s][static_cast<std::size_t>(i)];
                if (xi == 0.0)
                    continue;
                gradient[static_cast<std::size_t>(i)] += r * xi;
                for (int j = 0; j <= i; ++j)
                    hessian[static_cast<std::size_t>(i * kWeights + j)] += v * xi * x[s][static_cast<std::size_t>(j)];
            }
        }
        for (int i = 0; i < kWeights; ++i) {
            for (int j = 0; j < i; ++j)
                hessian[static_cast<std::size_t>(j * kWeights + i)] = hessian[static_cast<std::size_t>(i * kWeights + j)];
            // The penalty grows with n, so the ridge weighs the same for any sample count. The
            // intercept gets only a tiny diagonal term that helps keep the matrix positive
            // definite; its gradient has no matching term, so this alters the steps but not the
            // solution they settle on.
            const double penalty = i < kGlyphFeatures ? ridge * n : 1e-6 * n;
            hessian[static_cast<std::size_t>(i * kWeights + i)] += penalty;
            if (i < kGlyphFeatures)
                gradient[static_cast<std::size_t>(i)] += ridge * n * w[static_cast<std::size_t>(i)];
        }
        // On success the gradient now holds the Newton step. On failure the weights reached so far
        // stand, and the failed step is not counted.
        if (!SolveSymmetric(hessian, gradient, kWeights))
            break;
        double change = 0.0;
        for (int i = 0; i < kWeights; ++i) {
            w[static_cast<std::size_t>(i)] -= gradient[static_cast<std::size_t>(i)];
            change = std::max(change, std::abs(gradient[static_cast<std::size_t>(i)]));
        }
        steps = step + 1;
        if (change < 1e-7)
            break;
    }
    return w;
}

} // namespace

GlyphClassifierFit FitGlyphClassifier(const std::vector<GlyphClassifierSample>& samples, const char (&codes)[3],
                                      char fallback, double ridge)
{
    GlyphClassifierFit fit;
    TThreeClassGlyphTables& tables = fit.tables;
    std::array<bool, kGlyphFeatures> constant{};
    for (int k = 0; k < kGlyphFeatures; ++k) {
        double low = 0.0;
        double high = 0.0;
        for (std::size_t s = 0; s < samples.size(); ++s) {
            const double v = samples[s].raw[static_cast<std::size_t>(k)];
            // The first sample sets both ends, so the starting zeros do not widen the range. A
            // feature running from 4 to 6 gets scale 0.5 and offset -2, which maps 4 to 0 and 6 to
            // 1.
            low = s == 0 ? v : std::min(low, v);
            high = s == 0 ? v : std::max(high, v);
        }
        // A feature that never varied carries nothing to weigh.
        constant[static_cast<std::size_t>(k)] = !(high > low);
        tables.scale[k] = constant[static_cast<std::size_t>(k)] ? 1.0 : 1.0 / (high - low);
        tables.offset[k] = constant[static_cast<std::size_t>(k)] ? 0.0 : -low / (high - low);
    }
    std::vector<std::array<double, kWeights>> x(samples.size());
    for (std::size_t s = 0; s < samples.size(); ++s) {
        for (int k = 0; k < kGlyphFeatures; ++k) {
            x[s][static_cast<std::size_t>(k)] = constant[static_cast<std::size_t>(k)]
                                                    ? 0.0
                                                    : samples[s].raw[static_cast<std::size_t>(k)] * tables.scale[k] + tables.offset[k];
        }
        x[s][kGlyphFeatures] = 1.0;
    }
    for (int cls = 0; cls < kGlyphClasses; ++cls) {
        std::vector<int> target(samples.size());
        for (std::size_t s = 0; s < samples.size(); ++s)
            target[s] = samples[s].cls == cls ? 1 : 0;
        int steps = 0;
        const std::vector<double> w = FitOneClass(x, target, ridge, steps);
        fit.iterations = std::max(fit.iterations, steps);
        // Weights lie feature by feature: with three classes, feature 2 of class 1 is at index 7.
        for (int k = 0; k < kGlyphFeatures; ++k)
            tables.weights[k * kGlyphClasses + cls] = constant[static_cast<std::size_t>(k)] ? 0.0 : w[static_cast<std::size_t>(k)];
        // Scores subtract the bias, so the intercept is stored negated.
        tables.bias[cls] = -w[kGlyphFeatures];
        tables.codes[cls] = codes[cls];
    }
    tables.fallback = fallback;
    return fit;
}

char ClassifyRaw(const TThreeClassGlyphTables& tables, const std::array<double, kGlyphFeatures>& raw)
{
    // A class must score above zero, a fitted probability over one half, to be chosen. Scores
    // -0.2, 0.4, 0.4 answer class 1, as a tie keeps the earlier class; with no score above zero
    // the fallback is the answer.
    double best = 0.0;
    int bestClass = -1;
    for (int j = 0; j < kGlyphClasses; ++j) {
        double score = -tables.bias[j];
        for (int k = 0; k < kGlyphFeatures; ++k)
            score += (raw[static_cast<std::size_t>(k)] * tables.scale[k] + tables.offset[k]) * tables.weights[k * kGlyphClasses + j];
        if (score > best) {
            best = score;
            bestClass = j;
        }
    }
    return bestClass < 0 ? tables.fallback : tables.codes[bestClass];
}

GlyphClassAccuracy MeasureAccuracy(const TThreeClassGlyphTables& tables,
                                   const std::vector<GlyphClassifierSample>& samples, bool degraded)
{
    GlyphClassAccuracy accuracy;
    for (const GlyphClassifierSample& sample : samples) {
        if (sample.degraded != degraded)
            continue;
        ++accuracy.total[static_cast<std::size_t>(sample.cls)];
        // Codes are compared, not class indexes. Where the fallback equals a class's code, as '0'
        // does for jump-sign, a sample of that class that no score claimed counts as correct.
        if (ClassifyRaw(tables, sample.raw) == tables.codes[sample.cls])
            ++accuracy.correct[static_cast<std::size_t>(sample.cls)];
    }
    return accuracy;
}

namespace {

QString Numbers(const double* values, int count)
{
    QString text;
    // The line break before the first value also ends the // comment that TablesSource puts in
    // front. Seventeen significant digits read back as the same double.
    for (int i = 0; i < count; ++i) {
        text += (i % 4 == 0 ? QStringLiteral("\n        ") : QStringLiteral(" "));
        text += QString::number(values[i], 'g', 17) + QStringLiteral(",");
    }
    return text;
}

QString Character(char c)
{
    return QStringLiteral("'") + QChar::fromLatin1(c) + QStringLiteral("'");
}

} // namespace

QString TablesSource(const TThreeClassGlyphTables& tables, const QString& name)
{
    // The initialiser is positional, so these blocks must keep the member order of
    // TThreeClassGlyphTables.
    QString text = QStringLiteral("const TThreeClassGlyphTables %1 = {\n").arg(name);
    text += QStringLiteral("    { // scale") + Numbers(tables.scale, kGlyphFeatures) + QStringLiteral("\n    },\n");
    text += QStringLiteral("    { // offset") + Numbers(tables.offset, kGlyphFeatures) + QStringLiteral("\n    },\n");
    text += QStringLiteral("    { // bias") + Numbers(tables.bias, kGlyphClasses) + QStringLiteral("\n    },\n");
    text += QStringLiteral("    { // weights, feature-major") + Numbers(tables.weights, kGlyphFeatures * kGlyphClasses) +
            QStringLiteral("\n    },\n");
    text += QStringLiteral("    {%1, %2, %3},\n    %4,\n};\n")
                .arg(Character(tables.codes[0]), Character(tables.codes[1]), Character(tables.codes[2]),
                     Character(tables.fallback));
    return text;
}

} // namespace ov::trainer
