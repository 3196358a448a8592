#include "Recognition/locators/stems/LocStem.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/TableTarvix.h"
#include "Recognition/locators/signatures/LocMgrKeySign.h"
#include "Recognition/locators/marks/MarkFlags.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

TLocNote& PutNote(CLocStem& stem, int position, const CRect& head)
{
    TLocNote& note = stem.GetNote(stem.noteCount++);
    note.position = position;
    note.headRect = head;
    note.filled = 1;
    return note;
}

TEST(StemMarksTest, TheDotCountIsTheMostFrequentTiesToTheSmaller)
{
    struct SCase {
        std::vector<int> dots;
        int count;
    };
    for (const SCase& c : {SCase{{1, 1, 0}, 1}, SCase{{1, 0}, 0}, SCase{{2, 2, 1, 1}, 1}, SCase{{3, 3, 0}, 3},
                           SCase{{}, 0}}) {
        CLocStem stem;
        stem.headsRect = CRect(90, 100, 110, 200);
        stem.bounds = CRect(90, 50, 112, 200);
        int x = 120;
        for (int d : c.dots) {
            TLocNote& note = PutNote(stem, 130, CRect(90, 100, 110, 110));
            note.SetDots(d, d > 0 ? CRect(115, 100, x, 106) : CRect());
            x += 5;
        }
        stem.UpdateDotCount();
        EXPECT_EQ(stem.dotCount, c.count);
        if (c.count > 0) {
            EXPECT_GT(stem.dotsRight, 110);
            EXPECT_EQ(stem.bounds.right, stem.dotsRight);
        }
    }
}

TEST(StemMarksTest, KeySignatureAccidentalsAndConflicts)
{
    TLocMgrKeySignItem key;
    key.rect = CRect(100, 100, 160, 180);
    key.count = 2;
    struct SCase {
        const char* name;
        int gap;
        int naturals;
        int notes;
        int result;
        int conflict;
        bool kept;
    };
    const std::vector<SCase> cases = {
        {"2 px before its head: a conflict", 2, 0, 1, 1, 1, true},
        {"far from its head: a sign of the key", 20, 0, 1, 1, 0, false},
        {"a cancelling key of naturals, one note: a sign of the key", 2, 1, 1, 1, 0, false},
        {"naturals but two notes: a conflict", 2, 1, 2, 1, 1, true},
        {"naturals with two signs in all: a conflict", 2, -1, 1, 1, 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLocMgrKeySignItem item = key;
        item.naturalCount = c.naturals > 0 ? c.naturals : (c.naturals < 0 ? 1 : 0);
        if (c.naturals < 0)
            item.count = 1;
        CLocStem stem;
        for (int n = 0; n < c.notes; ++n) {
            TLocNote& note = PutNote(stem, 130 + 2 * n, CRect(150 + c.gap + 10, 140 - 10 * n, 170 + c.gap + 10, 150 - 10 * n));
            note.SetAccidental(32, CRect(150, 130 - 10 * n, 160, 160 - 10 * n), 0);
        }
        int conflict = 0;
        EXPECT_EQ(stem.DropKeyAccidentals(item, conflict), c.result);
        EXPECT_EQ(conflict, c.conflict);
        EXPECT_EQ(stem.notes[0].accidentalKind != -1, c.kept);
    }
    // An accidental away from the key is left alone.
    CLocStem stem;
    PutNote(stem, 130, CRect(300, 140, 320, 150)).SetAccidental(32, CRect(285, 130, 295, 160), 0);
    int conflict = 0;
    EXPECT_EQ(stem.DropKeyAccidentals(key, conflict), 0);
    EXPECT_EQ(stem.notes[0].accidentalKind, 32);
}

TEST(StemMarksTest, OverlappingAccidentalsOfANeighbourAreDropped)
{
    CLocStaveParams params;
    params.m_staffHeight = 80;
    CLocStem stem;
    stem.stemRect = CRect(200, 100, 202, 200);
    PutNote(stem, 130, CRect(180, 180, 200, 190)).SetAccidental(32, CRect(160, 170, 175, 200), 0);
    CLocStem other;
    // Shared 10 columns by 20 rows: at least 80/8 wide and 80/4 high.
    PutNote(other, 130, CRect(185, 180, 205, 190)).SetAccidental(32, CRect(165, 175, 185, 195), 0);
    CLocStem narrow = other;
    narrow.notes[0].accidentalRect = CRect(166, 175, 175, 195);
    EXPECT_EQ(stem.DropOverlappedAccidentals(narrow, params), 0);
    EXPECT_EQ(stem.notes[0].accidentalKind, 32);
    EXPECT_EQ(stem.DropOverlappedAccidentals(other, params), 1);
    EXPECT_EQ(stem.notes[0].accidentalKind, -1);
    EXPECT_TRUE(stem.notes[0].accidentalRect.IsRectEmpty());
}

TEST(StemMarksTest, DotsUnderARectangle)
{
    CLocStem stem;
    PutNote(stem, 130, CRect(100, 100, 120, 110)).SetDots(1, CRect(125, 102, 131, 108));
    PutNote(stem, 132, CRect(100, 90, 120, 100)).SetDots(2, CRect(125, 92, 145, 98));
    stem.UpdateDotCount();
    ASSERT_GT(stem.dotCount, 0);
    // Nothing under the rectangle: no change.
    EXPECT_EQ(stem.ReduceDotsUnder(CRect(200, 0, 210, 10)), 0);
    // The right part of the double dots is covered: what is left holds one
    // dot.
    EXPECT_EQ(stem.ReduceDotsUnder(CRect(133, 80, 160, 120)), 1);
    EXPECT_EQ(stem.notes[0].dotCount, 1);
    EXPECT_EQ(stem.notes[1].dotCount, 1);
    EXPECT_EQ(stem.notes[1].dotsRect, CRect(125, 92, 133, 98));
    EXPECT_EQ(stem.dotCount, 1);
    // A single dot touched goes.
    EXPECT_EQ(stem.ReduceDotsUnder(CRect(130, 104, 140, 106)), 1);
    EXPECT_EQ(stem.notes[0].dotCount, 0);
    CLocStem none;
    EXPECT_EQ(none.ReduceDotsUnder(CRect(0, 0, 500, 500)), 0);
}

TEST(StemMarksTest, MaskingAndRestoringOutsideTheStaff)
{
    // A stem above the staff (lines at 300 .. 380) reaching into it, with a
    // head on the top line.
    test::CStemPage page;
    ASSERT_TRUE(page.Draw({test::DrawnStem(500, 240, 311), test::DrawnRule(480, 295, 500, 12)}));
    CLocStaveParams& params = page.Params();
    CLocStem stem = page.MakeStem(500, 240, 503, 311);
    PutNote(stem, 136, CRect(480, 295, 500, 307)).SetAccidental(32, CRect(460, 290, 470, 315), 1);
    CLocPageMask& mask = page.m_page.m_mask;
    ImageRecord* working = page.m_image.get();
    ASSERT_TRUE(mask.Build(&working, page.m_table, 3));
    ImageRecord* snapshot = mask.Snapshot();
    ASSERT_NE(snapshot, nullptr);
    auto ink = [&](int x, int y) {
        int start = x;
        int end = 0;
        return page.m_recognizer.m_rlePage.GetRowRun(start, end, y) == kRleInkRun;
    };
    stem.MaskInto(mask, false, params);
    ASSERT_EQ(mask.BuildRunTables(), 1);
    EXPECT_FALSE(ink(501, 260));
    EXPECT_FALSE(ink(490, 298));
    // The staff's lines are put back by the masking pass; the part of the
    // stem and head above the top line comes back from the snapshot.
    stem.RestoreOutsideStaff(mask, snapshot, params, page.m_page.GetPageWidth(), page.m_page.GetPageHeight());
    ASSERT_EQ(mask.BuildRunTables(), 1);
    EXPECT_TRUE(ink(501, 260));
    EXPECT_TRUE(ink(490, 297));
    EXPECT_FALSE(ink(501, 308));
    FreeImageRecord(snapshot);
}

TEST(StemMarksTest, AccidentalsBeforeTheNotesOfAStem)
{
    // The notation font's black head in the third space (step 3 from the
    // top line at 300, space 20) left of an up stem, a sharp before it.
    test::CStemPage page;
    test::SDrawnStaff staff;
    staff.top = 300;
    staff.spacing = 20;
    test::SDrawnSymbol head = test::GlyphAtStep(staff, 13, 477, 4);
    test::SDrawnSymbol sharp = test::GlyphAtStep(staff, 31, 440, 3);
    ASSERT_TRUE(page.Draw({test::DrawnStem(500, 250, 332), head, sharp}));
    CLocStem stem = page.MakeStem(500, 250, 503, 332);
    PutNote(stem, 133, CRect(477, 322, 503, 341)).leftSide = 1;
    stem.SortNotes();
    EXPECT_EQ(stem.FindAccidentals(page.Params(), 1), 1);
    const TLocNote& note = stem.notes[0];
    EXPECT_EQ(note.accidentalKind, 128);
    EXPECT_EQ(note.accidentalValue, 1);
    EXPECT_LT(note.accidentalRect.right, 477);
    EXPECT_EQ(stem.bounds.left, note.accidentalRect.left);
    EXPECT_EQ(stem.bounds.right, 503);
    // No accidental before a head alone.
    ASSERT_TRUE(page.Draw({test::DrawnStem(500, 250, 332), head}));
    CLocStem plain = page.MakeStem(500, 250, 503, 332);
    PutNote(plain, 133, CRect(477, 322, 503, 341)).leftSide = 1;
    plain.SortNotes();
    EXPECT_EQ(plain.FindAccidentals(page.Params(), 0), 0);
    EXPECT_EQ(plain.notes[0].accidentalKind, -1);
}

TEST(StemMarksTest, InkOfATimeSignatureOrAClefBeforeANoteIsNoAccidental)
{
    // The search for a note's accidental reaches left over whatever stands
    // before the head; the digits of a time signature just before the
    // first note (another engraver's bold 4, its upright and crossbar), or
    // the curl of a treble clef round the line of the G just after it, fit
    // a sharp's profile, and the note sounded a semitone high. The sharp's
    // own ink stands in for the sign here: where a time signature or a
    // clef was found, the ink is the sign's.
    struct SCase {
        const char* name;
        bool timeSign;
    };
    for (const SCase& c : {SCase{"time signature", true}, SCase{"clef", false}}) {
        SCOPED_TRACE(c.name);
        test::CStemPage page;
        test::SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = 20;
        const test::SDrawnSymbol head = test::GlyphAtStep(staff, 13, 477, 4);
        const test::SDrawnSymbol sharp = test::GlyphAtStep(staff, 31, 440, 3);
        ASSERT_TRUE(page.Draw({test::DrawnStem(500, 250, 332), head, sharp}));
        if (c.timeSign)
            page.m_page.m_timeSigns.AddTimeSign(true, 0, CRect(436, 300, 462, 381), 2, 4);
        else
            page.m_page.m_clefs.AddItem(0, CRect(400, 250, 462, 400), 1);
        CLocStem stem = page.MakeStem(500, 250, 503, 332);
        PutNote(stem, 133, CRect(477, 322, 503, 341)).leftSide = 1;
        stem.SortNotes();
        EXPECT_EQ(stem.FindAccidentals(page.Params(), 0), 0);
        EXPECT_EQ(stem.notes[0].accidentalKind, -1);
    }
}

// A round dot of the diameter centred on (x, y).
test::SDrawnSymbol DrawnDot(int x, int y, int size = 7)
{
    return test::DrawnBar(test::EDrawnSymbol::Dot, x, y, 0, 0, size);
}

// The stem page with the dot network answering a dot at every listed
// centre.
class StemMarksDotTest : public testing::Test, protected test::CStemPage {
protected:
    void DrawDots(std::vector<test::SDrawnSymbol> symbols, const std::vector<std::pair<int, int>>& dots)
    {
        for (const auto& [x, y] : dots) {
            symbols.push_back(DrawnDot(x, y));
            m_networks.m_glyphs.push_back({tarvix::NetworkId::Dot, x, y, 15});
        }
        ASSERT_TRUE(Draw(std::move(symbols)));
        m_recognizer.m_pNetworks = &m_networks;
    }
    // An up stem at columns 500 .. 502 with heads left of it at the
    // positions and rows given (19 rows high, 20 wide), sorted.
    CLocStem HeadsStem(const std::vector<std::pair<int, int>>& heads)
    {
        CLocStem stem = MakeStem(500, 200, 503, 420);
        for (const auto& [position, y] : heads) {
            TLocNote& note = PutNote(stem, position, CRect(480, y - 9, 500, y + 10));
            note.leftSide = 1;
        }
        stem.SortNotes();
        stem.UpdateNoteBounds();
        return stem;
    }
    int DotQuestions() const
    {
        int count = 0;
        for (const std::string& line : m_networks.m_log)
            count += line.rfind("dotNet", 0) == 0 ? 1 : 0;
        return count;
    }
    test::CTableTarvix m_networks;
};

TEST_F(StemMarksDotTest, ThreeDotsInARowNeverAFourth)
{
    // Four dots 14 columns apart right of a head in the third space.
    DrawDots({}, {{510, 330}, {524, 330}, {538, 330}, {552, 330}});
    CLocStem stem = HeadsStem({{133, 330}});
    stem.FindDots(Params());
    EXPECT_EQ(stem.notes[0].dotCount, 3);
    EXPECT_LE(stem.notes[0].dotsRect.left, 507);
    EXPECT_GE(stem.notes[0].dotsRect.right, 540);
    EXPECT_LT(stem.notes[0].dotsRect.right, 549);
    EXPECT_EQ(DotQuestions(), 3);
}

TEST_F(StemMarksDotTest, ADotTheNetworkRefusesEndsTheRow)
{
    // The network's square around the first dot holds its answer, the one
    // around the second does not.
    DrawDots({DrawnDot(510, 330), DrawnDot(524, 330)}, {});
    m_networks.m_glyphs.push_back({tarvix::NetworkId::Dot, 472, 330, 15});
    CLocStem stem = HeadsStem({{133, 330}});
    stem.FindDots(Params());
    EXPECT_EQ(stem.notes[0].dotCount, 1);
    EXPECT_EQ(DotQuestions(), 2);
}

TEST_F(StemMarksDotTest, TheRowsSearchedByTheHeadsPosition)
{
    // A head above the staff (rows 281 .. 299) and a dot over its top
    // (rows 273 .. 279): a head in a space above the middle line's space
    // seeks half a head higher, one in a space inside the staff keeps its
    // rows, one on a line seeks from a head's height above its centre.
    struct SCase {
        int position;
        int dots;
    };
    for (const SCase c : {SCase{137, 1}, SCase{135, 1}, SCase{131, 0}, SCase{129, 0}, SCase{126, 1}}) {
        SCOPED_TRACE(c.position);
        DrawDots({}, {{510, 276}});
        CLocStem stem = HeadsStem({{c.position, 290}});
        stem.FindDots(Params());
        EXPECT_EQ(stem.notes[0].dotCount, c.dots);
    }
}

TEST_F(StemMarksDotTest, InkASpaceBelowAHeadOnALedgerLineIsNoDotOfIt)
{
    // A head on a ledger line (rows 281 .. 299, centre 290) and, a space
    // lower and right of it, the dot of a "j" of the lyrics under it
    // (centre row 306): within the rows a head on a line seeks, it stands
    // where no augmentation dot stands, in the space above or below the
    // line. A dot in the space above (centre row 281) is the note's.
    struct SCase {
        int y;
        int dots;
    };
    for (const SCase c : {SCase{306, 0}, SCase{281, 1}}) {
        SCOPED_TRACE(c.y);
        DrawDots({}, {{510, c.y}});
        CLocStem stem = HeadsStem({{126, 290}});
        stem.FindDots(Params());
        EXPECT_EQ(stem.notes[0].dotCount, c.dots);
        CLocStem near = HeadsStem({{126, 290}});
        near.FindDotsNearHeads(Params());
        EXPECT_EQ(near.notes[0].dotCount, c.dots);
    }
}

TEST_F(StemMarksDotTest, TheDotsOfANoteKeepTheNextNoteBelowThem)
{
    // Heads at rows 281 .. 299 and 301 .. 319 (positions 137 and 135); one
    // dot at the rows both may reach: the upper head takes it, the lower
    // one no longer searches above the dot's bottom.
    DrawDots({}, {{510, 296}});
    CLocStem stem = HeadsStem({{137, 290}, {135, 310}});
    stem.FindDots(Params());
    EXPECT_EQ(stem.orderedNotes[0]->position, 137);
    EXPECT_EQ(stem.orderedNotes[0]->dotCount, 1);
    EXPECT_EQ(stem.orderedNotes[1]->dotCount, 0);
    stem.UpdateDotCount();
    EXPECT_EQ(stem.dotCount, 0);
}

TEST_F(StemMarksDotTest, ADotNearAHeadGoesToTheNearestUndottedNote)
{
    // Heads in the spaces around the middle line (rows 321 .. 339 and
    // 341 .. 359); a dot beside the lower one.
    DrawDots({}, {{508, 350}});
    CLocStem stem = HeadsStem({{133, 330}, {131, 350}});
    stem.FindDotsNearHeads(Params());
    EXPECT_EQ(stem.notes[0].dotCount, 0);
    EXPECT_EQ(stem.notes[1].dotCount, 1);
    EXPECT_LE(stem.notes[1].dotsRect.left, 505);

    // Dots a note already has are passed over.
    CLocStem dotted = HeadsStem({{133, 330}, {131, 350}});
    dotted.notes[1].SetDots(1, CRect(503, 345, 513, 355));
    dotted.FindDotsNearHeads(Params());
    EXPECT_EQ(dotted.notes[0].dotCount, 0);
    EXPECT_EQ(dotted.notes[1].dotsRect, CRect(503, 345, 513, 355));

    // A dot on the head of a dotted note goes to no note.
    CLocStem covered = HeadsStem({{133, 330}, {131, 350}});
    covered.notes[0].headRect = CRect(480, 321, 515, 356);
    covered.notes[0].SetDots(1, CRect(600, 200, 605, 205));
    covered.FindDotsNearHeads(Params());
    EXPECT_EQ(covered.notes[1].dotCount, 0);
}

TEST(StemMarksTest, MarksAboveAndBelowAStem)
{
    // A head on the bottom line of a staff 25 apart (lines 300 .. 400) left
    // of an up stem inside the staff; a fermata above the staff, a
    // staccato dot above the stem's top, both or nothing. Under a fermata
    // no staccato is sought; bowing marks are not sought with their option
    // off.
    struct SCase {
        const char* name;
        bool fermata;
        bool staccato;
        std::uint32_t bits;
    };
    const std::vector<SCase> cases = {
        {"fermata above", true, false, kMarkFermataAbove},
        {"staccato above", false, true, kMarkStaccatoAbove},
        {"a fermata hides the staccato", true, true, kMarkFermataAbove},
        {"nothing", false, false, 0u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = 25;
        test::SDrawnSymbol head = test::DrawnBar(test::EDrawnSymbol::FilledHead, 316, test::StepY(staff, 8), 0, 0, 32);
        head.size2 = 25;
        std::vector<test::SDrawnSymbol> symbols = {head, test::DrawnStem(330, 345, 400)};
        if (c.fermata)
            symbols.push_back(test::GlyphAtStep(staff, 68, 287, -1));
        if (c.staccato)
            symbols.push_back(DrawnDot(316, 337, 7));
        test::CStemPage page;
        ASSERT_TRUE(page.Draw(symbols, 25, 28));
        ASSERT_FALSE(page.m_recognizer.GetOptions().recognizeBowings);
        CLocStem stem = page.MakeStem(330, 345, 333, 400);
        PutNote(stem, 128, CRect(300, 388, 332, 413)).leftSide = 1;
        stem.SortNotes();
        stem.UpdateNoteBounds();
        EXPECT_EQ(stem.FindMarks(page.Params()), c.bits != 0 ? 1 : 0);
        EXPECT_EQ(stem.markBits, c.bits);
        EXPECT_EQ(stem.markRects[2].IsRectEmpty(), !c.fermata);
        if (c.fermata) {
            EXPECT_LT(stem.markRects[2].bottom, 300);
        }
    }
}

} // namespace
} // namespace ov
