// Building the symbol selector (14 pages of palette buttons) and the tool
// search's model (165 rows with icons), both of which the main window makes
// at start-up.

#include "QtKit/LightTheme.h"
#include "QtKit/PaletteSelectorDlg.h"
#include "QtKit/ToolSearchModel.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

void BM_BuildPaletteSelector(benchmark::State& state)
{
    for (auto _ : state) {
        CPaletteSelectorDlg dialog;
        benchmark::DoNotOptimize(dialog.CreateFromId(static_cast<UINT>(-1)));
    }
}
BENCHMARK(BM_BuildPaletteSelector)->Unit(benchmark::kMillisecond);

void BM_BuildToolSearchModel(benchmark::State& state)
{
    for (auto _ : state) {
        CToolSearchModel model;
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_BuildToolSearchModel)->Unit(benchmark::kMillisecond);

// The buttons and the model take their icons from the current theme, which
// the application object would own.
class PaletteBenchmarkThemeOwner : public IThemeOwner {
public:
    PaletteBenchmarkThemeOwner() { GetThemeOwner() = this; }
    ~PaletteBenchmarkThemeOwner() { GetThemeOwner() = nullptr; }
    CTheme* GetTheme() const override { return &m_theme; }

private:
    mutable CLightTheme m_theme;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PaletteBenchmarkThemeOwner theme;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
