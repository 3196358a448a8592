// The score view of the started program, offscreen, on a score of 40 pages:
// painting the visible page area at 100 % (what every expose and scroll
// costs) and the plain update that every edit sends (it re-sizes the scroll
// area to the pages).

#include "ApplicationProperties.h"
#include "Document/Orvella4Doc.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Orvella4.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Score.h"
#include "UI/ScoreView/Orvella4View.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace ov;

// Eight lines of two staves make a page of the new-score layout.
constexpr int kLinesFor40Pages = 160;

COrvella4App& App()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

// The program started once, with the 40-page score open in its window.
COrvella4View* ScoreView()
{
    static QTemporaryDir folder;
    static COrvella4View* s_view = [] () -> COrvella4View* {
        if (!folder.isValid() || !App().InitApplication())
            return nullptr;
        // The start-up offers would wait for an answer.
        RegisterApplicationPropertiesExtra(App());
        App().SetBool(kSettingOfferUserGuide, false);
        App().SetBool(kSettingOfferShortcutMap, false);
        if (!App().InitInstance())
            return nullptr;
        CNewScoreParams params;
        params.staffCount = 2;
        params.lineCount = kLinesFor40Pages;
        CScore score;
        if (!score.CreateFromParams(nullptr, params, std::vector<SNewStaffSetup>(2), CPageTemplateList()))
            return nullptr;
        const QString path = folder.filePath("forty-pages.enf");
        CENFWriter writer(path.toUtf8().constData());
        if (!score.Save(writer, false) || !writer.SaveToFile())
            return nullptr;
        CDocument* document = App().GetTemplate(1)->OpenDocumentFile(path.toUtf8().constData());
        if (document == nullptr)
            return nullptr;
        POSITION position = document->GetFirstViewPosition();
        auto* view = dynamic_cast<COrvella4View*>(document->GetNextView(position));
        CWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
        if (auto* window = qobject_cast<QMdiSubWindow*>(frame != nullptr ? frame->GetSafeHwnd() : nullptr)) {
            window->showNormal();
            window->resize(1200, 900);
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The score pane, not the image pane the window keeps folded.
        COrvella4View* tallest = view;
        for (position = document->GetFirstViewPosition(); position != nullptr;) {
            auto* pane = dynamic_cast<COrvella4View*>(document->GetNextView(position));
            CRect paneRect;
            CRect tallestRect;
            if (pane != nullptr && tallest != nullptr) {
                pane->GetClientRect(&paneRect);
                tallest->GetClientRect(&tallestRect);
                if (paneRect.Height() > tallestRect.Height())
                    tallest = pane;
            }
        }
        return tallest;
    }();
    return s_view;
}

void BM_ScoreViewOnDrawOnePageAt100Percent(benchmark::State& state)
{
    COrvella4View* view = ScoreView();
    if (view == nullptr) {
        state.SkipWithError("the score window did not open");
        return;
    }
    view->SetZoom(1.0);
    QCoreApplication::processEvents();
    CRect client;
    view->GetClientRect(&client);
    QImage image(std::max(client.Width(), 1), std::max(client.Height(), 1), QImage::Format_RGB32);
    for (auto _ : state) {
        CDC dc(nullptr, new QPainter(&image));
        view->OnDraw(&dc);
    }
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}
BENCHMARK(BM_ScoreViewOnDrawOnePageAt100Percent)->Unit(benchmark::kMillisecond);

void BM_ScoreViewPlainUpdateOf40Pages(benchmark::State& state)
{
    COrvella4View* view = ScoreView();
    if (view == nullptr) {
        state.SkipWithError("the score window did not open");
        return;
    }
    for (auto _ : state)
        view->OnUpdate(nullptr, 0, nullptr);
    state.counters["pages"] = view->GetContext() != nullptr ? view->GetContext()->GetPartPageCount() : 0;
}
BENCHMARK(BM_ScoreViewPlainUpdateOf40Pages)->Unit(benchmark::kMicrosecond);

} // namespace

// The program owns its Qt application; its settings and the user's folders
// go to folders of this run.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QTemporaryDir folders;
    if (!folders.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", folders.filePath("config").toUtf8());
    qputenv("HOME", folders.filePath("home").toUtf8());
    qputenv("XDG_DATA_HOME", folders.filePath("data").toUtf8());
    QDir().mkpath(folders.filePath("home"));
    QCoreApplication::setOrganizationName(QStringLiteral("KandrelBenchmark"));
    static char* appArgv[] = {argv[0], nullptr};
    static int appArgc = 1;
    ov::COrvella4App application("OrvellaBenchmark", appArgc, appArgv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    App().CloseAllDocuments(TRUE);
    return 0;
}
