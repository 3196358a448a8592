#include "ImageEditor/Records/Image.h"
#include "Recognition/classification/ThreeClassGlyphClassifier.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

// A 40 x 60 cut-out with a stem, a head and a slash, ink in set bits.
CImage GraceLikeGlyph()
{
    CImage image(40, 60);
    image.Fill(0);
    for (int y = 2; y < 50; ++y) {
        image.SetPixel(24, y, 1);
        image.SetPixel(25, y, 1);
    }
    for (int y = 48; y < 58; ++y) {
        for (int x = 10; x < 26; ++x) {
            const int dx = 2 * x - 36;
            const int dy = 4 * y - 212;
            if (dx * dx + dy * dy < 300)
                image.SetPixel(x, y, 1);
        }
    }
    for (int i = 0; i < 24; ++i)
        image.SetPixel(12 + i, 30 - i / 2, 1);
    return image;
}

// One Classify as its callers make it: a classifier built on the stack,
// the view, the 183 features and the three scores.
void BM_ThreeClassGlyphClassify(benchmark::State& state)
{
    const CImage image = GraceLikeGlyph();
    for (auto _ : state) {
        CThreeClassGlyphClassifier classifier(EGlyphClassifierKind::HeadBox);
        benchmark::DoNotOptimize(classifier.Classify(image));
    }
}
BENCHMARK(BM_ThreeClassGlyphClassify)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ov
