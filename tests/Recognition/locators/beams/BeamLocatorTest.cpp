#include "Recognition/locators/beams/LocMgrBeam.h"

#include "Recognition/Box.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/BeamTestPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::SBeamStemEntry;
using test::SDrawnSymbol;

// The drawn pages' symbols: stems 3 wide, beams 10 thick.
SDrawnSymbol DrawnBeam(int x, int y, int x2, int y2)
{
    return test::DrawnBar(test::EDrawnSymbol::Beam, x, y, x2, y2, 10);
}

class BeamLocatorTest : public testing::Test, protected test::CBeamTestPage {
protected:
    void Draw(std::vector<SDrawnSymbol> symbols = {}, std::vector<int> tops = {300})
    {
        ASSERT_TRUE(CBeamTestPage::Draw(std::move(symbols), std::move(tops)));
        // No heads unless a suite says otherwise.
        Beams().SetHeadPass([](CLocStem&, CLocStaveParams&) { return 0; });
    }
    CLocMgrBeam& Beams() { return m_page.m_beams; }
    std::vector<std::vector<int>> Entries(int b)
    {
        std::vector<std::vector<int>> entries;
        const CLocBeamPage& beam = Beams().GetBeam(b);
        for (int i = 0; i < beam.GetStemCount(); ++i) {
            const TLocBeamStem& entry = beam.GetStemEntry(i);
            entries.push_back({entry.staff, entry.stem, entry.end});
        }
        return entries;
    }
    // A stem of staff n with a traced piece at end e.
    int AddStemWithPiece(int n, const CRect& rect, int e, const CLocBeamLine& piece)
    {
        const int m = AddStem(n, rect.left, rect.top, rect.right, rect.bottom);
        Stem(n, m).GetEndRecord(e) = piece;
        return m;
    }
    // Stems (staff, left, top, bottom) found at the drawn stems: their ends
    // analysed, the beams built and exported; the builder's log.
    std::vector<std::string> Recognize(const std::vector<std::array<int, 4>>& stems, int staffCount)
    {
        for (const auto& [n, left, top, bottom] : stems)
            AddStem(n, left, top, left + 3, bottom);
        for (int n = 0; n < staffCount; ++n)
            m_page.GetStave(n)->CheckStemEnds(0);
        Beams().Sort();
        test::CRecordingBuilder builder;
        Beams().ExportAll(builder, 0);
        return builder.m_log;
    }
};

TEST_F(BeamLocatorTest, TwoStemsWhoseTopPiecesContinueMakeOneBeam)
{
    Draw();
    AddStemWithPiece(0, CRect(200, 100, 203, 200), 0, Line(201, 100, 300, 100, 10));
    AddStemWithPiece(0, CRect(300, 100, 303, 200), 0, Line(240, 100, 302, 100, 10));
    Beams().Sort();
    ASSERT_EQ(Beams().GetBeamCount(), 1);
    // Checked stems come sorted, higher stem numbers first.
    EXPECT_EQ(Entries(0), (std::vector<std::vector<int>>{{0, 1, 0}, {0, 0, 0}}));
    CPoint start;
    CPoint end;
    EXPECT_EQ(Beams().GetBeamStart(0, start), 0);
    EXPECT_EQ(Beams().GetBeamEnd(0, end), 0);
    EXPECT_EQ(start, CPoint(201, 100));
    EXPECT_EQ(end, CPoint(302, 100));
    EXPECT_EQ(Beams().GetBeamStart(1, start), -1);
    // Each stem took the beam on the side it leaves.
    EXPECT_EQ(Stem(0, 0).topBeams.rightCount, 1);
    EXPECT_EQ(Stem(0, 0).topBeams.leftCount, 0);
    EXPECT_EQ(Stem(0, 1).topBeams.leftCount, 1);
    EXPECT_EQ(Beams().GetBeamStaffParams(0), &Params(0));
}

TEST_F(BeamLocatorTest, ShortBeamsAreDroppedByTheStemsTheyJoinedWith)
{
    // H = 80: a beam of two joined stems must be longer than (H + 2) / 3 =
    // 27, one whose second stem was linked later than (H + 1) / 2 = 40.
    struct SCase {
        int joined;
        int length;
        bool kept;
    };
    const std::vector<SCase> cases = {
        {2, 96, true}, {2, 27, false}, {2, 28, true}, {1, 40, false}, {1, 41, true},
    };
    for (const SCase& c : cases) {
        Draw();
        const int x2 = 300 + c.length;
        AddStemWithPiece(0, CRect(300, 100, 303, 200), 0, Line(300, 100, x2, 100, 10));
        const CRect second(x2 - 2, 100, x2 + 1, 200);
        if (c.joined == 2)
            AddStemWithPiece(0, second, 0, Line(300, 100, x2, 100, 10));
        else
            AddStem(0, second.left, second.top, second.right, second.bottom);
        Beams().BuildBeams();
        ASSERT_EQ(Beams().GetBeamCount(), c.kept ? 1 : 0) << c.joined << " " << c.length;
        if (c.kept) {
            EXPECT_EQ(Beams().GetBeam(0).x2 - Beams().GetBeam(0).x1, c.length);
            EXPECT_EQ(Beams().GetBeam(0).GetStemCount(), 2);
        }
    }
}

TEST_F(BeamLocatorTest, AShortBeamOfGraceNotesIsKept)
{
    // Two joined stems 27 columns apart (a normal beam that short goes):
    // grace notes, their beam thinner than the staff's 10 and their heads
    // narrower than its 20, stand that close and keep their beam for the
    // grace-note pass; a thin beam over heads of the normal width does not.
    struct SCase {
        const char* name;
        int thickness;
        int headWidth;
        bool kept;
    };
    const std::vector<SCase> cases = {
        {"thin beam, small heads", 7, 14, true},
        {"normal beam, small heads", 10, 14, false},
        {"thin beam, normal heads", 7, 20, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Draw();
        for (const int x : {300, 327}) {
            const int m =
                AddStemWithPiece(0, CRect(x - 2, 100, x + 1, 160), 0, Line(300, 100, 327, 100, c.thickness));
            CLocStem& stem = Stem(0, m);
            TLocNote& note = stem.GetNote(stem.noteCount++);
            note.found = 1;
            note.filled = 1;
            note.leftSide = 1;
            note.position = 130;
            note.headRect = CRect(x - 2 - c.headWidth, 150, x - 2, 162);
            stem.leftNotes = 1;
            stem.SortNotes();
        }
        Beams().BuildBeams();
        EXPECT_EQ(Beams().GetBeamCount(), c.kept ? 1 : 0);
    }
}

TEST_F(BeamLocatorTest, ABeamLeftWithOneStemIsDeletedAtExportAndItsEndCleared)
{
    Draw();
    AddStemWithPiece(0, CRect(200, 100, 203, 200), 0, Line(201, 100, 320, 100, 10));
    const int refused = AddStemWithPiece(0, CRect(300, 100, 303, 200), 0, Line(201, 100, 320, 100, 10));
    // An end that has lines already takes no other beam.
    Stem(0, refused).topBeams.rightCount = 1;
    Beams().BuildBeams();
    ASSERT_EQ(Beams().GetBeamCount(), 1);
    ASSERT_EQ(Entries(0), (std::vector<std::vector<int>>{{0, 0, 0}}));
    EXPECT_EQ(Stem(0, 0).topBeams.rightCount, 1);

    test::CRecordingBuilder builder;
    Beams().ExportAll(builder, 0);
    EXPECT_EQ(Beams().GetBeamCount(), 0);
    EXPECT_FALSE(Stem(0, 0).topBeams.HasLines());
    for (const std::string& line : builder.m_log)
        EXPECT_EQ(line.rfind("AddBeam ", 0), std::string::npos) << line;
}

TEST_F(BeamLocatorTest, CloseStaffHeightsShareOneBeamThickness)
{
    struct SCase {
        int height;
        bool shared;
    };
    for (const SCase& c : std::vector<SCase>{{71, false}, {69, true}, {52, true}, {51, false}}) {
        Draw({}, {150, 450});
        Params(0).m_staffHeight = 60;
        Params(1).m_staffHeight = c.height;
        Params(0).ResetBeamEstimate(8);
        Params(0).AddBeamSample(8, 3);
        Params(1).ResetBeamEstimate(13);
        Params(1).AddBeamSample(13, 3);
        Beams().BuildBeams();
        EXPECT_EQ(Params(0).m_beamMean, c.shared ? 11 : 8) << c.height;
        EXPECT_EQ(Params(1).m_beamMean, c.shared ? 11 : 13) << c.height;
        EXPECT_EQ(Params(1).m_beamWeight, c.shared ? 1 : 2) << c.height;
    }
}

TEST_F(BeamLocatorTest, RemovingAStemRenumbersTheEntriesOfItsStaff)
{
    Draw({}, {150, 450});
    for (int m = 0; m < 6; ++m)
        AddStem(1, 800 - 100 * m, 500, 803 - 100 * m, 560);
    AddStem(0, 500, 100, 503, 160);
    Beams().InsertBeam(Beam(300, 400, 500, 420, 8, {{1, 5, 0}, {0, 0, 1}, {1, 1, 0}}));
    Beams().InsertBeam(Beam(100, 400, 200, 420, 8, {{1, 3, 1}}));
    ASSERT_EQ(Beams().GetBeam(0).x1, 100);
    m_page.RemoveStem(1, 3);
    ASSERT_EQ(Beams().GetBeamCount(), 1);
    EXPECT_EQ(Entries(0), (std::vector<std::vector<int>>{{1, 4, 0}, {0, 0, 1}, {1, 1, 0}}));
    EXPECT_EQ(m_page.GetStave(1)->GetStemCount(), 5);
}

TEST_F(BeamLocatorTest, InsertingAStemShiftsLaterEntriesAndTheBottomOnesAtIt)
{
    Draw();
    const auto beam = [this] {
        return Beam(100, 100, 300, 100, 8, {{0, 2, 0}, {0, 3, 0}, {0, 3, 1}, {0, 4, 1}, {1, 3, 0}});
    };
    struct SCase {
        bool bottomOnly;
        std::vector<std::vector<int>> entries;
    };
    const std::vector<SCase> cases = {
        {false, {{0, 2, 0}, {0, 4, 0}, {0, 4, 1}, {0, 5, 1}, {1, 3, 0}}},
        {true, {{0, 2, 0}, {0, 3, 0}, {0, 4, 1}, {0, 5, 1}, {1, 3, 0}}},
    };
    for (const SCase& c : cases) {
        Beams().RemoveAll();
        Beams().InsertBeam(beam());
        Beams().ShiftStemNumbers(0, 3, c.bottomOnly);
        EXPECT_EQ(Entries(0), c.entries) << c.bottomOnly;
    }
}

TEST_F(BeamLocatorTest, AStaffTheBuilderRefusesSkipsOnlyItsBeam)
{
    Draw({}, {150, 450});
    const int upper = AddStem(0, 200, 100, 203, 200);
    const int upper2 = AddStem(0, 300, 100, 303, 200);
    const int lower = AddStem(1, 200, 400, 203, 500);
    const int lower2 = AddStem(1, 300, 400, 303, 500);
    for (const auto& [n, m] : std::vector<std::pair<int, int>>{{0, upper}, {0, upper2}, {1, lower}, {1, lower2}})
        Stem(n, m).topBeams.rightCount = 1;
    // The beam of the lower staff comes first.
    Beams().InsertBeam(Beam(200, 400, 302, 400, 10, {{1, lower, 0}, {1, lower2, 0}}));
    Beams().InsertBeam(Beam(201, 100, 302, 100, 10, {{0, upper, 0}, {0, upper2, 0}}));
    test::CRecordingBuilder builder(1);
    Beams().ExportAll(builder, 0);
    int beams = 0;
    int stems = 0;
    for (const std::string& line : builder.m_log) {
        beams += line.rfind("AddBeam ", 0) == 0 ? 1 : 0;
        stems += line.rfind("AddBeamedStem ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(beams, 1);
    EXPECT_EQ(stems, 2);
    // The refused beam stays for the page's later passes.
    EXPECT_EQ(Beams().GetBeamCount(), 2);
}

TEST_F(BeamLocatorTest, AStemUnderABeamAbsorbsTheChordBelowIt)
{
    Draw();
    // The chord's lower stem piece first: the beamed stems then move down.
    const int piece = AddStem(0, 200, 260, 203, 330);
    const int left = AddStemWithPiece(0, CRect(200, 100, 203, 250), 0, Line(201, 100, 402, 100, 10));
    AddStemWithPiece(0, CRect(400, 100, 403, 250), 0, Line(201, 100, 402, 100, 10));
    ASSERT_EQ(piece, 0);
    ASSERT_EQ(left, 1);
    // The head pass finds a filled head left of a stem only when the stem
    // is stretched to the page's bottom.
    Beams().SetHeadPass([](CLocStem& stem, CLocStaveParams&) {
        stem.noteCount = 0;
        if (stem.stemRect.bottom < 700)
            return 0;
        stem.AddNote(130, CRect(stem.stemRect.left - 15, 330, stem.stemRect.left + 1, 345));
        stem.GetNote(0).filled = 1;
        stem.GetNote(0).leftSide = 1;
        return 1;
    });
    Beams().BuildBeams();
    ASSERT_EQ(m_page.GetStave(0)->GetStemCount(), 2);
    EXPECT_EQ(Stem(0, 0).stemRect, CRect(200, 100, 203, 345));
    EXPECT_EQ(Stem(0, 1).stemRect, CRect(400, 100, 403, 250));
    ASSERT_EQ(Beams().GetBeamCount(), 1);
    EXPECT_EQ(Entries(0), (std::vector<std::vector<int>>{{0, 1, 0}, {0, 0, 0}}));
}

TEST_F(BeamLocatorTest, AStemWithItsOwnHeadAbsorbsNothing)
{
    Draw();
    AddStem(0, 200, 260, 203, 330);
    AddStemWithPiece(0, CRect(200, 100, 203, 250), 0, Line(201, 100, 402, 100, 10));
    AddStemWithPiece(0, CRect(400, 100, 403, 250), 0, Line(201, 100, 402, 100, 10));
    Beams().SetHeadPass([](CLocStem& stem, CLocStaveParams&) {
        stem.noteCount = 0;
        stem.AddNote(130, CRect(stem.stemRect.left - 15, 330, stem.stemRect.left + 1, 345));
        stem.GetNote(0).filled = 1;
        stem.GetNote(0).leftSide = 1;
        return 1;
    });
    Beams().BuildBeams();
    EXPECT_EQ(m_page.GetStave(0)->GetStemCount(), 3);
    EXPECT_EQ(Stem(0, 1).stemRect, CRect(200, 100, 203, 250));
}

TEST_F(BeamLocatorTest, AStemAboveABeamedStemInOneUprightIsNotTheBeams)
{
    // Two voices in one upright: the upper voice's stem rises from its
    // head, the lower voice's hangs from its own down to the beam under
    // it, and the stem passes split the upright at the heads. The beam
    // under the lower part reaches the upper part only through the lower
    // part's ink: it joins the lower part, the stem between and the last
    // stem, not the upper part (with it, that part ran down to the beam
    // and was dropped with its head).
    Draw({test::DrawnStem(200, 100, 300), test::DrawnStem(300, 230, 300), test::DrawnStem(400, 230, 300),
          DrawnBeam(200, 290, 403, 290)});
    const CLocBeamLine piece = Line(201, 290, 402, 290, 10);
    const int upper = AddStem(0, 200, 100, 203, 229);
    const int lower = AddStemWithPiece(0, CRect(200, 230, 203, 300), 1, piece);
    const int middle = AddStem(0, 300, 230, 303, 289);
    const int last = AddStemWithPiece(0, CRect(400, 230, 403, 300), 1, piece);
    Beams().BuildBeams();
    ASSERT_EQ(Beams().GetBeamCount(), 1);
    std::vector<std::vector<int>> entries = Entries(0);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::vector<int>>{{0, lower, 1}, {0, middle, 1}, {0, last, 1}}));
    EXPECT_EQ(Stem(0, upper).stemRect, CRect(200, 100, 203, 229));
    EXPECT_FALSE(Stem(0, upper).bottomBeams.HasLines());
}

TEST_F(BeamLocatorTest, MaskingPaintsTheBeamBetweenItsStems)
{
    Draw({test::DrawnRule(200, 100, 304, 10)});
    AddStem(0, 200, 100, 203, 200);
    AddStem(0, 300, 100, 303, 200);
    ASSERT_EQ(Stem(0, 0).AttachBeam(100, 200, 303, 10, 0.0, 0), 1);
    ASSERT_EQ(Stem(0, 1).AttachBeam(100, 200, 303, 10, 0.0, 0), 1);
    Beams().InsertBeam(Beam(200, 100, 303, 100, 10, {{0, 1, 0}, {0, 0, 0}}));
    CLocPageMask& mask = m_page.m_mask;
    ImageRecord* image = m_image.get();
    ASSERT_TRUE(mask.Build(&image, m_table, 3));
    Beams().MaskItems(mask);
    // Entries now by their stems' left edges.
    EXPECT_EQ(Entries(0), (std::vector<std::vector<int>>{{0, 0, 0}, {0, 1, 0}}));
    ASSERT_EQ(mask.BuildRunTables(), 1);
    EXPECT_EQ(m_page.GetRlePage()->CountBlackByColumns(CBox{210, 95, 80, 20}, nullptr), 0);
    EXPECT_GT(m_page.GetRlePage()->CountBlackByColumns(CBox{303, 100, 1, 10}, nullptr), 0);
}

TEST_F(BeamLocatorTest, TwoBeamedEighths)
{
    Draw({test::DrawnStem(200, 120, 350), test::DrawnStem(300, 120, 350), DrawnBeam(200, 120, 303, 120)});
    EXPECT_EQ(Recognize({{0, 200, 120, 350}, {0, 300, 120, 350}}, 1),
              (std::vector<std::string>{"SetCursorToStave 0 0", "AddBeam 0 120 120", "AddBeamedStem 0 299 5 0 true null",
                                        "AddBeamedStem 0 199 5 0 true null"}));
}

TEST_F(BeamLocatorTest, FourSixteenthsWithASecondaryBeamOverTwo)
{
    // The secondary beam, traced once the stems hold the first, makes the
    // last two sixteenths.
    std::vector<SDrawnSymbol> symbols = {DrawnBeam(200, 120, 443, 120), DrawnBeam(360, 135, 443, 135)};
    for (int x = 200; x <= 440; x += 80)
        symbols.push_back(test::DrawnStem(x, 120, 350));
    Draw(symbols);
    EXPECT_EQ(Recognize({{0, 200, 120, 350}, {0, 280, 120, 350}, {0, 360, 120, 350}, {0, 440, 120, 350}}, 1),
              (std::vector<std::string>{"SetCursorToStave 0 0", "AddBeam 0 120 120", "AddBeamedStem 0 439 6 0 true null",
                                        "AddBeamedStem 0 359 6 0 true null", "AddBeamedStem 0 279 5 0 true null",
                                        "AddBeamedStem 0 199 5 0 true null"}));
    EXPECT_EQ(Stem(0, 2).topBeams.rightCount, 2);
    EXPECT_EQ(Stem(0, 3).topBeams.leftCount, 2);
    EXPECT_EQ(Stem(0, 1).topBeams.rightCount, 1);
}

TEST_F(BeamLocatorTest, ABeamAcrossTwoStaves)
{
    // The upper staff's stem hangs down to the beam between the staves,
    // the lower staff's stands up to it: one beam, exported on the staff
    // met first, joining the upper stem's bottom and the lower one's top.
    Draw({test::DrawnStem(200, 200, 340), test::DrawnStem(300, 330, 500), DrawnBeam(200, 330, 303, 330)},
         {150, 450});
    EXPECT_EQ(Recognize({{0, 200, 200, 340}, {1, 300, 330, 500}}, 2),
              (std::vector<std::string>{"SetCursorToStave 0 0", "AddBeam 0 330 330", "AddBeamedStem 0 199 5 0 true null",
                                        "AddBeamedStem 0 299 5 0 true null"}));
    ASSERT_EQ(Beams().GetBeamCount(), 1);
    EXPECT_EQ(Entries(0), (std::vector<std::vector<int>>{{0, 0, 1}, {1, 0, 0}}));
}

} // namespace
} // namespace ov
