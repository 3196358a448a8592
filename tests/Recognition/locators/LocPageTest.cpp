/*
 * Checks a page store over a blank 1600 by 1200 picture: staff slots are made on demand, given
 * geometry, searched by position and emptied again, while the symbol stores are filled and then
 * queried by rectangle. The fixture loads the picture and builds the run tables before a test body
 * runs, and AddStaves ties staff records to numbered slots. The slots are handed pointers into the
 * fixture's records, so a record changed later still alters the answers. Found-symbol queries
 * return a flag and, on a hit, overwrite the caller's rectangle with the box they met.
 */
#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ov {
namespace {

// The number a refusal carries, or -1000 when nothing was thrown.
template <typename Exc, typename Call> int RefusedNumber(Call call)
{
    try {
        // Only Exc is caught, so an exception of another type leaves the helper and fails the
        // calling test instead of passing as a number.
        call();
    } catch (const Exc& e) {
        return e.GetNumber();
    }
    return -1000;
}

std::array<int, 4> Fields(const CBox& box)
{
    return {box.x, box.y, box.width, box.height};
}

// A page store over a recogniser holding a blank page.
class LocPageTest : public testing::Test {
protected:
    LocPageTest()
    {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. The picture has to be set before run tables can be built from it.
        EXPECT_TRUE(m_recognizer.SetPage(m_picture.get()));
        EXPECT_TRUE(m_recognizer.BuildRunTables());
    }

    // Five-line staves of spacing 20 whose top lines lie at the rows given.
    void AddStaves(const std::vector<int>& tops)
    {
        for (int top : tops) {
            // Numbering goes on from the records already added, so a second call appends staves.
            // This matches the slot numbers only while no test has made those slots another way.
            const int n = static_cast<int>(m_records.size());
            m_records.push_back(test::LevelStaffRecord(top, 20, 100, 1500));
            m_page.SetStaveParams(n, &m_records.back(), &m_recognizer.m_pageGeometry, 10, 10, 10);
        }
    }

    // Members are built in this order and destroyed in reverse: the recogniser takes the picture
    // in the constructor body and m_page takes the recogniser's address, so each must be declared
    // after what it relies on.
    test::RecordPtr m_picture = test::NewPaperBilevel(1600, 1200);
    CPageRecognizer m_recognizer;
    CLocPage m_page{&m_recognizer};
    // Room reserved so the parameter records' pointers stay valid.
    std::vector<TStaveRecord> m_records = [] {
        std::vector<TStaveRecord> records;
        // Growing past the reserve would move the records and leave the slots with dangling
        // pointers, so no test may add more than kMaxStaves.
        records.reserve(CLocPage::kMaxStaves);
        return records;
    }();
};

TEST_F(LocPageTest, StaffAndStemNumbersOutsideTheSlotsAreRefusedWithTheirNumber)
{
    EXPECT_EQ(RefusedNumber<CLocExc_BadNumStave>([&] { m_page.GetStave(64); }), 64);
    EXPECT_EQ(RefusedNumber<CLocExc_BadNumStave>([&] { m_page.GetStave(-1); }), -1);
    EXPECT_EQ(RefusedNumber<CLocExc_BadNumStave>([&] { m_page.PeekStave(64); }), 64);
    EXPECT_EQ(RefusedNumber<CLocExc_BadNumStave>([&] { m_page.GetStaveBeamPair(-3); }), -3);
    // Staff 2 has not been made yet, so the staff number is refused before the stem number is
    // looked at. Once GetStave(2) has made it below, the stem number 256 is what gets refused.
    EXPECT_EQ(RefusedNumber<CLocExc_BadNumStave>([&] { m_page.GetStem(2, 0); }), 2);
    EXPECT_EQ(RefusedNumber<CLocExc_BadNumStave>([&] { m_page.RemoveStem(2, 0); }), 2);
    m_page.GetStave(2);
    EXPECT_EQ(RefusedNumber<CLocExc_BadNumStem>([&] { m_page.GetStem(2, 256); }), 256);
}

TEST_F(LocPageTest, StavesAreMadeOnFirstUseAndCountedFromTheTop)
{
    EXPECT_EQ(m_page.m_staveCount, 0);
    CLocStave* last = m_page.GetStave(63);
    EXPECT_EQ(m_page.m_staveCount, 1);
    EXPECT_EQ(m_page.GetStave(63), last);
    EXPECT_EQ(m_page.m_staveCount, 1);
    // Only the leading slots are staves in use.
    EXPECT_EQ(m_page.GetStaveCount(), 0);
    for (int n = 0; n < 3; ++n)
        m_page.GetStave(n);
    EXPECT_EQ(m_page.GetStaveCount(), 3);
    // Peeking at an empty slot within range gives null and makes nothing: the count stays at 4,
    // for slots 63, 0, 1 and 2. A number outside the range still throws.
    EXPECT_EQ(m_page.PeekStave(5), nullptr);
    EXPECT_EQ(m_page.m_staveCount, 4);
    EXPECT_EQ(m_page.FindStaveByParams(&m_page.GetStave(1)->m_params), m_page.GetStave(1));
    CLocStaveParams other;
    EXPECT_EQ(m_page.FindStaveByParams(&other), nullptr);
}

TEST_F(LocPageTest, NearestStaveIsTheFirstBeforeTheDistanceGrows)
{
    const CRect anywhere(0, 300, 10, 320);
    int index = 77;
    EXPECT_EQ(m_page.FindNearestStave(anywhere, &index), nullptr);
    EXPECT_EQ(m_page.FindStaveNearRect(anywhere, &index), nullptr);
    // With no staves the caller's index is left as it was, so it must not be read after a null
    // result.
    EXPECT_EQ(index, 77);

    // Centres at 100, 300 and 500.
    AddStaves({60, 260, 460});
    struct SCase {
        int centre;
        int staff;
    };
    // Centre 200 is 100 away from both staff 0 and staff 1; the distance has not grown, so the
    // search moves on and the later staff wins. Centre 401 is 101 from staff 1 and 99 from staff
    // 2.
    for (const SCase& c : std::vector<SCase>{{310, 1}, {1000, 2}, {0, 0}, {200, 1}, {401, 2}}) {
        const CRect rect(20, c.centre - 5, 40, c.centre + 5);
        EXPECT_EQ(m_page.FindNearestStave(rect, &index), m_page.PeekStave(c.staff)) << c.centre;
        EXPECT_EQ(index, c.staff) << c.centre;
        EXPECT_EQ(m_page.FindStaveNearRect(rect, &index), m_page.PeekStave(c.staff)) << c.centre;
    }
    // A staff store without geometry cannot be placed.
    m_page.GetStave(3);
    // Row 2000 lies below every placed staff, so the distance keeps shrinking and the search
    // reaches slot 3, whose missing geometry makes it throw.
    EXPECT_THROW(m_page.FindNearestStave(CRect(0, 2000, 1, 2001)), CLocExc_BadStaveParamsCut);
}

TEST_F(LocPageTest, GapBetweenStavesIsTheMeanOfTheFacingLines)
{
    AddStaves({60, 260});
    // Bottom line of staff 0 at 140, top line of staff 1 at 260.
    EXPECT_EQ(m_page.GetGapBetweenStaves(0, 700), 200);
    // No staff follows staff 1, so the answer is the last row of the page, 1200 - 1.
    EXPECT_EQ(m_page.GetGapBetweenStaves(1, 700), 1199);
    EXPECT_THROW(m_page.GetGapBetweenStaves(63, 700), CLocExc_BadNumStave);
    EXPECT_THROW(m_page.GetGapBetweenStaves(-1, 700), CLocExc_BadNumStave);

    // A three-line staff reaches its further value beyond its outer lines.
    m_records[1].samples[0].lineCount = m_records[1].samples[1].lineCount = 3;
    m_records[1].samples[0].extra = m_records[1].samples[1].extra = 20;
    // Staff 1 now reaches up to 260 - 20 = 240, so the mean is (140 + 240) / 2 = 190. The record
    // was changed after it was handed over, so the store reads it through its pointer.
    EXPECT_EQ(m_page.GetGapBetweenStaves(0, 700), 190);
}

TEST_F(LocPageTest, StavesKnowTheirSystemFromTheJoinsOfTheStaffTable)
{
    EXPECT_EQ(m_page.GetStave(0)->GetSystemIndex(), -1);
    ASSERT_TRUE(m_recognizer.ObtainStaffTables());
    TStaveTable& table = *m_recognizer.m_pStaveTable;
    table.count = 5;
    // A down link joins a staff to the next one: 0 with 1, then 2 with 3 and 3 with 4. Staff 1 has
    // no link, so a new system starts at 2, and staff 5 lies beyond the table's count and gets -1.
    for (int n : {0, 2, 3})
        table.staves[std::size_t(n)].links = kStaveLinkDown;
    const std::vector<int> systems = {0, 0, 1, 1, 1, -1};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(m_page.GetStave(n)->GetSystemIndex(), systems[std::size_t(n)]) << n;
}

TEST_F(LocPageTest, StavesContainingARectangleStopAtSixtyFour)
{
    std::array<int, CLocPage::kMaxStaves> staves{};
    EXPECT_EQ(m_page.FindStavesContaining(CRect(200, 100, 210, 110), staves), 0);
    AddStaves({60, 260});
    EXPECT_EQ(m_page.FindStavesContaining(CRect(200, 100, 210, 110), staves), 1);
    EXPECT_EQ(staves[0], 0);
    // Sharing rows is enough: rows 100 to 400 take in both staves although neither holds the whole
    // rectangle, while rows 180 to 200 fall between them.
    EXPECT_EQ(m_page.FindStavesContaining(CRect(200, 100, 210, 400), staves), 2);
    EXPECT_EQ(staves[1], 1);
    EXPECT_EQ(m_page.FindStavesContaining(CRect(200, 180, 210, 200), staves), 0);

    // These 62 staves lie on the rows of staff 0, filling all 64 slots. Rows 100 to 110 then miss
    // staff 1 alone, giving 63, and rows 100 to 300 meet all 64, which fills the output array to
    // its last element.
    std::vector<int> tops(62, 60);
    AddStaves(tops);
    EXPECT_EQ(m_page.GetStaveCount(), 64);
    EXPECT_EQ(m_page.FindStavesContaining(CRect(200, 100, 210, 110), staves), 63);
    EXPECT_EQ(m_page.FindStavesContaining(CRect(200, 100, 210, 300), staves), 64);
    EXPECT_EQ(staves[63], 63);
}

TEST_F(LocPageTest, ResetEmptiesTheStoreAndRestoresTheBeamPairs)
{
    AddStaves({60, 260});
    m_page.GetStaveBeamPair(1) = {4, 5};
    m_page.m_clefs.AddItem(0, CRect(1, 1, 5, 5), 1);
    m_page.m_pedalPed.AddSymbol(1, CRect(1, 1, 5, 5));
    m_page.m_singleDigits.GetDigits().push_back(TFoundDigit{CBox{1, 1, 4, 4}, 3});
    m_page.m_bThinStems = true;
    // release() gives up the test's ownership, so the store is now responsible for the record.
    m_page.SetUnmaskedPage(test::NewPaperBilevel(10, 10).release());
    m_page.Reset();
    EXPECT_EQ(m_page.GetStaveCount(), 0);
    EXPECT_EQ(m_page.m_staveCount, 0);
    // The beam pairs can be read for all 64 slots though no staff is left, so they are kept apart
    // from the staves and go back to (1, 1).
    for (int n = 0; n < CLocPage::kMaxStaves; ++n)
        EXPECT_EQ(m_page.GetStaveBeamPair(n), std::make_pair(1, 1)) << n;
    EXPECT_EQ(m_page.m_clefs.GetCount(), 0);
    EXPECT_EQ(m_page.m_pedalPed.GetCount(), 0);
    EXPECT_TRUE(m_page.m_singleDigits.GetDigits().empty());
    EXPECT_EQ(m_page.GetUnmaskedPage(), nullptr);
    // The thin-stem flag is the thin-stem pass's to set per page.
    EXPECT_TRUE(m_page.m_bThinStems);
}

TEST_F(LocPageTest, RectanglesAreCutToThePage)
{
    struct SCase {
        CBox box;
        CBox clipped;
        bool inPage;
    };
    // A box ending exactly at 1600 is in the page, and one starting at 1591 is cut to width 9. A
    // negative origin is moved to 0 with the size kept at 20, not shortened to 15. A box off the
    // page or without width becomes all zeros.
    const std::vector<SCase> cases = {
        {{1700, 10, 50, 50}, {0, 0, 0, 0}, false},      {{1590, 10, 10, 10}, {1590, 10, 10, 10}, true},
        {{1591, 10, 10, 10}, {1591, 10, 9, 10}, false}, {{-5, -5, 20, 20}, {0, 0, 20, 20}, false},
        {{10, 1190, 5, 30}, {10, 1190, 5, 10}, false},  {{10, 10, 0, 30}, {0, 0, 0, 0}, false},
    };
    for (const SCase& c : cases) {
        CBox box = c.box;
        m_page.ClipRectToPage(box);
        EXPECT_EQ(Fields(box), Fields(c.clipped)) << c.box.x;
        EXPECT_EQ(m_page.IsRectInPage(c.box), c.inPage) << c.box.x;
    }
    EXPECT_TRUE((CBox{0, 0, 0, 0}).IsEmpty());
    EXPECT_TRUE((CBox{5, 5, 3, 0}).IsEmpty());
    // Only a zero size counts as empty here; a negative width does not.
    EXPECT_FALSE((CBox{5, 5, -3, 4}).IsEmpty());

    CRect rect(-10, 20, 1700, 1300);
    ClipCRectToPage(&m_recognizer, rect);
    // Here each edge is cut by itself: the left moves from -10 to 0 while the right is limited to
    // 1600, the width itself and not the last column.
    EXPECT_EQ(rect, CRect(0, 20, 1600, 1200));
    rect = CRect(1650, 20, 1700, 30);
    ClipCRectToPage(&m_recognizer, rect);
    EXPECT_TRUE(rect.IsRectNull());
}

TEST_F(LocPageTest, FoundSymbolQueriesAdoptTheFirstTouchingItem)
{
    m_page.m_clefs.AddItem(0, CRect(100, 100, 140, 200), 1);
    m_page.m_timeSigns.AddItem(0, CRect(300, 100, 330, 140), 0);
    // The rectangle meets the clef only at the corner (140, 200), and that counts as touching; one
    // step further, at (141, 201), it misses. Each query overwrites rect, so it is set afresh
    // before the next.
    CRect rect(140, 200, 150, 210);
    EXPECT_TRUE(m_page.FindClefAt(rect));
    EXPECT_EQ(rect, CRect(100, 100, 140, 200));
    rect = CRect(141, 201, 150, 210);
    EXPECT_FALSE(m_page.FindClefAt(rect));
    rect = CRect(280, 90, 300, 100);
    EXPECT_TRUE(m_page.FindTimeSignAt(rect));

    // A guitar diagram reaches a sixth of its height higher.
    m_page.m_guitar.AddItem(0, CRect(500, 120, 560, 180), 0);
    rect = CRect(500, 105, 510, 110);
    EXPECT_TRUE(m_page.FindGuitarDiagramAt(rect));
    // The diagram is 60 high, so its top rises by 10 to 110, and the raised box is the one handed
    // back. A rectangle ending at row 109 misses it.
    EXPECT_EQ(rect, CRect(500, 110, 560, 180));
    rect = CRect(500, 100, 510, 109);
    EXPECT_FALSE(m_page.FindGuitarDiagramAt(rect));
}

TEST_F(LocPageTest, DynamicsAtAsksPedalsAndEveryDynamicButFp)
{
    m_page.m_dynFP.AddSymbol(0, CRect(10, 10, 30, 30));
    CRect rect(15, 15, 20, 20);
    EXPECT_FALSE(m_page.IsDynamicsAt(rect));
    m_page.m_dynSFZ.AddSymbol(0, CRect(12, 12, 40, 40));
    m_page.m_pedalStar.AddSymbol(0, CRect(0, 0, 15, 15));
    EXPECT_TRUE(m_page.IsDynamicsAt(rect));
    // The star touches only at (15, 15), yet its box is the one returned although the sfz box
    // covers the whole rectangle.
    EXPECT_EQ(rect, CRect(0, 0, 15, 15));
    rect = CRect(35, 35, 50, 50);
    EXPECT_TRUE(m_page.IsDynamicsAt(rect));
    EXPECT_EQ(rect, CRect(12, 12, 40, 40));
}

TEST_F(LocPageTest, BeamsAreFoundByTheirBoxesAndLoseARemovedStem)
{
    const auto beam = [this](int x1, int y1, int x2, int y2, std::vector<int> stems) {
        CLocBeamPage record(&m_page);
        record.x1 = x1;
        record.y1 = y1;
        record.x2 = x2;
        record.y2 = y2;
        for (const int stem : stems)
            record.AddStem(0, stem, 0);
        m_page.m_beams.InsertBeam(record);
    };
    // The ends are given right to left; the box found below is put in order as (100, 100, 200,
    // 120).
    beam(200, 100, 100, 120, {0, 1, 2});
    beam(400, 100, 430, 100, {3});
    // The second beam is level, so its box has no height, yet a rectangle ending on row 100 still
    // touches it.
    CRect rect(420, 95, 425, 100);
    EXPECT_TRUE(m_page.FindBeamAt(rect, 0));
    EXPECT_EQ(rect, CRect(400, 100, 430, 100));
    rect = CRect(420, 95, 425, 99);
    EXPECT_FALSE(m_page.FindBeamAt(rect, 31));
    rect = CRect(150, 121, 160, 130);
    EXPECT_FALSE(m_page.FindBeamAt(rect, 0));
    rect = CRect(150, 120, 160, 130);
    EXPECT_TRUE(m_page.FindBeamAt(rect, 100));
    EXPECT_EQ(rect, CRect(100, 100, 200, 120));

    CLocStave* stave = m_page.GetStave(0);
    for (int m = 0; m < 4; ++m) {
        CLocStem stem;
        stem.stemRect = CRect(500 - 100 * m, 50, 502 - 100 * m, 150);
        stave->InsertStem(m, stem);
    }
    // Removing through the page also mends the beams: the first drops stem 1 and its stem 2
    // becomes 1, and the second beam's stem 3 becomes 2.
    m_page.RemoveStem(0, 1);
    EXPECT_EQ(stave->GetStemCount(), 3);
    const CLocBeamPage& kept = m_page.m_beams.GetBeam(0);
    ASSERT_EQ(kept.GetStemCount(), 2);
    const auto& first = kept.stems;
    EXPECT_EQ(first[0].stem, 0);
    EXPECT_EQ(first[1].stem, 1);
    EXPECT_EQ(m_page.m_beams.GetBeam(1).stems[0].stem, 2);
}

TEST_F(LocPageTest, FermataArcsEndInsideAStemsGrownFermataBox)
{
    CLocStem stem;
    stem.markRects[2] = CRect(100, 100, 120, 110);
    // Bit 2 marks markRects[2] as present.
    stem.markBits = 1u << 2;
    m_page.GetStave(0)->InsertStem(0, stem);
    // The box grows by 10 columns on each side, to 90 and 130. Column 90 is inside and 130 is not,
    // and both points have to be inside.
    EXPECT_TRUE(m_page.IsFermataArc(CPoint(90, 95), CPoint(129, 114)));
    EXPECT_FALSE(m_page.IsFermataArc(CPoint(90, 95), CPoint(130, 114)));
    EXPECT_FALSE(m_page.IsFermataArc(CPoint(89, 95), CPoint(100, 100)));
}

TEST_F(LocPageTest, LongPedalsAndOttavasOverlapOnlyWithSharedPixels)
{
    m_page.m_longPedals.AddLongPedal(0, CRect(100, 100, 300, 120), {150});
    // Unlike the touching queries, this needs a common pixel: (299, 119) is the pedal's last one,
    // and a rectangle starting at column 300 shares none.
    EXPECT_TRUE(m_page.OverlapsLongPedal(CRect(299, 119, 310, 130)));
    EXPECT_FALSE(m_page.OverlapsLongPedal(CRect(300, 119, 310, 130)));
    EXPECT_FALSE(m_page.OverlapsOttava(CRect(0, 0, 1600, 1200)));
}

TEST_F(LocPageTest, BarlinesAreKeptByStaffAndLeftEdge)
{
    CLocMgrBarline& barlines = m_page.m_barlines;
    barlines.AddBarline(1, CRect(300, 0, 302, 10), 1, 1);
    barlines.AddBarline(0, CRect(500, 0, 502, 10), 1, 1);
    barlines.AddBarline(1, CRect(100, 0, 102, 10), 1, 2);
    barlines.AddBarline(0, CRect(200, 0, 202, 10), 0, 4);
    // This has the same staff and left edge as an earlier barline, and the later one is placed in
    // front of it.
    barlines.AddBarline(1, CRect(100, 0, 104, 10), 1, 3);
    std::vector<std::string> order;
    for (int i = 0; i < barlines.GetCount(); ++i) {
        const auto* item = static_cast<const TLocMgrBarlineItem*>(barlines.GetAt(i));
        order.push_back(std::to_string(item->staff) + ":" + std::to_string(item->rect.left) + ":"
                        + std::to_string(item->type) + ":" + std::to_string(item->flag));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"0:200:4:0", "0:500:1:1", "1:100:3:1", "1:100:2:1", "1:300:1:1"}));
}

TEST_F(LocPageTest, UnmaskedPageSwapsWithTheMaskedOneAndNeverInstallsNothing)
{
    // Without a copy nothing is installed in the mask's place.
    m_page.SwapUnmaskedPage();
    EXPECT_EQ(m_page.GetUnmaskedPage(), nullptr);

    TStaveTable table;
    ImageRecord* held = m_picture.get();
    // The mask is given the address of held, which is how a swap can change the local pointer.
    ASSERT_TRUE(m_page.m_mask.Build(&held, table, 3));
    ImageRecord* copy = m_page.m_mask.Snapshot();
    ASSERT_NE(copy, nullptr);
    m_page.SetUnmaskedPage(copy);
    m_page.SwapUnmaskedPage();
    EXPECT_EQ(held, copy);
    EXPECT_EQ(m_page.GetUnmaskedPage(), m_picture.get());
    // After the first swap the store holds the record that m_picture owns, so it is swapped back
    // before the store is given another.
    m_page.SwapUnmaskedPage();
    EXPECT_EQ(held, m_picture.get());
    EXPECT_EQ(m_page.GetUnmaskedPage(), copy);

    // A copy of another size stays the store's; the page shown stays.
    m_page.SetUnmaskedPage(test::NewPaperBilevel(10, 10).release());
    const ImageRecord* small = m_page.GetUnmaskedPage();
    m_page.SwapUnmaskedPage();
    EXPECT_EQ(held, m_picture.get());
    EXPECT_EQ(m_page.GetUnmaskedPage(), small);
    // The mask was given the address of a local that ends with this test, while the page lives on
    // in the fixture.
    m_page.m_mask.Reset();
}

} // namespace
} // namespace ov
