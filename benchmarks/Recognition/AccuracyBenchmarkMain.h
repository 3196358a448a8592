#pragma once

// The main of the recognition accuracy benchmarks: a headless Qt
// application (the offscreen platform unless QT_QPA_PLATFORM names
// another), the notation font, and the program's settings as they stand
// before anyone changes them, which the clean-up after recognition reads
// (how closely the columns of two voices are joined among them), as the
// program and recognize-pages recognise; then the benchmarks that
// `registerBenchmarks` registers, run as the command line asks.

#include "Resources/NotationFont.h"
#include "Settings/DefaultApplicationValues.h"

#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

namespace ov {

inline int RunAccuracyBenchmarks(int argc, char** argv, void (*registerBenchmarks)())
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (!RegisterNotationFont())
        return 1;
    const CDefaultApplicationValues settings;
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ov
