// The main of the Qt kit's benchmark programs: the widgets need the Qt
// application (offscreen unless QT_QPA_PLATFORM says otherwise) and take
// their colours and pictures from the current theme, which the application
// object would own.

#include "QtKit/Themes/LightTheme.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

namespace {

class QtKitBenchmarkThemeOwner : public ov::IThemeOwner {
public:
    QtKitBenchmarkThemeOwner() { ov::GetThemeOwner() = this; }
    ~QtKitBenchmarkThemeOwner() { ov::GetThemeOwner() = nullptr; }
    ov::CTheme* GetTheme() const override { return &m_theme; }

private:
    mutable ov::CLightTheme m_theme;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtKitBenchmarkThemeOwner theme;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
