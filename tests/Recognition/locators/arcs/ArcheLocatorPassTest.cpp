#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/ArcCurves.h"
#include "Recognition/locators/ArcTestPage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/arcs/Tuplet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::CArcPage;
using test::DrawnArc;

class ArcheLocatorPassTest : public testing::Test {
protected:
    void Draw(std::vector<test::SDrawnSymbol> symbols = {}, std::vector<int> tops = {600})
    {
        ASSERT_TRUE(m_page.Draw(std::move(tops), {}, std::move(symbols)));
    }
    CArcheLocator& Arcs() { return m_page.Arcs(); }
    // An arc record of staff 0 appended to the locator.
    CArcheInfo& Add(int kind, int side, const CRect& rect, CPoint left, CPoint right, int staff = 0)
    {
        auto* arc = new CArcheInfo(Arcs().m_pPage, &m_page.m_page);
        arc->kind = kind;
        arc->side = side;
        arc->rect = rect;
        arc->leftEnd = left;
        arc->rightEnd = right;
        arc->staff = staff;
        arc->UpdateBox();
        Arcs().m_arcs.Add(arc);
        return *arc;
    }
    // The log without the cursor moves: each creator's name, with " true"
    // for slurs allowed or a crescendo.
    static std::vector<std::string> Made(const test::CRecordingBuilder& builder)
    {
        std::vector<std::string> made;
        for (const std::string& line : builder.m_log) {
            if (line.rfind("SetCursorToStave", 0) != 0)
                made.push_back(line.substr(0, line.find(' ')) + (line.find(" true") != std::string::npos ? " true" : ""));
        }
        return made;
    }
    CArcPage m_page;
};

TEST_F(ArcheLocatorPassTest, ARunOnAStaffLineOrInsideAFoundArcIsNotTraced)
{
    Draw();
    // Lines 2 thick at 600, 625 ...; line ink 10 gives a tolerance of 2.
    EXPECT_FALSE(Arcs().DispatchRun(CRect(300, 627, 400, 627), true));
    EXPECT_FALSE(Arcs().DispatchRun(CRect(300, 673, 400, 673), false));
    EXPECT_TRUE(Arcs().DispatchRun(CRect(300, 612, 400, 612), true));
    Add(kArcSlur, kArcOver, CRect(350, 500, 450, 520), {300, 560}, {500, 560});
    EXPECT_FALSE(Arcs().DispatchRun(CRect(440, 510, 480, 510), true));
    EXPECT_TRUE(Arcs().DispatchRun(CRect(460, 510, 480, 510), true));
}

TEST_F(ArcheLocatorPassTest, ThePassTracesTheArcsOfEveryStaffBandOnce)
{
    // A slur above the first staff and a tie under the second.
    Draw(test::JoinedArcs(DrawnArc(300, 560, 500, 585, 520), DrawnArc(300, 940, 500, 942, 975)), {600, 800});
    Arcs().RunPass(&m_page.m_table);
    ASSERT_EQ(Arcs().m_arcs.GetSize(), 2);
    EXPECT_EQ(Arcs().m_arcs[0]->kind, kArcSlur);
    EXPECT_EQ(Arcs().m_arcs[0]->side, kArcOver);
    EXPECT_EQ(Arcs().m_arcs[0]->staff, 0);
    EXPECT_EQ(Arcs().m_arcs[1]->kind, kArcTie);
    EXPECT_EQ(Arcs().m_arcs[1]->side, kArcUnder);
    EXPECT_EQ(Arcs().m_arcs[1]->staff, 1);
}

TEST_F(ArcheLocatorPassTest, TheBandsReachTwoStaffHeightsAboveTheFirstStaffAndThreeBelowItsTop)
{
    // The staff's top line at 500, its height 100: the band spans rows 300
    // to 800.
    struct SCase {
        int ends;
        int apex;
        int arcs;
    };
    for (const SCase& c : {SCase{290, 250, 0}, SCase{360, 320, 1}, SCase{760, 790, 1}, SCase{815, 850, 0}}) {
        Draw(DrawnArc(300, c.ends, 500, c.ends + 2, c.apex), {500});
        Arcs().RunPass(&m_page.m_table);
        EXPECT_EQ(Arcs().m_arcs.GetSize(), c.arcs) << c.apex;
        Arcs().RemoveAll();
    }
}

TEST_F(ArcheLocatorPassTest, ASeparationMarkEndsTheBandsAtTheStaffHeights)
{
    // Staves at 150 and 850 (height 100): shared, the bands meet at row
    // 550; with the second staff marked as separate, the first band ends
    // 3H below its top (450) and the second begins 2H above its own (650),
    // so an arc at rows 470 .. 532 between them is met by neither.
    for (const bool separated : {false, true}) {
        Draw(DrawnArc(300, 470, 500, 472, 530), {150, 850});
        m_page.m_table.staves[1].ossiaMark = separated ? 1 : 0;
        Arcs().RunPass(&m_page.m_table);
        EXPECT_EQ(Arcs().m_arcs.GetSize(), separated ? 0 : 1) << separated;
        Arcs().RemoveAll();
    }
}

TEST_F(ArcheLocatorPassTest, TheCleanUpRemovesClosedFigures)
{
    Draw();
    // An over- and an under-arc whose left ends lie 9 pixels apart go
    // together; ends 10 apart stay.
    Add(kArcSlur, kArcOver, CRect(350, 500, 450, 505), {300, 540}, {500, 540});
    Add(kArcSlur, kArcUnder, CRect(350, 575, 450, 580), {309, 540}, {560, 540});
    Add(kArcSlur, kArcOver, CRect(350, 800, 450, 805), {300, 840}, {500, 840});
    Add(kArcSlur, kArcUnder, CRect(350, 875, 450, 880), {310, 840}, {600, 840});
    // A hairpin takes no part.
    Add(kArcCrescendo, kArcUnder, CRect(300, 840, 500, 850), {300, 845}, {500, 845});
    EXPECT_TRUE(Arcs().CleanUpArcs());
    ASSERT_EQ(Arcs().m_arcs.GetSize(), 3);
    EXPECT_EQ(Arcs().m_arcs[0]->rect.top, 800);
    EXPECT_EQ(Arcs().m_arcs[1]->rect.top, 875);
    EXPECT_EQ(Arcs().m_arcs[2]->kind, kArcCrescendo);

    // An under-arc above the first staff takes the over-arcs inside it.
    Arcs().RemoveAll();
    Add(kArcSlur, kArcUnder, CRect(300, 520, 500, 530), {200, 480}, {600, 480});
    Add(kArcSlur, kArcOver, CRect(350, 490, 450, 495), {320, 510}, {480, 510});
    Add(kArcSlur, kArcOver, CRect(350, 400, 650, 405), {320, 440}, {680, 440});
    EXPECT_TRUE(Arcs().CleanUpArcs());
    ASSERT_EQ(Arcs().m_arcs.GetSize(), 1);
    EXPECT_EQ(Arcs().m_arcs[0]->rect.right, 650);
}

TEST_F(ArcheLocatorPassTest, TiesGoBeforeSlursAndAnArcBetweenTwoTiesIsDropped)
{
    Draw();
    const CArcheInfo& slur = Add(kArcSlur, kArcOver, CRect(350, 500, 450, 505), {300, 540}, {500, 560});
    const CArcheInfo& tie = Add(kArcSlur, kArcOver, CRect(620, 500, 680, 505), {600, 540}, {700, 542});
    // Between a tie above and a tie below it.
    Add(kArcSlur, kArcOver, CRect(620, 560, 680, 565), {600, 580}, {700, 582});
    const CArcheInfo& below = Add(kArcSlur, kArcOver, CRect(620, 620, 680, 625), {600, 640}, {700, 642});
    test::CRecordingBuilder builder;
    builder.m_tieBoxes = {tie.box, below.box};
    builder.m_makesSlurs = true;
    Arcs().ExportAll(builder, 0);
    EXPECT_EQ(Made(builder), (std::vector<std::string>{"AddSlurOrTie", "AddSlurOrTie", "AddSlurOrTie",
                                                       "AddSlurOrTie", "AddSlurOrTie true", "AddSlurOrTie"}));
    EXPECT_EQ(slur.kind, kArcSlur);
    EXPECT_EQ(slur.exported, 1);
    EXPECT_EQ(tie.kind, kArcTie);
    EXPECT_EQ(Arcs().m_arcs[2]->exported, 0);
    // Every arc went out in the builder's recognition-export state, which
    // is put back afterwards.
    EXPECT_EQ(builder.m_arcExportStates, std::vector<bool>(6, true));
    EXPECT_FALSE(builder.IsRecognitionExport());
}

TEST_F(ArcheLocatorPassTest, HairpinsCountAsExportedAndADuplicateIsNot)
{
    Draw();
    Add(kArcCrescendo, kArcOver, CRect(300, 500, 500, 530), {300, 515}, {500, 515});
    // Within the first, more than half of it: a duplicate.
    Add(kArcCrescendo, kArcOver, CRect(320, 505, 480, 525), {320, 515}, {480, 515});
    // The other kind over the same place is none.
    Add(kArcDecrescendo, kArcOver, CRect(320, 505, 480, 525), {320, 515}, {480, 515});
    test::CRecordingBuilder builder;
    Arcs().ExportAll(builder, 0);
    EXPECT_EQ(Made(builder), (std::vector<std::string>{"AddHairpin true", "AddHairpin"}));
    EXPECT_EQ(Arcs().m_arcs[0]->exported, 1);
    EXPECT_EQ(Arcs().m_arcs[1]->exported, 0);
    EXPECT_EQ(Arcs().m_arcs[2]->exported, 1);
}

TEST_F(ArcheLocatorPassTest, AStaffTheBuilderRefusesSkipsItsArcs)
{
    Draw();
    Add(kArcSlur, kArcOver, CRect(350, 500, 450, 505), {300, 540}, {500, 560}, 3);
    Add(kArcCrescendo, kArcOver, CRect(300, 500, 500, 530), {300, 515}, {500, 515}, 3);
    Add(kArcSlur, kArcOver, CRect(350, 500, 450, 505), {300, 540}, {500, 560}, 1);
    test::CRecordingBuilder builder(2);
    builder.m_makesSlurs = true;
    Arcs().ExportAll(builder, 0);
    EXPECT_EQ(Made(builder), (std::vector<std::string>{"AddSlurOrTie", "AddSlurOrTie true"}));
    EXPECT_EQ(Arcs().m_arcs[1]->exported, 0);
}

TEST_F(ArcheLocatorPassTest, BandRowZeroIsNeverTheBottomOfAnUnderArc)
{
    // An under-arc below the staff whose lowest rows are 780 .. 783.
    Draw(DrawnArc(300, 740, 500, 742, 780));
    ASSERT_TRUE(Arcs().SetCurrentStaff(0));
    Arcs().ScanBand(CRect(100, 783, 900, 850));
    EXPECT_EQ(Arcs().m_arcs.GetSize(), 0);
    Arcs().ScanBand(CRect(100, 770, 900, 850));
    ASSERT_EQ(Arcs().m_arcs.GetSize(), 1);
    EXPECT_EQ(Arcs().m_arcs[0]->side, kArcUnder);
}

TEST_F(ArcheLocatorPassTest, TheTupletOptionComesFromTheRecognitionOptions)
{
    Draw();
    EXPECT_TRUE(Arcs().TupletsOn());
    SRecognitionOptions options;
    options.recognizeTuplets = false;
    m_page.m_recognizer.SetOptions(options);
    EXPECT_FALSE(Arcs().TupletsOn());
}

TEST_F(ArcheLocatorPassTest, LineEndsFollowAThinLineAndBridgeSmallGapsWhenAsked)
{
    // A line 2 thick over columns 200 .. 399 at rows 400 .. 401, broken by
    // a 2-column gap at 250 and a 4-column gap at 350, then a thick block.
    Draw();
    ASSERT_TRUE(m_page.Draw({600}, {QRect(200, 400, 50, 2), QRect(252, 400, 98, 2), QRect(354, 400, 46, 2)}));
    ASSERT_TRUE(Arcs().SetCurrentStaff(0));
    CRect line(300, 400, 320, 401);
    CPoint left;
    CPoint right;
    Arcs().ExtendLineEnds(line, false, &left, &right);
    EXPECT_EQ(line.left, 252);
    EXPECT_EQ(line.right, 350);
    line = CRect(300, 400, 320, 401);
    Arcs().ExtendLineEnds(line, true, &left, &right);
    EXPECT_EQ(line.left, 200);
    EXPECT_EQ(line.right, 400);
    EXPECT_EQ(right, CPoint(400, 401));
    EXPECT_EQ(left, CPoint(200, 400));
}

TEST_F(ArcheLocatorPassTest, LineEndsStepOverCornersOfALineInRowSteps)
{
    // A thin line on a turned page set straight: pieces one row thick over
    // columns 200 .. 349, each a row below the last, touching at corners.
    Draw();
    ASSERT_TRUE(m_page.Draw({600}, {QRect(200, 400, 50, 1), QRect(250, 401, 50, 1), QRect(300, 402, 50, 1)}));
    ASSERT_TRUE(Arcs().SetCurrentStaff(0));
    CRect line(260, 401, 280, 401);
    CPoint left;
    CPoint right;
    Arcs().ExtendLineEnds(line, false, &left, &right);
    EXPECT_EQ(line.left, 200);
    EXPECT_EQ(line.right, 350);
    EXPECT_EQ(left, CPoint(200, 400));
    EXPECT_EQ(right, CPoint(350, 403));
}

TEST_F(ArcheLocatorPassTest, ABeamsNumberBandLiesTwoSpacesBeyondItsStems)
{
    Draw();
    CLocStave& stave = *m_page.m_page.GetStave(0);
    for (const int left : {300, 400, 500}) {
        CLocStem stem(&m_page.m_page);
        stem.stemRect = CRect(left, left == 400 ? 520 : 540, left + 3, 660);
        stave.InsertStem(stave.GetStemCount(), stem);
    }
    CLocBeamPage beam(&m_page.m_page);
    for (int m = 0; m < 3; ++m)
        beam.AddStem(0, m, 0);
    m_page.m_page.m_beams.InsertBeam(beam);
    // Stems reaching into the columns: their lowest bottom; two spaces.
    CRect band(390, 0, 420, 0);
    Arcs().GetBeamNumberBand(band, 0);
    EXPECT_EQ(band, CRect(390, 660, 420, 710));
    // A beam at the stems' bottoms: above the highest top of the stems
    // there, or of all of them when none reaches the columns.
    m_page.m_page.m_beams.GetBeam(0).SetStem(2, 0, 2, 1);
    band = CRect(490, 0, 520, 0);
    Arcs().GetBeamNumberBand(band, 0);
    EXPECT_EQ(band, CRect(490, 490, 520, 540));
    band = CRect(600, 0, 700, 0);
    Arcs().GetBeamNumberBand(band, 0);
    EXPECT_EQ(band, CRect(600, 470, 700, 520));
}

// Tuplets of staff 0 on one side: origin, rectangle, number rectangle.
CTuplet* MakeTuplet(CLocPage& store, int origin, const CRect& rect, const CRect& number, int side = -1)
{
    auto* tuplet = new CTuplet(nullptr, &store);
    tuplet->origin = origin;
    tuplet->side = side;
    tuplet->SetLeftPart(CRect(rect.left, rect.top, rect.left + 10, rect.bottom));
    tuplet->SetRightPart(CRect(rect.right - 10, rect.top, rect.right, rect.bottom));
    tuplet->numberRect = number;
    return tuplet;
}

TEST_F(ArcheLocatorPassTest, TupletQueriesAndDuplicates)
{
    Draw();
    CLocPage& store = m_page.m_page;
    CArcheLocator& arcs = Arcs();
    // 0: a bracket; 1: a beam number meeting it; 2: an arc tuplet meeting
    // both; 3: a second bracket meeting the first; 4: unconfirmed.
    arcs.m_tuplets.Add(MakeTuplet(store, kTupletFromBracket, CRect(300, 500, 400, 510), CRect(340, 495, 360, 515)));
    arcs.m_tuplets.Add(MakeTuplet(store, kTupletFromBeam, CRect(300, 500, 400, 510), CRect(345, 495, 365, 515)));
    arcs.m_tuplets.Add(MakeTuplet(store, kTupletFromArc, CRect(300, 500, 400, 510), CRect()));
    arcs.m_tuplets.Add(MakeTuplet(store, kTupletFromBracket, CRect(300, 500, 400, 510), CRect(350, 495, 370, 515)));
    arcs.m_tuplets.Add(MakeTuplet(store, kTupletUnconfirmed, CRect(600, 500, 700, 510), CRect(640, 495, 660, 515)));
    EXPECT_FALSE(arcs.IsTupletDuplicate(0));
    // A beam number meets the bracket; an arc tuplet meets all of them; a
    // later bracket meets the earlier one.
    EXPECT_TRUE(arcs.IsTupletDuplicate(1));
    EXPECT_TRUE(arcs.IsTupletDuplicate(2));
    EXPECT_TRUE(arcs.IsTupletDuplicate(3));
    EXPECT_FALSE(arcs.IsTupletDuplicate(7));
    EXPECT_TRUE(arcs.IsTupletUsable(0));
    EXPECT_FALSE(arcs.IsTupletUsable(4));
    EXPECT_EQ(arcs.FindTupletNumberAt(CRect(342, 498, 358, 512)), arcs.m_tuplets[0]);
    EXPECT_EQ(arcs.FindTupletNumberAt(CRect(642, 498, 658, 512)), nullptr);
    // Only a usable beam tuplet is dropped.
    arcs.DropBeamTupletAt(CRect(347, 498, 363, 512));
    EXPECT_EQ(arcs.m_tuplets.GetSize(), 5);
    // A pedal line under the bracket makes it unusable.
    store.m_longPedals.AddLongPedal(0, CRect(290, 505, 410, 520), {});
    EXPECT_FALSE(arcs.IsTupletUsable(0));
    EXPECT_TRUE(arcs.IsNearTuplet(CRect(295, 495, 405, 515)));
    EXPECT_FALSE(arcs.IsNearTuplet(CRect(280, 495, 405, 515)));
}

TEST_F(ArcheLocatorPassTest, TupletsGoOutByOriginAtTheirStaff)
{
    Draw();
    CLocPage& store = m_page.m_page;
    Arcs().m_tuplets.Add(MakeTuplet(store, kTupletFromArc, CRect(600, 500, 700, 510), CRect(640, 495, 660, 515)));
    Arcs().m_tuplets.Add(MakeTuplet(store, kTupletFromBeam, CRect(300, 760, 400, 770), CRect(), 1));
    Arcs().m_tuplets.Add(MakeTuplet(store, kTupletFromBracket, CRect(100, 500, 200, 510), CRect(140, 495, 160, 515)));
    test::CRecordingBuilder builder;
    Arcs().ExportAll(builder, 0);
    // Staff height 100: the rectangle goes 50 down (hooks down) or its
    // bottom 50 up (hooks up).
    EXPECT_EQ(builder.m_log, (std::vector<std::string>{
                                 "SetCursorToStave 0 0", "AddTuplet 0 [100 500 200 560] 3", "SetCursorToStave 0 0",
                                 "AddTuplet 0 [300 760 400 720] 3", "SetCursorToStave 0 0",
                                 "AddTuplet 0 [600 500 700 560] 3"}));
}

} // namespace
} // namespace ov
