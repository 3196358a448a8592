#include "Recognition/classification/StemHeadCandidates.h"

#include "Recognition/RecognitionGeometry.h"
#include "Recognition/classification/RenderedStemPage.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::DrawnBar;
using test::DrawnStem;
using test::EDrawnSymbol;

// A stem 3 wide over columns 500 .. 502, rows 200 .. 389, on the stem
// page (staff lines from row 300, space 20).
const CBox kStem{500, 200, 3, 190};

// The notation font's black head at a space of 20: 26 columns from `left`,
// 20 rows around `y`.
test::SDrawnSymbol Head(int left, int y)
{
    test::SDrawnSymbol head = DrawnBar(EDrawnSymbol::Glyph, left, y + 9, 0, 0, 20);
    head.size2 = 13;
    return head;
}

// Heads left of the stem end at its right edge; heads right of it start at
// its left edge.
constexpr int kLeftHead = 477;
constexpr int kRightHead = 500;

struct SFound {
    int position;
    int left;
    bool leftSide;
};

std::vector<SFound> Found(const CStemHeadCandidates& heads)
{
    std::vector<SFound> out;
    for (int n = 0; n < heads.GetResultCount(); ++n) {
        const TLocNote& note = heads.GetResult(n);
        out.push_back({note.position, note.headRect.left, note.leftSide != 0});
    }
    return out;
}

TEST(StemHeadCandidatesTest, AStemWithoutPositionsGivesNothing)
{
    test::CStemPage page;
    ASSERT_TRUE(page.Draw({DrawnStem(500, 200, 390), Head(kLeftHead, 380)}));
    CStemHeadCandidates heads(kStem, &page.m_page, page.Params());
    heads.FindHeads();
    EXPECT_EQ(heads.GetResultCount(), 0);
}

TEST(StemHeadCandidatesTest, AChordOnBothSidesIsFoundAtItsPositions)
{
    // Up stem: heads left at rows 380 and 340, right at 370 (a second
    // above the lower one); nothing at 300. The lower head's strip reaches
    // the right head, so its right side counts as attached: the thin tip
    // where the head meets the stem is no valley between two heads, and
    // the head is kept.
    test::CStemPage page;
    ASSERT_TRUE(page.Draw({DrawnStem(500, 200, 390), Head(kLeftHead, 380), Head(kLeftHead, 340), Head(kRightHead, 370)}));
    CStemHeadCandidates heads(kStem, &page.m_page, page.Params());
    heads.AddPosition(128, 380);
    heads.AddPosition(129, 370);
    heads.AddPosition(132, 340);
    heads.AddPosition(136, 300);
    heads.AddPosition(128, 200);
    EXPECT_EQ(heads.GetPositionCount(), 4);
    heads.FindHeads();
    const std::vector<SFound> found = Found(heads);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].position, 128);
    EXPECT_TRUE(found[0].leftSide);
    EXPECT_EQ(found[1].position, 129);
    EXPECT_FALSE(found[1].leftSide);
    EXPECT_EQ(found[2].position, 132);
    EXPECT_TRUE(found[2].leftSide);
    // The windows a space wide at the stem: left ones end at its right edge.
    EXPECT_EQ(found[0].left, 483);
    EXPECT_EQ(found[1].left, 500);
    EXPECT_EQ(found[2].left, 483);
    for (int n = 0; n < heads.GetResultCount(); ++n) {
        EXPECT_GE(heads.GetDensity(n), 700) << n;
        EXPECT_EQ(heads.GetResult(n).headRect.Width(), 20) << n;
        EXPECT_EQ(heads.GetResult(n).headRect.Height(), 20) << n;
        EXPECT_EQ(heads.GetResult(n).found, 0) << n;
    }
}

TEST(StemHeadCandidatesTest, ASecondBesideAHeadIsSplitOffAtTheValley)
{
    // Two heads side by side left of the stem: the one touching the stem
    // is kept.
    test::CStemPage page;
    ASSERT_TRUE(page.Draw({DrawnStem(500, 200, 390), Head(kLeftHead, 340), Head(kLeftHead - 25, 340)}));
    CStemHeadCandidates heads(kStem, &page.m_page, page.Params());
    int sum = 0;
    const CBox head = heads.FindHeadAt(340, sum);
    ASSERT_GT(head.width, 0);
    EXPECT_GE(head.x, 477);
    EXPECT_LE(head.x + head.width, 503);
}

TEST(StemHeadCandidatesTest, AStripLeavingThePageGivesNothing)
{
    test::CStemPage page;
    const CBox stem{5, 200, 3, 190};
    ASSERT_TRUE(page.Draw({DrawnStem(5, 200, 390), Head(5, 340)}));
    CStemHeadCandidates heads(stem, &page.m_page, page.Params());
    int sum = 0;
    EXPECT_EQ(heads.FindHeadAt(340, sum).width, 0);
    heads.AddPosition(132, 340);
    heads.FindHeads();
    EXPECT_EQ(heads.GetResultCount(), 0);
}

TEST(StemHeadCandidatesTest, OnlyAHundredPositionsAreTaken)
{
    test::CStemPage page;
    ASSERT_TRUE(page.Draw({}));
    CStemHeadCandidates heads(kStem, &page.m_page, page.Params());
    for (int code = 0; code < 101; ++code)
        heads.AddPosition(code, 300);
    EXPECT_EQ(heads.GetPositionCount(), 100);
}

TEST(StemHeadCandidatesTest, OverlappingHeadsKeepTheDenserTheFirstOnEqualDensities)
{
    // One drawn head read at two positions 6 rows apart: both windows
    // overlap by far more than 150 per mille.
    struct SCase {
        const char* name;
        int upperY;
        int lowerY;
        int kept;
    };
    for (const SCase& c : {SCase{"the lower window denser", 334, 340, 128}, SCase{"equal: the first", 340, 340, 130}}) {
        SCOPED_TRACE(c.name);
        test::CStemPage page;
        ASSERT_TRUE(page.Draw({DrawnStem(500, 200, 390), Head(kRightHead, 340)}));
        CStemHeadCandidates heads(kStem, &page.m_page, page.Params());
        heads.AddPosition(130, c.upperY);
        heads.AddPosition(128, c.lowerY);
        heads.FindHeads();
        ASSERT_EQ(heads.GetResultCount(), 1);
        EXPECT_EQ(heads.GetResult(0).position, c.kept);
    }
}

TEST(StemHeadCandidatesTest, SubsetsAndTheirDensities)
{
    struct SCase {
        std::vector<int> best;
        std::vector<int> candidate;
        bool better;
    };
    const std::vector<SCase> cases = {
        {{}, {}, false},
        {{}, {500}, true},
        {{900}, {}, false},
        {{800}, {901}, true},
        {{800}, {699}, false},
        {{800, 790}, {850}, false},
        {{850}, {800, 790}, true},
        {{850, 700}, {800}, true},
        {{800}, {800}, false},
        {{800}, {801}, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CStemHeadCandidates::IsBetter(c.best, c.candidate), c.better);

    // A valley between two dense runs, deeper than the outer run by 250.
    const std::int16_t twoHeads[14] = {20, 20, 20, 20, 20, 20, 2, 2, 20, 20, 20, 20, 20, 20};
    EXPECT_EQ(CStemHeadCandidates::FindValley(twoHeads, 14, 20, true), 7);
    const std::int16_t flat[14] = {20, 20, 20, 20, 20, 20, 17, 17, 20, 20, 20, 20, 20, 20};
    EXPECT_EQ(CStemHeadCandidates::FindValley(flat, 14, 20, true), -1);
    int sum = 0;
    const std::int16_t counts[6] = {1, 5, 5, 1, 5, 5};
    EXPECT_EQ(CStemHeadCandidates::BestWindow(counts, 0, 6, 2, sum), 1);
    EXPECT_EQ(sum, 10);
}

TEST(StemHeadCandidatesTest, TheSecondOfARenderedChordIsFoundOnBothSidesOfItsStem)
{
    test::CRenderedStemPage page;
    ASSERT_TRUE(page.IsReady());
    const std::vector<CLocStem> stems = page.NoteStems(0);
    ASSERT_EQ(stems.size(), 15u);
    const CLocStem& chord = stems[8];
    CStemHeadCandidates heads(RectToBox(chord.stemRect), page.m_page.get(), page.Stave(0).m_params);
    for (int code = 120; code <= 140; ++code)
        heads.AddPosition(code, page.PositionY(0, chord.stemRect.left, code));
    heads.FindHeads();
    const std::vector<SFound> found = Found(heads);
    ASSERT_EQ(found.size(), 2u);
    // C4 left of the stem, D4 right of it.
    EXPECT_EQ(found[0].position, 126);
    EXPECT_TRUE(found[0].leftSide);
    EXPECT_EQ(found[1].position, 127);
    EXPECT_FALSE(found[1].leftSide);
    EXPECT_LT(found[0].left, chord.stemRect.left);
    EXPECT_GE(found[1].left, chord.stemRect.left);
}

} // namespace
} // namespace ov
