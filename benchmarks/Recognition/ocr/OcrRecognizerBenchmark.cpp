#include "BenchmarkTextPage.h"
#include "ImageEditor/Records/Image.h"
#include "Recognition/ocr/Blob.h"
#include "Recognition/ocr/OcrRecognizer.h"
#include "Recognition/ocr/SVMModelData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace ov {
namespace {

struct SPageGlyph {
    CImage image;
    CRect box;
    int ink = 0;
};

// 2,000 glyphs of the benchmark page's text: its blobs without specks,
// each cut out of the page with its box and ink, taken again from the first
// when the page has fewer.
std::vector<SPageGlyph> PageGlyphs()
{
    const CImage& page = BenchmarkTextPage();
    CImage cut = page.GetSubImage(CRect());
    std::vector<SPageGlyph> glyphs;
    for (const CBlob& blob : ExtractBlobs(cut)) {
        if (IsTinyBlob(blob))
            continue;
        SPageGlyph glyph;
        glyph.box = CRect(blob.m_nLeft, blob.m_nTop, blob.m_nLeft + blob.m_nWidth, blob.m_nTop + blob.m_nHeight);
        glyph.image = page.GetSubImage(glyph.box);
        glyph.ink = COcrRecognizer::CountInk(glyph.image, CRect(0, 0, blob.m_nWidth, blob.m_nHeight), 0, 0);
        glyphs.push_back(std::move(glyph));
    }
    const std::size_t found = glyphs.size();
    for (std::size_t i = 0; found > 0 && glyphs.size() < 2000; ++i) {
        SPageGlyph again;
        again.box = glyphs[i].box;
        again.image = page.GetSubImage(again.box);
        again.ink = glyphs[i].ink;
        glyphs.push_back(std::move(again));
    }
    glyphs.resize(std::min<std::size_t>(glyphs.size(), 2000));
    return glyphs;
}

// RecognizeBlob over the glyphs of a rendered page with the program's
// models, one recogniser as the engine keeps it. Goal: under 0.5 s in all.
void BM_RecognizePageGlyphs(benchmark::State& state)
{
    const std::vector<SPageGlyph> glyphs = PageGlyphs();
    for (auto _ : state) {
        COcrRecognizer recognizer(CSVMModelData::Program());
        recognizer.SetPageImage(&BenchmarkTextPage(), 0, 0);
        for (const SPageGlyph& glyph : glyphs) {
            TOcrSymbol out;
            out.countBlack = glyph.ink;
            benchmark::DoNotOptimize(recognizer.RecognizeBlob(glyph.image, glyph.box, out, true));
        }
        benchmark::DoNotOptimize(recognizer.GetResults().GetSymbols().size());
    }
    state.counters["glyphs"] = static_cast<double>(glyphs.size());
}
BENCHMARK(BM_RecognizePageGlyphs)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
