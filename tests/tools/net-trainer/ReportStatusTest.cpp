/*
 * Checks that the report of a trained network can be read back and compared with the recipe,
 * trainer seed, generator version and fonts of now. The tests parse a recipe from text, write a
 * report for it, turn that into a record with ParseReportRecord and pass the record to
 * ReportChanges. An empty list of changes means the network is up to date. Expected and actual
 * messages are compared as joined text, so their wording and order both count.
 */
#include "net-trainer/ReportStatus.h"

#include "net-samples/SampleRecipe.h"
#include "net-trainer/NetReport.h"
#include "net-trainer/NetTrainer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ov::trainer {
namespace {

// The cases below edit this text with QString::replace, which swaps each occurrence, so a fragment
// such as "| 300 |" must stay in it exactly once.
const char* kRecipes =
    "| network | blob name | family | class codes | sources | framing | degraded share | train count | held-out count | train seed | held-out seed | held-out design |\n"
    "|---|---|---|---|---|---|---|---|---|---|---|---|\n"
    "| NetDigits | digitRecognitionNet | digits | 17-26 | text-glyphs | tight | 0.5 | 300 | 40 | 17 | 1017 | - |\n"
    "goals NetDigits: clean 0.97, degraded 0.93\n"
    "training NetDigits: rate 0.01, epochs 3\n";

// Expected messages spell this seed out as 1, so a new value here needs new texts there.
constexpr std::uint32_t kTrainerSeed = 1;

// EXPECT_TRUE is used because a gtest ASSERT cannot stand in a function that returns a value. The
// run therefore goes on after a failed parse, and the empty check keeps front() off an empty
// vector.
samples::SampleRecipe Recipe(const QString& text)
{
    std::vector<samples::SampleRecipe> recipes;
    QString error;
    EXPECT_TRUE(samples::ParseRecipes(text, recipes, &error)) << error.toStdString();
    return recipes.empty() ? samples::SampleRecipe() : recipes.front();
}

// The report the trainer writes for the recipe, by the given generator.
QString Report(const samples::SampleRecipe& recipe, int generatorVersion, const QStringList& fonts = {})
{
    ReportFacts facts;
    facts.recipeRow = recipe.row;
    facts.recipeExtras = recipe.extraLines;
    facts.trainSeed = recipe.trainSeed;
    facts.heldOutSeed = recipe.heldOutSeed;
    facts.trainerSeed = kTrainerSeed;
    facts.generatorVersion = generatorVersion;
    facts.fonts = fonts;
    // No scores are filled in: the tests look only at what the report says about its making.
    NetEvaluation evaluation;
    evaluation.outputs = 0;
    return ReportText(recipe.blob, recipe.codes, evaluation, facts);
}

// An empty list becomes "", the form in which "up to date" is compared.
std::string Joined(const QStringList& changes)
{
    return changes.join("; ").toStdString();
}

TEST(ReportStatusTest, AReportRecordsWhatMadeIt)
{
    const samples::SampleRecipe recipe = Recipe(kRecipes);
    const ReportRecord record = ParseReportRecord(Report(recipe, 7));
    EXPECT_EQ(record.recipeRow, recipe.row);
    EXPECT_EQ(record.recipeExtras, recipe.extraLines);
    EXPECT_EQ(record.generatorVersion, 7);
    // The flag is checked apart from the value because a report without a seed is a case of its
    // own, with its own message.
    EXPECT_TRUE(record.hasTrainerSeed);
    EXPECT_EQ(record.trainerSeed, kTrainerSeed);
}

TEST(ReportStatusTest, ANetworkIsUpToDateOnlyWhenAllThatMadeItIsAsNow)
{
    const samples::SampleRecipe made = Recipe(kRecipes);
    // Written once from the unedited recipe with version 3; each case then varies only the present
    // side.
    const QString report = Report(made, 3);
    const struct {
        const char* name;
        QString recipes;
        std::uint32_t trainerSeed;
        int generatorVersion;
        // Messages in the order ReportChanges gives them: recipe row, extra lines, trainer seed,
        // generator version. A changed row is named without its values, while seed and version
        // show both numbers.
        QStringList changes;
    } cases[] = {
        {"all as then", kRecipes, kTrainerSeed, 3, {}},
        {"the generator changed what it draws", kRecipes, kTrainerSeed, 4, {"generator version 3 in the report, now 4"}},
        {"another trainer seed", kRecipes, 2, 3, {"trainer seed 1 in the report, now 2"}},
        {"another row", QString(kRecipes).replace("| 300 |", "| 400 |"), kTrainerSeed, 3, {"recipe row"}},
        {"other goals", QString(kRecipes).replace("clean 0.97", "clean 0.98"), kTrainerSeed, 3, {"goals line"}},
        {"a training line dropped, a look-alike line added",
         QString(kRecipes).replace("training NetDigits: rate 0.01, epochs 3\n", "look-alike NetDigits: 17 18\n"), kTrainerSeed, 3,
         {"look-alike line added", "training line dropped"}},
        {"the row and the generator", QString(kRecipes).replace("| 1017 |", "| 1018 |"), kTrainerSeed, 4,
         {"recipe row", "generator version 3 in the report, now 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither the report nor this call has fonts, so no font message can mix in.
        EXPECT_EQ(Joined(ReportChanges(Recipe(c.recipes), ParseReportRecord(report), c.trainerSeed, c.generatorVersion, {})),
                  Joined(c.changes));
    }
}

// The reports written before the generator had a version record none: they
// show as out of date by it alone.
TEST(ReportStatusTest, AReportWithoutAGeneratorVersionIsOutOfDate)
{
    const samples::SampleRecipe recipe = Recipe(kRecipes);
    QString report = Report(recipe, 1);
    // (?m) lets ^ match at each line start, and the final \n takes the line break too, so the
    // other lines stay as written. The prefix enters the pattern unescaped.
    report.remove(QRegularExpression(QString("(?m)^%1\\d+\\n").arg(kGeneratorLinePrefix)));
    ASSERT_FALSE(report.contains(kGeneratorLinePrefix));
    EXPECT_EQ(Joined(ReportChanges(recipe, ParseReportRecord(report), kTrainerSeed, 1, {})),
              "generator version: none in the report, now 1");
    // An empty report lacks everything at once, which also fixes the order of the messages.
    EXPECT_EQ(Joined(ReportChanges(recipe, ParseReportRecord(QString()), kTrainerSeed, 1, {})),
              Joined({"no recipe row in the report", "goals line added", "training line added",
                           "trainer seed: none in the report, now 1", "generator version: none in the report, now 1"}));
}

// A network is drawn from the font files its report names: one missing on
// the machine, of another package version or another file, or one added,
// makes it out of date, named; a report of a start blob that records no
// fonts is judged without them.
TEST(ReportStatusTest, ANetworkDrawnFromOtherFontsThanTheMachineHasIsOutOfDate)
{
    const samples::SampleRecipe recipe = Recipe(kRecipes);
    // Package, version, file name and a hexadecimal value, parted by spaces. A difference in the
    // last field alone is reported as another file.
    const QStringList made = {"fonts-dejavu-core 2.37-6 DejaVuSans.ttf abdc775b21b1bc47",
                              "fonts-symbola 2.60-1.1 Symbola_hint.ttf 0123456789abcdef"};
    const ReportRecord report = ParseReportRecord(Report(recipe, 3, made));
    EXPECT_EQ(report.fonts, made);
    const struct {
        const char* name;
        QStringList now;
        const char* changes;
    } cases[] = {
        {"all as then", made, ""},
        {"a font missing", {made[0]}, "font Symbola_hint.ttf (fonts-symbola 2.60-1.1) missing now"},
        {"another version",
         {made[0], "fonts-symbola 2.61-1 Symbola_hint.ttf 0123456789abcdef"},
         "font Symbola_hint.ttf: fonts-symbola 2.60-1.1 in the report, now fonts-symbola 2.61-1"},
        {"another file", {made[0], "fonts-symbola 2.60-1.1 Symbola_hint.ttf fedcba9876543210"},
         "font Symbola_hint.ttf (fonts-symbola 2.60-1.1): another file now"},
        {"a font added", {made[0], made[1], "fonts-noto-core 20201225-1 NotoMusic-Regular.ttf 00aa00aa00aa00aa"},
         "font NotoMusic-Regular.ttf (fonts-noto-core 20201225-1) added"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Recipe, seed and version equal those of the report, so a message can come only from the
        // fonts.
        EXPECT_EQ(Joined(ReportChanges(recipe, report, kTrainerSeed, 3, c.now)), c.changes);
    }
    // This report is written with the default empty font list. The two fonts of now are not called
    // added, unlike the extra font in the last case above.
    EXPECT_EQ(Joined(ReportChanges(recipe, ParseReportRecord(Report(recipe, 3)), kTrainerSeed, 3, made)), "");
}

} // namespace
} // namespace ov::trainer
