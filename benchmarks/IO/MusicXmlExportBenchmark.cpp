// The MusicXML export of the generated 100-page piano part and the import
// of the file it writes (parsing, reading and the closing layout included,
// into a fresh score each time). The import's goal is under 2 s.

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/MusicXML_Export/MusicXmlExporter.h"
#include "IO/MusicXmlImportTiming.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

namespace {

using namespace ov;

// Six lines of five measures make a page.
constexpr int kMeasuresFor100Pages = sample::kPianoMeasuresFor110Pages * 100 / 110;

// The piano part laid out and prepared for the export, once.
class CPianoScore {
public:
    CPianoScore()
    {
        m_built = sample::BuildPianoPart(m_score, kMeasuresFor100Pages) != nullptr;
        m_score.Relayout(nullptr);
        PrepareMusicXmlExport(m_score);
    }

    bool IsBuilt() const { return m_built; }
    CScore& Score() { return m_score; }

private:
    CScore m_score;
    bool m_built = false;
};

CPianoScore& Piano()
{
    static CPianoScore piano;
    return piano;
}

bool ExportPiano(const QString& path)
{
    CHeadlessScoreDocument document;
    CMusicXmlExporter exporter(CString(path), &Piano().Score());
    return document.RunProgressTask(CString(), [&exporter](IProgress& progress) {
        return exporter.Export(progress, 0);
    }) == ETaskResult::Succeeded;
}

void BM_MusicXmlExportPiano100Pages(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!Piano().IsBuilt()) {
        state.SkipWithError("the piano part was not built");
        return;
    }
    const QString path = folder.filePath("piano.xml");
    for (auto _ : state) {
        if (!ExportPiano(path)) {
            state.SkipWithError("the export failed");
            break;
        }
    }
}
BENCHMARK(BM_MusicXmlExportPiano100Pages)->Unit(benchmark::kMillisecond);

void BM_MusicXmlImportPiano100Pages(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("piano.xml");
    if (!Piano().IsBuilt() || !ExportPiano(path)) {
        state.SkipWithError("the piano part was not exported");
        return;
    }
    // Seconds per page, as MusicXmlImportBenchmark reports them for the
    // corpus's largest files.
    bench::TimeMusicXmlImport(state, CString(path));
}
BENCHMARK(BM_MusicXmlImportPiano100Pages)->Unit(benchmark::kMillisecond);

} // namespace
