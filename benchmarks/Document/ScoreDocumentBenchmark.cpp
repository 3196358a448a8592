// Opening a score of about 100 pages through the score template of the
// started program, offscreen, until its first page is painted in the
// document's window; the document is closed again after each run. The file
// is a new score of 2 staves built from the New score parameters.

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Orvella4.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Score.h"
#include "UI/Frames/MainFrame.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace ov;

constexpr int kPages = 100;

// Writes a new score with at least kPages pages to the path; its page
// count.
int WriteLongScore(const std::string& path)
{
    for (int lines = 64;; lines *= 2) {
        CNewScoreParams params;
        params.staffCount = 2;
        params.lineCount = lines;
        CScore score;
        if (!score.CreateFromParams(nullptr, params, std::vector<SNewStaffSetup>(2), CPageTemplateList()))
            return 0;
        const int pages = static_cast<int>(score.GetPages().size());
        if (pages < kPages)
            continue;
        CENFWriter writer(path.c_str());
        return score.Save(writer, false) && writer.SaveToFile() ? pages : 0;
    }
}

void BM_OpenScoreUntilItsFirstPageIsPainted(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("long.enf")).toStdString();
    const int pages = WriteLongScore(path);
    if (pages == 0) {
        state.SkipWithError("the score could not be written");
        return;
    }
    CDocTemplate* scoreTemplate = static_cast<COrvella4App*>(AfxGetApp())->GetTemplate(1);
    for (auto _ : state) {
        CDocument* document = scoreTemplate->OpenDocumentFile(path.c_str());
        if (document == nullptr) {
            state.SkipWithError("the score did not open");
            return;
        }
        POSITION position = document->GetFirstViewPosition();
        auto* area = qobject_cast<QAbstractScrollArea*>(document->GetNextView(position)->GetSafeHwnd());
        benchmark::DoNotOptimize(area->viewport()->grab());
        document->OnCloseDocument();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OpenScoreUntilItsFirstPageIsPainted)->Unit(benchmark::kMillisecond);

} // namespace

// The started program: offscreen, with a profile and user folders of this
// run.
int main(int argc, char** argv)
{
    using namespace ov;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QTemporaryDir userFolders;
    qputenv("XDG_CONFIG_HOME", userFolders.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", userFolders.filePath(QStringLiteral("data")).toUtf8());
    qputenv("HOME", userFolders.filePath(QStringLiteral("home")).toUtf8());
    QApplication::setOrganizationName(QStringLiteral("KandrelBenchmark"));
    QApplication::setApplicationName(QStringLiteral("OrvellaBenchmark"));
    int appArgc = 1;
    COrvella4App application("OrvellaBenchmark", appArgc, argv);
    if (!application.InitApplication() || !application.InitInstance())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    application.CloseAllDocuments(TRUE);
    delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return 0;
}
