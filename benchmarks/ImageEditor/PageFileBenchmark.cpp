// The page files on the benchmark page: saving and loading it as TIFF in
// each compression and as a bitmap, in a folder of the run's own.

#include "BenchmarkPage.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace ov {
namespace {

QByteArray BenchmarkFile(int saveType)
{
    static QTemporaryDir folder;
    return folder.filePath(QStringLiteral("page-%1").arg(saveType)).toUtf8();
}

void BM_SavePage(benchmark::State& state)
{
    const int saveType = static_cast<int>(state.range(0));
    ImageRecord* pages[] = { const_cast<ImageRecord*>(BenchmarkPage()) };
    const QByteArray path = BenchmarkFile(saveType);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveImagePages(path.constData(), pages, 1, saveType));
}

void BM_LoadPage(benchmark::State& state)
{
    const int saveType = static_cast<int>(state.range(0));
    ImageRecord* pages[] = { const_cast<ImageRecord*>(BenchmarkPage()) };
    const QByteArray path = BenchmarkFile(saveType);
    SaveImagePages(path.constData(), pages, 1, saveType);
    for (auto _ : state) {
        std::uint16_t compression = 0;
        FreeImageShell(LoadImagePages(path.constData(), &compression));
    }
}

// Uncompressed, CCITT group 4, LZW, PackBits and the bitmap.
#define OV_PAGE_FILE_TYPES ArgName("saveType")->Arg(1)->Arg(4)->Arg(5)->Arg(32773)->Arg(1024)
BENCHMARK(BM_SavePage)->OV_PAGE_FILE_TYPES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPage)->OV_PAGE_FILE_TYPES->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
