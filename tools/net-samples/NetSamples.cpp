// net-samples: writes the labelled training cut-outs of one network and
// split, as the recipe table (tools/net-samples/recipes.txt) says.
//
//   net-samples --net NAME --split train|heldout --count N --seed S --out FILE [--recipes FILE]
//   net-samples --list [--recipes FILE]
//
// --list prints one line per recipe, tab-separated: class name, name
// string, family, train count, held-out count, train seed, held-out seed,
// the SHA-1 of the blob training goes on from ("-" for none) and the
// recipe row as written (for the training script).
// NAME is the network's class name (NetDigits) or its name string
// (digitRecognitionNet). The same arguments give the same bytes. The
// counts per class go to standard output. Runs headless (the offscreen
// platform unless QT_QPA_PLATFORM names another). Exit status 0 on
// success, 1 with a message on standard error.

#include "Resources/NotationFont.h"
#include "net-samples/SampleGenerator.h"
#include "net-samples/SampleRecipe.h"

#include <QtCore/QCommandLineParser>
#include <QtGui/QGuiApplication>

#include <cstdio>

namespace {

// The most samples one run writes (about 865 MB).
constexpr int kNetSamplesMaxCount = 1000000;

int SamplesFail(const QString& message)
{
    std::fprintf(stderr, "net-samples: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the labelled training cut-outs of one network.");
    parser.addHelpOption();
    const QCommandLineOption netOption("net", "The network (class name or name string).", "name");
    const QCommandLineOption splitOption("split", "train or heldout.", "split");
    const QCommandLineOption countOption("count", "The number of samples.", "count");
    const QCommandLineOption seedOption("seed", "The seed of the run.", "seed");
    const QCommandLineOption outOption("out", "The sample set file to write.", "file");
    const QCommandLineOption recipesOption("recipes", "The recipe table.", "file", ov::samples::DefaultRecipePath());
    const QCommandLineOption listOption("list", "Lists the recipes.");
    parser.addOptions({ netOption, splitOption, countOption, seedOption, outOption, recipesOption, listOption });
    parser.process(application);

    std::vector<ov::samples::SampleRecipe> recipes;
    QString error;
    if (!ov::samples::ReadRecipes(parser.value(recipesOption), recipes, &error))
        return SamplesFail(error);
    if (parser.isSet(listOption)) {
        for (const ov::samples::SampleRecipe& recipe : recipes)
            std::printf("%s\t%s\t%s\t%d\t%d\t%u\t%u\t%s\t%s\n", qPrintable(recipe.net), qPrintable(recipe.blob), qPrintable(recipe.family),
                        recipe.trainCount, recipe.heldOutCount, recipe.trainSeed, recipe.heldOutSeed,
                        recipe.goals.startFrom.isEmpty() ? "-" : qPrintable(recipe.goals.startFrom), qPrintable(recipe.row));
        return 0;
    }

    for (const QCommandLineOption* option : { &netOption, &splitOption, &countOption, &seedOption, &outOption })
        if (!parser.isSet(*option))
            return SamplesFail("--" + option->names().front() + " is required");
    const QString split = parser.value(splitOption);
    if (split != "train" && split != "heldout")
        return SamplesFail("the split is train or heldout");
    bool ok = false;
    const int count = parser.value(countOption).toInt(&ok);
    if (!ok || count < 1 || count > kNetSamplesMaxCount)
        return SamplesFail(QString("the count must be 1 to %1").arg(kNetSamplesMaxCount));
    const unsigned seed = parser.value(seedOption).toUInt(&ok);
    if (!ok)
        return SamplesFail("the seed must be a number from 0 to 4294967295");

    const ov::samples::SampleRecipe* recipe = ov::samples::FindRecipe(recipes, parser.value(netOption));
    if (recipe == nullptr)
        return SamplesFail("no recipe for network " + parser.value(netOption));
    // The music sources draw the program's own notation font.
    if (!ov::RegisterNotationFont())
        return SamplesFail("the notation font is not available");
    ov::samples::CSampleGenerator generator(*recipe);
    if (!generator.Valid(&error))
        return SamplesFail(error);
    const ov::samples::CSampleSet set = generator.Generate(split == "train" ? ov::samples::ESampleSplit::Train : ov::samples::ESampleSplit::HeldOut, count, seed);
    if (static_cast<int>(set.samples.size()) < count)
        return SamplesFail(QString("only %1 of %2 samples could be made").arg(set.samples.size()).arg(count));
    if (!set.Write(parser.value(outOption), &error))
        return SamplesFail(error);
    std::fputs(set.Summary().toUtf8().constData(), stdout);
    return 0;
}
