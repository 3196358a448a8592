/*
 * Exercises the sample tools from the recipe table to the stored file. Table text is parsed into
 * recipes; a recipe builds a generator, which fills a sample set for a split, a count and a seed.
 * The set is then checked against pages rebuilt from the seeds it recorded, against a second run
 * with the same seed, and for its spread over the classes. The parsing and file tests also feed in
 * broken input and look for the reason in the error text.
 */
#include "net-samples/SampleSet.h"

#include "Recognition/networks/InputScaling.h"
#include "Recognition/networks/TarvixCImg.h"
#include "net-samples/DegradePage.h"
#include "net-samples/SampleCut.h"
#include "net-samples/SampleGenerator.h"
#include "net-samples/SampleRecipe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ov::samples {
namespace {

const char* kDigitRecipes =
    "| network | blob name | family | class codes | sources | framing | degraded share | train count | held-out count | train seed | held-out seed | held-out design |\n"
    "|---|---|---|---|---|---|---|---|---|---|---|---|\n"
    "| NetDigits | digitRecognitionNet | digits | 17-26 | text-glyphs | tight | 0.5 | 100 | 50 | 3 | 4 | DejaVu Serif |\n"
    "| Shapes | shapesNet | shapes | 15,169-171,191 | drawn-shapes | tight | 0.5 | 100 | 50 | 5 | 6 | - |\n";

// Returns a copy, since the parsed vector dies with the call. The checks are EXPECT because ASSERT
// returns without a value and so cannot be used in a function that returns one; a failed lookup
// gives a default recipe instead of a null dereference.
SampleRecipe Recipe(const QString& name)
{
    std::vector<SampleRecipe> recipes;
    QString error;
    EXPECT_TRUE(ParseRecipes(kDigitRecipes, recipes, &error)) << error.toStdString();
    const SampleRecipe* recipe = FindRecipe(recipes, name);
    EXPECT_NE(recipe, nullptr);
    return recipe ? *recipe : SampleRecipe();
}

TEST(SampleSetTest, TheRecipeTableOfTheToolsParses)
{
    std::vector<SampleRecipe> recipes;
    QString error;
    ASSERT_TRUE(ReadRecipes(DefaultRecipePath(), recipes, &error)) << error.toStdString();
    // The lookup uses the blob name and the result is checked by its network name; other tests
    // look up by network name, so FindRecipe has to match both columns.
    const SampleRecipe* digits = FindRecipe(recipes, "digitRecognitionNet");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->net, "NetDigits");
    EXPECT_EQ(digits->codes, (std::vector<int> { 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 }));
    EXPECT_NE(digits->trainSeed, digits->heldOutSeed);
}

TEST(SampleSetTest, MalformedRecipeRowsAreRefusedWithTheirLine)
{
    const char* header = "| network | blob name | family | class codes | sources | framing | degraded share | train count | held-out count | train seed | held-out seed | held-out design |\n";
    const struct {
        const char* row;
        const char* reason;
    } cases[] = {
        { "| A | a | f | 17-26 | text-glyphs | tight | 0.5 | 10 | 10 | 1 | 2 |\n", "columns" },
        { "| A | a | f | 26-17 | text-glyphs | tight | 0.5 | 10 | 10 | 1 | 2 | - |\n", "class codes" },
        { "| A | a | f | 17-999 | text-glyphs | tight | 0.5 | 10 | 10 | 1 | 2 | - |\n", "class codes" },
        { "| A | a | f | 17 | text-glyphs | tight | 1.5 | 10 | 10 | 1 | 2 | - |\n", "degraded share" },
        { "| A | a | f | 17 | text-glyphs | tight | 0.5 | -1 | 10 | 1 | 2 | - |\n", "count" },
        { "| A | a | f | 17 | text-glyphs | tight | 0.5 | 10 | 10 | 1 | 1 | - |\n", "seeds" },
    };
    for (const auto& item : cases) {
        std::vector<SampleRecipe> recipes;
        QString error;
        EXPECT_FALSE(ParseRecipes(QString(header) + item.row, recipes, &error)) << item.row;
        EXPECT_TRUE(error.contains("line 2")) << error.toStdString();
        EXPECT_TRUE(error.contains(item.reason)) << error.toStdString();
    }
}

TEST(SampleSetTest, LookAlikeGoalsAndTrainingLinesBelongToTheirNetworks)
{
    // The three extra lines name the same recipe, two by network name and one by blob name. Bars
    // separate look-alike groups, and a group ending in "below 8" goes to smallLookAlikes with its
    // height instead of to lookAlikes.
    const QString table = QString(kDigitRecipes) + "look-alike NetDigits: 17 18 | 19 20 21 | 17 22 below 8\n"
                          "goals digitRecognitionNet: clean 0.97, degraded 0.93, best-four 0.99, sure 0.9, acted-on 18 20-22, acted-sure 0.95, "
                          "false-alarm 0.02, false-alarm-degraded 0.04, lines-clean 0.95, lines-degraded 0.9\n"
                          "training NetDigits: rate 0.02, true-weight 4, other-margin 0.1, loss cross-entropy, look-alike-target 0.97, "
                          "class-turns 18:3 20:2, epochs 30, min-epochs 8, keep last, start 0123456789abcdef0123456789abcdef01234567\n";
    std::vector<SampleRecipe> recipes;
    QString error;
    ASSERT_TRUE(ParseRecipes(table, recipes, &error)) << error.toStdString();
    const SampleRecipe* digits = FindRecipe(recipes, "NetDigits");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->lookAlikes, (std::vector<std::vector<int>> { { 17, 18 }, { 19, 20, 21 } }));
    ASSERT_EQ(digits->smallLookAlikes.size(), 1u);
    EXPECT_EQ(digits->smallLookAlikes[0].codes, (std::vector<int> { 17, 22 }));
    EXPECT_EQ(digits->smallLookAlikes[0].belowHeight, 8);
    EXPECT_DOUBLE_EQ(digits->goals.clean, 0.97);
    EXPECT_DOUBLE_EQ(digits->goals.degraded, 0.93);
    EXPECT_DOUBLE_EQ(digits->goals.bestFour, 0.99);
    EXPECT_DOUBLE_EQ(digits->goals.sure, 0.9);
    EXPECT_DOUBLE_EQ(digits->goals.rate, 0.02);
    EXPECT_DOUBLE_EQ(digits->goals.trueWeight, 4.0);
    EXPECT_DOUBLE_EQ(digits->goals.otherMargin, 0.1);
    EXPECT_TRUE(digits->goals.crossEntropy);
    // Single codes and ranges mix in one list: "18 20-22" becomes 18, 20, 21, 22.
    EXPECT_EQ(digits->goals.actedOn, (std::vector<int> { 18, 20, 21, 22 }));
    EXPECT_DOUBLE_EQ(digits->goals.actedSure, 0.95);
    EXPECT_DOUBLE_EQ(digits->goals.falseAlarm, 0.02);
    EXPECT_DOUBLE_EQ(digits->goals.falseAlarmDegraded, 0.04);
    EXPECT_DOUBLE_EQ(digits->goals.linesClean, 0.95);
    EXPECT_DOUBLE_EQ(digits->goals.linesDegraded, 0.9);
    EXPECT_DOUBLE_EQ(digits->goals.lookAlikeTarget, 0.97);
    EXPECT_EQ(digits->goals.classTurns, (std::map<int, int> { { 18, 3 }, { 20, 2 } }));
    EXPECT_EQ(digits->goals.epochs, 30);
    EXPECT_EQ(digits->goals.minEpochs, 8);
    EXPECT_TRUE(digits->goals.keepLast);
    EXPECT_EQ(digits->goals.startFrom, "0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(digits->extraLines.size(), 3);
    // The other network keeps the defaults.
    const SampleRecipe* shapes = FindRecipe(recipes, "Shapes");
    ASSERT_NE(shapes, nullptr);
    EXPECT_TRUE(shapes->lookAlikes.empty());
    EXPECT_DOUBLE_EQ(shapes->goals.clean, 0.98);
    EXPECT_FALSE(shapes->goals.crossEntropy);
    EXPECT_DOUBLE_EQ(shapes->goals.lookAlikeTarget, 0.0);
    EXPECT_DOUBLE_EQ(shapes->goals.linesClean, 0.0);
    EXPECT_TRUE(shapes->goals.classTurns.empty());
    EXPECT_EQ(shapes->goals.epochs, 0);
    EXPECT_EQ(shapes->goals.minEpochs, 0);
    EXPECT_FALSE(shapes->goals.keepLast);
    EXPECT_TRUE(shapes->goals.startFrom.isEmpty());

    // Each line is appended alone to the valid table. Codes must belong to the named recipe, so 99
    // is refused for NetDigits with its 17-26. A group needs two codes before any "below", and
    // only one group may have a height. The start hash must be 40 lower-case hex digits: both the
    // short one and the upper-case one fail.
    const struct {
        const char* line;
        const char* reason;
    } bad[] = {
        { "look-alike Nobody: 17 18\n", "no recipe row" },
        { "look-alike NetDigits: 17 99\n", "no class" },
        { "look-alike NetDigits: 17\n", "two classes" },
        { "look-alike NetDigits: 17 below 8\n", "two classes" },
        { "look-alike NetDigits: 17 18 below 0\n", "no height" },
        { "look-alike NetDigits: 17 18 below x\n", "no height" },
        { "look-alike NetDigits: 17 18 below 8 | 18 19 below 6\n", "two look-alike groups of small samples" },
        { "goals NetDigits: clean 1.5\n", "bad value" },
        { "goals NetDigits: speed 0.5\n", "unknown" },
        { "goals NetDigits clean 0.5\n", "no network name" },
        { "goals NetDigits: acted-on 18 99\n", "no class" },
        { "goals NetDigits: acted-on 18 x\n", "bad codes" },
        { "training NetDigits: look-alike-target 1.5\n", "bad value" },
        { "training NetDigits: class-turns 99:2\n", "bad class turns" },
        { "training NetDigits: class-turns 18:0\n", "bad class turns" },
        { "training NetDigits: min-epochs 0\n", "bad value" },
        { "training NetDigits: class-turns 18\n", "bad class turns" },
        { "training NetDigits: epochs 0\n", "bad value" },
        { "training NetDigits: start 0123abc\n", "bad blob SHA-1" },
        { "training NetDigits: start 0123456789ABCDEF0123456789ABCDEF01234567\n", "bad blob SHA-1" },
    };
    // The vector that digits and shapes were looked up in is parsed into again here, so those
    // pointers must not be used from this point on.
    for (const auto& item : bad) {
        EXPECT_FALSE(ParseRecipes(QString(kDigitRecipes) + item.line, recipes, &error)) << item.line;
        EXPECT_TRUE(error.contains("line 5")) << error.toStdString();
        EXPECT_TRUE(error.contains(item.reason)) << error.toStdString();
    }
}

// Ties the stored samples to the recogniser: the page is made again from its recorded seed, the
// sample's rectangle is cut from it with the library's own CutSymbol, and the bytes must match
// exactly. A change to page making, degradation or cutting on one side alone shows up here.
TEST(SampleSetTest, AStoredCutOutIsTheLibrarysCutOfItsRectangle)
{
    for (const QString net : { "NetDigits", "Shapes" }) {
        CSampleGenerator generator(Recipe(net));
        QString error;
        ASSERT_TRUE(generator.Valid(&error)) << error.toStdString();
        const CSampleSet set = generator.Generate(ESampleSplit::Train, 150, 9);
        ASSERT_EQ(set.samples.size(), 150u);
        bool sawClean = false, sawDegraded = false;
        // Samples can share a page, so each page is rebuilt once and kept under its seed together
        // with its degraded flag.
        std::map<std::uint32_t, std::pair<PageImage, bool>> pages;
        // Every third sample is compared, 50 of the 150.
        for (std::size_t i = 0; i < set.samples.size(); i += 3) {
            const NetSample& sample = set.samples[i];
            if (pages.count(sample.pageSeed) == 0) {
                bool degraded = false;
                const CTrainingPage page = generator.MakePage(ESampleSplit::Train, sample.pageSeed, nullptr, &degraded);
                pages.emplace(sample.pageSeed, std::make_pair(ToPageImage(page.Image()), degraded));
            }
            const auto& [image, degraded] = pages.at(sample.pageSeed);
            EXPECT_EQ(degraded, sample.degraded);
            (degraded ? sawDegraded : sawClean) = true;
            const tarvix::Image cut = tarvix::CutSymbol(*image, tarvix::Rect { sample.rect.x(), sample.rect.y(), sample.rect.width(), sample.rect.height() });
            // The size must be asserted first: std::equal below takes its length from the sample's
            // input alone and would read past a shorter cut.
            ASSERT_EQ(cut.size(), static_cast<unsigned long>(kSampleBytes));
            EXPECT_TRUE(std::equal(sample.input.begin(), sample.input.end(), cut.data())) << net.toStdString() << " sample " << i;
        }
        // Both kinds must have come up, or the byte comparison would have covered only clean or
        // only degraded pages.
        EXPECT_TRUE(sawClean && sawDegraded) << net.toStdString();
    }
}

TEST(SampleSetTest, OneSeedGivesTheSameBytesAndAnotherSeedOthers)
{
    CSampleGenerator generator(Recipe("NetDigits"));
    const QByteArray first = generator.Generate(ESampleSplit::HeldOut, 120, 21).ToBytes();
    // A fresh generator makes the second run, so equal bytes show that the result hangs on recipe,
    // split, count and seed and not on one generator object.
    const QByteArray again = CSampleGenerator(Recipe("NetDigits")).Generate(ESampleSplit::HeldOut, 120, 21).ToBytes();
    const QByteArray other = generator.Generate(ESampleSplit::HeldOut, 120, 22).ToBytes();
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    // With 120 samples in both sets the sizes agree, so the difference found above lies in the
    // content and not in the length.
    EXPECT_EQ(first.size(), other.size());
}

TEST(SampleSetTest, ClassesStayEvenAndTrainingLeavesTheHeldOutDesignOut)
{
    CSampleGenerator generator(Recipe("NetDigits"));
    const CSampleSet set = generator.Generate(ESampleSplit::Train, 400, 1);
    for (const auto& [code, count] : set.CountsPerClass()) {
        EXPECT_GE(code, 17);
        EXPECT_LE(code, 26);
        // 400 samples over the ten classes 17 to 26 average 40 each; the tolerance allows 28 to
        // 52.
        EXPECT_NEAR(count, 40, 12) << code;
    }
    const QStringList designs = FontDesigns(generator.TextFonts());
    // With fewer than two designs there is no other design to draw from once one is left out. The
    // class counts above have been checked by then.
    if (designs.size() < 2)
        GTEST_SKIP() << "one text design installed";
    // A symbol's design is an index into the designs list. The generator is asked for training
    // pages directly, so five pages are searched symbol by symbol, independent of the set made
    // above.
    for (std::uint32_t seed = 0; seed < 5; ++seed) {
        const CTrainingPage page = generator.MakePage(ESampleSplit::Train, seed);
        for (const TrainingSymbol& symbol : page.Symbols())
            EXPECT_NE(designs.value(symbol.design), "DejaVu Serif");
    }
}

TEST(SampleSetTest, AWrittenSetReadsBackAndBadFilesAreRefused)
{
    CSampleSet set;
    set.net = "NetDigits";
    set.split = ESampleSplit::HeldOut;
    // The three samples differ in every field that the loop sets from i. Sample 1 alone is
    // degraded, sample 2 alone is drawn, and y runs 0, -1, -2, so a reader that lost the sign of a
    // coordinate would fail.
    for (int i = 0; i < 3; ++i) {
        NetSample sample;
        sample.input.fill(static_cast<std::uint8_t>(i * 40));
        sample.code = static_cast<std::int16_t>(17 + i);
        sample.source = i == 2 ? ESampleSource::Drawn : ESampleSource::Font;
        sample.degraded = i == 1;
        sample.rect = QRect(i, -i, 10 + i, 20);
        sample.pageSeed = 1000u + static_cast<std::uint32_t>(i);
        set.samples.push_back(sample);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("set.bin");
    QString error;
    ASSERT_TRUE(set.Write(path, &error)) << error.toStdString();
    CSampleSet read;
    ASSERT_TRUE(read.Read(path, &error)) << error.toStdString();
    // Comparing the serialised bytes covers all stored fields at once; the checks after it pin
    // single values, so that a mistake shared by writing and reading does not go unseen.
    EXPECT_EQ(read.ToBytes(), set.ToBytes());
    EXPECT_EQ(read.samples[1].rect, QRect(1, -1, 11, 20));
    EXPECT_TRUE(read.samples[1].degraded);
    EXPECT_TRUE(read.Summary().contains("17\t1\t1\t0"));

    const QByteArray bytes = set.ToBytes();
    QByteArray wrongSource = bytes;
    // Offsets from the end follow the last sample's closing fields: two bytes of code at 24,
    // source at 22, state at 21, then four bytes each for x at 20, y at 16, width at 12 and height
    // at 8, with four more after them. A field added or resized there moves all these offsets.
    wrongSource[bytes.size() - 22] = 9;
    // The name's first byte (after magic, version and length) made no UTF-8.
    QByteArray badName = bytes;
    // Eight bytes of magic and eight of version and length put the name at 16. 0xa2 is a UTF-8
    // continuation byte, which cannot begin a character.
    badName[16] = static_cast<char>(0xa2);
    // The last sample's width (after code, source, state, x and y) zero,
    // then its x far off the page.
    QByteArray noWidth = bytes, farCorner = bytes;
    noWidth.replace(bytes.size() - 12, 4, QByteArray(4, '\0'));
    // Read as little-endian, these bytes are 2147483647, the largest 32-bit int. Adding the last
    // sample's width of 12 would overflow, so the range check has to catch x without first
    // computing the right edge in an int.
    farCorner.replace(bytes.size() - 20, 4, QByteArray::fromHex("ffffff7f"));
    // One byte too few and one too many both fail, so the sample part must have the exact length.
    // Five bytes cannot hold the magic, while 16 hold magic, version and length but none of the
    // name.
    const struct {
        QByteArray bytes;
        const char* reason;
    } bad[] = {
        { bytes.left(bytes.size() - 1), "bytes of samples" },
        { bytes + "x", "bytes of samples" },
        { bytes.left(5), "not a sample set" },
        { "NOTASET!" + bytes.mid(8), "not a sample set" },
        { bytes.left(16), "truncated" },
        { wrongSource, "unknown source" },
        { badName, "not UTF-8" },
        { noWidth, "rectangle out of range" },
        { farCorner, "rectangle out of range" },
    };
    for (const auto& item : bad) {
        // A new set for each case starts empty, so the last check shows that a refused file leaves
        // no samples behind, even when the fault lies in the last sample and the earlier ones were
        // good.
        CSampleSet refused;
        EXPECT_FALSE(refused.FromBytes(item.bytes, &error));
        EXPECT_TRUE(error.contains(item.reason)) << error.toStdString() << " / " << item.reason;
        EXPECT_TRUE(refused.samples.empty());
    }
    EXPECT_FALSE(read.Read(folder.filePath("missing.bin"), &error));
}

} // namespace
} // namespace ov::samples
