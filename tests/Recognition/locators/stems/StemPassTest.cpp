#include "Recognition/locators/LocStave.h"

#include "Recognition/LocExc.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/StemFinder.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <array>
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
    CLocStave& m_stave = *m_page.GetStave(0);
    CStemFinder m_stems{nullptr, nullptr};
    CStemFinder m_lines{nullptr, nullptr};
    TLocWorkArea m_work;
};

TEST_F(StemPassTest, FinderStemsKeepTheirOrderEmptyOnesAreSkipped)
{
    m_stems.AddCandidate({400, 100, 403, 200});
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
    EXPECT_EQ(m_stave.m_params.m_medianStemWidth, 3);
}

TEST_F(StemPassTest, AnAccidentalsTwoUprightsAreMarked)
{
    // Pairs of uprights on a staff of space 20, right to left, and whether
    // they are an accidental's. A sharp's or a natural's two uprights stand
    // closer than a head is wide; the head network asked beside them read
    // the accidental's bars as heads (a sharp before a whole note became a
    // quarter chord before it, and the whole note came a beat late).
    struct SPair {
        CShortRect right;
        CShortRect left;
        bool accidental;
    };
    const std::vector<SPair> pairs = {
        // A sharp: two uprights 8 apart, of one length, the right one 3
        // higher.
        {{1408, 97, 1412, 153}, {1400, 100, 1404, 156}, true},
        // A natural: the left upright higher by a space.
        {{1208, 120, 1212, 170}, {1200, 100, 1204, 150}, true},
        // The stems of two beamed eighths a head apart.
        {{1020, 100, 1024, 170}, {1000, 100, 1004, 170}, false},
        // A stem beside a natural's upright, shorter by half a space.
        {{811, 100, 815, 160}, {800, 100, 804, 150}, false},
        // Letters' strokes shorter than two spaces.
        {{608, 100, 612, 130}, {600, 100, 604, 130}, false},
        // Two sharps a chord stacks in one column, one under the other:
        // their uprights join, six and a half spaces long.
        {{418, 97, 422, 227}, {408, 100, 412, 230}, true},
        // A double barline's two lines, a staff high.
        {{218, 100, 222, 180}, {210, 100, 214, 180}, false},
    };
    std::vector<int> lefts;
    std::vector<int> marked;
    for (const SPair& p : pairs) {
        m_stems.AddCandidate(p.right);
        m_stems.AddCandidate(p.left);
        lefts.push_back(p.right.left);
        lefts.push_back(p.left.left);
        if (p.accidental) {
            marked.push_back(p.right.left);
            marked.push_back(p.left.left);
        }
    }
    m_stave.AddStemCandidates(m_work, m_stems, m_lines);
    EXPECT_EQ(Lefts(), lefts) << "every upright stays a stem";
    std::vector<int> found;
    for (int m = 0; m < m_stave.GetStemCount(); ++m) {
        if (m_stave.GetStem(m).accidentalUpright != 0)
            found.push_back(m_stave.GetStem(m).stemRect.left);
    }
    EXPECT_EQ(found, marked);
    std::vector<int> kept;
    for (const CRect& upright : m_stave.m_accidentalUprights)
        kept.push_back(upright.left);
    EXPECT_EQ(kept, marked) << "the marked uprights are kept for the later passes";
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
    for (int i = 0; i < 256; ++i)
        m_stems.AddCandidate({std::int16_t(3000 - 10 * i), 100, std::int16_t(3002 - 10 * i), 200});
    m_lines.AddCandidate({3500, 100, 3504, 300});
    m_networks.m_glyphs.push_back({tarvix::NetworkId::StemMiddles, 3502, 200, 191});
    EXPECT_THROW(m_stave.AddStemCandidates(m_work, m_stems, m_lines), CLocExc_NoEmptyStem);
    EXPECT_EQ(m_stave.GetStemCount(), 255);
    EXPECT_EQ(m_stave.m_longLineCount, 1);
    EXPECT_TRUE(m_networks.m_log.empty());
}

TEST_F(StemPassTest, UncoveredLongLinesBecomeStemsWhenTheNetworkSaysSo)
{
    m_stems.AddCandidate({400, 100, 404, 200});
    m_stems.AddCandidate({100, 100, 104, 200});
    // Covered by the stem at 400 over exactly half of the smaller area.
    m_lines.AddCandidate({402, 100, 406, 200});
    // Uncovered: a stem middle between the two stems, and a reject.
    m_lines.AddCandidate({250, 100, 253, 300});
    m_lines.AddCandidate({700, 100, 703, 300});
    m_networks.m_glyphs.push_back({tarvix::NetworkId::StemMiddles, 251, 199, 191});
    m_networks.m_glyphs.push_back({tarvix::NetworkId::StemMiddles, 701, 199, 171});
    m_networks.m_glyphs.push_back({tarvix::NetworkId::StemMiddles, 404, 149, 191});
    m_stave.AddStemCandidates(m_work, m_stems, m_lines);
    EXPECT_EQ(Lefts(), (std::vector<int>{400, 250, 100}));
    EXPECT_EQ(m_stave.GetStem(1).stemRect, CRect(250, 100, 253, 300));
    // Squares of three spaces on the lines' centres, right to left.
    EXPECT_EQ(m_networks.m_log, (std::vector<std::string>{"stemMiddlesNet [671 169 60 60] -> 171",
                                                          "stemMiddlesNet [221 169 60 60] -> 191"}));
}

TEST_F(StemPassTest, ADrawnPagesStemsWithTheirEndRecordsAndMedianWidth)
{
    // Above the staff: a beamed pair (stems 3 wide), a pair with two beams
    // (stems 4 wide), a lone stem 2 wide; a barline 6 wide on the staff.
    test::CStemPage page;
    std::vector<test::SDrawnSymbol> symbols = {
        test::DrawnStem(200, 150, 290), test::DrawnStem(260, 150, 290), test::DrawnRule(200, 150, 263, 8),
        test::DrawnBar(test::EDrawnSymbol::Stem, 400, 150, 0, 290, 4),
        test::DrawnBar(test::EDrawnSymbol::Stem, 460, 150, 0, 290, 4), test::DrawnRule(400, 150, 464, 8),
        test::DrawnRule(400, 165, 464, 8), test::DrawnBar(test::EDrawnSymbol::Stem, 600, 160, 0, 290, 2),
        test::DrawnBar(test::EDrawnSymbol::Barline, 750, 300, 0, 382, 6)};
    ASSERT_TRUE(page.Draw(symbols));
    const TStaveRecord& staff = page.m_table.staves[0];
    TStaffRegions regions;
    TBarlineList barlines;
    ASSERT_EQ(page.m_recognizer.ComputeMeasureRegions(0, page.m_table, 0, regions, barlines), 1);
    TLocWorkArea work;
    ASSERT_EQ(page.m_page.FindStemCandidates(TStaffTriple{nullptr, &staff, nullptr}, regions, work, 0), 1);
    page.m_page.TakeStemCandidates(0, work);
    CLocStave& stave = *page.m_page.GetStave(0);
    std::vector<std::array<int, 4>> stems;
    for (int m = 0; m < stave.GetStemCount(); ++m) {
        const CRect& r = stave.GetStem(m).stemRect;
        stems.push_back({r.left, r.top, r.right, r.bottom});
    }
    // Right to left, each as drawn.
    EXPECT_EQ(stems, (std::vector<std::array<int, 4>>{{600, 160, 602, 290},
                                                      {460, 150, 464, 290},
                                                      {400, 150, 404, 290},
                                                      {260, 150, 263, 290},
                                                      {200, 150, 203, 290}}));
    // The beamed stems' top ends hold the beam between the pair, traced
    // from each stem and made left to right; the lone stem and every
    // bottom end hold nothing. Beam summaries wait for the beam locator.
    const std::vector<std::array<int, 2>> spans = {{0, 0}, {400, 460}, {404, 463}, {200, 260}, {203, 262}};
    for (int m = 0; m < stave.GetStemCount(); ++m) {
        const CLocStem& stem = stave.GetStem(m);
        EXPECT_EQ(stem.topEnd.valid, m == 0 ? 0 : 1) << m;
        EXPECT_EQ(stem.bottomEnd.valid, 0) << m;
        EXPECT_FALSE(stem.topBeams.HasLines()) << m;
        if (m == 0)
            continue;
        EXPECT_EQ((std::array<int, 2>{stem.topEnd.x1, stem.topEnd.x2}), spans[std::size_t(m)]) << m;
        EXPECT_EQ(stem.topEnd.y1, 150) << m;
        EXPECT_EQ(stem.topEnd.thickness, 8) << m;
    }
    // The barline is a long line only; the stems are long lines too.
    ASSERT_EQ(stave.m_longLineCount, 6);
    EXPECT_EQ(stave.m_longLines[0].x, 750);
    EXPECT_EQ(stave.m_longLines[0].width, 6);
    // Widths 2, 4, 4, 3, 3: sorted 2, 3, 3, 4, 4.
    stave.ComputeMedianStemWidth();
    EXPECT_EQ(stave.m_params.m_medianStemWidth, 3);
}

TEST_F(StemPassTest, AStemCloseBeforeABarlineIsSought)
{
    // A thin stem eleven columns left of a two-column barline, as a last
    // note stands before it; the barline's span reaches seven columns left
    // of the line and a unit right, as measure columns place a thin line.
    test::CStemPage page;
    ASSERT_TRUE(page.Draw({test::DrawnBar(test::EDrawnSymbol::Stem, 489, 150, 0, 290, 1),
                           test::DrawnBar(test::EDrawnSymbol::Barline, 500, 300, 0, 382, 2)}));
    ASSERT_EQ(page.m_recognizer.m_unit, 4);
    const TStaveRecord& staff = page.m_table.staves[0];
    TBarlineList barlines;
    TBarline line;
    line.x0 = 493;
    line.x1 = 505;
    ASSERT_TRUE(barlines.Append(line));
    TStaffRegions regions;
    ASSERT_EQ(page.m_recognizer.ComputeMeasureRegions(0, page.m_table, 0, regions, barlines), 1);
    // The measure area ends at the stem's column.
    EXPECT_EQ(regions.inside.right, 489);
    TLocWorkArea work;
    ASSERT_EQ(page.m_page.FindStemCandidates(TStaffTriple{nullptr, &staff, nullptr}, regions, work, 0), 1);
    page.m_page.TakeStemCandidates(0, work);
    const CLocStave& stave = *page.m_page.GetStave(0);
    std::vector<int> lefts;
    for (int m = 0; m < stave.GetStemCount(); ++m)
        lefts.push_back(stave.GetStem(m).stemRect.left);
    // The stem, and not the barline.
    EXPECT_EQ(lefts, std::vector<int>{489});
}

} // namespace
} // namespace ov
