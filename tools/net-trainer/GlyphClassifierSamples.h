#pragma once

// The cut-outs the three-class glyph classifiers are fitted on, drawn from
// a seed and measured with the classifiers' own view and 183 features:
//   head-box: the region left of a stem that the grace-note check cuts (a
//     head wide, 1.5 to 3.5 staff spaces tall, staff lines through it):
//     class 1 slashed grace notes, class 2 plain grace notes, class 0
//     ordinary neighbourhoods (accidentals, dots, chord heads, stems,
//     nothing but staff lines);
//   jump-sign: the ink box of a sign near the staves: class 0 coda, class 1
//     segno (music fonts and the program's notation font), class 2 other
//     ink (clefs, dynamics, letters, rests, fermatas, ornaments).
// Any half of the samples may be degraded like a scan. Needs the Qt
// application (fonts); one thread.

#include "Recognition/classification/ThreeClassGlyphClassifier.h"

#include <array>
#include <cstdint>
#include <vector>

class QImage;

namespace ov::trainer {

struct GlyphClassifierSample {
    std::array<double, kGlyphFeatures> raw{};
    int cls = 0;
    bool degraded = false;
};

// `perClass` samples of each class; the share `degradedShare` degraded.
std::vector<GlyphClassifierSample> MakeGlyphClassifierSamples(EGlyphClassifierKind kind, int perClass,
                                                              double degradedShare, std::uint32_t seed);

// The features of a grey cut-out (ink darker than 128), measured as the
// classifier measures its image.
std::array<double, kGlyphFeatures> MeasureCutOut(const QImage& grey);

// A bilevel picture of the grey cut-out, ink in set bits.
CImage CutOutImage(const QImage& grey);

} // namespace ov::trainer
