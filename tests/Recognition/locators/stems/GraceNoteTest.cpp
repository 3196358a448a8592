#include "Recognition/locators/stems/LocStem.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/SmallLocators.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// The stem page's staff (space 20, lines 2 thick every 20 rows from row
// 300), head widths 20; a stroke 3 columns wide from column 460.
class GraceNoteTest : public testing::Test, protected test::CStemPage {
protected:
    void SetUp() override
    {
        m_page.SetHeadBoxClassifier([this](const ImageRecord&) {
            ++m_cutouts;
            return m_answer;
        });
    }
    // The grace note: a stroke over rows 320 .. 355 with a small black
    // head at its foot; the main note a block left of its stem.
    std::vector<test::SDrawnSymbol> GraceAndNote() const
    {
        test::SDrawnSymbol head = test::DrawnBar(test::EDrawnSymbol::FilledHead, 454, 358, 0, 0, 16);
        head.size2 = 12;
        return {test::DrawnStem(460, 320, 356), head, test::DrawnRule(480, 351, 500, 18),
                test::DrawnStem(500, 250, 370)};
    }
    CLocStem MainStem()
    {
        CLocStem stem = MakeStem(500, 250, 503, 370);
        stem.bounds = CRect(480, 250, 503, 370);
        TLocNote& note = stem.GetNote(stem.noteCount++);
        note.found = 1;
        note.leftSide = 1;
        note.filled = 1;
        note.position = 130;
        note.headRect = CRect(480, 351, 500, 369);
        stem.leftNotes = 1;
        stem.SortNotes();
        stem.UpdateNoteBounds();
        return stem;
    }

    char m_answer = '2';
    int m_cutouts = 0;
};

TEST_F(GraceNoteTest, StrokeHeights)
{
    // Region 40 columns over the staff's rows; the stroke from row 330.
    struct SCase {
        const char* name;
        std::vector<test::SDrawnSymbol> symbols;
        bool found;
    };
    const std::vector<SCase> cases = {
        {"1.5 spaces", {test::DrawnStem(460, 330, 360)}, true},
        {"1.4 spaces", {test::DrawnStem(460, 330, 358)}, false},
        {"3 spaces", {test::DrawnStem(460, 310, 370)}, true},
        {"3 spaces, growing past 3.5 at its foot",
         {test::DrawnStem(460, 310, 370), test::DrawnRule(451, 370, 460, 16)},
         false},
        // The steep stroke of a rest's zigzag or a clef's body: as tall,
        // but no row of it as thin as a stem.
        {"3 spaces, 10 columns thick", {test::DrawnBar(test::EDrawnSymbol::Stem, 456, 310, 0, 370, 10)}, false},
        {"3 spaces, thin over half a space only",
         {test::DrawnStem(460, 310, 370), test::DrawnBar(test::EDrawnSymbol::Stem, 455, 321, 0, 370, 10)},
         false},
        {"3 spaces, thin over a space",
         {test::DrawnStem(460, 310, 370), test::DrawnBar(test::EDrawnSymbol::Stem, 455, 331, 0, 370, 10)},
         true},
        {"nothing", {}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Draw(c.symbols));
        CRect region(440, 300, 480, 382);
        EXPECT_EQ(FindGraceStroke(Rle(), region, Params()), c.found);
        if (c.found) {
            EXPECT_EQ(region.left, 450);
            EXPECT_EQ(region.right, 471);
            EXPECT_EQ(region.top, c.symbols[0].y);
        }
    }
}

TEST_F(GraceNoteTest, AGraceNoteBeforeANote)
{
    ASSERT_TRUE(Draw(GraceAndNote()));
    const CLocStem stem = MainStem();
    CLocMgrGraceNotes& graces = m_page.m_graceNotes;
    EXPECT_EQ(stem.FindGraceNote(graces, Params()), 1);
    ASSERT_EQ(m_cutouts, 1);
    ASSERT_EQ(graces.GetCount(), 1);
    const auto& item = static_cast<const TLocMgrGraceNoteItem&>(*graces.GetAt(0));
    EXPECT_EQ(item.staff, 0);
    EXPECT_EQ(item.rect.left, 450);
    EXPECT_EQ(item.rect.top, 320);
    ASSERT_EQ(item.stems.size(), 1u);
    const CLocStem& grace = item.stems[0];
    ASSERT_EQ(grace.noteCount, 1);
    EXPECT_EQ(grace.notes[0].accidentalKind, 255);
    EXPECT_EQ(grace.notes[0].accidentalValue, 0);
    EXPECT_EQ(grace.notes[0].headRect, item.rect);
    EXPECT_EQ(grace.stemRect, item.rect);
    // The head at the region's foot, on the fourth line (row 360).
    EXPECT_EQ(grace.notes[0].position, 130);

    // A second look finds the same place taken.
    EXPECT_EQ(stem.FindGraceNote(graces, Params()), 0);
    EXPECT_EQ(graces.GetCount(), 1);
}

TEST_F(GraceNoteTest, RefusedGraceNotes)
{
    ASSERT_TRUE(Draw(GraceAndNote()));
    // The classifier's "0".
    m_answer = '0';
    EXPECT_EQ(MainStem().FindGraceNote(m_page.m_graceNotes, Params()), 0);
    EXPECT_EQ(m_cutouts, 1);
    EXPECT_EQ(m_page.m_graceNotes.GetCount(), 0);
    // Bounds beginning less than 5 columns from the page's left edge.
    m_answer = '2';
    CLocStem edge = MainStem();
    edge.bounds.left = 4;
    EXPECT_EQ(edge.FindGraceNote(m_page.m_graceNotes, Params()), 0);
    EXPECT_EQ(m_cutouts, 1);
    // Without a page image no cut-out is made and nothing is found.
    ImageRecord* image = m_recognizer.m_pPage;
    m_recognizer.m_pPage = nullptr;
    EXPECT_EQ(MainStem().FindGraceNote(m_page.m_graceNotes, Params()), 0);
    m_recognizer.m_pPage = image;
    EXPECT_EQ(m_page.m_graceNotes.GetCount(), 0);
}

TEST_F(GraceNoteTest, TheStemOfABeamedNoteIsNoGraceNote)
{
    // The stroke is the stem of a beamed note before this one: a head near
    // the beam leaves that stem as short as a grace note's, whether the
    // beam joins it to this note or it ends a group before this note's.
    // Or it is a piece of a flagged note's longer stem: the rows searched
    // (this note's, a space higher) cut it, or a scan's break does.
    struct SCase {
        const char* name;
        int neighbourEnd; // -1: no beam
        bool neighbourRight;
        int mainEnd;
        int neighbourTop;
    };
    const std::vector<SCase> cases = {
        {"beamed to the note at their tops", 0, true, 0, 320},
        {"beamed to the note at their feet", 1, true, 1, 320},
        {"beamed on its right at its foot, the note at its top", 1, true, 0, 320},
        {"the last of a group before the note", 0, false, -1, 320},
        {"the last of a group at its foot", 1, false, -1, 320},
        {"no beam, a stem longer than three and a half spaces", -1, false, -1, 285},
    };
    ASSERT_TRUE(Draw(GraceAndNote()));
    CLocStave& stave = *m_page.GetStave(0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (stave.GetStemCount() > 0)
        stave.RemoveStem(0);
        m_page.m_graceNotes.RemoveAll();
        m_cutouts = 0;
        CLocStem neighbour = MakeStem(460, c.neighbourTop, 463, 356);
        if (c.neighbourEnd >= 0 && c.neighbourRight)
            neighbour.GetEndBeams(c.neighbourEnd).rightCount = 1;
        else if (c.neighbourEnd >= 0)
            neighbour.GetEndBeams(c.neighbourEnd).leftCount = 1;
        stave.InsertStem(0, neighbour);
        CLocStem own = MainStem();
        if (c.mainEnd >= 0)
            own.GetEndBeams(c.mainEnd).leftCount = 1;
        stave.InsertStem(1, own);
        EXPECT_EQ(own.FindGraceNote(m_page.m_graceNotes, Params()), 0);
        EXPECT_EQ(m_cutouts, 0);
        EXPECT_EQ(m_page.m_graceNotes.GetCount(), 0);
    }

    // A stem there that no beam leaves (the grace note's own, found as a
    // stem by the stem pass) is offered.
    while (stave.GetStemCount() > 0)
        stave.RemoveStem(0);
    m_page.m_graceNotes.RemoveAll();
    stave.InsertStem(0, MakeStem(460, 320, 463, 356));
    CLocStem own = MainStem();
    own.topBeams.leftCount = 1;
    stave.InsertStem(1, own);
    EXPECT_EQ(own.FindGraceNote(m_page.m_graceNotes, Params()), 1);
}

TEST_F(GraceNoteTest, TheCurlOfAClefBeforeTheNoteIsNoGraceNote)
{
    // A treble clef's curl just before a staff's first note stands where a
    // grace note's stem would, as tall and as thin: where a clef was found,
    // the stroke is the clef's.
    ASSERT_TRUE(Draw(GraceAndNote()));
    m_page.m_clefs.AddItem(0, CRect(430, 290, 472, 400), 1);
    EXPECT_EQ(MainStem().FindGraceNote(m_page.m_graceNotes, Params()), 0);
    EXPECT_EQ(m_cutouts, 0);
    EXPECT_EQ(m_page.m_graceNotes.GetCount(), 0);
}

TEST_F(GraceNoteTest, TheStemOfTheOtherVoicesQuarterIsNoGraceNote)
{
    // Two voices on one staff: the upper voice's quarter stands over this
    // note's head, its stem just left of this note's and as short as a
    // grace note's. A stem there holding a head as wide as the staff's
    // (20) is that quarter's, no grace note; one holding a small head (the
    // grace note's own, 16 wide, taken by the head pass) is offered.
    struct SCase {
        const char* name;
        int headWidth;
        int found;
    };
    const std::vector<SCase> cases = {
        {"a head of the staff's width", 20, 0},
        {"a head of 18 columns", 18, 0},
        {"a small head", 16, 1},
        {"no head", 0, 1},
    };
    ASSERT_TRUE(Draw(GraceAndNote()));
    CLocStave& stave = *m_page.GetStave(0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (stave.GetStemCount() > 0)
            stave.RemoveStem(0);
        m_page.m_graceNotes.RemoveAll();
        CLocStem quarter = MakeStem(460, 320, 463, 356);
        if (c.headWidth > 0) {
            TLocNote& note = quarter.GetNote(quarter.noteCount++);
            note.found = 1;
            note.leftSide = 1;
            note.filled = 1;
            note.position = 130;
            note.headRect = CRect(463 - c.headWidth, 350, 463, 366);
            quarter.leftNotes = 1;
            quarter.UpdateNoteBounds();
        }
        stave.InsertStem(0, quarter);
        CLocStem own = MainStem();
        stave.InsertStem(1, own);
        EXPECT_EQ(own.FindGraceNote(m_page.m_graceNotes, Params()), c.found);
        EXPECT_EQ(m_page.m_graceNotes.GetCount(), c.found);
    }
}

TEST_F(GraceNoteTest, ThePagePassRemovesTheHeadsTakenForTheGraceNote)
{
    ASSERT_TRUE(Draw(GraceAndNote()));
    CLocStave& stave = *m_page.GetStave(0);
    // The main stem, and a stem whose only head is the grace note's.
    stave.InsertStem(0, MainStem());
    CLocStem taken = MakeStem(463, 320, 465, 356);
    TLocNote& note = taken.GetNote(taken.noteCount++);
    note.found = 1;
    note.headRect = CRect(449, 352, 465, 364);
    taken.rightNotes = 0;
    taken.leftNotes = 1;
    note.leftSide = 1;
    stave.InsertStem(1, taken);
    m_page.RemoveNotesUnderGraceNotes();
    ASSERT_EQ(m_page.m_graceNotes.GetCount(), 1);
    ASSERT_EQ(stave.GetStemCount(), 1);
    EXPECT_EQ(stave.GetStem(0).stemRect.left, 500);
    EXPECT_EQ(stave.GetStem(0).noteCount, 1);
}

TEST_F(GraceNoteTest, ASmallGroupUnderAThinBeamIsGraceNotes)
{
    // Two beamed stems before a main note, their heads at positions 130
    // and 132, the first one's bounds reaching along the beam to the
    // second. Only a beam thinner than the staff's (10) joining heads
    // narrower than its filled heads (20) makes them grace notes; a normal
    // group read narrow or thin on one count stays as it is.
    struct SCase {
        const char* name;
        int beamThickness;
        int headWidth;
        bool grace;
    };
    const std::vector<SCase> cases = {
        {"thin beam, small heads", 7, 14, true},
        {"thin beam, heads seven eighths wide", 8, 17, true},
        {"normal beam, small heads", 10, 14, false},
        {"thin beam, heads nine tenths wide", 7, 18, false},
    };
    ASSERT_TRUE(Draw({}));
    CLocStave& stave = *m_page.GetStave(0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (stave.GetStemCount() > 0)
            stave.RemoveStem(0);
        m_page.m_beams.RemoveAll();
        m_page.m_graceNotes.RemoveAll();
        m_page.m_trash.RemoveAll();
        const int positions[2] = {130, 132};
        for (int i = 0; i < 2; ++i) {
            const int x = 400 + 30 * i;
            CLocStem stem = MakeStem(x, 300, x + 2, 350 - 10 * i);
            TLocNote& note = stem.GetNote(stem.noteCount++);
            note.found = 1;
            note.filled = 1;
            note.leftSide = 1;
            note.position = positions[i];
            note.headRect = CRect(x - c.headWidth, 340 - 10 * i, x, 352 - 10 * i);
            stem.leftNotes = 1;
            stem.SortNotes();
            stem.UpdateNoteBounds();
            stem.UpdateBounds(true);
            // The first stem's bounds reach along the beam lines to the
            // second stem.
            if (i == 0)
                stem.bounds.right = 432;
            stave.InsertStem(i, stem);
        }
        stave.InsertStem(2, MainStem());
        CLocBeamPage beam(&m_page);
        beam.SetLine(Line(400, 300, 432, 300, c.beamThickness));
        beam.AddStem(0, 0, 0);
        beam.AddStem(0, 1, 0);
        m_page.m_beams.InsertBeam(beam);

        m_page.TakeSmallBeamedGroupsAsGraceNotes();
        if (!c.grace) {
            EXPECT_EQ(stave.GetStemCount(), 3);
            EXPECT_EQ(m_page.m_beams.GetBeamCount(), 1);
            EXPECT_EQ(m_page.m_graceNotes.GetCount(), 0);
            EXPECT_EQ(m_page.m_trash.GetCount(), 0);
            continue;
        }
        // The main stem alone stays, the beam goes with the group's stems,
        // and each stem's head is a grace note at its place.
        ASSERT_EQ(stave.GetStemCount(), 1);
        EXPECT_EQ(stave.GetStem(0).stemRect.left, 500);
        EXPECT_EQ(m_page.m_beams.GetBeamCount(), 0);
        ASSERT_EQ(m_page.m_graceNotes.GetCount(), 2);
        EXPECT_EQ(m_page.m_trash.GetCount(), 1);
        for (int i = 0; i < 2; ++i) {
            const auto& item = static_cast<const TLocMgrGraceNoteItem&>(*m_page.m_graceNotes.GetAt(i));
            EXPECT_EQ(item.staff, 0);
            EXPECT_EQ(item.rect.left, 400 + 30 * i - c.headWidth);
            ASSERT_EQ(item.stems.size(), 1u);
            ASSERT_EQ(item.stems[0].noteCount, 1);
            EXPECT_EQ(item.stems[0].GetNote(0).position, positions[i]);
        }
    }
}

TEST_F(GraceNoteTest, ASmallFlaggedNoteBeforeANoteIsAGraceNote)
{
    // An up stem over rows 306 .. 349 (2.2 spaces) with a filled head 14
    // wide at its foot (position 130) and two flags, the main note's head
    // 19 columns right of it. Unslashed it is an appoggiatura of its
    // flags' length, but never longer than half its main note; a stroke
    // crossing its stem makes it an acciaccatura. A head as wide as the
    // staff's, a long or beamed or flagless stem, or no note close to its
    // right leaves the stem a normal note.
    struct SCase {
        const char* name;
        int headWidth;
        int stemTop;
        int flags;
        int mainFlags;
        int mainLeft;
        bool beamed;
        bool slashed;
        bool grace;
        bool appoggiatura;
        int lengthCode;
    };
    const std::vector<SCase> cases = {
        {"a small sixteenth", 14, 306, 2, 0, 480, false, false, true, true, 6},
        {"one flag before an eighth: half the eighth", 14, 306, 1, 1, 480, false, false, true, true, 6},
        {"one flag before a quarter", 14, 306, 1, 0, 480, false, false, true, true, 5},
        {"slashed", 14, 306, 1, 0, 480, false, true, true, false, 5},
        {"a head as wide as the staff's", 20, 306, 2, 0, 480, false, false, false, false, 0},
        {"a stem of 3.5 spaces", 14, 280, 2, 0, 480, false, false, false, false, 0},
        {"no flag", 14, 306, 0, 0, 480, false, false, false, false, 0},
        {"beamed", 14, 306, 2, 0, 480, true, false, false, false, 0},
        {"no note close to its right", 14, 306, 2, 0, 560, false, false, false, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SDrawnSymbol head = test::DrawnBar(test::EDrawnSymbol::FilledHead, 452, 350, 0, 0, c.headWidth);
        head.size2 = 12;
        std::vector<test::SDrawnSymbol> symbols = {test::DrawnStem(458, c.stemTop, 350), head};
        if (c.slashed)
            symbols.push_back(test::DrawnBar(test::EDrawnSymbol::Beam, 446, 330, 470, 316, 3));
        ASSERT_TRUE(Draw(symbols));
        CLocStave& stave = *m_page.GetStave(0);
        while (stave.GetStemCount() > 0)
            stave.RemoveStem(0);
        m_page.m_graceNotes.RemoveAll();
        m_page.m_trash.RemoveAll();
        CLocStem grace = MakeStem(458, c.stemTop, 461, 350);
        TLocNote& note = grace.GetNote(grace.noteCount++);
        note.found = 1;
        note.filled = 1;
        note.leftSide = 1;
        note.position = 130;
        note.headRect = CRect(459 - c.headWidth, 344, 459, 356);
        grace.leftNotes = 1;
        grace.flagCount = c.flags;
        if (c.beamed)
            grace.topBeams.rightCount = 1;
        grace.SortNotes();
        grace.UpdateNoteBounds();
        stave.InsertStem(0, grace);
        CLocStem main = MainStem();
        main.flagCount = c.mainFlags;
        main.GetNote(0).headRect.OffsetRect(c.mainLeft - 480, 0);
        stave.InsertStem(1, main);

        m_page.TakeSmallLoneNotesAsGraceNotes();
        if (!c.grace) {
            EXPECT_EQ(stave.GetStemCount(), 2);
            EXPECT_EQ(m_page.m_graceNotes.GetCount(), 0);
            EXPECT_EQ(m_page.m_trash.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(stave.GetStemCount(), 1);
        EXPECT_EQ(stave.GetStem(0).stemRect.left, 500);
        ASSERT_EQ(m_page.m_graceNotes.GetCount(), 1);
        EXPECT_EQ(m_page.m_trash.GetCount(), 1);
        const auto& item = static_cast<const TLocMgrGraceNoteItem&>(*m_page.m_graceNotes.GetAt(0));
        EXPECT_EQ(item.staff, 0);
        EXPECT_EQ(item.appoggiatura, c.appoggiatura);
        EXPECT_EQ(item.lengthCode, c.lengthCode);
        ASSERT_EQ(item.stems.size(), 1u);
        ASSERT_EQ(item.stems[0].noteCount, 1);
        EXPECT_EQ(item.stems[0].GetNote(0).position, 130);
    }
}

} // namespace
} // namespace ov
