#include "net-samples/TrainingPage.h"

#include "net-samples/DrawnRestsPage.h"
#include "net-samples/DrawnShapesPage.h"
#include "net-samples/GlyphSources.h"
#include "net-samples/MarkGlyphPage.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/ScorePage.h"
#include "net-samples/TextGlyphPage.h"
#include "Resources/NotationFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace ov::samples {
namespace {

bool IsHeadOrNote(int code)
{
    return code == kDrawnFilledHead || code == kDrawnHollowHead || code == kDrawnWholeNote;
}

// The centres of the dark runs of a column inside the rows, top first;
// none when a run is longer than `longest`.
std::vector<double> DarkRunCentres(const CTrainingPage& page, int x, int top, int bottom, int longest = 1 << 20)
{
    std::vector<double> centres;
    int start = -1;
    for (int y = top; y <= bottom + 1; ++y) {
        const bool dark = y <= bottom && page.Image().constScanLine(y)[x] < 128;
        if (dark && start < 0)
            start = y;
        if (!dark && start >= 0) {
            if (y - start > longest)
                return {};
            centres.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

TEST(TrainingPageTest, DrawnShapesLandOnInkAndStavesHaveTheirSpacing)
{
    for (std::uint32_t seed : { 1u, 2u, 3u, 4u }) {
        CSampleRandom random(seed);
        const CTrainingPage page = MakeDrawnShapesPage(2, random);
        ASSERT_FALSE(page.Symbols().empty());
        int heads = 0;
        for (const TrainingSymbol& symbol : page.Symbols()) {
            EXPECT_TRUE(page.Image().rect().contains(symbol.box)) << seed;
            ASSERT_GE(symbol.staff, 0);
            if (IsHeadOrNote(symbol.code)) {
                ++heads;
                EXPECT_GE(page.DarkShare(symbol.box), 1.0 / 3.0) << "seed " << seed << " code " << symbol.code;
            }
        }
        EXPECT_GT(heads, 4);
        for (const TrainingStaff& staff : page.Staves()) {
            EXPECT_GE(staff.spacing, kStaffMinSpacing);
            EXPECT_LE(staff.spacing, kStaffMaxSpacing);
            // The staff's start lies left of every symbol: its five lines
            // alone cross the first column.
            const int x = static_cast<int>(staff.left) + 1;
            const int top = static_cast<int>(staff.LineY(0, x) - staff.spacing / 2);
            const int bottom = static_cast<int>(staff.LineY(4, x) + staff.spacing / 2);
            const std::vector<double> lines = DarkRunCentres(page, x, top, bottom);
            ASSERT_EQ(lines.size(), 5u) << seed;
            for (std::size_t i = 1; i < lines.size(); ++i)
                EXPECT_NEAR(lines[i] - lines[i - 1], staff.spacing, 1.0) << seed;
            EXPECT_NEAR(staff.Height(), staff.spacing * 4, 1e-9);
        }
    }
}

// Heads, rests and accidentals of a page the program draws.
bool IsInkedSymbol(int code)
{
    return code == 97 || code == 169 || code == 170 || (code >= 112 && code <= 124);
}

TEST(TrainingPageTest, RenderedScoreTruthLandsOnInkAndStavesHaveTheirSpacing)
{
    ASSERT_TRUE(RegisterNotationFont());
    for (std::uint32_t seed : { 11u, 12u }) {
        CSampleRandom random(seed);
        QString error;
        const CTrainingPage page = MakeScorePage(random, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_FALSE(page.Staves().empty());
        std::map<int, int> counts;
        for (const TrainingSymbol& symbol : page.Symbols()) {
            ++counts[symbol.code];
            EXPECT_EQ(symbol.source, ESampleSource::Rendered);
            EXPECT_TRUE(page.Image().rect().contains(symbol.box)) << seed;
            if (IsInkedSymbol(symbol.code))
                EXPECT_GE(page.DarkShare(symbol.box), 1.0 / 3.0) << "seed " << seed << " code " << symbol.code;
        }
        EXPECT_GT(counts[170] + counts[169] + counts[97], 20) << seed;
        EXPECT_GT(counts[191], 10) << seed;
        EXPECT_GT(counts[120] + counts[121] + counts[122], 0) << seed;
        EXPECT_GT(counts[112] + counts[114] + counts[115] + counts[116], 0) << seed;
        EXPECT_GT(counts[kInkClef], 0) << seed;
        for (const TrainingStaff& staff : page.Staves()) {
            ASSERT_EQ(staff.lineYs.size(), 5u);
            // Near the staff's start, before the clef, a column crosses the
            // five thin lines alone.
            const int top = static_cast<int>(staff.lineYs.front() - staff.spacing / 2);
            const int bottom = static_cast<int>(staff.lineYs.back() + staff.spacing / 2);
            std::vector<double> lines;
            for (int x = static_cast<int>(staff.left); x < staff.left + 3 * staff.spacing && lines.size() != 5; ++x)
                lines = DarkRunCentres(page, x, top, bottom, static_cast<int>(staff.spacing / 4) + 1);
            ASSERT_EQ(lines.size(), 5u) << seed << " left " << staff.left << " top " << top;
            for (std::size_t i = 1; i < lines.size(); ++i)
                EXPECT_NEAR(lines[i] - lines[i - 1], staff.spacing, 1.0) << seed;
            EXPECT_NEAR(lines.front(), staff.lineYs.front(), 1.0) << seed;
        }
    }
}

TEST(TrainingPageTest, TextGlyphsLandOnInkInTheirDesigns)
{
    const std::vector<GlyphFont> fonts = FindGroupFonts(EFontGroup::Text);
    ASSERT_FALSE(fonts.empty()) << "DejaVu (fonts-dejavu-core) must be installed";
    const QStringList designs = FontDesigns(fonts);
    ASSERT_TRUE(designs.contains("DejaVu Sans"));
    const std::vector<int> digits = { 17, 18, 19, 20, 21, 22, 23, 24, 25, 26 };
    CSampleRandom random(7);
    const int skip = static_cast<int>(designs.indexOf("DejaVu Sans"));
    const CTrainingPage page = MakeTextGlyphPage(fonts, designs, skip, digits, 3, 40, random);
    ASSERT_EQ(page.Symbols().size(), 40u);
    for (std::size_t i = 0; i < page.Symbols().size(); ++i) {
        const TrainingSymbol& symbol = page.Symbols()[i];
        EXPECT_EQ(symbol.code, digits[(3 + i) % digits.size()]);
        EXPECT_NE(symbol.design, skip);
        EXPECT_EQ(symbol.source, ESampleSource::Font);
        // A digit's box is its ink: every edge row and column holds some.
        EXPECT_EQ(page.InkBox(symbol.box.adjusted(-3, -3, 3, 3)), symbol.box);
        EXPECT_GT(page.DarkShare(symbol.box), 0.1);
    }
}

TEST(TrainingPageTest, FontListsComeFromThePackagesFileLists)
{
    // A list folder without any of the packages finds no fonts.
    EXPECT_TRUE(FindGroupFonts(EFontGroup::Text, "/nonexistent").empty());
    EXPECT_TRUE(FontPackages(EFontGroup::Text).contains("fonts-dejavu-core"));
    EXPECT_TRUE(FontPackages(EFontGroup::Music).contains("lilypond-fonts"));
    // The notation font is always among the music fonts.
    const std::vector<GlyphFont> music = FindGroupFonts(EFontGroup::Music, "/nonexistent");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music.front().path, ":/fonts/Belmor12.ttf");
}

// Rests of the notation font and drawn in code land on ink on their
// staves; a quarter rest's parts, cut apart at a staff line, lie inside it,
// the upper above the lower.
TEST(TrainingPageTest, RestsLandOnInkAndQuarterRestsSplitAtALine)
{
    ASSERT_TRUE(RegisterNotationFont());
    const std::vector<GlyphFont> music = FindGroupFonts(EFontGroup::Music, "/nonexistent");
    ASSERT_EQ(music.size(), 1u);
    CSampleRandom random(21);
    CTrainingPage page = MakeDrawnRestsPage({ &music.front() }, 6, random);
    AddQuarterRestParts(page);
    std::map<int, int> counts;
    const TrainingSymbol* lastQuarter = nullptr;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        ++counts[symbol.code];
        ASSERT_GE(symbol.staff, 0);
        EXPECT_TRUE(page.Image().rect().contains(symbol.box));
        EXPECT_GT(page.DarkShare(symbol.box), 0.1) << "code " << symbol.code;
        if (symbol.code == 114)
            lastQuarter = &symbol;
    }
    for (const int code : { 112, 114, 115, 116, 117, kOldQuarterRest, kThinEighthRest, kHeavyEighthRest, 170 })
        EXPECT_GT(counts[code], 0) << code;
    ASSERT_GT(counts[kQuarterRestUpper], 0);
    EXPECT_EQ(counts[kQuarterRestUpper], counts[kQuarterRestLower]);
    ASSERT_NE(lastQuarter, nullptr);
    const std::vector<TrainingSymbol>& symbols = page.Symbols();
    for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
        if (symbols[i].code != kQuarterRestUpper)
            continue;
        const TrainingSymbol& lower = symbols[i + 1];
        ASSERT_EQ(lower.code, kQuarterRestLower);
        EXPECT_LT(symbols[i].box.bottom(), lower.box.top());
        EXPECT_EQ(symbols[i].staff, lower.staff);
    }
}

// Marks of the notation font and the text fonts land on ink, the classes
// taking turns.
TEST(TrainingPageTest, MarksLandOnInkAndTakeTurns)
{
    ASSERT_TRUE(RegisterNotationFont());
    const std::vector<GlyphFont> music = FindGroupFonts(EFontGroup::Music, "/nonexistent");
    const std::vector<GlyphFont> text = FindGroupFonts(EFontGroup::Text);
    ASSERT_FALSE(text.empty());
    std::vector<const GlyphFont*> textFaces;
    for (const GlyphFont& font : text)
        textFaces.push_back(&font);
    CSampleRandom random(5);
    const std::vector<int> codes { kMarkPedalPress, kMarkPedalRelease, kMarkTrill, 171 };
    const CTrainingPage page = MakeMarkGlyphPage({ &music.front() }, textFaces, codes, 0, 40, random);
    std::map<int, int> counts;
    for (const TrainingSymbol& symbol : page.Symbols()) {
        ++counts[symbol.code];
        EXPECT_EQ(page.InkBox(symbol.box.adjusted(-2, -2, 2, 2)), symbol.box);
        EXPECT_GT(page.DarkShare(symbol.box), 0.05);
    }
    EXPECT_EQ(counts[kMarkPedalPress], 10);
    EXPECT_EQ(counts[kMarkPedalRelease], 10);
    EXPECT_EQ(counts[kMarkTrill], 10);
    EXPECT_GT(counts[kInkMark], 5);
}

} // namespace
} // namespace ov::samples
