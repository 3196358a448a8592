#include "net-trainer/GlyphClassifierTraining.h"

#include "net-samples/SampleRandom.h"
#include "net-trainer/GlyphClassifierFit.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtGui/QGuiApplication>

#include <cstdio>

namespace ov::trainer {

namespace {

constexpr double kRidge = 1e-5;
constexpr double kDegradedShare = 0.5;

struct VariantRecipe {
    EGlyphClassifierKind kind;
    const char* name; // the table constant
    const char* title;
    char codes[3];
    char fallback;
};

constexpr VariantRecipe kVariants[] = {
    {EGlyphClassifierKind::HeadBox, "kHeadBoxTables", "head-box", {'0', '1', '2'}, ' '},
    {EGlyphClassifierKind::JumpSign, "kJumpSignTables", "jump-sign", {'C', 'S', '0'}, '0'},
};

int Fail(const QString& message)
{
    std::fprintf(stderr, "net-trainer: %s\n", message.toLocal8Bit().constData());
    return 1;
}

bool WriteText(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

QString AccuracyLine(const char* split, const GlyphClassAccuracy& accuracy, const char (&codes)[3])
{
    QString line = QStringLiteral("| %1 |").arg(QString::fromLatin1(split));
    for (int cls = 0; cls < kGlyphClasses; ++cls) {
        line += QStringLiteral(" '%1' %2 % (%3 of %4) |")
                    .arg(QChar::fromLatin1(codes[cls]))
                    .arg(100.0 * accuracy.Share(cls), 0, 'f', 1)
                    .arg(accuracy.correct[static_cast<std::size_t>(cls)])
                    .arg(accuracy.total[static_cast<std::size_t>(cls)]);
    }
    return line + QStringLiteral("\n");
}

} // namespace

int RunGlyphClassifierTraining(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Fits the three-class glyph classifiers' tables.");
    parser.addHelpOption();
    const QCommandLineOption modeOption("glyph-classifiers", "Fit the three-class glyph classifiers.");
    const QCommandLineOption sourceOption("source", "The C++ source of the tables.", "file");
    const QCommandLineOption reportOption("report", "The report of held-out accuracy.", "file");
    const QCommandLineOption trainOption("train", "Training cut-outs per class (default 1500).", "n", "1500");
    const QCommandLineOption heldOutOption("heldout", "Held-out cut-outs per class (default 600).", "n", "600");
    const QCommandLineOption seedOption("seed", "The seed (default 176).", "seed", "176");
    parser.addOptions({modeOption, sourceOption, reportOption, trainOption, heldOutOption, seedOption});
    parser.process(application);
    if (!parser.isSet(sourceOption) || !parser.isSet(reportOption))
        return Fail("--source and --report are required");
    bool okTrain = false, okHeldOut = false, okSeed = false;
    const int trainCount = parser.value(trainOption).toInt(&okTrain);
    const int heldOutCount = parser.value(heldOutOption).toInt(&okHeldOut);
    const std::uint32_t seed = parser.value(seedOption).toUInt(&okSeed);
    if (!okTrain || !okHeldOut || !okSeed || trainCount < 10 || heldOutCount < 10)
        return Fail("bad counts or seed");

    QString source = QStringLiteral(
        "// The trained tables of the three-class glyph classifiers, written by\n"
        "// net-trainer --glyph-classifiers --seed %1 --train %2 --heldout %3\n"
        "// (the recipe is in the README); do not edit by hand.\n\n"
        "#include \"Recognition/classification/ThreeClassGlyphClassifier.h\"\n\n"
        "namespace ov {\n\nnamespace {\n\n")
                         .arg(seed)
                         .arg(trainCount)
                         .arg(heldOutCount);
    QString report = QStringLiteral("Three-class glyph classifiers: held-out accuracy per class\n\n"
                                    "net-trainer --glyph-classifiers --seed %1 --train %2 --heldout %3\n\n")
                         .arg(seed)
                         .arg(trainCount)
                         .arg(heldOutCount);
    std::uint32_t counter = 0;
    for (const VariantRecipe& variant : kVariants) {
        const std::uint32_t trainSeed = samples::CSampleRandom::Derive(seed, counter++);
        const std::uint32_t heldOutSeed = samples::CSampleRandom::Derive(seed, counter++);
        std::fprintf(stderr, "%s: drawing cut-outs\n", variant.title);
        const auto train = MakeGlyphClassifierSamples(variant.kind, trainCount, kDegradedShare, trainSeed);
        const auto heldOut = MakeGlyphClassifierSamples(variant.kind, heldOutCount, kDegradedShare, heldOutSeed);
        std::fprintf(stderr, "%s: fitting\n", variant.title);
        const GlyphClassifierFit fit = FitGlyphClassifier(train, variant.codes, variant.fallback, kRidge);
        source += TablesSource(fit.tables, QString::fromLatin1(variant.name)) + QStringLiteral("\n");
        report += QStringLiteral("## %1 (train seed %2, held-out seed %3, %4 Newton steps)\n\n")
                      .arg(QString::fromLatin1(variant.title))
                      .arg(trainSeed)
                      .arg(heldOutSeed)
                      .arg(fit.iterations);
        report += QStringLiteral("| held-out | class 0 | class 1 | class 2 |\n|---|---|---|---|\n");
        report += AccuracyLine("clean", MeasureAccuracy(fit.tables, heldOut, false), variant.codes);
        report += AccuracyLine("degraded", MeasureAccuracy(fit.tables, heldOut, true), variant.codes);
        report += AccuracyLine("training, clean", MeasureAccuracy(fit.tables, train, false), variant.codes);
        report += QStringLiteral("\n");
    }
    source += QStringLiteral(
        "} // namespace\n\n"
        "const TThreeClassGlyphTables& ThreeClassGlyphTables(EGlyphClassifierKind kind)\n{\n"
        "    return kind == EGlyphClassifierKind::HeadBox ? kHeadBoxTables : kJumpSignTables;\n}\n\n"
        "} // namespace ov\n");
    if (!WriteText(parser.value(sourceOption), source) || !WriteText(parser.value(reportOption), report))
        return Fail("cannot write the source or the report");
    std::fputs(report.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace ov::trainer
