// The MusicXML import of the largest corpus file (the Joplin rag, 620 KB:
// two staves, 85 measures, dense beaming), parsing, reading and the
// closing layout included, into a fresh score each time.

#include "Score/HeadlessScoreDocument.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Score/Score.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>

namespace {

using namespace ov;

void BM_MusicXmlImportJoplinRag(benchmark::State& state)
{
    const CString path(OV_MUSICXML_CORPUS "/joplin_maple_leaf_rag.xml");
    for (auto _ : state) {
        CScore score;
        CHeadlessScoreDocument document;
        if (!ImportMusicXml(score, document, path)) {
            state.SkipWithError("the file did not import");
            break;
        }
        benchmark::DoNotOptimize(score.GetPartCount());
    }
}
BENCHMARK(BM_MusicXmlImportJoplinRag)->Unit(benchmark::kMillisecond);

} // namespace
