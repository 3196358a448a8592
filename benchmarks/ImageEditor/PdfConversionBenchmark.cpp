// The PDF converter program on a 20-page PDF of the rendered score page:
// the whole run of the converter task, from start to the written TIFF.

#include "ImageEditor/Files/PdfConverterTask.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Score/SilentProgress.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace ov {
namespace {

constexpr int kPdfPages = 20;

void BM_PdfToTiff(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("score.pdf"));
    const QString tiff = folder.filePath(QStringLiteral("score.tif"));
    test::WriteScorePdf(pdf, kPdfPages);
    CSilentProgress progress;
    for (auto _ : state) {
        CPdfConverterTask task(CString(pdf), CString(tiff), QStringLiteral(OV_PDF_CONVERTER_FOLDER));
        if (!task.Run(progress))
            state.SkipWithError("the converter failed");
        state.PauseTiming();
        QFile::remove(tiff);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PdfToTiff)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace ov
