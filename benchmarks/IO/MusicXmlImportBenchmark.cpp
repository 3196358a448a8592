// The MusicXML import of the largest files of the corpus, parsing, reading
// and the closing layout included: the Joplin rag (620 KB: two staves, 85
// measures, dense beaming), and the two files of 2 MB (a Beethoven quartet
// finale, the Weber clarinet concertino with piano). Their seconds per
// page compare with the 100-page piano import of MusicXmlExportBenchmark,
// which a large file is not to exceed. Then one measure of 1,250, 2,500 and
// 5,000 sixteenth rests: its time per event stays about the same (goal: the
// 5,000 under 2 s).

#include "IO/MusicXmlImportTiming.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace ov;

// One part whose one measure holds the rests, in a time signature as long.
QByteArray LongMeasure(int rests)
{
    std::string xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>"
                      "<score-part id=\"P1\"><part-name>Long</part-name></score-part></part-list>"
                      "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>4</divisions><time><beats>"
        + std::to_string(rests)
        + "</beats><beat-type>16</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
    for (int rest = 0; rest < rests; ++rest)
        xml += "<note><rest/><duration>1</duration><voice>1</voice><type>16th</type></note>";
    xml += "</measure></part></score-partwise>";
    return QByteArray::fromStdString(xml);
}

void BM_MusicXmlImportLongMeasure(benchmark::State& state)
{
    const int rests = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath("long-measure.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(LongMeasure(rests)) < 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    bench::TimeMusicXmlImport(state, CString(path));
    state.counters["s_per_event"] = benchmark::Counter(static_cast<double>(rests) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MusicXmlImportLongMeasure)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_MusicXmlImportJoplinRag(benchmark::State& state)
{
    bench::TimeMusicXmlImport(state, CString(OV_MUSICXML_CORPUS "/joplin_maple_leaf_rag.xml"));
}
BENCHMARK(BM_MusicXmlImportJoplinRag)->Unit(benchmark::kMillisecond);

void BM_MusicXmlImportBeethovenQuartetFinale(benchmark::State& state)
{
    bench::TimeMusicXmlImport(state, CString(OV_MUSICXML_CORPUS_2 "/beethoven_opus18no1_movement4.xml"));
}
BENCHMARK(BM_MusicXmlImportBeethovenQuartetFinale)->Unit(benchmark::kMillisecond);

void BM_MusicXmlImportWeberConcertino(benchmark::State& state)
{
    bench::TimeMusicXmlImport(state, CString(OV_MUSICXML_CORPUS_2 "/weber_concertino_clarinet.xml"));
}
BENCHMARK(BM_MusicXmlImportWeberConcertino)->Unit(benchmark::kMillisecond);

} // namespace
