// The time a grey page takes against its own black-and-white copy: every
// TIFF page under the folder OV_GREY_PAGES names (its subfolders too, as
// the recognition guide's variants of the development pages are kept:
// "ENGRAVER/NAME-N.tif", grey as a flatbed scanner writes it), and its copy
// made black and white as recognition makes it of the grey page (so that
// the locators read the same page in both) and written as CCITT group 4,
// are each loaded and prepared (decoded, made black and white, measured for
// reading, the text engine's picture) and recognised into a score alone, as
// recognize-pages does with one worker: what the grey page costs beyond its
// copy is its own work. A page's time is the processor time of the whole
// process over both (run it under taskset on one core), the least load and
// the least recognition of the benchmark's five iterations added.
//
// Counters per page: grey_s and bw_s (load and recognition), ratio
// (grey_s / bw_s), grey_load_s and bw_load_s (the load alone), and the wall
// clock's grey_wall_s and bw_wall_s. The "overall" row gives the pages, the
// sums (and their ratio) and the largest and median ratio of a page.
//
// Run by hand from the build folder (release build with benchmarks):
//   OV_GREY_PAGES=/path/to/grey taskset -c 3 benchmarks/Recognition/GreyPageSpeedBenchmark
// A grey variant of a clean page, as the recognition guide makes it:
//   convert PAGE.tif -colorspace Gray -blur 0x0.7 -attenuate 0.2 +noise Gaussian
//       \( -size HxW gradient:white-'gray(92%)' -rotate 90 \) -compose Multiply -composite
//       -depth 8 -density 300 -units PixelsPerInch -compress LZW GREY.tif

#include "AccuracyBenchmarkMain.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"
#include "Recognition/PageBinarization.h"
#include "Recognition/RecognitionOptions.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "recognize-pages/PageFilesRecognition.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace ov {
namespace {

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One run of a page: its load and its recognition in processor seconds,
// and the wall clock's seconds of both.
struct SPageRun {
    double load = std::numeric_limits<double>::max();
    double recognition = std::numeric_limits<double>::max();
    double wall = std::numeric_limits<double>::max();

    double Total() const { return load + recognition; }

    // Each part's least over the runs: on a shared machine a run's parts
    // are slowed by others at different times.
    void KeepLeast(const SPageRun& run)
    {
        load = std::min(load, run.load);
        recognition = std::min(recognition, run.recognition);
        wall = std::min(wall, run.wall);
    }
};

// False, with the reason, when the page cannot be loaded or no score is
// recognised of it.
bool RunPage(const QString& path, SPageRun& run, QString& error)
{
    QElapsedTimer wall;
    wall.start();
    const double start = ProcessSeconds();
    CPageFilesRecognition recognition;
    if (!recognition.AddFile(path, path, error))
        return false;
    const double loaded = ProcessSeconds();
    run.load = loaded - start;
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    if (!recognition.Recognise(score, SRecognitionOptions(), 1, nullptr)) {
        error = QStringLiteral("no page was recognised");
        return false;
    }
    run.recognition = ProcessSeconds() - loaded;
    run.wall = wall.nsecsElapsed() / 1e9;
    return true;
}

// The grey page's copy made black and white as recognition makes it,
// written as a one-page group 4 file.
bool WriteBilevelCopy(const QString& grey, const QString& copy, QString& error)
{
    std::uint16_t compression = 0;
    ImageShell* pages = LoadImagePage(grey.toUtf8().constData(), &compression, 1);
    if (pages == nullptr) {
        error = QStringLiteral("the grey page cannot be read");
        return false;
    }
    ImageRecord bilevel{};
    const bool written = BinarizeRecognitionPage(GetShellImage(pages, 0), &bilevel) != EPageBinarization::Failed
                         && SaveImageTiff(copy.toUtf8().constData(), &bilevel, kSaveTiffGroup4) == 0;
    FreeImageBlock(&bilevel);
    FreeImageShell(pages);
    if (!written)
        error = QStringLiteral("its black-and-white copy cannot be written");
    return written;
}

struct SOverall {
    int pages = 0;
    double grey = 0.0;
    double bilevel = 0.0;
    std::vector<double> ratios;
};

SOverall& Overall()
{
    static SOverall overall;
    return overall;
}

void BM_GreyPageSpeed(benchmark::State& state, const QString& path)
{
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("bilevel.tif"));
    QString error;
    if (!scratch.isValid() || !WriteBilevelCopy(path, copy, error)) {
        state.SkipWithError((path + QStringLiteral(": ") + error).toStdString().c_str());
        return;
    }
    SPageRun grey;
    SPageRun bilevel;
    for (auto _ : state) {
        SPageRun greyRun;
        SPageRun bilevelRun;
        if (!RunPage(path, greyRun, error) || !RunPage(copy, bilevelRun, error)) {
            state.SkipWithError((path + QStringLiteral(": ") + error).toStdString().c_str());
            return;
        }
        grey.KeepLeast(greyRun);
        bilevel.KeepLeast(bilevelRun);
    }
    const double ratio = grey.Total() / bilevel.Total();
    state.counters["grey_s"] = grey.Total();
    state.counters["bw_s"] = bilevel.Total();
    state.counters["ratio"] = ratio;
    state.counters["grey_load_s"] = grey.load;
    state.counters["bw_load_s"] = bilevel.load;
    state.counters["grey_wall_s"] = grey.wall;
    state.counters["bw_wall_s"] = bilevel.wall;
    SOverall& overall = Overall();
    ++overall.pages;
    overall.grey += grey.Total();
    overall.bilevel += bilevel.Total();
    overall.ratios.push_back(ratio);
}

void BM_GreyPageSpeedOverall(benchmark::State& state)
{
    for (auto _ : state) {
    }
    SOverall& overall = Overall();
    if (overall.pages == 0) {
        state.SkipWithError("no page was run");
        return;
    }
    std::vector<double> ratios = overall.ratios;
    std::sort(ratios.begin(), ratios.end());
    const std::size_t middle = ratios.size() / 2;
    state.counters["pages"] = overall.pages;
    state.counters["grey_s"] = overall.grey;
    state.counters["bw_s"] = overall.bilevel;
    state.counters["ratio"] = overall.grey / overall.bilevel;
    state.counters["ratio_max"] = ratios.back();
    state.counters["ratio_median"] =
        ratios.size() % 2 == 1 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2.0;
}

void BM_GreyPageSpeedWithoutPages(benchmark::State& state, const std::string& message)
{
    for (auto _ : state) {
    }
    state.SkipWithError(message.c_str());
}

void RegisterGreyPageBenchmarks()
{
    const QDir root(qEnvironmentVariable("OV_GREY_PAGES"));
    QStringList pages;
    if (!qEnvironmentVariableIsEmpty("OV_GREY_PAGES")) {
        QDirIterator found(root.path(), {QStringLiteral("*.tif")}, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            pages.append(found.next());
    }
    pages.sort();
    for (const QString& page : pages) {
        const std::string name = "BM_GreyPageSpeed/" + root.relativeFilePath(page).toStdString();
        benchmark::RegisterBenchmark(name.c_str(), BM_GreyPageSpeed, page)->Iterations(5)->Unit(benchmark::kSecond);
    }
    if (!pages.isEmpty()) {
        benchmark::RegisterBenchmark("BM_GreyPageSpeed/overall", BM_GreyPageSpeedOverall)->Iterations(1);
        return;
    }
    const std::string message = "no grey pages (set OV_GREY_PAGES to a folder of grey TIFF pages)";
    std::fprintf(stderr, "GreyPageSpeedBenchmark: %s\n", message.c_str());
    benchmark::RegisterBenchmark("BM_GreyPageSpeed", BM_GreyPageSpeedWithoutPages, message)->Iterations(1);
}

} // namespace
} // namespace ov

int main(int argc, char** argv)
{
    return ov::RunAccuracyBenchmarks(argc, argv, ov::RegisterGreyPageBenchmarks);
}
