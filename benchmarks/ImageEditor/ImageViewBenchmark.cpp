// The image window's costly steps on the benchmark page: the view's update
// of its page bitmap at 33 % and 100 %, bilevel and grey (the rest of an
// update is bookkeeping), and turning the current page by 1 degree within
// its size.

#include "BenchmarkPage.h"

#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Records/ImageBitmaps.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Mac/MacMFC/GDI/Bitmap.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace ov {
namespace {

const ImageRecord* PageOfKind(bool grey)
{
    return grey ? BenchmarkGreyPage() : BenchmarkPage();
}

void BM_ViewUpdatePageBitmap(benchmark::State& state)
{
    const ImageRecord* page = PageOfKind(state.range(0) != 0);
    const int percent = static_cast<int>(state.range(1));
    const CRect source(0, 0, GetImageWidth(page), GetImageHeight(page));
    const CRect zoomed(0, 0, source.Width() * percent / 100, source.Height() * percent / 100);
    CBitmap bitmap;
    for (auto _ : state) {
        RecordToBitmapScaled(bitmap, page, source, zoomed);
        benchmark::DoNotOptimize(bitmap.GetPixmap());
    }
}
BENCHMARK(BM_ViewUpdatePageBitmap)
    ->ArgNames({ "grey", "percent" })
    ->Args({ 0, 33 })
    ->Args({ 0, 100 })
    ->Args({ 1, 33 })
    ->Args({ 1, 100 })
    ->Unit(benchmark::kMillisecond);

void BM_RotateCurrentPageClipped(benchmark::State& state)
{
    const ImageRecord* source = PageOfKind(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CImageDoc>();
        ImageRecord* page = NewImageRecord();
        CopyImage(page, source);
        document->AddPage(page);
        state.ResumeTiming();
        document->RotateCurrentPage(1.0, FALSE, FALSE);
        benchmark::DoNotOptimize(document->GetCurrentPage());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RotateCurrentPageClipped)->ArgName("grey")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
