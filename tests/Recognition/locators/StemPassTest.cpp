/*
 * Checks how a staff store takes in the stems and long lines of two finders, puts lines to a
 * network and works out a median stem width. Candidates are added by hand to m_stems and m_lines,
 * AddStemCandidates carries them into the store of staff 0, and Lefts reads the stems back in
 * store order. The network's answers are queued in m_glyphs before that call, and its log then
 * shows which squares were asked.
 */
#include "Recognition/locators/LocStave.h"

#include "Recognition/LocExc.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StemFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// A staff store of spacing 20 with the kit's network stand-in; stem and
// line candidates are added to the finders by hand.
class StemPassTest : public testing::Test {
protected:
    StemPassTest()
    {
        // Only staff 0 gets parameters; AStaffWithoutParametersIsRefused relies on staff 1 having
        // none.
        m_page.SetStaveParams(0, &m_record, nullptr, 10, 10, 10);
        m_page.m_pNetworks = &m_networks;
    }
    std::vector<int> Lefts() const
    {
        std::vector<int> out;
        for (int m = 0; m < m_stave.GetStemCount(); ++m)
            out.push_back(m_stave.GetStem(m).stemRect.left);
        return out;
    }

    TStaveRecord m_record = test::LevelStaffRecord(200, 20, 50, 1500);
    test::CTableTarvix m_networks;
    CLocPage m_page{nullptr};
    // Refers into m_page, so it has to stay declared after it: members are built in the order of
    // their declaration.
    CLocStave& m_stave = *m_page.GetStave(0);
    CStemFinder m_stems{nullptr, nullptr};
    CStemFinder m_lines{nullptr, nullptr};
    TLocWorkArea m_work;
};

TEST_F(StemPassTest, FinderStemsKeepTheirOrderEmptyOnesAreSkipped)
{
    m_stems.AddCandidate({400, 100, 403, 200});
    // Left equals right, so this candidate has no width and must not reach the store.
    m_stems.AddCandidate({300, 100, 300, 200});
    m_stems.AddCandidate({200, 100, 204, 200});
    m_stems.AddCandidate({100, 100, 102, 200});
    m_stems.AddCandidate({50, 100, 52, 200});
    m_lines.AddCandidate({600, 100, 604, 300});
    m_lines.AddCandidate({500, 100, 500, 300});
    m_stave.AddStemCandidates(m_work, m_stems, m_lines);
    EXPECT_EQ(Lefts(), (std::vector<int>{400, 200, 100, 50}));
    EXPECT_EQ(m_stave.GetStem(1).bounds, CRect(200, 100, 204, 200));
    ASSERT_EQ(m_stave.m_longLineCount, 1);
    EXPECT_EQ(m_stave.m_longLines[0].width, 4);
    EXPECT_NE(m_stave.m_params.GetWorkBuffer(4), nullptr);
    // Widths 3, 4, 2, 2: sorted 2, 2, 3, 4.
    m_stave.ComputeMedianStemWidth();
    // With an even count the upper of the two middle widths is taken: entry 2 of 2, 2, 3, 4 is 3.
    EXPECT_EQ(m_stave.m_params.m_medianStemWidth, 3);
}

TEST_F(StemPassTest, AStaffWithoutParametersIsRefused)
{
    CLocStave& bare = *m_page.GetStave(1);
    m_stems.AddCandidate({400, 100, 403, 200});
    EXPECT_THROW(bare.AddStemCandidates(m_work, m_stems, m_lines), CLocExc_BadStaveParams);
    EXPECT_EQ(bare.GetStemCount(), 0);
    bare.ComputeMedianStemWidth();
    EXPECT_EQ(bare.m_params.m_medianStemWidth, 0);
}

TEST_F(StemPassTest, TheTwoHundredFiftySixthFinderStemThrowsAndTheLongLinesStay)
{
    // Lefts run down from 3000 to 450 in steps of 10, so no two of these stems overlap.
    for (int i = 0; i < 256; ++i)
        m_stems.AddCandidate({std::int16_t(3000 - 10 * i), 100, std::int16_t(3002 - 10 * i), 200});
    m_lines.AddCandidate({3500, 100, 3504, 300});
    // The glyph sits on the centre of the long line, ready to answer; the empty log below
    // therefore shows that the throw came before the network was asked.
    m_networks.m_glyphs.push_back({tarvix::NetworkId::StemMiddles, 3502, 200, 191});
    EXPECT_THROW(m_stave.AddStemCandidates(m_work, m_stems, m_lines), CLocExc_NoEmptyStem);
    EXPECT_EQ(m_stave.GetStemCount(), 255);
    EXPECT_EQ(m_stave.m_longLineCount, 1);
    EXPECT_TRUE(m_networks.m_log.empty());
}

TEST_F(StemPassTest, UncoveredLongLinesBecomeStemsWhenTheNetworkSaysSo)
{
    m_stems.AddCandidate({400, 100, 404, 200});
    // Both stems are 4 x 100; the line at 402 shares columns 402 and 403 with the first, 200 of
    // 400 pixels.
    m_stems.AddCandidate({100, 100, 104, 200});
    // Covered by the stem at 400 over exactly half of the smaller area.
    m_lines.AddCandidate({402, 100, 406, 200});
    // Uncovered: a stem middle between the two stems, and a reject.
    m_lines.AddCandidate({250, 100, 253, 300});
    m_lines.AddCandidate({700, 100, 703, 300});
    m_networks.m_glyphs.push_back({tarvix::NetworkId::StemMiddles, 251, 199, 191});
    m_networks.m_glyphs.push_back({tarvix::NetworkId::StemMiddles, 701, 199, 171});
    // This one would accept the covered line at 402 if it were asked; neither the stems nor the
    // log may show it.
    m_networks.m_glyphs.push_back({tarvix::NetworkId::StemMiddles, 404, 149, 191});
    m_stave.AddStemCandidates(m_work, m_stems, m_lines);
    // The accepted line is inserted by its left edge, 250 between 400 and 100, not appended. The
    // line at 700 got 171 and stays out.
    EXPECT_EQ(Lefts(), (std::vector<int>{400, 250, 100}));
    EXPECT_EQ(m_stave.GetStem(1).stemRect, CRect(250, 100, 253, 300));
    // Squares of three spaces on the lines' centres, right to left.
    EXPECT_EQ(m_networks.m_log, (std::vector<std::string>{"stemMiddlesNet [671 169 60 60] -> 171",
                                                          "stemMiddlesNet [221 169 60 60] -> 191"}));
}

} // namespace
} // namespace ov
