#include "Recognition/locators/stems/LocStem.h"

#include "Recognition/LocExc.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

using test::DrawnRule;
using test::DrawnStem;

class StemEndTest : public testing::Test, protected test::CStemPage {
protected:
    void Draw(std::vector<test::SDrawnSymbol> symbols) { ASSERT_TRUE(CStemPage::Draw(std::move(symbols))); }
};

TEST_F(StemEndTest, AShortGapBelowTheTopTrimsTheStemWhereALineLeaves)
{
    // A stem from row 140 to 200 (h = 60) with a 2-row gap `offset` rows
    // below its top and a beam leaving right just below the gap. From the
    // top the beam lies too far down to be traced.
    struct SCase {
        int offset;
        int top;
        bool line;
    };
    const std::vector<SCase> cases = {{10, 151, true}, {25, 140, false}};
    for (const SCase& c : cases) {
        const int gap = 140 + c.offset;
        Draw({DrawnStem(497, 140, gap), DrawnStem(497, gap + 2, 200), DrawnRule(500, gap + 2, 700, 10)});
        CLocStem stem = MakeStem(497, 140, 500, 200);
        stem.AnalyzeEnds(Params(), 0);
        EXPECT_EQ(stem.stemRect.top, c.top) << c.offset;
        EXPECT_EQ(stem.stemRect.bottom, 200) << c.offset;
        EXPECT_EQ(stem.topEnd.valid, c.line ? 1 : 0) << c.offset;
        EXPECT_EQ(stem.bottomEnd.valid, 0) << c.offset;
        if (c.line) {
            EXPECT_LT(stem.topEnd.x1, stem.topEnd.x2);
            EXPECT_NEAR(stem.topEnd.x2, 699, 5);
            EXPECT_EQ(stem.topEnd.thickness, 10);
        }
    }
}

TEST_F(StemEndTest, ALineAtTheStemsEndIsTracedAndNormalized)
{
    // A beam leaving left at the bottom end: traced upwards, then made
    // positive and left to right.
    Draw({DrawnStem(497, 140, 200), DrawnRule(300, 190, 497, 10)});
    CLocStem stem = MakeStem(497, 140, 500, 200);
    stem.AnalyzeEnds(Params(), 0);
    EXPECT_EQ(stem.topEnd.valid, 0);
    ASSERT_EQ(stem.bottomEnd.valid, 1);
    EXPECT_GT(stem.bottomEnd.thickness, 0);
    EXPECT_LT(stem.bottomEnd.x1, stem.bottomEnd.x2);
    EXPECT_NEAR(stem.bottomEnd.x1, 300, 5);
    EXPECT_EQ(stem.stemRect, CRect(497, 140, 500, 200));
}

TEST_F(StemEndTest, AGapNeedsTwoRowsWithStemInkOnBothSides)
{
    struct SCase {
        const char* name;
        std::vector<test::SDrawnSymbol> symbols;
        int mode;
        bool found;
        int first;
        int last;
    };
    const std::vector<SCase> cases = {
        {"one row", {DrawnStem(497, 140, 160), DrawnStem(497, 161, 200)}, 1, false, -1, -1},
        {"two rows", {DrawnStem(497, 140, 160), DrawnStem(497, 162, 200)}, 1, true, 160, 161},
        {"no ink before", {DrawnStem(497, 143, 200)}, 1, false, -1, -1},
        // Only the stem's left column: sweep 1 of mode 0 sees the gap.
        {"left column only, mode 1", {DrawnStem(497, 140, 160), DrawnStem(497, 164, 200), DrawnRule(497, 160, 498, 4)}, 1, false,
         -1, -1},
        {"left column only, mode 0", {DrawnStem(497, 140, 160), DrawnStem(497, 164, 200), DrawnRule(497, 160, 498, 4)}, 0, true,
         160, 163},
    };
    for (const SCase& c : cases) {
        Draw(c.symbols);
        const CLocStem stem = MakeStem(497, 140, 500, 200);
        int first = 0;
        int last = 0;
        EXPECT_EQ(stem.FindStemGap(c.mode, 140, 200, 497, 500, first, last), c.found) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
    // Walking up, first and last come in walking order.
    Draw({DrawnStem(497, 140, 160), DrawnStem(497, 162, 200)});
    const CLocStem stem = MakeStem(497, 140, 500, 200);
    int first = 0;
    int last = 0;
    ASSERT_TRUE(stem.FindStemGap(1, 200, 140, 497, 500, first, last));
    EXPECT_EQ(first, 161);
    EXPECT_EQ(last, 160);
    EXPECT_FALSE(stem.FindStemGap(1, 150, 151, 497, 500, first, last));
}

TEST_F(StemEndTest, ChoosingBetweenTheTracedLineAndTheCandidate)
{
    struct SCase {
        const char* name;
        int blackColumns;
        bool existingValid;
        bool candidateValid;
        int candidateX1;
        int candidateX2;
        bool candidate;
    };
    // The existing top line runs from 500 to 599 at row 150, 10 thick; the
    // stem is 3 wide, the space 20. Ink above the line, rows 140 to 149,
    // from column 500 over `blackColumns` columns.
    const std::vector<SCase> cases = {
        {"no existing line", 0, false, true, 495, 610, true},
        {"neither", 0, false, false, 495, 610, false},
        {"no candidate", 0, true, false, 300, 800, false},
        {"within a stem width", 0, true, true, 497, 602, false},
        {"a space further", 0, true, true, 498, 617, true},
        {"a pixel short of a space", 0, true, true, 498, 616, false},
        {"41 per cent above", 41, true, true, 495, 610, true},
        {"40 per cent above", 40, true, true, 495, 610, false},
    };
    for (const SCase& c : cases) {
        std::vector<test::SDrawnSymbol> symbols = {DrawnStem(497, 140, 200)};
        if (c.blackColumns > 0)
            symbols.push_back(DrawnRule(500, 140, 500 + c.blackColumns, 10));
        Draw(symbols);
        const CLocStem stem = MakeStem(497, 150, 500, 200);
        CLocBeamLine existing = Line(500, 150, 599, 150, 10);
        existing.valid = c.existingValid ? 1 : 0;
        CLocBeamLine candidate = Line(c.candidateX1, 150, c.candidateX2, 150, 10);
        candidate.valid = c.candidateValid ? 1 : 0;
        const CLocBeamLine& chosen = stem.ChooseStemEnd(existing, candidate, 0, Params());
        EXPECT_EQ(&chosen, c.candidate ? &candidate : &existing) << c.name;
    }
    // At the bottom end the band below the line is read.
    Draw({DrawnStem(497, 100, 150), DrawnRule(500, 160, 560, 10)});
    const CLocStem stem = MakeStem(497, 100, 500, 150);
    const CLocBeamLine existing = Line(500, 150, 599, 150, 10);
    const CLocBeamLine candidate = Line(495, 150, 610, 150, 10);
    EXPECT_EQ(&stem.ChooseStemEnd(existing, candidate, 1, Params()), &candidate);
    EXPECT_EQ(&stem.ChooseStemEnd(existing, candidate, 0, Params()), &existing);
}

TEST_F(StemEndTest, TheSecondModeWeighsTheBeamSearchsCandidates)
{
    // A traced top line (right, at row 140) and a bare stem.
    Draw({DrawnStem(497, 140, 200), DrawnRule(500, 140, 700, 10), DrawnStem(797, 140, 200)});
    int searches = 0;
    m_page.SetStemEndBeamSearch([&](const CLocStem& stem, CLocStaveParams&, CLocBeamLine& top,
                                    CLocBeamLine& bottom) {
        ++searches;
        top = Line(stem.stemRect.right, 140, stem.stemRect.right + 300, 140, 10);
        bottom = Line(stem.stemRect.left - 100, 190, stem.stemRect.left, 190, 10);
    });
    CLocStem traced = MakeStem(497, 140, 500, 200);
    traced.AnalyzeEnds(Params(), 0);
    EXPECT_EQ(searches, 0);
    ASSERT_EQ(traced.topEnd.valid, 1);
    const int tracedEnd = traced.topEnd.x2;
    traced.AnalyzeEnds(Params(), 1);
    EXPECT_EQ(searches, 1);
    // The candidate reaches a hundred columns further: it replaces the top
    // line; the bottom, unrecognised, stays so.
    EXPECT_EQ(traced.topEnd.x2, 800);
    EXPECT_NE(tracedEnd, 800);
    EXPECT_EQ(traced.bottomEnd.valid, 0);

    // Nothing traced: both ends take the candidates.
    CLocStem bare = MakeStem(797, 140, 800, 200);
    bare.AnalyzeEnds(Params(), 1);
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(bare.topEnd.valid, 1);
    EXPECT_EQ(bare.topEnd.x1, 800);
    EXPECT_EQ(bare.bottomEnd.valid, 1);
    EXPECT_EQ(bare.bottomEnd.x1, 697);
}

TEST_F(StemEndTest, AFailingStemDoesNotStopTheStaffsOtherStems)
{
    Draw({DrawnStem(497, 140, 200), DrawnRule(500, 140, 700, 10), DrawnStem(797, 140, 200)});
    // The search fails on the stem at 497 only.
    m_page.SetStemEndBeamSearch([&](const CLocStem& stem, CLocStaveParams&, CLocBeamLine& top, CLocBeamLine&) {
        if (stem.stemRect.left == 497)
            throw CLocExc_NotRecognizedBeam();
        top = Line(stem.stemRect.right, 140, stem.stemRect.right + 50, 140, 10);
    });
    CLocStave& stave = *m_page.GetStave(0);
    stave.InsertStem(0, MakeStem(797, 140, 800, 200));
    stave.InsertStem(0, MakeStem(497, 140, 500, 200));
    EXPECT_NO_THROW(stave.CheckStemEnds(1));
    // The failing stem keeps what its traces found; the next one goes on.
    EXPECT_EQ(stave.GetStem(0).topEnd.valid, 1);
    EXPECT_EQ(stave.GetStem(0).topEnd.x1, 500);
    EXPECT_EQ(stave.GetStem(1).topEnd.valid, 1);
    EXPECT_EQ(stave.GetStem(1).topEnd.x2, 850);
}

} // namespace
} // namespace ov
