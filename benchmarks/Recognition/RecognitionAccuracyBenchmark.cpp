// Accuracy of recognition on real scores: the first page of every score of
// the import tests' MusicXML corpus (tests/IO/MusicXML_Import/corpus) is
// recognised by a recognition job with one worker, as four kinds of page:
// - clean: drawn at 300 dpi by the program's renderer;
// - printed: printed at 1200 dpi and scanned at 300 (every scanner pixel
//   the mean of the 4 x 4 printer dots it covers) and made black and white
//   at 128: the strokes a real scan has, nearly two pixels wide where the
//   renderer draws one at 300 dpi;
// - degraded: printed and scanned, then turned by 0.5 to 1.5 degrees,
//   blurred with a sigma of 0.8 to 1.2, made black and white again and
//   0.5 % of the pixels flipped (seeded by the file's name, not its path,
//   so that every checkout of the tree measures the same pages);
// - turned: printed, scanned, turned by the same angle and salted, without
//   the blur (what the turn costs).
// A recognised note matches a note of the page when its staff in the
// system, its onset from the page's first measure, its sounding pitch and
// its notated length agree. Counters per file: truth, found, matched,
// precision, recall, F1 and seconds per page; the "overall" rows sum every
// file. Goals: F1 of 0.95 clean and 0.90 degraded, a page under 2 s on one
// core.
//
// Run by hand from the build folder (release build with benchmarks):
//   benchmarks/Recognition/RecognitionAccuracyBenchmark
// With OV_ACCURACY_DIFF naming a folder, every page recognised is kept
// there as "<kind>-<score>.png" beside "<kind>-<score>.txt", its notes:
// "matched", "missed" and "extra" lines of staff, onset, pitch and length,
// in that order.

#include "AccuracyBenchmarkMain.h"
#include "Recognition/NoteAccuracy.h"
#include "Recognition/PrintedPage.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/builder/RecognitionJob.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"
#include "net-samples/DegradePage.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtGui/QImage>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace ov {
namespace {

constexpr int kAccuracyDpi = 300;
constexpr double kPelsPerMetre300 = 11811;

// How a rendered page is spoilt before it is recognised.
enum class EPageKind {
    Clean,
    // Printed and scanned, made black and white.
    Printed,
    // Printed and scanned, turned, blurred, made black and white again and
    // salted.
    Degraded,
    // Printed and scanned, turned and salted only: what the turn does
    // without the blur.
    Turned,
};

// Turned, blurred (unless only turned), made black and white again and
// salted, from the seed; the turned page draws the same angle as the
// degraded one.
void DegradeRendered(QImage& page, std::uint32_t seed, bool blur)
{
    std::mt19937 random(seed);
    const double angle = std::uniform_real_distribution<double>(0.5, 1.5)(random)
                         * (std::bernoulli_distribution(0.5)(random) ? 1.0 : -1.0);
    QTransform turn;
    turn.translate(page.width() / 2.0, page.height() / 2.0);
    turn.rotate(angle);
    turn.translate(-page.width() / 2.0, -page.height() / 2.0);
    samples::RotatePage(page, turn);
    const double sigma = std::uniform_real_distribution<double>(0.8, 1.2)(random);
    if (blur)
        samples::BlurPage(page, sigma);
    std::uniform_int_distribution<int> xs(0, page.width() - 1);
    std::uniform_int_distribution<int> ys(0, page.height() - 1);
    test::MakeBlackAndWhite(page);
    const long long flips = static_cast<long long>(page.width()) * page.height() / 200;
    for (long long i = 0; i < flips; ++i) {
        uchar& pixel = page.scanLine(ys(random))[xs(random)];
        pixel = static_cast<uchar>(255 - pixel);
    }
}

struct SPageResult {
    test::SNoteAccuracy accuracy;
    double seconds = 0.0;
};

std::map<EPageKind, SPageResult>& Overall()
{
    static std::map<EPageKind, SPageResult> overall;
    return overall;
}

// The recognised notes of the page image.
bool RecognisePage(const QImage& page, const QString& path, std::vector<test::SPageNote>& notes)
{
    if (!page.save(path))
        return false;
    CRecogList list;
    auto item = std::make_unique<CRecogItem>(CString(path.toUtf8().constData()), 1);
    if (!item->LoadPage(true))
        return false;
    list.RaiseLargestSize(static_cast<double>(page.width()) / kAccuracyDpi,
                          static_cast<double>(page.height()) / kAccuracyDpi);
    list.AddTail(std::move(item));
    SRecognitionOptions options;
    options.textEngine = kNoTextEngine;
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    CRecognitionJob job(&score, &list, 0, options);
    job.SetWorkerCount(1);
    if (job.Run(nullptr) == 0)
        return false;
    notes = test::CollectScoreNotes(score);
    return true;
}

// The page and its matched and unmatched notes in the folder OV_ACCURACY_DIFF names,
// when it names one.
void KeepDiff(const QImage& page, const QString& name, const std::vector<test::SPageNote>& expected,
              const std::vector<test::SPageNote>& found)
{
    const QString folder = qEnvironmentVariable("OV_ACCURACY_DIFF");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    page.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    QFile text(QDir(folder).filePath(name + QStringLiteral(".txt")));
    if (!text.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&text);
    const test::SNoteDiff diff = test::DiffNotes(expected, found);
    const std::pair<const char*, const std::vector<test::SPageNote>*> sides[] = {
        {"matched", &diff.matched}, {"missed", &diff.missed}, {"extra", &diff.extra}};
    for (const auto& [label, notes] : sides) {
        for (const test::SPageNote& note : *notes)
            out << label << ' ' << note.staff << ' ' << note.onset << ' ' << note.pitch << ' ' << note.length << '\n';
    }
}

void BM_RecognitionAccuracy(benchmark::State& state, const QString& file, EPageKind kind, const std::string& label)
{
    CHeadlessScoreDocument document;
    CScore truth;
    if (!ImportMusicXml(truth, document, CString(file.toUtf8().constData()))) {
        state.SkipWithError("the score cannot be read");
        return;
    }
    QImage page = kind == EPageKind::Clean
                      ? RenderScorePageImage(truth, 0, kAccuracyDpi).convertToFormat(QImage::Format_Grayscale8)
                      : test::PrintedAndScannedPage(truth, 0, kAccuracyDpi);
    if (page.isNull()) {
        state.SkipWithError("the score has no page");
        return;
    }
    const std::vector<test::SPageNote> expected = test::CollectPageNotes(truth, 0);
    if (kind == EPageKind::Printed)
        test::MakeBlackAndWhite(page);
    else if (kind != EPageKind::Clean)
        DegradeRendered(page, static_cast<std::uint32_t>(qHash(QFileInfo(file).fileName())),
                        kind == EPageKind::Degraded);
    page.setDotsPerMeterX(kPelsPerMetre300);
    page.setDotsPerMeterY(kPelsPerMetre300);
    QTemporaryDir folder;
    SPageResult result;
    std::vector<test::SPageNote> found;
    for (auto _ : state) {
        found.clear();
        QElapsedTimer timer;
        timer.start();
        if (!RecognisePage(page, folder.filePath("page.tif"), found))
            found.clear();
        result.seconds = timer.nsecsElapsed() / 1e9;
        result.accuracy = test::CompareNotes(expected, found);
    }
    KeepDiff(page, QString::fromStdString(label) + QLatin1Char('-') + QFileInfo(file).completeBaseName(), expected,
             found);
    state.counters["truth"] = result.accuracy.truth;
    state.counters["found"] = result.accuracy.found;
    state.counters["matched"] = result.accuracy.matched;
    state.counters["precision"] = result.accuracy.Precision();
    state.counters["recall"] = result.accuracy.Recall();
    state.counters["F1"] = result.accuracy.F1();
    state.counters["s_per_page"] = result.seconds;
    SPageResult& overall = Overall()[kind];
    overall.accuracy += result.accuracy;
    overall.seconds += result.seconds;
}

void BM_RecognitionAccuracyOverall(benchmark::State& state, EPageKind kind)
{
    for (auto _ : state) {
    }
    const SPageResult& overall = Overall()[kind];
    state.counters["truth"] = overall.accuracy.truth;
    state.counters["found"] = overall.accuracy.found;
    state.counters["matched"] = overall.accuracy.matched;
    state.counters["precision"] = overall.accuracy.Precision();
    state.counters["recall"] = overall.accuracy.Recall();
    state.counters["F1"] = overall.accuracy.F1();
}

void RegisterAccuracyBenchmarks()
{
    const QDir corpus(QStringLiteral(OV_ACCURACY_CORPUS));
    const QStringList files = corpus.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    const std::pair<EPageKind, std::string> kinds[] = {
        {EPageKind::Clean, "clean"},
        {EPageKind::Printed, "printed"},
        {EPageKind::Degraded, "degraded"},
        {EPageKind::Turned, "turned"}};
    for (const auto& [pageKind, kind] : kinds) {
        for (const QString& name : files) {
            benchmark::RegisterBenchmark(("BM_RecognitionAccuracy/" + kind + "/" + name.toStdString()).c_str(),
                                         BM_RecognitionAccuracy, corpus.filePath(name), pageKind, kind)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
        benchmark::RegisterBenchmark(("BM_RecognitionAccuracy/" + kind + "/overall").c_str(),
                                     BM_RecognitionAccuracyOverall, pageKind)
            ->Iterations(1);
    }
}

} // namespace
} // namespace ov

int main(int argc, char** argv)
{
    return ov::RunAccuracyBenchmarks(argc, argv, ov::RegisterAccuracyBenchmarks);
}
