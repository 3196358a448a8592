// Accuracy of recognition on whole scores that other engravers printed:
// the page set kept outside the repository (OV_OMR_PAGES names its folder,
// by default ../shared/omr-pages beside the source tree) holds, per
// engraver, each score's pages clean ("clean/NAME-N.tif") and as a flatbed
// scan leaves them ("scanned/NAME-N.tif"), and the notes the pages print
// as a player reads them ("../truth/NAME.mid"). Every page of a score, in
// order, is recognised into one score as recognize-pages recognises it
// (one worker, the program's settings and recognition options at their
// defaults), and the score's performance, written as a Standard MIDI File
// and read back with the program's reader, is matched with the truth by
// sounding pitch and onset within 1/32 of a quarter note, as the page
// set's judging script does (CPlayedNoteMatcher): strictly, and with the
// single shift in time that matches most (what one early fault, a padded
// pickup, costs). A second route measures what another program makes of
// the score: it is exported as MusicXML as recognize-pages exports it, the
// file read back with the program's MusicXML reader, and that score's
// performance matched with the truth strictly (the *_xml counters). The
// pages are for measuring and finding faults only. OV_OMR_PAGES may name
// either set of pages (../shared/omr-pages or ../shared/omr-pages-2, whose
// corpus files are in ../corpus/musicxml-3).
//
// Counters per score: pages, failed_pages (those the job could not
// recognise, each named on standard error), truth, found, matched,
// precision, recall, F1, F1_shift and shift (quarter notes) of the best
// shift, found_xml, matched_xml and F1_xml of the MusicXML route, seconds
// per page, and the slowest page's seconds (s_slowest_page:
// its own recognition with an even share of the score's merging and
// finishing, which the goal of a page under 2 s on one core judges; run
// the benchmark under taskset on one core for it); the "overall" row of
// each engraver and kind sums the scores run, its slowest page of them all,
// and a row per group of scores (chorales: bach_*; early: monteverdi_* and
// trecento_*; quartets: haydn_*, mozart_k1* and beethoven_opus18*; others)
// sums the scores of that group.
//
// Run by hand from the build folder (release build with benchmarks); the
// whole set takes minutes, a filter runs a part of it:
//   benchmarks/Recognition/WholeScoreAccuracyBenchmark
//   benchmarks/Recognition/WholeScoreAccuracyBenchmark --benchmark_filter=verovio/scanned/
//   benchmarks/Recognition/WholeScoreAccuracyBenchmark --benchmark_filter=lilypond/clean/bach_bwv1.6/
// With OV_ACCURACY_DIFF naming a folder, each score leaves there
// "<engraver>-<kind>-<score>.mid", the recognised performance, its
// MusicXML export "<engraver>-<kind>-<score>.xml" with the performance of
// the score read back from it ("<engraver>-<kind>-<score>-xml.mid"), and
// "<engraver>-<kind>-<score>.txt": its figures, then an "extra" line for
// every recognised note that matches nothing (the page it was read on and
// the middle of its head in that page's pixels, its onset in quarter notes,
// pitch and length) and a "missed" line for every true note that no
// recognised note matches. Where the corpus file the score was printed
// from is found beside the page set ("../corpus/musicxml/NAME.xml" or
// "../corpus/musicxml-2/NAME.xml" or "../corpus/musicxml-3/NAME.xml"), it
// is read with the program's MusicXML reader and the recognised score's clefs, keys and time signatures are
// judged against it per measure and staff (SignatureComparison.h): the
// text file's "signs" line counts those read wrong and a "sign" line names
// each; the counters clef_wrong, key_wrong and time_wrong count them too.
// The recognised score's endings, repeats, jumps, multi-measure rests and
// text words of one character are counted against the same file
// (MarkComparison.h): the counters endings_extra and endings_lost (read
// beyond the file's count, or short of it), repeats_*, jumps_* and
// words1_*, mrest_read and mrest_wrong (the measures multi-measure rests
// stand for, and those of them where the file's measure holds a note), and
// the text file's "marks" line gives each kind as read and in the file.
// Every row carries the same counters, so that --benchmark_format=csv can
// write them as one table: a score row counts "scores" as 1, and its sign
// and mark counters are 0 where no corpus file was found (its text file
// then has no "signs" or "marks" line).

#include "AccuracyBenchmarkMain.h"
#include "MarkComparison.h"
#include "SignatureComparison.h"
#include "Recognition/PlayedNoteMatcher.h"
#include "Recognition/PlayedNotes.h"

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "Score/ScoreSyncObject.h"
#include "recognize-pages/PageFilesRecognition.h"
#include "recognize-pages/ScorePerformance.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ov {
namespace {

const char* const kKinds[] = {"clean", "scanned"};

// One score of an engraver in one kind: its pages in order and its truth.
struct SScorePages {
    std::string engraver;
    std::string kind;
    QString name;
    QStringList pages;
    QString truth;
    // The corpus file the pages were printed from, or empty.
    QString musicXml;

    // "<engraver>-<kind>-<name>": how messages and kept files name it.
    QString Label() const { return QString::fromStdString(engraver + '-' + kind + '-') + name; }

    // The group of scores the name's corpus prefix puts it in.
    std::string Group() const
    {
        static const std::pair<const char*, const char*> kGroups[] = {
            {"bach_", "chorales"},  {"monteverdi_", "early"},   {"trecento_", "early"},
            {"haydn_", "quartets"}, {"mozart_k1", "quartets"}, {"beethoven_opus18", "quartets"},
        };
        for (const auto& [prefix, group] : kGroups) {
            if (name.startsWith(QLatin1String(prefix)))
                return group;
        }
        return "others";
    }
};

const char* const kGroupNames[] = {"chorales", "early", "quartets", "others"};

// The sums of the scores run of one engraver and kind.
struct SOverall {
    int scores = 0;
    int pages = 0;
    int failedPages = 0;
    int truth = 0;
    int found = 0;
    int matched = 0;
    int matchedShifted = 0;
    int foundXml = 0;
    int matchedXml = 0;
    double seconds = 0.0;
    double slowest = 0.0;
    int clefsWrong = 0;
    int keysWrong = 0;
    int timesWrong = 0;
    // Marks read beyond and short of the corpus files' counts.
    std::map<std::string, int> marks;
};

std::map<std::string, SOverall>& Overall()
{
    static std::map<std::string, SOverall> overall;
    return overall;
}

// The marks compared with the corpus file, by the counters' names.
const std::vector<std::pair<const char*, int test::SMarkCounts::*>>& MarkKinds()
{
    static const std::vector<std::pair<const char*, int test::SMarkCounts::*>> kinds = {
        {"endings", &test::SMarkCounts::endings},
        {"repeats", &test::SMarkCounts::repeats},
        {"jumps", &test::SMarkCounts::jumps},
        {"words1", &test::SMarkCounts::words},
    };
    return kinds;
}

double F1(int matched, int truth, int found)
{
    return truth + found > 0 ? 2.0 * matched / (truth + found) : 0.0;
}

// Where a recognised note was read: the page (from 1) and the middle of
// its head in the page's pixels; page 0 for a note that no head made.
struct SReadPlace {
    int page = 0;
    int x = 0;
    int y = 0;
};

// The places of the notes the performance writes, by the tick and key
// written.
using ReadPlaces = std::map<std::pair<std::int64_t, int>, std::vector<SReadPlace>>;

int WrittenKey(const CMidiNote& note)
{
    const CMidiInstrument* instrument = note.GetInstrument();
    return std::clamp(note.GetPitch() + (instrument != nullptr ? instrument->GetTransposition() : 0), 0, 127);
}

SReadPlace PlaceOf(const CMidiNote& note)
{
    for (const CMidiNote* piece : std::initializer_list<const CMidiNote*>{&note, note.GetFirstTiePiece()}) {
        const auto* head = piece != nullptr ? dynamic_cast<const CNoteBaseChunk*>(piece->GetScoreObject()) : nullptr;
        if (head != nullptr && head->GetRecogRect().HasPage()) {
            const CRecogRect& rect = head->GetRecogRect();
            return {rect.GetPage() + 1, (rect.GetLeft() + rect.GetRight()) / 2, (rect.GetTop() + rect.GetBottom()) / 2};
        }
    }
    return {};
}

// The recognised score exported as MusicXML to the path, the file read
// back with the program's reader and that score's performance written to
// the second path; false, with the reason, when a step fails.
bool WriteMusicXmlRoute(CHeadlessScoreDocument& document, CScore& recognised, const QString& musicXml,
                        const QString& performance, QString& error)
{
    const CString path(musicXml.toUtf8().constData());
    if (recognised.GetPartCount() != 1) {
        error = QStringLiteral("the recognised score has %1 parts, the MusicXML route reads one")
                    .arg(recognised.GetPartCount());
        return false;
    }
    if (ExportMusicXml(document, recognised, path) != ETaskResult::Succeeded) {
        error = QStringLiteral("the MusicXML export failed");
        return false;
    }
    CHeadlessScoreDocument readDocument;
    CScore read;
    read.SetDocument(&readDocument);
    CString text;
    if (!ImportMusicXml(read, readDocument, path, &text)) {
        error = QStringLiteral("the MusicXML export cannot be read back: ") + text.ToQString();
        return false;
    }
    return WriteScorePerformance(readDocument, read, performance, error);
}

// The pages recognised into one score, its performance written to the
// path and, for the MusicXML route, its export and the performance of the
// score read back from it to the other two paths; the places of its notes
// and the pages that failed, each named on standard error. False when no
// page was recognised or the performance could not be written (the score
// then found no note); xmlWritten says whether the MusicXML route's
// performance was written (its failure named on standard error).
bool RecognisePages(const SScorePages& score, const CScore* file, const QString& performance,
                    const QString& musicXml, const QString& xmlPerformance, bool& xmlWritten, ReadPlaces& places,
                    double& seconds, double& slowest, int& failed, test::SSignatureComparison& signs,
                    test::SMarkComparison& marks, QString& error)
{
    CPageFilesRecognition recognition;
    for (const QString& page : score.pages) {
        if (!recognition.AddFile(page, page, error))
            return false;
    }
    CHeadlessScoreDocument document;
    CScore recognised;
    recognised.SetDocument(&document);
    QElapsedTimer timer;
    timer.start();
    const QString name = score.Label();
    const bool read = recognition.Recognise(recognised, SRecognitionOptions(), 1, [&failed, &name](const QString& text) {
        std::fprintf(stderr, "%s: %s\n", name.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        ++failed;
    });
    seconds = timer.nsecsElapsed() / 1e9;
    const std::vector<double>& pages = recognition.GetPageSeconds();
    slowest = pages.empty() ? 0.0
                            : *std::max_element(pages.begin(), pages.end())
                                  + recognition.GetFinishSeconds() / static_cast<double>(pages.size());
    if (!read) {
        error = QStringLiteral("no page was recognised");
        return false;
    }
    if (file != nullptr) {
        signs = test::CompareSignatures(*file, recognised);
        marks = test::CompareMarks(score.musicXml, recognised);
    }
    QString xmlError;
    xmlWritten = WriteMusicXmlRoute(document, recognised, musicXml, xmlPerformance, xmlError);
    if (!xmlWritten)
        std::fprintf(stderr, "%s: %s\n", name.toLocal8Bit().constData(), xmlError.toLocal8Bit().constData());
    return WriteScorePerformance(document, recognised, performance, error,
                                 [&places](const CMidiNote& note, LONG time) {
                                     places[{time, WrittenKey(note)}].push_back(PlaceOf(note));
                                 });
}

QString Quarters(const test::SPlayedNotes& played, std::int64_t ticks)
{
    return QString::number(played.Quarters(ticks), 'g', 8);
}

// The corpus file of the score, read; false when it is not found beside
// the page set or cannot be read.
bool ReadCorpusFile(const SScorePages& score, CScore& file, CHeadlessScoreDocument& document)
{
    if (score.musicXml.isEmpty())
        return false;
    file.SetDocument(&document);
    CString text;
    if (ImportMusicXml(file, document, CString(score.musicXml.toUtf8().constData()), &text))
        return true;
    std::fprintf(stderr, "%s: the corpus file cannot be read: %s\n", score.Label().toLocal8Bit().constData(),
                 static_cast<const char*>(text));
    return false;
}

// The figures and unmatched notes of the score in the folder
// OV_ACCURACY_DIFF names; the signs read wrong when the corpus file was
// read.
void KeepDiff(const QString& folder, const QString& name, const test::SPlayedNotes& truth,
              const test::SPlayedNotes& found, const test::CPlayedNoteMatcher::SMatch& strict,
              const test::CPlayedNoteMatcher::SMatch& shifted, const ReadPlaces& places,
              const test::SSignatureComparison* signs, const test::SMarkComparison* marks)
{
    QFile text(QDir(folder).filePath(name + QStringLiteral(".txt")));
    if (!text.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&text);
    out << "truth " << strict.truth << " found " << strict.found << " matched " << strict.matched << " precision "
        << strict.Precision() << " recall " << strict.Recall() << " F1 " << strict.F1() << " F1_shift "
        << shifted.F1() << " shift " << shifted.shift << '\n';
    if (signs != nullptr) {
        out << "signs measures " << signs->fileMeasures << " read " << signs->readMeasures << " staves "
            << signs->fileStaves << " read " << signs->readStaves << " compared " << signs->compared << " clef_wrong "
            << signs->clefs << " key_wrong " << signs->keys << " time_wrong " << signs->times << '\n';
        for (const test::SSignatureDifference& difference : signs->differences)
            out << "sign measure " << difference.measure << " staff " << difference.staff << ' ' << difference.sign
                << " file " << difference.file << " read " << difference.read << '\n';
    }
    if (marks != nullptr && marks->fileCounted) {
        out << "marks";
        for (const auto& [kind, field] : MarkKinds())
            out << ' ' << kind << " read " << marks->read.*field << " file " << marks->file.*field;
        out << " mrest_measures read " << marks->read.multiRestMeasures << " wrong " << marks->multiRestMeasuresWrong
            << '\n';
    }
    for (const std::size_t index : strict.extra) {
        const test::SPlayedNote& note = found.notes[index];
        const auto place = places.find({note.onset, note.pitch});
        const SReadPlace where = place != places.end() && !place->second.empty() ? place->second.front() : SReadPlace();
        out << "extra page " << where.page << " x " << where.x << " y " << where.y << " onset "
            << Quarters(found, note.onset) << " pitch " << note.pitch << " length " << Quarters(found, note.length)
            << '\n';
    }
    for (const std::size_t index : strict.missed) {
        const test::SPlayedNote& note = truth.notes[index];
        out << "missed onset " << Quarters(truth, note.onset) << " pitch " << note.pitch << " length "
            << Quarters(truth, note.length) << '\n';
    }
}

void BM_WholeScoreAccuracy(benchmark::State& state, const SScorePages& score)
{
    test::SPlayedNotes truth;
    QString error;
    if (!test::ReadPlayedNotes(score.truth, truth, error)) {
        state.SkipWithError(("the truth cannot be read: " + error).toStdString().c_str());
        return;
    }
    const QString diffFolder = qEnvironmentVariable("OV_ACCURACY_DIFF");
    const bool keep = !diffFolder.isEmpty() && QDir().mkpath(diffFolder);
    QTemporaryDir scratch;
    const QString name = score.Label();
    const QDir kept(keep ? diffFolder : scratch.path());
    const QString performance = kept.filePath(name + QStringLiteral(".mid"));
    const QString musicXml = kept.filePath(name + QStringLiteral(".xml"));
    const QString xmlPerformance = kept.filePath(name + QStringLiteral("-xml.mid"));
    CHeadlessScoreDocument fileDocument;
    CScore file;
    const bool fileRead = ReadCorpusFile(score, file, fileDocument);
    test::SPlayedNotes found;
    test::SPlayedNotes foundXml;
    ReadPlaces places;
    double seconds = 0.0;
    double slowest = 0.0;
    int failed = 0;
    test::SSignatureComparison signs;
    // The lines the recognition logs (the bars the bar fitting could not
    // mend, the bars played as their time signature gives) follow the
    // score's name on standard error.
    std::fprintf(stderr, "%s: recognising\n", name.toLocal8Bit().constData());
    test::SMarkComparison marks;
    for (auto _ : state) {
        places.clear();
        found = test::SPlayedNotes();
        foundXml = test::SPlayedNotes();
        failed = 0;
        signs = test::SSignatureComparison();
        marks = test::SMarkComparison();
        bool xmlWritten = false;
        if (!RecognisePages(score, fileRead ? &file : nullptr, performance, musicXml, xmlPerformance, xmlWritten,
                            places, seconds, slowest, failed, signs, marks, error)
            || !test::ReadPlayedNotes(performance, found, error)) {
            std::fprintf(stderr, "%s: %s\n", name.toLocal8Bit().constData(), error.toLocal8Bit().constData());
            found = test::SPlayedNotes();
        }
        if (xmlWritten && !test::ReadPlayedNotes(xmlPerformance, foundXml, error)) {
            std::fprintf(stderr, "%s: %s\n", name.toLocal8Bit().constData(), error.toLocal8Bit().constData());
            foundXml = test::SPlayedNotes();
        }
    }
    const test::CPlayedNoteMatcher matcher(truth, found);
    if (!matcher.IsValid()) {
        state.SkipWithError("the onsets of the truth and the performance share no unit");
        return;
    }
    const test::CPlayedNoteMatcher::SMatch strict = matcher.Strict();
    const test::CPlayedNoteMatcher::SMatch shifted = matcher.BestShift();
    const test::CPlayedNoteMatcher xmlMatcher(truth, foundXml);
    const test::CPlayedNoteMatcher::SMatch viaXml =
        xmlMatcher.IsValid() ? xmlMatcher.Strict() : test::CPlayedNoteMatcher::SMatch();
    if (keep)
        KeepDiff(diffFolder, name, truth, found, strict, shifted, places, fileRead ? &signs : nullptr,
                 fileRead ? &marks : nullptr);
    const int pages = static_cast<int>(score.pages.size());
    state.counters["pages"] = pages;
    state.counters["failed_pages"] = failed;
    state.counters["truth"] = strict.truth;
    state.counters["found"] = strict.found;
    state.counters["matched"] = strict.matched;
    state.counters["precision"] = strict.Precision();
    state.counters["recall"] = strict.Recall();
    state.counters["F1"] = strict.F1();
    state.counters["F1_shift"] = shifted.F1();
    state.counters["shift"] = shifted.shift;
    state.counters["found_xml"] = static_cast<double>(foundXml.notes.size());
    state.counters["matched_xml"] = viaXml.matched;
    state.counters["F1_xml"] = F1(viaXml.matched, strict.truth, static_cast<int>(foundXml.notes.size()));
    state.counters["s_per_page"] = seconds / pages;
    state.counters["s_slowest_page"] = slowest;
    state.counters["scores"] = 1;
    state.counters["clef_wrong"] = fileRead ? signs.clefs : 0;
    state.counters["key_wrong"] = fileRead ? signs.keys : 0;
    state.counters["time_wrong"] = fileRead ? signs.times : 0;
    const bool marksCounted = marks.fileCounted;
    std::map<std::string, int> markCounts;
    for (const auto& [kind, field] : MarkKinds()) {
        markCounts[std::string(kind) + "_extra"] = marksCounted ? marks.Invented(field) : 0;
        markCounts[std::string(kind) + "_lost"] = marksCounted ? marks.Lost(field) : 0;
    }
    markCounts["mrest_read"] = marksCounted ? marks.read.multiRestMeasures : 0;
    markCounts["mrest_wrong"] = marksCounted ? marks.multiRestMeasuresWrong : 0;
    for (const auto& [counter, value] : markCounts)
        state.counters[counter] = value;
    if (!marksCounted && fileRead) {
        std::fprintf(stderr, "%s: %s\n", name.toLocal8Bit().constData(), marks.error.toLocal8Bit().constData());
    }
    const std::string folder = score.engraver + '/' + score.kind;
    for (const std::string& key : {folder, folder + '/' + score.Group()}) {
        SOverall& overall = Overall()[key];
        ++overall.scores;
        overall.pages += pages;
        overall.failedPages += failed;
        overall.truth += strict.truth;
        overall.found += strict.found;
        overall.matched += strict.matched;
        overall.matchedShifted += shifted.matched;
        overall.foundXml += static_cast<int>(foundXml.notes.size());
        overall.matchedXml += viaXml.matched;
        overall.seconds += seconds;
        overall.slowest = std::max(overall.slowest, slowest);
        overall.clefsWrong += signs.clefs;
        overall.keysWrong += signs.keys;
        overall.timesWrong += signs.times;
        for (const auto& [counter, value] : markCounts)
            overall.marks[counter] += value;
    }
}

void BM_WholeScoreAccuracyOverall(benchmark::State& state, const std::string& key)
{
    for (auto _ : state) {
    }
    const SOverall& overall = Overall()[key];
    if (overall.scores == 0) {
        state.SkipWithError("no score of this engraver and kind was run");
        return;
    }
    state.counters["scores"] = overall.scores;
    state.counters["pages"] = overall.pages;
    state.counters["failed_pages"] = overall.failedPages;
    state.counters["truth"] = overall.truth;
    state.counters["found"] = overall.found;
    state.counters["matched"] = overall.matched;
    state.counters["precision"] = overall.found > 0 ? static_cast<double>(overall.matched) / overall.found : 0.0;
    state.counters["recall"] = overall.truth > 0 ? static_cast<double>(overall.matched) / overall.truth : 0.0;
    state.counters["F1"] = F1(overall.matched, overall.truth, overall.found);
    state.counters["F1_shift"] = F1(overall.matchedShifted, overall.truth, overall.found);
    state.counters["found_xml"] = overall.foundXml;
    state.counters["matched_xml"] = overall.matchedXml;
    state.counters["F1_xml"] = F1(overall.matchedXml, overall.truth, overall.foundXml);
    state.counters["s_per_page"] = overall.seconds / overall.pages;
    state.counters["s_slowest_page"] = overall.slowest;
    state.counters["clef_wrong"] = overall.clefsWrong;
    state.counters["key_wrong"] = overall.keysWrong;
    state.counters["time_wrong"] = overall.timesWrong;
    for (const auto& [counter, value] : overall.marks)
        state.counters[counter] = value;
}

void BM_WholeScoreAccuracyWithoutPages(benchmark::State& state, const std::string& message)
{
    for (auto _ : state) {
    }
    state.SkipWithError(message.c_str());
}

// The scores of one engraver's folder of one kind: "NAME-N.tif" files
// grouped by NAME, their pages in the order of N.
std::vector<SScorePages> FindScores(const QDir& root, const QString& engraver, const char* kind)
{
    const QDir folder(root.filePath(engraver + QLatin1Char('/') + QLatin1String(kind)));
    static const QRegularExpression pageName(QStringLiteral("^(.+)-(\\d+)\\.tif$"));
    std::map<QString, std::map<int, QString>> pages;
    for (const QString& file : folder.entryList({QStringLiteral("*.tif")}, QDir::Files)) {
        const QRegularExpressionMatch match = pageName.match(file);
        if (match.hasMatch())
            pages[match.captured(1)][match.captured(2).toInt()] = folder.filePath(file);
    }
    std::vector<SScorePages> scores;
    for (const auto& [name, numbered] : pages) {
        SScorePages score{engraver.toStdString(), kind, name, {},
                          root.filePath(QStringLiteral("truth/") + name + QStringLiteral(".mid")), QString()};
        for (const char* corpus : {"../corpus/musicxml/", "../corpus/musicxml-2/", "../corpus/musicxml-3/"}) {
            const QString path = QDir::cleanPath(root.filePath(QLatin1String(corpus) + name + QStringLiteral(".xml")));
            if (score.musicXml.isEmpty() && QFileInfo::exists(path))
                score.musicXml = path;
        }
        for (const auto& page : numbered)
            score.pages.append(page.second);
        scores.push_back(std::move(score));
    }
    return scores;
}

void RegisterWholeScoreBenchmarks()
{
    const QString path = qEnvironmentVariableIsEmpty("OV_OMR_PAGES") ? QStringLiteral(OV_OMR_PAGES_DEFAULT)
                                                                      : qEnvironmentVariable("OV_OMR_PAGES");
    const QDir root(path);
    const QStringList engravers = root.exists(QStringLiteral("truth"))
                                      ? root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
                                      : QStringList();
    bool any = false;
    for (const QString& engraver : engravers) {
        for (const char* kind : kKinds) {
            const std::vector<SScorePages> scores = FindScores(root, engraver, kind);
            const std::string group = "BM_WholeScoreAccuracy/" + engraver.toStdString() + '/' + kind + '/';
            for (const SScorePages& score : scores) {
                benchmark::RegisterBenchmark((group + score.name.toStdString()).c_str(), BM_WholeScoreAccuracy, score)
                    ->Iterations(1)
                    ->Unit(benchmark::kSecond);
            }
            if (!scores.empty()) {
                const std::string key = engraver.toStdString() + '/' + kind;
                benchmark::RegisterBenchmark((group + "overall").c_str(), BM_WholeScoreAccuracyOverall, key)
                    ->Iterations(1);
                for (const char* name : kGroupNames) {
                    const bool held = std::any_of(scores.begin(), scores.end(),
                                                  [name](const SScorePages& score) { return score.Group() == name; });
                    if (held) {
                        benchmark::RegisterBenchmark((group + "group-" + name).c_str(), BM_WholeScoreAccuracyOverall,
                                                     key + '/' + name)
                            ->Iterations(1);
                    }
                }
                any = true;
            }
        }
    }
    if (!any) {
        const std::string message = "no pages of other engravers at " + QDir::cleanPath(path).toStdString()
                                    + " (set OV_OMR_PAGES to their folder)";
        std::fprintf(stderr, "WholeScoreAccuracyBenchmark: %s\n", message.c_str());
        benchmark::RegisterBenchmark("BM_WholeScoreAccuracy", BM_WholeScoreAccuracyWithoutPages, message)
            ->Iterations(1);
    }
}

} // namespace
} // namespace ov

int main(int argc, char** argv)
{
    return ov::RunAccuracyBenchmarks(argc, argv, ov::RegisterWholeScoreBenchmarks);
}
