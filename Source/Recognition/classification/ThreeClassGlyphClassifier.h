#pragma once

// CThreeClassGlyphClassifier: a linear classifier of a cut-out glyph image
// into one of three classes from the 183 glyph features of the whole image
// stretched onto the 64 x 64 grid. Two variants differ only in their
// trained tables: the head-box classifier ('0' ordinary, '1' slashed grace
// note, '2' plain grace note; ' ' when no class scores) and the jump-sign
// classifier ('C' coda, 'S' segno, '0' other; '0' when none scores). Built
// on the stack per glyph. One thread.

#include "Recognition/Vector.h"
#include "Recognition/classification/GlyphFeatures.h"
#include "Recognition/classification/PictureInterfaceOld.h"

namespace ov {

class CImage;

constexpr int kGlyphClasses = 3;

// The trained constants of a variant. Scale and offset map each feature's
// training range onto 0 .. 1; weights are feature-major (feature k, class
// j at k x 3 + j).
struct TThreeClassGlyphTables {
    double scale[kGlyphFeatures];
    double offset[kGlyphFeatures];
    double bias[kGlyphClasses];
    double weights[kGlyphFeatures * kGlyphClasses];
    char codes[kGlyphClasses];
    char fallback;
};

enum class EGlyphClassifierKind { HeadBox, JumpSign };

// The committed tables of a variant.
const TThreeClassGlyphTables& ThreeClassGlyphTables(EGlyphClassifierKind kind);

class CThreeClassGlyphClassifier {
public:
    explicit CThreeClassGlyphClassifier(EGlyphClassifierKind kind);
    explicit CThreeClassGlyphClassifier(const TThreeClassGlyphTables& tables);
    CThreeClassGlyphClassifier(const CThreeClassGlyphClassifier&) = delete;
    CThreeClassGlyphClassifier& operator=(const CThreeClassGlyphClassifier&) = delete;

    // The code of the best-scoring class of the image (ink in set bits), or
    // the variant's fallback when no class scores above 0. Equal scores
    // keep the lower class.
    char Classify(const CImage& image);

    double GetBestScore() const { return m_dBestScore; }
    // The runner-up class of the last call; -1 when none scored above 0.
    int GetSecondClass() const { return m_nSecondClass; }
    // The features and scaled features of the last call.
    const CVector& GetRaw() const { return m_raw; }
    const CVector& GetScaled() const { return m_scaled; }

private:
    CNormalizedPictureInterfaceOld m_view;
    CGlyphFeatures m_features;
    double m_scale[kGlyphFeatures];
    double m_offset[kGlyphFeatures];
    double m_bias[kGlyphClasses];
    double m_weights[kGlyphFeatures * kGlyphClasses];
    char m_codes[kGlyphClasses];
    char m_fallback;
    CVector m_raw;
    CVector m_scaled;
    double m_dBestScore = 0.0;
    int m_nSecondClass = -1;
};

} // namespace ov
