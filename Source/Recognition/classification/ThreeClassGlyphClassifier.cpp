/*
 * Scores a glyph image linearly against three classes and returns the winner's code. Construction
 * copies the tables and ties the feature extractor to the view; each Classify call points that
 * view at its image, then computes, scales and weighs the features. The best score and runner-up
 * stay readable until the next call.
 */
#include "Recognition/classification/ThreeClassGlyphClassifier.h"

#include <algorithm>

namespace ov {

CThreeClassGlyphClassifier::CThreeClassGlyphClassifier(EGlyphClassifierKind kind)
    : CThreeClassGlyphClassifier(ThreeClassGlyphTables(kind))
{
}

CThreeClassGlyphClassifier::CThreeClassGlyphClassifier(const TThreeClassGlyphTables& tables)
    : m_fallback(tables.fallback)
    , m_raw(kGlyphFeatures)
    , m_scaled(kGlyphFeatures)
{
    m_features.SetView(&m_view);
    // Copied, so the tables passed in need not outlive the classifier.
    std::copy(std::begin(tables.scale), std::end(tables.scale), m_scale);
    std::copy(std::begin(tables.offset), std::end(tables.offset), m_offset);
    std::copy(std::begin(tables.bias), std::end(tables.bias), m_bias);
    std::copy(std::begin(tables.weights), std::end(tables.weights), m_weights);
    std::copy(std::begin(tables.codes), std::end(tables.codes), m_codes);
}

char CThreeClassGlyphClassifier::Classify(const CImage& image)
{
    m_view.Attach(&image);
    m_view.SetResampled(true);
    m_features.Compute(false);
    int width = 0;
    int height = 0;
    m_features.FillVector(kGlyphFeatures, m_raw, width, height);
    for (int k = 0; k < kGlyphFeatures; ++k)
        m_scaled.SetAt(k, m_raw.GetAt(k) * m_scale[k] + m_offset[k]);

    double best = 0.0;
    double second = 0.0;
    int bestClass = -1;
    int secondClass = -1;
    for (int j = 0; j < kGlyphClasses; ++j) {
        // The bias is a threshold the weighted sum must exceed, since only scores above the
        // starting 0 count.
        double score = -m_bias[j];
        for (int k = 0; k < kGlyphFeatures; ++k)
            score += m_scaled.GetAt(k) * m_weights[k * kGlyphClasses + j];
        if (score > best) {
            // Demote the old best before overwriting it: scores 0.2, 0.5, 0.3 leave class 1 best
            // and class 2 second, ousting class 0.
            second = best;
            secondClass = bestClass;
            best = score;
            bestClass = j;
        } else if (score > second) {
            second = score;
            secondClass = j;
        }
    }
    m_dBestScore = best;
    m_nSecondClass = secondClass;
    return bestClass < 0 ? m_fallback : m_codes[bestClass];
}

} // namespace ov
