/*
 * Tests the scoring of a read text against its truth, and the measurement that has a network read
 * a set of drawn lines. The scoring is checked with a table of character codes. The measurement
 * runs on a blob filled with zeros, so it needs no trained network and checks how the lines are
 * made up, not how well they are read.
 */
#include "net-trainer/TextReading.h"

#include "Recognition/networks/LearnedNet.h"
#include "net-samples/GlyphSources.h"

#include <gtest/gtest.h>

#include <map>

namespace ov::trainer {
namespace {

TEST(TextReadingTest, CharactersRightAreTheLineLessTheEditsWithLookAlikesEqual)
{
    const std::vector<std::vector<int>> groups = { { 68, 36 }, { 77, 42, 18, 93 } };
    const struct {
        std::vector<int> truth;
        std::vector<int> read;
        // Truth length less the edits, held at 0. For { 34, 77 } read as { 34, 15, 77 } that is 2
        // - 1 = 1; one character read as four wrong ones takes 4 edits, and 1 - 4 gives 0.
        int right;
    } cases[] = {
        { { 34, 77, 77 }, { 34, 77, 77 }, 3 }, // all read
        { { 34, 77, 77 }, { 34, 42, 18 }, 3 }, // l read as I and 1
        { { 68, 80 }, { 36, 80 }, 2 }, // c read as C
        { { 34, 77, 77 }, { 34, 77 }, 2 }, // one missed
        { { 34, 77 }, { 34, 15, 77 }, 1 }, // one too many
        { { 34, 66 }, { 35, 67 }, 0 }, // both wrong
        { { 34, 66 }, {}, 0 }, // nothing read
        { {}, { 34 }, 0 }, // nothing to read
        { { 34 }, { 15, 15, 15, 15 }, 0 }, // never below none
    };
    for (const auto& item : cases)
        EXPECT_EQ(CharactersRight(item.truth, item.read, groups), item.right);
}

TEST(TextReadingTest, EveryPhraseIsReadCleanAndDegraded)
{
    const QString design = QStringLiteral("DejaVu Serif");
    const std::vector<samples::GlyphFont> fonts = samples::FindGroupFonts(samples::EFontGroup::Text);
    // The measurement is limited to this one design, so without it the test is skipped, not
    // failed.
    if (std::none_of(fonts.begin(), fonts.end(), [&](const samples::GlyphFont& font) { return font.design == design; }))
        GTEST_SKIP() << "DejaVu Serif is not installed";
    const std::vector<float> blob = tarvix::MakeBlob(93, [] { return 0.0f; });
    std::vector<TextReadingLine> details;
    constexpr int kLines = 60;
    const TextReadingResult result = MeasureTextReading(blob, {}, { design }, kLines, 7, &details);
    EXPECT_EQ(result.lines, kLines);
    ASSERT_EQ(details.size(), static_cast<std::size_t>(kLines));
    std::map<QString, std::pair<int, int>> readings; // phrase -> clean, degraded
    for (const TextReadingLine& line : details)
        ++(line.degraded ? readings[line.text].second : readings[line.text].first);
    // One clean and one degraded reading per phrase means the 60 lines hold 30 different phrases.
    for (const auto& [phrase, counts] : readings) {
        EXPECT_EQ(counts.first, 1) << phrase.toStdString();
        EXPECT_EQ(counts.second, 1) << phrase.toStdString();
    }
    EXPECT_EQ(result.cleanCharacters, result.degradedCharacters);
}

} // namespace
} // namespace ov::trainer
