#include "Recognition/locators/stems/StemFinder.h"

#include "Recognition/LocWorkArea.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace ov {
namespace {

std::array<int, 4> Edges(const CShortRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// A page store over a recogniser holding a drawn page (no staff lines:
// the strokes alone), one staff of spacing 20 with its top line at row 200
// and the staves above and below when asked for. The regions span the page
// between x 60 and 540: above from row 100 to row 300, a one-row middle
// region at row 300 (its right edge bounds the width fitting) and an empty
// lower region.
class StemFinderTest : public testing::Test {
protected:
    void Ink(int x, int y, int width, int height) { test::InkRect(m_picture.get(), x, y, width, height); }
    void Run(int lineInk = 10)
    {
        ASSERT_TRUE(m_recognizer.SetPage(m_picture.get()));
        ASSERT_TRUE(m_recognizer.BuildRunTables());
        m_staff.lineInk = lineInk;
        m_page.FindStemCandidates(m_staves, m_regions, m_work, 0);
    }
    std::vector<std::array<int, 4>> Stems() const { return Candidates(m_page.m_stemFinder); }
    std::vector<std::array<int, 4>> Lines() const { return Candidates(m_page.m_lineFinder); }
    static std::vector<std::array<int, 4>> Candidates(const CStemFinder& finder)
    {
        std::vector<std::array<int, 4>> out;
        for (int i = 0; i < finder.GetCount(); ++i)
            out.push_back(Edges(finder.GetCandidate(i)));
        return out;
    }

    test::RecordPtr m_picture = test::NewPaperBilevel(600, 600);
    CPageRecognizer m_recognizer;
    CLocPage m_page{&m_recognizer};
    TLocWorkArea m_work;
    TStaveRecord m_staff = test::LevelStaffRecord(200, 20, 50, 550);
    TStaffTriple m_staves{nullptr, &m_staff, nullptr};
    TStaffRegions m_regions{0, 0, {60, 100, 540, 300}, {60, 300, 540, 301}, {60, 301, 540, 301}};
};

TEST_F(StemFinderTest, AThreeColumnStemIsFoundAtItsRisingColumn)
{
    Ink(200, 160, 3, 100);
    Run();
    EXPECT_EQ(m_page.m_stemFinder.GetEdgeThreshold(), 8);
    EXPECT_EQ(m_page.m_stemFinder.GetGapBridge(), 6);
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 160, 203, 260}}));
}

TEST_F(StemFinderTest, GapsUpToThreeTenthsOfASpaceAreBridged)
{
    struct SCase {
        int gap;
        std::vector<std::array<int, 4>> stems;
    };
    const std::vector<SCase> cases = {
        {6, {{200, 140, 203, 263}}},
        {7, {{200, 217, 203, 263}, {200, 140, 203, 210}}},
    };
    for (const SCase& c : cases) {
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 140, 3, 70);
        Ink(200, 210 + c.gap, 3, 263 - 210 - c.gap);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), c.stems) << c.gap;
    }
}

TEST_F(StemFinderTest, AStrokeTooWideWithItsGapsBridgedIsRetriedUnbridged)
{
    // A stem with ink on its right a little shorter than itself; five empty
    // rows below, a block whose right part is taller than the part under
    // the stem. Bridged, the stroke runs into the block and no column drops
    // by T4 until the block's right edge; unbridged it is the stem.
    Ink(200, 140, 3, 31);
    Ink(203, 150, 13, 21);
    Ink(200, 176, 3, 115);
    Ink(203, 176, 13, 125);
    Run();
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 140, 203, 171}}));
}

TEST_F(StemFinderTest, AStrokeJoggingAColumnSidewaysIsFollowedToItsEnds)
{
    // A page turned and straightened by whole pixels: a two-column stroke
    // moves a column or two sideways now and then, its pieces touching at
    // a corner only; a wide blob beyond an end is a head, not more stroke.
    // The width is fitted to the columns inked longest.
    struct SPiece {
        int x, y, height;
    };
    struct SCase {
        std::vector<SPiece> pieces;
        std::vector<std::array<int, 4>> stems;
    };
    const std::vector<SCase> cases = {
        {{{200, 140, 40}, {202, 180, 45}}, {{200, 140, 204, 225}}},
        {{{202, 140, 40}, {200, 180, 60}}, {{200, 140, 202, 240}}},
        {{{202, 140, 30}, {201, 170, 30}, {200, 200, 40}}, {{200, 140, 202, 240}}},
        {{{200, 140, 30}, {201, 170, 30}, {200, 200, 30}}, {{200, 140, 202, 230}}},
    };
    for (const SCase& c : cases) {
        m_picture = test::NewPaperBilevel(600, 600);
        for (const SPiece& piece : c.pieces)
            Ink(piece.x, piece.y, 2, piece.height);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), c.stems) << c.pieces.size() << " pieces from column " << c.pieces.front().x;
    }
    m_picture = test::NewPaperBilevel(600, 600);
    Ink(200, 140, 2, 60);
    Ink(202, 200, 15, 15);
    m_page.Reset();
    Run();
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 140, 202, 200}}));
}

TEST_F(StemFinderTest, AStemFadedBesideItsHeadReachesOverTheGapToIt)
{
    // A one-column stem, blurred away for some rows beside its head: a gap
    // within three quarters of a space is crossed to a head-wide blob's far
    // edge, at either end; a longer gap, a narrow blob (a dot) or a flat one
    // (a slur) is not.
    struct SCase {
        int gap;
        int width;
        int height;
        bool below;
        std::vector<std::array<int, 4>> stems;
    };
    const std::vector<SCase> cases = {
        {12, 22, 16, true, {{200, 140, 201, 228}}},
        {12, 22, 16, false, {{200, 112, 201, 200}}},
        {15, 22, 16, true, {{200, 140, 201, 231}}},
        {16, 22, 16, true, {{200, 140, 201, 200}}},
        {12, 8, 16, true, {{200, 140, 201, 200}}},
        {12, 60, 4, true, {{200, 140, 201, 200}}},
    };
    for (const SCase& c : cases) {
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 140, 1, 60);
        const int y = c.below ? 200 + c.gap : 140 - c.gap - c.height;
        Ink(201 - c.width, y, c.width, c.height);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), c.stems) << c.gap << " " << c.width << "x" << c.height << (c.below ? " below" : " above");
    }
}

TEST_F(StemFinderTest, StubsOfAFadedStemOnTheWayToItsHeadAreCrossed)
{
    // Below the stroke (rows 140 to 206): a gap, a stub shorter than half a
    // space where the staff's line at row 220 runs (what a line keeps of a
    // faded stem), a second gap, the head. Crossed while all the paper
    // stays within two spaces; a stub half a space tall is no stub but the
    // blob reached over to, too narrow for a head; a piece off the lines
    // is no stub. Where the stroke does not reach the head, the stub and
    // the head it reaches make a stroke of their own.
    struct SCase {
        int gap;
        int stub;
        int secondGap;
        std::vector<std::array<int, 4>> stems;
    };
    const std::vector<SCase> cases = {
        {12, 6, 5, {{200, 140, 201, 245}}},
        {11, 4, 9, {{200, 140, 201, 246}}},
        {12, 6, 9, {{200, 140, 201, 249}}},
        {12, 6, 28, {{200, 140, 201, 268}}},
        {12, 6, 29, {{200, 140, 201, 206}}},
        {12, 10, 5, {{200, 218, 201, 249}, {200, 140, 201, 206}}},
        {16, 4, 2, {{200, 222, 201, 244}, {200, 140, 201, 206}}},
        {7, 4, 4, {{200, 213, 201, 237}, {200, 140, 201, 206}}},
    };
    for (const SCase& c : cases) {
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 140, 1, 66);
        Ink(200, 206 + c.gap, 1, c.stub);
        Ink(179, 206 + c.gap + c.stub + c.secondGap, 22, 16);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), c.stems) << c.gap << " " << c.stub << " " << c.secondGap;
    }
}

TEST_F(StemFinderTest, AHeadBeyondAStubReadAsABeamIsReachedFromIt)
{
    // A faded stem (rows 140 to 200), a stretch of paper longer than the
    // head reach, a line five rows thick carrying a stub of the stem a row
    // beyond it on each side: its rows run on like a beam's, so the stem
    // reaches it. Beyond it, past a gap of seven rows, lies the head
    // (sixteen rows, 22 columns; the stub and a head in the stem's column
    // make no stroke of their own, too wide). When the stub is
    // on a staff line (rows 219 to 223) the head is reached from it, in
    // the stem's column or off it in the two columns on either side (the
    // head's first column notched: from its second), not three columns
    // off; not from a beam's edge off the lines (rows 209 to 213).
    struct SCase {
        const char* name;
        int lineTop;
        int headLeft;
        bool notched;
        std::vector<std::array<int, 4>> stems;
    };
    const std::vector<SCase> cases = {
        {"in the stem's column", 219, 200, false, {{200, 140, 201, 248}}},
        {"beside the stem's column", 219, 201, false, {{200, 140, 201, 248}}},
        {"two columns off, notched", 219, 201, true, {{200, 140, 201, 248}}},
        {"three columns off", 219, 203, false, {{200, 140, 201, 225}}},
        {"off the lines", 209, 200, false, {{200, 140, 201, 215}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 140, 1, 60);
        Ink(150, c.lineTop, 100, 5);
        Ink(200, c.lineTop - 1, 1, 7);
        Ink(c.headLeft, c.lineTop + 13, 22, 16);
        if (c.notched)
            FillImageRect(m_picture.get(), c.headLeft, c.lineTop + 13, 1, 8, 1);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), c.stems);
    }
}

TEST_F(StemFinderTest, OnlyAStrokeAsThinAsALineCrossesStubs)
{
    // A stroke ending at row 206, a gap of 12, a stub of 6 on the line at
    // row 220, a gap of 5, the head (rows 229 to 245). A stem the blur has
    // faded is thin: a stroke of a line's thickness (3 at this line ink)
    // crosses the stub. The curve of a clef or a digit meeting a line is
    // wider all along, and a speck of salt shorter than half a space is
    // no stroke: neither reaches the head.
    struct SCase {
        const char* name;
        int width;
        int top;
        bool crossed;
    };
    const std::vector<SCase> cases = {
        {"a faded stem", 1, 140, true},
        {"a stem as thick as a line", 3, 140, true},
        {"a curve five columns wide", 5, 140, false},
        {"a speck", 1, 198, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, c.top, c.width, 206 - c.top);
        Ink(200, 218, 1, 6);
        Ink(179, 229, 22, 16);
        m_page.Reset();
        Run();
        const std::vector<std::array<int, 4>> stems = Stems();
        const bool crossed = std::any_of(stems.begin(), stems.end(),
                                         [&c](const auto& e) { return e[1] == c.top && e[3] == 245; });
        EXPECT_EQ(crossed, c.crossed);
    }
}

TEST_F(StemFinderTest, AStemFadedBeforeItsBeamReachesOverWhatIsLeftOfItToTheBeam)
{
    // A one-column stroke from row 140 to 206 and, below it, what a hard
    // blur leaves of the stem before its beam (a band 9 rows tall running
    // 51 columns left of the stem): paper alone, or paper, a stub on the
    // line at row 220, paper, a thin piece of the stem and paper, within
    // one and a half spaces of paper in all, are crossed to the beam's far
    // edge. More paper, or a head-wide blob instead of a beam, are not.
    struct SCase {
        const char* name;
        std::vector<std::array<int, 4>> pieces;
        int beamTop;
        int beamWidth;
        int bottom;
    };
    const std::vector<SCase> cases = {
        {"paper", {}, 231, 51, 240},
        {"a stub and a piece", {{200, 218, 1, 4}, {200, 228, 1, 10}}, 243, 51, 252},
        {"too much paper", {}, 238, 51, 206},
        {"a head", {}, 226, 22, 206},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 140, 1, 66);
        for (const auto& piece : c.pieces)
            Ink(piece[0], piece[1], piece[2], piece[3]);
        Ink(201 - c.beamWidth, c.beamTop, c.beamWidth, 9);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 140, 201, c.bottom}}));
    }
}

TEST_F(StemFinderTest, WhatIsLeftOfAStemAtItsBeamReachesItsHeadOverPaper)
{
    // Off the staff a hard blur may leave of a thin stem only its piece at
    // the beam: a band 10 rows tall running 51 columns left of the stem,
    // the stem's column below it down to row 150, then paper and a head 22
    // columns wide, 16 rows tall. Within two spaces of paper the stroke
    // reaches the head's far edge, at either end; farther, without a beam,
    // or where a flat blob no straight band ends the stroke, it does not.
    struct SCase {
        const char* name;
        int paper;
        bool beam;
        bool below;
        std::array<int, 4> stem;
    };
    const std::vector<SCase> cases = {
        {"a space and a half", 30, true, true, {200, 120, 201, 196}},
        {"two spaces", 40, true, true, {200, 120, 201, 206}},
        {"more than two spaces", 42, true, true, {200, 120, 201, 150}},
        {"no beam", 30, false, true, {200, 120, 201, 150}},
        {"the head above", 30, true, false, {200, 74, 201, 150}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_picture = test::NewPaperBilevel(600, 600);
        // Drawn for a head below; mirrored about row 135 for one above.
        const auto ink = [&](int x, int y, int width, int height) {
            Ink(x, c.below ? y : 270 - y - height, width, height);
        };
        if (c.beam)
            ink(150, 120, 51, 10);
        ink(200, 120, 1, 30);
        ink(179, 150 + c.paper, 22, 16);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{c.stem}));
    }
}

TEST_F(StemFinderTest, AStemFadedBeforeASlopedBeamReachesIt)
{
    // A one-column stroke from row 140 to 206 and, below it, a beam 8 rows
    // tall falling a row every second column from x 150 to its end at the
    // stem (rows 235 to 243 there): its middle row runs on for 8 columns
    // only, yet the band runs on for 50 and is reached; one 30 columns
    // long is one and a half spaces, one 20 columns long is none.
    struct SCase {
        int beamLeft;
        int bottom;
    };
    const std::vector<SCase> cases = {{150, 243}, {171, 243}, {181, 206}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.beamLeft);
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 140, 1, 66);
        for (int x = c.beamLeft; x <= 200; ++x)
            Ink(x, 210 + (x - 150) / 2, 1, 8);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 140, 201, c.bottom}}));
    }
}

TEST_F(StemFinderTest, PiecesOfAFadedStemInOneColumnAreJoined)
{
    // A piece of a stem from row 140 to 200 and a second one below it,
    // found as two strokes. Joined over paper, a stub on the line at row
    // 220 and a thin piece, within two spaces of paper; or side by side a
    // column apart, overlapping by less than half a space. Not over more
    // paper, nor over half a head on the line (as short as a stub, but
    // wide off the line), nor over a head-wide blob, nor two columns apart.
    // Strokes wider than a line is thick with bare paper between them off
    // the staff's lines, as a clean page's stem ending over a letter of the
    // lyrics, are not joined; a speck of what the blur left between them
    // joins them, and so does a gap between the lines (the uprights of
    // sharps stacked in a chord's column).
    struct SCase {
        const char* name;
        std::vector<std::array<int, 4>> ink;
        std::vector<std::array<int, 4>> stems;
    };
    const std::vector<SCase> cases = {
        {"a stub", {{200, 140, 1, 60}, {200, 218, 1, 6}, {200, 236, 1, 64}}, {{200, 140, 201, 300}}},
        {"a stub and a piece",
         {{200, 140, 1, 60}, {200, 218, 1, 6}, {200, 229, 1, 4}, {200, 240, 1, 60}},
         {{200, 140, 201, 300}}},
        {"the next column", {{200, 140, 1, 60}, {201, 224, 1, 76}}, {{200, 140, 202, 300}}},
        {"too much paper", {{200, 140, 1, 60}, {200, 244, 1, 56}}, {{200, 244, 201, 300}, {200, 140, 201, 200}}},
        {"half a head on the line",
         {{200, 140, 1, 60}, {190, 216, 22, 9}, {200, 236, 1, 64}},
         {{200, 236, 201, 300}, {200, 140, 201, 200}}},
        {"a blob",
         {{200, 140, 1, 60}, {190, 214, 22, 12}, {200, 234, 1, 66}},
         {{200, 234, 201, 300}, {200, 140, 201, 200}}},
        {"two columns apart", {{200, 140, 1, 60}, {202, 218, 1, 82}}, {{202, 218, 203, 300}, {200, 140, 201, 200}}},
        {"wide strokes over bare paper above the staff",
         {{200, 110, 4, 50}, {200, 184, 4, 60}},
         {{200, 184, 204, 244}, {200, 110, 204, 160}}},
        {"wide strokes with a speck between", {{200, 110, 4, 50}, {201, 172, 1, 1}, {200, 184, 4, 60}},
         {{200, 110, 204, 244}}},
        {"wide strokes over bare paper between the lines", {{200, 140, 4, 60}, {200, 224, 4, 40}},
         {{200, 140, 204, 264}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_picture = test::NewPaperBilevel(600, 600);
        for (const auto& piece : c.ink)
            Ink(piece[0], piece[1], piece[2], piece[3]);
        m_page.Reset();
        Run();
        m_page.m_stemFinder.JoinFadedPieces();
        EXPECT_EQ(Stems(), c.stems);
    }
    // Side by side with overlapping rows: by less than half a space, not
    // more (pieces the scan did not follow into each other: drawn after
    // it).
    m_picture = test::NewPaperBilevel(600, 600);
    m_page.Reset();
    Run();
    Ink(200, 140, 1, 90);
    Ink(201, 222, 2, 78);
    Ink(300, 140, 1, 90);
    Ink(301, 215, 2, 85);
    ASSERT_TRUE(m_recognizer.BuildRunTables());
    CStemFinder& finder = m_page.m_stemFinder;
    finder.AddCandidate({200, 140, 201, 230});
    finder.AddCandidate({201, 222, 203, 300});
    EXPECT_EQ(finder.JoinFadedPieces(), 1);
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 140, 203, 300}}));
    finder.AddCandidate({300, 140, 301, 230});
    finder.AddCandidate({301, 215, 303, 300});
    EXPECT_EQ(finder.JoinFadedPieces(), 0);
}

TEST_F(StemFinderTest, AStemFadedToItsStubsOnTheLinesIsFoundFromItsHead)
{
    // The staff's lines drawn (three rows from rows 200, 220, 240, 260 and
    // 280), a head in the space under the line at 260 (rows 262 to 279,
    // columns 179 to 200) and of its stem only the stubs the lines at 200,
    // 220 and 240 keep in column 200, two rows beyond each line on either
    // side: a stem from the top stub to the head's far edge (the line at 280
    // it meets with it). Two stubs are not enough, nor are three without
    // the head; two are with a piece of the stem found at the head (rows
    // 248 to 262 on its way to it, the stroke reaching the stub at 240 over
    // a bridged gap), when both cross their lines, not when one stands out
    // on one side only (as a slur's end meeting the line).
    struct SCase {
        const char* name;
        int stubs;
        bool head;
        bool piece;
        bool oneSided;
        std::vector<std::array<int, 4>> stems;
    };
    const std::vector<SCase> cases = {
        {"three stubs and the head", 3, true, false, false, {{200, 198, 201, 283}}},
        {"two stubs and the head", 2, true, false, false, {}},
        {"three stubs without a head", 3, false, false, false, {}},
        {"two stubs and a piece", 2, true, true, false, {{200, 218, 201, 283}}},
        {"two stubs, one on one side, and a piece", 2, true, true, true, {{200, 238, 201, 283}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_picture = test::NewPaperBilevel(600, 600);
        for (int line = 0; line < 5; ++line)
            Ink(50, 200 + 20 * line, 500, 3);
        for (int stub = 0; stub < c.stubs; ++stub)
            Ink(200, 238 - 20 * stub, 1, 7);
        if (c.oneSided)
            FillImageRect(m_picture.get(), 200, 223, 1, 3, 1);
        if (c.piece)
            Ink(200, 248, 1, 14);
        if (c.head)
            Ink(179, 262, 22, 18);
        m_page.Reset();
        m_regions.inside = {60, 200, 540, 283};
        Run();
        std::vector<std::array<int, 4>> stems;
        for (const auto& stem : Stems()) {
            if (stem[0] >= 190 && stem[0] <= 210)
                stems.push_back(stem);
        }
        EXPECT_EQ(stems, c.stems);
    }
}

TEST_F(StemFinderTest, AHeadOnALineBeyondAFadedStemIsNoBeam)
{
    // Below a stroke from row 140 to 206, a head 22 columns wide from row
    // 231 to 249 on a line at row 240: its middle row is the line and runs
    // on as far as a beam's, its other rows are a head's width. Without
    // the head the line alone is no beam either; a beam as tall is one.
    struct SCase {
        const char* name;
        int headWidth;
        int bottom;
    };
    const std::vector<SCase> cases = {
        {"a head on the line", 22, 206},
        {"the line alone", 0, 206},
        {"a beam on the line", 51, 249},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 140, 1, 66);
        if (c.headWidth > 0)
            Ink(201 - c.headWidth, 231, c.headWidth, 18);
        Ink(50, 240, 500, 2);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 140, 201, c.bottom}}));
    }
}

TEST_F(StemFinderTest, AStemReachesNoBeamOfTheStaffAbove)
{
    // A stroke from row 160 to 260 and a beam 12 rows above it: reached
    // alone, but not past the middle (row 150) between this staff and the
    // staff above (bottom line at row 100), where the other staff's beams
    // lie.
    for (const bool staffAbove : {false, true}) {
        SCOPED_TRACE(staffAbove);
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 160, 1, 100);
        Ink(200, 139, 51, 9);
        TStaveRecord above = test::LevelStaffRecord(20, 20, 50, 550);
        m_staves.above = staffAbove ? &above : nullptr;
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, staffAbove ? 160 : 139, 201, 260}}));
    }
}

TEST_F(StemFinderTest, APieceOfAStemEndingInItsBeamJoinsNoInkBeyondIt)
{
    // An up stem from row 250 to its beam (rows 196 to 205, three spaces
    // long to its right), lying on the staff's top line (rows 200 and 201)
    // or a space over it, and in line with the stem, 36 rows of paper over
    // the beam (too far for a stem faded before its beam to reach it), the
    // stroke of a letter of the lyrics (26 rows). Up to two spaces of paper
    // between two pieces in one column are what a faded stem leaves, but a
    // stem ends in its beam: the letter stays a stroke of its own.
    struct SCase {
        const char* name;
        int beamTop;
    };
    for (const SCase& c : {SCase{"on the line", 196}, SCase{"over the staff", 176}}) {
        SCOPED_TRACE(c.name);
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(60, 200, 480, 2);
        Ink(200, c.beamTop, 61, 10);
        Ink(200, c.beamTop, 1, 250 - c.beamTop);
        const int letterBottom = c.beamTop - 36;
        Ink(200, letterBottom - 26, 1, 26);
        m_page.Reset();
        Run();
        m_page.m_stemFinder.JoinFadedPieces();
        const std::vector<std::array<int, 4>> stems = Stems();
        ASSERT_EQ(stems.size(), 2U);
        EXPECT_EQ(std::min(stems[0][1], stems[1][1]), letterBottom - 26);
        EXPECT_EQ(std::max(stems[0][3], stems[1][3]), 250);
        for (const auto& stem : stems)
            EXPECT_TRUE(stem[3] <= letterBottom || stem[1] >= c.beamTop) << stem[1] << " " << stem[3];
    }
}

TEST_F(StemFinderTest, APieceOfABeamSeenAcrossReachesNoBeamBeyondIt)
{
    // A down stem from row 240 into a beam of its own under the staff (rows
    // 300 to 309) and, a space of paper under it, a beam of the staff below
    // (rows 330 to 340, five spaces long, past the middle at row 330 between
    // the staves), which the stem's column crosses as an eleven-row stroke
    // of the rows searched. That piece of the lower beam is no stem reaching
    // this staff's beam over the gap (which made one stem of both groups):
    // the stem ends in its own beam.
    Ink(200, 240, 1, 60);
    Ink(150, 300, 51, 10);
    Ink(100, 330, 201, 11);
    TStaveRecord below = test::LevelStaffRecord(380, 20, 50, 550);
    m_staves.below = &below;
    m_regions.above = {60, 100, 540, 360};
    Run();
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 240, 201, 310}}));
}

TEST_F(StemFinderTest, AStemAcrossTheStaffIsNoPieceOfABeam)
{
    // The staff's five lines drawn (two rows each), a stem from the top line
    // to the bottom line (rows 200 to 281), whose rows a quarter, half and
    // three quarters down lie on the inner lines, and under the staff, with
    // 18 rows of paper between, a beam. The lines' long rows are no beam's:
    // off them the stroke is a stem wide, and it reaches the beam.
    for (int line = 0; line < 5; ++line)
        Ink(50, 200 + 20 * line, 501, 2);
    Ink(200, 200, 1, 82);
    Ink(100, 300, 101, 10);
    Run();
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 200, 201, 310}}));
}

TEST_F(StemFinderTest, AFadedStemIsNoPieceOfABeam)
{
    // A scan's faded stem from row 140 to row 287 broken by three gaps of
    // five rows (bridged) at a quarter, half and three quarters of its
    // length, and a space and a half of paper under it a beam. The paper's
    // long runs on those rows are no beam's rows: the stem is no piece of a
    // beam and reaches the beam beyond.
    Ink(200, 140, 1, 34);
    Ink(200, 179, 1, 32);
    Ink(200, 216, 1, 32);
    Ink(200, 253, 1, 34);
    Ink(100, 314, 101, 9);
    Run();
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 140, 201, 323}}));
}

TEST_F(StemFinderTest, ASlurOverTheStrokeIsNoBeamThoughFlatNearItsCrown)
{
    // A stroke from row 160 to 260 and, 13 rows of paper above it, a band
    // 9 rows tall from x 120 to 280 with its top at row 139 over the
    // stroke: straight, it is a beam and reached. Bent as a slur is (its
    // top falling (x - 200)^2 / 200 rows from the crown: two rows a space
    // to either side, where it is as flat as a beam, 32 at its ends), it
    // is none, and the stroke keeps its end.
    for (const bool bent : {false, true}) {
        SCOPED_TRACE(bent);
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 160, 1, 100);
        for (int x = 120; x <= 280; ++x)
            Ink(x, 139 + (bent ? (x - 200) * (x - 200) / 200 : 0), 1, 9);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, bent ? 160 : 139, 201, 260}}));
    }
}

TEST_F(StemFinderTest, SpecksOfPaperInTheHeadDoNotNarrowItBelowAHeadsWidth)
{
    // Salt noise leaves paper pixels in a head: a speck of one or two
    // columns still leaves the head wide enough to reach over the gap to;
    // a split three columns wide makes two narrow blobs.
    struct SCase {
        int speck;
        std::vector<std::array<int, 4>> stems;
    };
    const std::vector<SCase> cases = {
        {0, {{200, 140, 201, 228}}},
        {1, {{200, 140, 201, 228}}},
        {2, {{200, 140, 201, 228}}},
        {3, {{200, 140, 201, 200}}},
    };
    for (const SCase& c : cases) {
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 140, 1, 60);
        Ink(179, 212, 22, 16);
        // On every row the width is read at, to the stem's side of the middle.
        FillImageRect(m_picture.get(), 186, 212, c.speck, 16, 1);
        m_page.Reset();
        Run();
        EXPECT_EQ(Stems(), c.stems) << c.speck;
    }
}

TEST_F(StemFinderTest, AStrokeMustBeLongerThanASpace)
{
    Ink(300, 160, 3, 21);
    Ink(200, 160, 3, 20);
    Run();
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{300, 160, 303, 181}}));
}

TEST_F(StemFinderTest, WidthLimitsComeFromTheLineInk)
{
    EXPECT_EQ(CStemFinder::StemWidthLimit(10), 6);
    EXPECT_EQ(CStemFinder::StemWidthLimit(20), 7);
    struct SCase {
        int lineInk;
        int width;
        bool stem;
        bool line;
    };
    const std::vector<SCase> cases = {
        {10, 5, true, true}, {10, 6, false, true}, {10, 8, false, false},
        {20, 6, true, true}, {20, 8, false, true}, {20, 9, false, false},
    };
    for (const SCase& c : cases) {
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, 160, c.width, 100);
        m_page.Reset();
        Run(c.lineInk);
        EXPECT_EQ(m_page.m_stemFinder.GetCount(), c.stem ? 1 : 0) << c.lineInk << " " << c.width;
        EXPECT_EQ(m_page.m_lineFinder.GetCount(), c.line ? 1 : 0) << c.lineInk << " " << c.width;
        EXPECT_EQ(m_page.m_lineFinder.GetWidthLimit(), CStemFinder::StemWidthLimit(c.lineInk) + 2);
    }
}

TEST_F(StemFinderTest, ClefsCutOrRejectTheStrokesOnThem)
{
    struct SCase {
        int top;
        int bottom;
        std::vector<std::array<int, 4>> stems;
    };
    // The clef covers rows 200 to 240 of columns 190 to 220.
    const std::vector<SCase> cases = {
        {205, 235, {}},
        {150, 230, {{200, 150, 203, 200}}},
        // Crossing: the longer part stays, the lower on a tie.
        {150, 260, {{200, 150, 203, 200}}},
        {170, 290, {{200, 240, 203, 290}}},
        {160, 280, {{200, 240, 203, 280}}},
    };
    for (const SCase& c : cases) {
        m_picture = test::NewPaperBilevel(600, 600);
        Ink(200, c.top, 3, c.bottom - c.top);
        m_page.Reset();
        m_page.m_clefs.AddItem(0, CRect(190, 200, 220, 240), 1);
        Run();
        EXPECT_EQ(Stems(), c.stems) << c.top << " " << c.bottom;
    }
}

TEST_F(StemFinderTest, ADynamicsOrPedalMarkCutsTheStrokesOnItButFpDoesNot)
{
    Ink(200, 150, 3, 80);
    Ink(300, 150, 3, 80);
    m_page.m_pedalPed.AddSymbol(0, CRect(190, 200, 220, 240));
    m_page.m_dynFP.AddSymbol(0, CRect(290, 200, 320, 240));
    Run();
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{300, 150, 303, 230}, {200, 150, 203, 200}}));
}

TEST_F(StemFinderTest, AStrokeNearerTheStaffAboveIsNotThisStaffs)
{
    TStaveRecord above = test::LevelStaffRecord(20, 20, 50, 550);
    m_staves.above = &above;
    // 50 rows below the staff above's bottom line, 20 above this top line.
    Ink(200, 150, 3, 30);
    // 10 rows below it, 60 above this top line.
    Ink(300, 110, 3, 30);
    Run();
    EXPECT_EQ(Stems(), (std::vector<std::array<int, 4>>{{200, 150, 203, 180}}));
}

TEST_F(StemFinderTest, CandidatesMergeWhenTheyAgreeAndTheListStopsAtAThousand)
{
    CStemFinder finder(nullptr, nullptr);
    // Tops and bottoms within a fifth of the taller height: the union.
    finder.AddCandidate({100, 100, 103, 200});
    finder.AddCandidate({98, 110, 101, 205});
    ASSERT_EQ(finder.GetCount(), 1);
    EXPECT_EQ(Edges(finder.GetCandidate(0)), (std::array<int, 4>{98, 100, 103, 205}));
    // Other extents with edges within a pixel: the smaller top, the new
    // bottom.
    finder.AddCandidate({99, 50, 104, 120});
    ASSERT_EQ(finder.GetCount(), 1);
    EXPECT_EQ(Edges(finder.GetCandidate(0)), (std::array<int, 4>{98, 50, 103, 120}));
    // Apart: kept in order, rightmost first, then the lower.
    finder.AddCandidate({300, 10, 303, 40});
    finder.AddCandidate({300, 60, 303, 90});
    EXPECT_EQ(Edges(finder.GetCandidate(0)), (std::array<int, 4>{300, 60, 303, 90}));
    EXPECT_EQ(Edges(finder.GetCandidate(1)), (std::array<int, 4>{300, 10, 303, 40}));
    EXPECT_EQ(finder.GetCount(), 3);

    CStemFinder full(nullptr, nullptr);
    for (int i = 0; i < CStemFinder::kMaxCandidates + 1; ++i)
        full.AddCandidate({std::int16_t(20000 - 10 * i), 0, std::int16_t(20003 - 10 * i), 50});
    EXPECT_EQ(full.GetCount(), CStemFinder::kMaxCandidates);
    EXPECT_EQ(full.GetCandidate(CStemFinder::kMaxCandidates - 1).left, 20000 - 10 * 999);
}

TEST_F(StemFinderTest, NestedNeighboursAreRemovedInOnePass)
{
    CStemFinder finder(nullptr, nullptr);
    finder.AddCandidate({300, 10, 303, 40});
    finder.AddCandidate({200, 10, 203, 40});
    EXPECT_EQ(finder.GetCount(), 2);
    // Two equal entries (merging would have joined them: add them far apart
    // in the order first).
    CStemFinder equal(nullptr, nullptr);
    equal.AddCandidate({100, 10, 103, 40});
    equal.AddCandidate({100, 10, 103, 40});
    EXPECT_EQ(equal.GetCount(), 1);
    finder.RemoveNested();
    EXPECT_EQ(finder.GetCount(), 2);
}

TEST_F(StemFinderTest, AnotherStaffEmptiesTheListTheSameStaffKeepsIt)
{
    Ink(200, 160, 3, 100);
    Run();
    EXPECT_EQ(m_page.m_stemFinder.GetCount(), 1);
    m_page.m_stemFinder.SetStaff(0);
    EXPECT_EQ(m_page.m_stemFinder.GetCount(), 1);
    m_page.m_stemFinder.SetStaff(1);
    EXPECT_EQ(m_page.m_stemFinder.GetCount(), 0);
}

} // namespace
} // namespace ov
