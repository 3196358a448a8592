// net-trainer: trains one network on sample sets written by net-samples and,
// when its goals are met on the held-out set, writes its blob, report and
// golden file.
//
//   net-trainer --net NAME --train FILE --heldout FILE --out DIR
//               [--seed S] [--epochs N] [--threads 1|2] [--checkpoint FILE] [--recipes FILE]
//               [--keep-unmet]
//
// NAME is the network's class name or name string; the recipe table gives
// its class codes. DIR receives <name string>.bin, .txt and .golden. Exit
// status 0 when the goals were met and the files written, 2 when training
// ended without meeting them (nothing written; with --keep-unmet the files
// are written all the same and the report says which goals were missed),
// 1 with a message on standard error for any other failure.
//
// A network of text objects (the character network) then has lines of text
// in its held-out designs read through the engine (TextReading.h), and the
// report gives the characters right.
//
//   net-trainer --read-text --net NAME --out DIR
//
// measures that reading again for the blob in DIR and puts it into the
// report there.
//
//   net-trainer --glyph-classifiers ...
//
// fits the three-class glyph classifiers instead (GlyphClassifierTraining.h).

#include "net-samples/SampleRecipe.h"
#include "net-samples/SampleSet.h"
#include "net-trainer/GlyphClassifierTraining.h"
#include "net-trainer/NetReport.h"
#include "net-trainer/NetTrainer.h"
#include "net-trainer/TextReading.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace {

int TrainerFail(const QString& message)
{
    std::fprintf(stderr, "net-trainer: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// The most epochs of a network whose recipe names none.
constexpr int kDefaultEpochs = 40;

// Lines of text read per measurement.
constexpr int kReadingLines = 240;
const QString kReadingLinePrefix = QStringLiteral("text lines read through the engine");

bool ReadsText(const ov::samples::SampleRecipe& recipe)
{
    return recipe.framing == QStringLiteral("text-object");
}

QString ReadingText(const ov::samples::SampleRecipe& recipe, const std::vector<float>& blob)
{
    const QStringList designs = recipe.heldOutDesign.split(';', Qt::SkipEmptyParts);
    const ov::trainer::TextReadingResult result = ov::trainer::MeasureTextReading(blob, recipe.lookAlikes, designs, kReadingLines, recipe.heldOutSeed);
    return ov::trainer::TextReadingReport(result, designs);
}

// Puts the reading of the blob in the folder into its report, in place of
// an earlier one.
int RereadText(const ov::samples::SampleRecipe& recipe, const QDir& out)
{
    const QString base = out.filePath(recipe.blob);
    std::vector<float> blob;
    QString error;
    if (!ov::trainer::ReadBlobFile(base + ".bin", blob, &error))
        return TrainerFail(error);
    QFile file(base + ".txt");
    if (!file.open(QIODevice::ReadOnly))
        return TrainerFail("cannot read " + file.fileName());
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    file.close();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(kReadingLinePrefix); }), lines.end());
    const QString reading = ReadingText(recipe, blob);
    std::fputs(reading.toLocal8Bit().constData(), stdout);
    // After the figures of the held-out samples, before the class table.
    const int at = static_cast<int>(lines.indexOf(QString()));
    lines.insert(at < 0 ? lines.size() : at, reading.trimmed());
    if (!ov::trainer::WriteTextFile(base + ".txt", lines.join('\n'), &error))
        return TrainerFail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QStringLiteral("--glyph-classifiers"))
            return ov::trainer::RunGlyphClassifierTraining(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Trains one recognition network and writes its blob, report and golden file.");
    parser.addHelpOption();
    const QCommandLineOption netOption("net", "The network (class name or name string).", "name");
    const QCommandLineOption trainOption("train", "The training sample set.", "file");
    const QCommandLineOption heldOutOption("heldout", "The held-out sample set.", "file");
    const QCommandLineOption outOption("out", "The folder of the blob, report and golden file.", "dir");
    const QCommandLineOption seedOption("seed", "The trainer's seed (default 1).", "seed", "1");
    const QCommandLineOption epochsOption("epochs", "The most epochs (default: the recipe's, else 40).", "epochs");
    const QCommandLineOption threadsOption("threads", "Worker threads, 1 or 2 (default 2).", "threads", "2");
    const QCommandLineOption checkpointOption("checkpoint", "The checkpoint file of a resumable run.", "file");
    const QCommandLineOption recipesOption("recipes", "The recipe table.", "file", ov::samples::DefaultRecipePath());
    const QCommandLineOption readTextOption("read-text", "Reads text lines with the blob in --out and puts the result into its report.");
    const QCommandLineOption keepUnmetOption("keep-unmet", "Writes the files also when the goals were not met.");
    parser.addOptions({ readTextOption, netOption, trainOption, heldOutOption, outOption, seedOption, epochsOption, threadsOption, checkpointOption, recipesOption,
                        keepUnmetOption });
    parser.process(application);
    const bool rereading = parser.isSet(readTextOption);
    for (const QCommandLineOption* option : { &netOption, &trainOption, &heldOutOption, &outOption })
        if (!parser.isSet(*option) && !(rereading && (option == &trainOption || option == &heldOutOption)))
            return TrainerFail("--" + option->names().front() + " is required");

    std::vector<ov::samples::SampleRecipe> recipes;
    QString error;
    if (!ov::samples::ReadRecipes(parser.value(recipesOption), recipes, &error))
        return TrainerFail(error);
    const ov::samples::SampleRecipe* recipe = ov::samples::FindRecipe(recipes, parser.value(netOption));
    if (recipe == nullptr)
        return TrainerFail("no recipe for network " + parser.value(netOption));
    if (rereading)
        return ReadsText(*recipe) ? RereadText(*recipe, QDir(parser.value(outOption))) : TrainerFail(recipe->net + " reads no text");
    ov::samples::CSampleSet train, heldOut;
    if (!train.Read(parser.value(trainOption), &error) || !heldOut.Read(parser.value(heldOutOption), &error))
        return TrainerFail(error);
    if (train.net != recipe->net || heldOut.net != recipe->net)
        return TrainerFail("the sample sets are not of network " + recipe->net);

    ov::trainer::TrainerOptions options;
    bool okSeed = false, okEpochs = true, okThreads = false;
    options.seed = parser.value(seedOption).toUInt(&okSeed);
    if (parser.isSet(epochsOption))
        options.maxEpochs = parser.value(epochsOption).toInt(&okEpochs);
    else
        options.maxEpochs = recipe->goals.epochs > 0 ? recipe->goals.epochs : kDefaultEpochs;
    options.threads = parser.value(threadsOption).toInt(&okThreads);
    if (!okSeed || !okEpochs || options.maxEpochs < 1 || !okThreads || options.threads < 1 || options.threads > 2)
        return TrainerFail("bad seed, epoch count or thread count");
    options.checkpoint = parser.value(checkpointOption);
    options.goalClean = recipe->goals.clean;
    options.goalDegraded = recipe->goals.degraded;
    options.goalBestFour = recipe->goals.bestFour;
    options.goalSure = recipe->goals.sure;
    options.lookAlikes = recipe->lookAlikes;
    options.learningRate = static_cast<float>(recipe->goals.rate);
    options.trueWeight = static_cast<float>(recipe->goals.trueWeight);
    options.otherMargin = static_cast<float>(recipe->goals.otherMargin);
    options.crossEntropy = recipe->goals.crossEntropy;
    options.lookAlikeTarget = static_cast<float>(recipe->goals.lookAlikeTarget);
    options.actedOn = recipe->goals.actedOn;
    options.goalActedSure = recipe->goals.actedSure;
    options.goalFalseAlarm = recipe->goals.falseAlarm;
    options.goalFalseAlarmDegraded = recipe->goals.falseAlarmDegraded;
    options.classTurns = recipe->goals.classTurns;

    QElapsedTimer clock;
    clock.start();
    ov::trainer::CNetTrainer trainer(recipe->blob.toStdString(), recipe->codes, options);
    const bool met = trainer.Train(train, heldOut, [](const QString& line) {
        std::printf("%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
    });
    const ov::trainer::NetEvaluation evaluation = trainer.Evaluate(heldOut);
    ov::trainer::ReportFacts facts;
    facts.recipeRow = recipe->row;
    facts.recipeExtras = recipe->extraLines;
    facts.trainSeed = recipe->trainSeed;
    facts.heldOutSeed = recipe->heldOutSeed;
    facts.trainerSeed = options.seed;
    facts.trainSamples = static_cast<int>(train.samples.size());
    facts.epochs = trainer.EpochsDone();
    facts.seconds = clock.elapsed() / 1000.0;
    facts.threads = options.threads;
    facts.unmetGoals = met ? QString() : trainer.UnmetGoals(evaluation);
    const bool keep = met || parser.isSet(keepUnmetOption);
    QString report = ov::trainer::ReportText(recipe->blob, recipe->codes, evaluation, facts);
    if (keep && ReadsText(*recipe)) {
        // After the figures of the held-out samples, before the class table.
        const int at = static_cast<int>(report.indexOf("\n\n"));
        report.insert(at < 0 ? report.size() : at + 1, ReadingText(*recipe, trainer.Blob()));
    }
    std::fputs(report.toLocal8Bit().constData(), stdout);
    if (!keep) {
        std::fprintf(stderr, "net-trainer: %s did not meet its goals; nothing written\n", recipe->blob.toLocal8Bit().constData());
        return 2;
    }
    const QDir out(parser.value(outOption));
    const QString base = out.filePath(recipe->blob);
    const auto golden = ov::trainer::MakeGoldenCases(trainer.Net(), heldOut);
    if (!ov::trainer::WriteBlobFile(base + ".bin", trainer.Blob(), &error) || !ov::trainer::WriteTextFile(base + ".txt", report, &error) ||
        !ov::trainer::WriteTextFile(base + ".golden", ov::trainer::GoldenText(recipe->blob, golden), &error))
        return TrainerFail(error);
    if (!met) {
        std::fprintf(stderr, "net-trainer: %s did not meet its goals; written as asked\n", recipe->blob.toLocal8Bit().constData());
        return 2;
    }
    return 0;
}
