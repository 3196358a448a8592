// ocr-trainer: trains the character classifier of the own text engine from
// free fonts and writes its model block, check vectors and held-out report.
// Usage: ocr-trainer --models FILE --check FILE --report FILE [--seed N]

#include "ocr-trainer/OcrTraining.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

// Returns 2 for wrong usage and otherwise the result of RunOcrTraining.
int main(int argc, char** argv)
{
    // QRawFont relies on the GUI application's font support, so this object must exist before
    // training starts, although no window is opened.
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Trains the character classifier of the own text engine."));
    parser.addHelpOption();
    const QCommandLineOption models(QStringLiteral("models"), QStringLiteral("The model block to write."),
                                    QStringLiteral("file"));
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("The check vectors to write."),
                                   QStringLiteral("file"));
    const QCommandLineOption report(QStringLiteral("report"), QStringLiteral("The held-out report to write."),
                                    QStringLiteral("file"));
    // The default repeats the one in TOcrTrainingOptions; change both together.
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("The seed of the noise and picks."),
                                  QStringLiteral("n"), QStringLiteral("20261216"));
    parser.addOptions({models, check, report, seed});
    // Ends the process itself for --help and for unknown options.
    parser.process(application);
    if (!parser.isSet(models) || !parser.isSet(check) || !parser.isSet(report)) {
        // showHelp does not return: it prints the usage and exits with code 2.
        parser.showHelp(2);
    }
    ov::ocrtrainer::TOcrTrainingOptions options;
    options.modelFile = parser.value(models);
    options.checkFile = parser.value(check);
    options.reportFile = parser.value(report);
    bool ok = false;
    // Negative numbers, trailing text such as "12a" and values above 4294967295 clear ok and are
    // refused below.
    options.seed = parser.value(seed).toUInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "ocr-trainer: --seed takes a whole number\n");
        return 2;
    }
    return ov::ocrtrainer::RunOcrTraining(options);
}
