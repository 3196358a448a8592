// The MusicXML import of the largest files of the corpus, parsing, reading
// and the closing layout included: the Joplin rag (620 KB: two staves, 85
// measures, dense beaming), and the two files of 2 MB (a Beethoven quartet
// finale, the Weber clarinet concertino with piano). Their seconds per
// page compare with the 100-page piano import of MusicXmlExportBenchmark,
// which a large file is not to exceed.

#include "IO/MusicXmlImportTiming.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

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
