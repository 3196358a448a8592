// Preparing a held page: the benchmark page turned by 2 degrees, then
// measured and turned level again in place (the deskew of a scan), its
// eighth-size display copy, and its preview picture in a 300 x 370 control.

#include "BenchmarkPage.h"

#include "ImageEditor/Files/Gear.h"
#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/PreviewWnd.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageRotation.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/Records/SkewMeasurement.h"

#include <QLabel>

#include <benchmark/benchmark.h>

namespace ov {
namespace {

constexpr double kSkewDegrees = 2.0;

// The benchmark page skewed, in the holder convention (paper in set bits).
const ImageRecord* SkewedHeldPage()
{
    static ImageRecord* page = [] {
        ImageRecord turned{};
        Rotate(&turned, BenchmarkPage(), kSkewDegrees);
        ImageRecord* held = PutInShell(&turned);
        NormaliseBilevel(&held);
        return held;
    }();
    return page;
}

// A holder with its own copy of the benchmark page, normalised.
void HoldBenchmarkPage(CGear& holder)
{
    holder.SetImage(BenchmarkPage());
    NormaliseBilevel(holder.GetPageAddress());
}

void BM_Deskew(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CGear holder;
        holder.SetImage(SkewedHeldPage());
        state.ResumeTiming();
        const double skew = MeasureSkewAndSpacing(holder.m_pPage, false, nullptr);
        RotateHeldImage(holder.m_pPage, skew, false);
        benchmark::DoNotOptimize(holder.m_pPage);
    }
}
BENCHMARK(BM_Deskew)->Unit(benchmark::kMillisecond);

void BM_DisplayCopy(benchmark::State& state)
{
    CGear holder;
    HoldBenchmarkPage(holder);
    holder.m_nZoom = 100 / 8;
    holder.UpdateRects();
    for (auto _ : state) {
        holder.MakeDisplayCopy();
        benchmark::DoNotOptimize(holder.GetDisplayCopy());
    }
}
BENCHMARK(BM_DisplayCopy)->Unit(benchmark::kMillisecond);

void BM_PreviewPicture(benchmark::State& state)
{
    CGear holder;
    HoldBenchmarkPage(holder);
    // The parent outlives the control bound to its child.
    QWidget parent;
    auto* label = new QLabel(&parent);
    label->resize(300, 370);
    CPreviewWnd preview;
    preview.Attach(label);
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.ShowHolder(holder, false));
}
BENCHMARK(BM_PreviewPicture)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
