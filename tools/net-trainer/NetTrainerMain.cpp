// net-trainer: trains one network on sample sets written by net-samples and,
// when its goals are met on the held-out set, writes its blob, report and
// golden file.
//
//   net-trainer --net NAME --train FILE --heldout FILE --out DIR
//               [--seed S] [--epochs N] [--threads 1|2] [--checkpoint FILE] [--recipes FILE]
//               [--keep-unmet] [--validation FILE --validation-seed S] [--init BLOB [--rate R]]
//
// NAME is the network's class name or name string; the recipe table gives
// its class codes. DIR receives <name string>.bin, .txt and .golden. Exit
// status 0 when the goals were met and the files written, 2 when training
// ended without meeting them (nothing written; with --keep-unmet the files
// are written all the same and the report says which goals were missed),
// 1 with a message on standard error for any other failure (a held-out set
// with fewer than 600 samples of a class of the sets, clean or degraded,
// among them: goals are judged on no fewer). The epoch
// whose values are kept, and the early end, are chosen on the validation
// set (a held-out set of other samples; the held-out set itself without
// one), so that the held-out figures of the report stay unbiased. --init
// starts from a trained blob's values instead of seeded ones (training a
// committed network further) and --rate sets the first epoch's rate in
// place of the recipe's; the report names the blob by its SHA-1. A recipe
// whose training line says "start SHA-1" is trained only from that blob.
//
//   net-trainer --evaluate BLOB --net NAME --heldout FILE
//
// prints the report of a blob already trained on the held-out set, to set a
// new network beside the committed one on the same samples; with
// --sample-answers FILE, the answer to each held-out sample goes into that
// file (SampleAnswers.h).
//
// A network of text objects (the character network) then has lines of text
// in its held-out designs read through the engine (TextReading.h), and the
// report gives the characters right.
//
//   net-trainer --read-text --net NAME --out DIR
//
// measures that reading again for the blob in DIR and puts it into the
// report there; with --reading-detail DETAILS, each line's page goes into
// that folder as line-NNN.png and lines.txt lists, line by line, what was
// drawn, what was read and each ink object's two best answers.
//
//   net-trainer --status --net NAME --report FILE [--seed S] [--recipes FILE]
//
// tells whether the report (of a committed network, or of a blob a recipe
// goes on from) was made from the recipe as it stands, by trainer seed S and
// today's sample generator (ReportStatus.h): it prints "up to date" and
// ends with status 0, or "out of date: " and what changed (a missing report
// is out of date too) and ends with status 3.
//
//   net-trainer --fonts --net NAME [--recipes FILE]
//
// prints the font lines a report records of the font files the recipe's
// samples are drawn from on this machine (FontRecord.h).
//
//   net-trainer --glyph-classifiers ...
//
// fits the three-class glyph classifiers instead (GlyphClassifierTraining.h).

#include "net-samples/FontRecord.h"
#include "net-samples/GeneratorVersion.h"
#include "net-samples/SampleRecipe.h"
#include "net-samples/SampleSet.h"
#include "net-trainer/GlyphClassifierTraining.h"
#include "net-trainer/NetReport.h"
#include "net-trainer/NetTrainer.h"
#include "net-trainer/ReportStatus.h"
#include "net-trainer/SampleAnswers.h"
#include "net-trainer/TextReading.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

int TrainerFail(const QString& message)
{
    std::fprintf(stderr, "net-trainer: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// The most epochs of a network whose recipe names none.
constexpr int kDefaultEpochs = 40;

// Lines of text read per measurement: 600 degraded lines, since one
// degraded line in a light or eroded face can lose all its characters and
// blocks of 120 degraded lines read from 81 % to 90 % with one blob.
constexpr int kReadingLines = 1200;
const QString kReadingLinePrefix = QStringLiteral("text lines read through the engine");

bool ReadsText(const ov::samples::SampleRecipe& recipe)
{
    return recipe.framing == QStringLiteral("text-object");
}

// Lines of text read per validation of an epoch.
constexpr int kValidationReadingLines = 120;

ov::trainer::TextReadingResult ReadLines(const ov::samples::SampleRecipe& recipe, const std::vector<float>& blob, int lines, std::uint32_t seed,
                                         std::vector<ov::trainer::TextReadingLine>* details = nullptr)
{
    const QStringList designs = recipe.heldOutDesign.split(';', Qt::SkipEmptyParts);
    return ov::trainer::MeasureTextReading(blob, recipe.lookAlikes, designs, lines, seed, details);
}

// Writes each line read into the folder: its page and its entry in
// lines.txt.
int WriteReadingDetails(const std::vector<ov::trainer::TextReadingLine>& details, const QDir& folder)
{
    if (!folder.mkpath("."))
        return TrainerFail("cannot make " + folder.path());
    QString text;
    for (std::size_t index = 0; index < details.size(); ++index) {
        const ov::trainer::TextReadingLine& line = details[index];
        const QString name = QString("line-%1.png").arg(index, 3, 10, QChar('0'));
        if (!line.page.save(folder.filePath(name)))
            return TrainerFail("cannot write " + folder.filePath(name));
        text += QString("%1 %2 %3 px %4: %5/%6 right\n  drawn \"%7\"\n  read  \"%8\"\n")
                    .arg(name, line.design).arg(line.letter, 0, 'f', 1).arg(line.degraded ? "degraded" : "clean")
                    .arg(line.right).arg(line.characters).arg(line.text, line.read);
        if (!line.degradation.isEmpty())
            text += "  " + line.degradation + "\n";
        for (const QString& object : line.objects)
            text += "    " + object + "\n";
    }
    QString error;
    if (!ov::trainer::WriteTextFile(folder.filePath("lines.txt"), text, &error))
        return TrainerFail(error);
    return 0;
}

QString ReadingText(const ov::samples::SampleRecipe& recipe, const ov::trainer::TextReadingResult& result)
{
    return ov::trainer::TextReadingReport(result, recipe.heldOutDesign.split(';', Qt::SkipEmptyParts));
}

// The reading goals a result misses, as the report names them.
QString UnmetReadingGoals(const ov::samples::SampleRecipe& recipe, const ov::trainer::TextReadingResult& result)
{
    QStringList missed;
    if (result.CleanShare() < recipe.goals.linesClean)
        missed << QString("lines clean %1 < %2").arg(result.CleanShare(), 0, 'f', 4).arg(recipe.goals.linesClean, 0, 'f', 2);
    if (result.DegradedShare() < recipe.goals.linesDegraded)
        missed << QString("lines degraded %1 < %2").arg(result.DegradedShare(), 0, 'f', 4).arg(recipe.goals.linesDegraded, 0, 'f', 2);
    return missed.join(", ");
}

// Joins two lists of goals missed.
QString JoinUnmet(const QString& first, const QString& second)
{
    return first.isEmpty() ? second : second.isEmpty() ? first : first + ", " + second;
}

// Puts the reading of the blob in the folder into its report, in place of
// an earlier one.
int RereadText(const ov::samples::SampleRecipe& recipe, const QDir& out, const QString& detailFolder)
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
    std::vector<ov::trainer::TextReadingLine> details;
    const ov::trainer::TextReadingResult result = ReadLines(recipe, blob, kReadingLines, recipe.heldOutSeed, detailFolder.isEmpty() ? nullptr : &details);
    const QString reading = ReadingText(recipe, result);
    if (!detailFolder.isEmpty() && WriteReadingDetails(details, QDir(detailFolder)) != 0)
        return 1;
    // The reading goals missed, in place of the earlier reading's.
    const QString unmetPrefix = QStringLiteral("goals not met: ");
    const auto unmetLine = std::find_if(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(unmetPrefix); });
    QStringList unmet;
    if (unmetLine != lines.end())
        for (const QString& goal : unmetLine->mid(unmetPrefix.size()).split(", ", Qt::SkipEmptyParts))
            if (!goal.startsWith("lines "))
                unmet << goal;
    const QString missed = JoinUnmet(unmet.join(", "), UnmetReadingGoals(recipe, result));
    if (unmetLine != lines.end() && missed.isEmpty()) {
        lines.erase(unmetLine);
    } else if (unmetLine != lines.end()) {
        *unmetLine = unmetPrefix + missed;
    } else if (!missed.isEmpty()) {
        const auto heldOut = std::find_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith("held-out: "); });
        lines.insert(heldOut, unmetPrefix + missed);
    }
    std::fputs(reading.toLocal8Bit().constData(), stdout);
    // After the figures of the held-out samples, before the class table.
    const int at = static_cast<int>(lines.indexOf(QString()));
    lines.insert(at < 0 ? lines.size() : at, reading.trimmed());
    if (!ov::trainer::WriteTextFile(base + ".txt", lines.join('\n'), &error))
        return TrainerFail(error);
    return 0;
}

// The trainer's options that the recipe's extra lines set.
void SetRecipeOptions(const ov::samples::SampleRecipe& recipe, ov::trainer::TrainerOptions& options)
{
    options.goalClean = recipe.goals.clean;
    options.goalDegraded = recipe.goals.degraded;
    options.goalBestFour = recipe.goals.bestFour;
    options.goalSure = recipe.goals.sure;
    options.lookAlikes = recipe.lookAlikes;
    options.smallLookAlikes = recipe.smallLookAlikes;
    options.learningRate = static_cast<float>(recipe.goals.rate);
    options.trueWeight = static_cast<float>(recipe.goals.trueWeight);
    options.otherMargin = static_cast<float>(recipe.goals.otherMargin);
    options.crossEntropy = recipe.goals.crossEntropy;
    options.lookAlikeTarget = static_cast<float>(recipe.goals.lookAlikeTarget);
    options.actedOn = recipe.goals.actedOn;
    options.goalActedSure = recipe.goals.actedSure;
    options.goalFalseAlarm = recipe.goals.falseAlarm;
    options.goalFalseAlarmDegraded = recipe.goals.falseAlarmDegraded;
    options.classTurns = recipe.goals.classTurns;
    options.keepLast = recipe.goals.keepLast;
    if (recipe.goals.minEpochs > 0)
        options.minEpochs = recipe.goals.minEpochs;
}

// The font lines of the files the recipe's samples are drawn from on this
// machine now.
QStringList RecipeFontLines(const ov::samples::SampleRecipe& recipe)
{
    return ov::samples::FontRecordLines(ov::samples::RecipeFonts(recipe));
}

// Prints the report of a trained blob on a held-out set, with the reading
// of text lines for a network of text objects.
int EvaluateBlob(const ov::samples::SampleRecipe& recipe, const QString& blobPath, const QString& heldOutPath, const QString& answersPath)
{
    std::vector<float> blob;
    QString error;
    ov::samples::CSampleSet heldOut;
    if (!ov::trainer::ReadBlobFile(blobPath, blob, &error) || !heldOut.Read(heldOutPath, &error))
        return TrainerFail(error);
    if (heldOut.net != recipe.net)
        return TrainerFail("the sample set is not of network " + recipe.net);
    ov::trainer::TrainerOptions options;
    SetRecipeOptions(recipe, options);
    ov::trainer::CNetTrainer trainer(recipe.blob.toStdString(), recipe.codes, options);
    try {
        trainer.Restore(blob);
    } catch (const std::exception&) {
        return TrainerFail(blobPath + " is no blob of network " + recipe.net);
    }
    const ov::trainer::NetEvaluation evaluation = trainer.Evaluate(heldOut);
    if (!answersPath.isEmpty() && !ov::trainer::WriteTextFile(answersPath, ov::trainer::SampleAnswers(trainer.Net(), heldOut), &error))
        return TrainerFail(error);
    ov::trainer::ReportFacts facts;
    facts.generatorVersion = ov::samples::GeneratorVersionFor(recipe.sources);
    facts.fonts = RecipeFontLines(recipe);
    facts.recipeRow = recipe.row;
    facts.recipeExtras = recipe.extraLines;
    facts.heldOutSeed = recipe.heldOutSeed;
    facts.unmetGoals = trainer.UnmetGoals(evaluation);
    ov::trainer::TextReadingResult reading;
    if (ReadsText(recipe)) {
        reading = ReadLines(recipe, blob, kReadingLines, recipe.heldOutSeed);
        facts.unmetGoals = JoinUnmet(facts.unmetGoals, UnmetReadingGoals(recipe, reading));
    }
    QString report = ov::trainer::ReportText(recipe.blob, recipe.codes, evaluation, facts);
    if (ReadsText(recipe)) {
        const int at = static_cast<int>(report.indexOf("\n\n"));
        report.insert(at < 0 ? report.size() : at + 1, ReadingText(recipe, reading));
    }
    std::fputs(report.toLocal8Bit().constData(), stdout);
    return 0;
}

// Prints whether the report was made from the recipe as it stands.
int ReportStatus(const ov::samples::SampleRecipe& recipe, const QString& reportPath, const QString& seedText)
{
    bool ok = false;
    const std::uint32_t seed = seedText.toUInt(&ok);
    if (!ok)
        return TrainerFail("bad seed");
    QStringList changes;
    QFile file(reportPath);
    if (file.open(QIODevice::ReadOnly))
        changes = ov::trainer::ReportChanges(recipe, ov::trainer::ParseReportRecord(QString::fromUtf8(file.readAll())), seed,
                                             ov::samples::GeneratorVersionFor(recipe.sources), RecipeFontLines(recipe));
    else
        changes << QStringLiteral("no report");
    if (changes.isEmpty()) {
        std::printf("up to date\n");
        return 0;
    }
    std::printf("out of date: %s\n", changes.join("; ").toLocal8Bit().constData());
    return 3;
}

// What a run is made of, for its checkpoint: the recipe row and its further
// lines, the bytes of the files the options name (sample sets, a blob to
// start from) and the rate asked for.
bool RunInputs(const ov::samples::SampleRecipe& recipe, std::initializer_list<const QCommandLineOption*> files,
               const QCommandLineParser& parser, QByteArray& inputs)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(recipe.row.toUtf8());
    for (const QString& line : recipe.extraLines)
        hash.addData("\n" + line.toUtf8());
    for (const QCommandLineOption* option : files) {
        hash.addData("\n");
        if (!parser.isSet(*option))
            continue;
        QFile file(parser.value(*option));
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            return false;
    }
    hash.addData("\n" + parser.value(QStringLiteral("rate")).toUtf8());
    inputs = hash.result();
    return true;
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
    const QCommandLineOption validationOption("validation", "The validation sample set that chooses the epoch kept.", "file");
    const QCommandLineOption validationSeedOption("validation-seed", "The seed the validation set was made with, for the report.", "seed", "0");
    const QCommandLineOption evaluateOption("evaluate", "Prints the report of this blob on the held-out set.", "blob");
    const QCommandLineOption initOption("init", "Starts from this blob's values.", "blob");
    const QCommandLineOption rateOption("rate", "The first epoch's rate (default: the recipe's).", "rate");
    const QCommandLineOption readingDetailOption("reading-detail", "With --read-text: writes each line read into this folder.", "dir");
    const QCommandLineOption statusOption("status", "Tells whether the report of --report was made from the recipe as it stands.");
    const QCommandLineOption reportOption("report", "With --status: the report.", "file");
    const QCommandLineOption fontsOption("fonts", "Prints the font lines of the files the recipe's samples are drawn from.");
    const QCommandLineOption sampleAnswersOption("sample-answers", "With --evaluate: writes the answer to each held-out sample into this file.", "file");
    parser.addOptions({ statusOption, reportOption, fontsOption, readTextOption, readingDetailOption, sampleAnswersOption, netOption, trainOption, heldOutOption, outOption, seedOption, epochsOption, threadsOption, checkpointOption, recipesOption,
                        keepUnmetOption, validationOption, validationSeedOption, evaluateOption, initOption, rateOption });
    parser.process(application);
    const bool rereading = parser.isSet(readTextOption);
    const bool evaluating = parser.isSet(evaluateOption);
    const bool listingFonts = parser.isSet(fontsOption);
    const bool telling = parser.isSet(statusOption) || listingFonts;
    if (parser.isSet(statusOption) && !parser.isSet(reportOption))
        return TrainerFail("--report is required");
    for (const QCommandLineOption* option : { &netOption, &trainOption, &heldOutOption, &outOption })
        if (!parser.isSet(*option) && !(rereading && (option == &trainOption || option == &heldOutOption))
            && !(evaluating && (option == &trainOption || option == &outOption)) && !(telling && option != &netOption))
            return TrainerFail("--" + option->names().front() + " is required");

    std::vector<ov::samples::SampleRecipe> recipes;
    QString error;
    if (!ov::samples::ReadRecipes(parser.value(recipesOption), recipes, &error))
        return TrainerFail(error);
    const ov::samples::SampleRecipe* recipe = ov::samples::FindRecipe(recipes, parser.value(netOption));
    if (recipe == nullptr)
        return TrainerFail("no recipe for network " + parser.value(netOption));
    if (listingFonts) {
        for (const QString& line : RecipeFontLines(*recipe))
            std::printf("%s%s\n", ov::trainer::kFontLinePrefix, line.toLocal8Bit().constData());
        return 0;
    }
    if (telling)
        return ReportStatus(*recipe, parser.value(reportOption), parser.value(seedOption));
    if (rereading)
        return ReadsText(*recipe) ? RereadText(*recipe, QDir(parser.value(outOption)), parser.value(readingDetailOption)) : TrainerFail(recipe->net + " reads no text");
    if (evaluating)
        return EvaluateBlob(*recipe, parser.value(evaluateOption), parser.value(heldOutOption), parser.value(sampleAnswersOption));
    ov::samples::CSampleSet train, heldOut, validation;
    if (!train.Read(parser.value(trainOption), &error) || !heldOut.Read(parser.value(heldOutOption), &error))
        return TrainerFail(error);
    if (parser.isSet(validationOption) && !validation.Read(parser.value(validationOption), &error))
        return TrainerFail(error);
    if (train.net != recipe->net || heldOut.net != recipe->net || (parser.isSet(validationOption) && validation.net != recipe->net))
        return TrainerFail("the sample sets are not of network " + recipe->net);
    const QStringList few = ov::trainer::HeldOutShortfalls(recipe->codes, train, heldOut);
    if (!few.isEmpty())
        return TrainerFail(QString("the goals are judged on at least %1 held-out samples of every class, clean and degraded; "
                                   "raise the recipe's held-out count (%2)")
                               .arg(ov::trainer::kLeastHeldOutPerClass).arg(few.join("; ")));
    bool okValidationSeed = false;
    const std::uint32_t validationSeed = parser.value(validationSeedOption).toUInt(&okValidationSeed);
    if (!okValidationSeed)
        return TrainerFail("bad validation seed");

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
    if (!options.checkpoint.isEmpty()
        && !RunInputs(*recipe, { &trainOption, &heldOutOption, &validationOption, &initOption }, parser, options.inputs))
        return TrainerFail("cannot read the sample sets");
    SetRecipeOptions(*recipe, options);
    if (parser.isSet(rateOption)) {
        bool okRate = false;
        options.learningRate = parser.value(rateOption).toFloat(&okRate);
        if (!okRate || !(options.learningRate > 0.0f && options.learningRate <= 1.0f))
            return TrainerFail("bad rate");
    }

    const bool hasValidation = !validation.samples.empty();
    // A network of text objects is chosen on its reading of validation
    // lines too (the validation seed's, not the held-out seed's).
    if (hasValidation && ReadsText(*recipe) && (recipe->goals.linesClean > 0.0 || recipe->goals.linesDegraded > 0.0))
        options.furtherShortfall = [recipe, validationSeed](const std::vector<float>& blob) {
            const ov::trainer::TextReadingResult result = ReadLines(*recipe, blob, kValidationReadingLines, validationSeed);
            return std::max(0.0, recipe->goals.linesClean - result.CleanShare()) + std::max(0.0, recipe->goals.linesDegraded - result.DegradedShare());
        };

    QElapsedTimer clock;
    clock.start();
    ov::trainer::CNetTrainer trainer(recipe->blob.toStdString(), recipe->codes, options);
    QString initFrom;
    if (parser.isSet(initOption)) {
        std::vector<float> blob;
        if (!ov::trainer::ReadBlobFile(parser.value(initOption), blob, &error))
            return TrainerFail(error);
        try {
            trainer.Restore(blob);
        } catch (const std::exception&) {
            return TrainerFail(parser.value(initOption) + " is no blob of network " + recipe->net);
        }
        QFile file(parser.value(initOption));
        if (!file.open(QIODevice::ReadOnly))
            return TrainerFail("cannot read " + file.fileName());
        initFrom = QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
    }
    // A recipe that trains a committed network further names the blob it
    // goes on from: any other start would not make the blob it reports on.
    if (!recipe->goals.startFrom.isEmpty() && initFrom != recipe->goals.startFrom)
        return TrainerFail("the recipe goes on from the blob of SHA-1 " + recipe->goals.startFrom
                           + (initFrom.isEmpty() ? QStringLiteral(": give it with --init") : ", not " + initFrom));
    trainer.Train(train, hasValidation ? validation : heldOut, [](const QString& line) {
        std::printf("%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
    });
    const ov::trainer::NetEvaluation evaluation = trainer.Evaluate(heldOut);
    ov::trainer::TextReadingResult reading;
    QString unmet = trainer.UnmetGoals(evaluation);
    if (ReadsText(*recipe)) {
        reading = ReadLines(*recipe, trainer.Blob(), kReadingLines, recipe->heldOutSeed);
        unmet = JoinUnmet(unmet, UnmetReadingGoals(*recipe, reading));
    }
    const bool met = unmet.isEmpty();
    ov::trainer::ReportFacts facts;
    facts.generatorVersion = ov::samples::GeneratorVersionFor(recipe->sources);
    facts.fonts = RecipeFontLines(*recipe);
    facts.recipeRow = recipe->row;
    facts.recipeExtras = recipe->extraLines;
    facts.trainSeed = recipe->trainSeed;
    facts.heldOutSeed = recipe->heldOutSeed;
    facts.trainerSeed = options.seed;
    facts.trainSamples = static_cast<int>(train.samples.size());
    facts.epochs = trainer.EpochsDone();
    facts.initFrom = initFrom;
    facts.learningRate = options.learningRate;
    if (hasValidation) {
        facts.keptEpoch = trainer.KeptEpoch();
        facts.keptLast = options.keepLast;
        facts.validationSamples = static_cast<int>(validation.samples.size());
        facts.validationSeed = validationSeed;
    }
    facts.seconds = clock.elapsed() / 1000.0;
    facts.threads = options.threads;
    facts.unmetGoals = unmet;
    const bool keep = met || parser.isSet(keepUnmetOption);
    QString report = ov::trainer::ReportText(recipe->blob, recipe->codes, evaluation, facts);
    if (ReadsText(*recipe)) {
        // After the figures of the held-out samples, before the class table.
        const int at = static_cast<int>(report.indexOf("\n\n"));
        report.insert(at < 0 ? report.size() : at + 1, ReadingText(*recipe, reading));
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
