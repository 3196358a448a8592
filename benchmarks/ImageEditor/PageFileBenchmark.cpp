// The page files on the benchmark page: saving and loading it as TIFF in
// each compression and as a bitmap, and loading a long grey file page by
// page, in a folder of the run's own.

#include "BenchmarkPage.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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

// Every page of a long grey LZW file loaded one by one, as recognition
// loads a file's pages: the time grows with the count of pages alone when
// no page decodes the ones before it.
void BM_LoadEachGreyPage(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<ImageRecord*> pages(static_cast<std::size_t>(count), const_cast<ImageRecord*>(BenchmarkGreyPage()));
    const QByteArray path = BenchmarkFile(-count);
    SaveImagePages(path.constData(), pages.data(), count, kSaveTiffLzw);
    for (auto _ : state) {
        for (int page = 1; page <= count; ++page) {
            std::uint16_t compression = 0;
            FreeImageShell(LoadImagePage(path.constData(), &compression, page));
        }
    }
    state.counters["pages"] = benchmark::Counter(double(count) * state.iterations(), benchmark::Counter::kIsRate);
}

// Uncompressed, CCITT group 4, LZW, PackBits and the bitmap.
#define OV_PAGE_FILE_TYPES ArgName("saveType")->Arg(1)->Arg(4)->Arg(5)->Arg(32773)->Arg(1024)
BENCHMARK(BM_SavePage)->OV_PAGE_FILE_TYPES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPage)->OV_PAGE_FILE_TYPES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEachGreyPage)->ArgName("pages")->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
