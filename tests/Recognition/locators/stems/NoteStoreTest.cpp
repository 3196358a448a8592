#include "Recognition/locators/stems/LocNoteStore.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/Box.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StandInRestMarks.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace ov {
namespace {

// A head 24 x 16 centred on staff position p at column x of the stem
// suites' staff (bottom line 380, space 20: 10 rows a step).
TNoteGroupHead Head(int p, int x = 400)
{
    // Position 128 is the bottom line, so even positions from 128 to 136 are lines and odd ones
    // spaces: 130 gives row 360, 131 gives row 350.
    const int y = 380 - 10 * (p - 128);
    return {p, CRect(x, y - 8, x + 24, y + 8)};
}

class NoteStoreTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE can only stand in a void function.
    void Draw(std::vector<test::SDrawnSymbol> symbols = {})
    {
        ASSERT_TRUE(m_page.Draw(std::move(symbols)));
        auto search = std::make_unique<test::CStandInRestMarks>(&m_page.m_page);
        // The raw pointer is taken before the move hands the search to the page; tests use it to
        // set dots and the window callback.
        m_search = search.get();
        m_page.m_page.SetRestMarkSearch(std::move(search));
        m_store = std::make_unique<CLocNoteStore>(&m_page.m_page);
    }
    const std::vector<std::unique_ptr<CLocStem>>& Chords() const { return m_store->GetChords(0); }
    // Reads the stems on the page, so it has notes to show only after ExportGroups; Chords reads
    // the store instead.
    std::vector<int> StavePositions(int stem)
    {
        CLocStem& record = m_page.m_page.GetStem(0, stem);
        std::vector<int> positions;
        for (int i = 0; i < record.noteCount; ++i)
            positions.push_back(record.notes[std::size_t(i)].position);
        return positions;
    }

    test::CStemPage m_page;
    test::CStandInRestMarks* m_search = nullptr;
    // Declared after the page it points to, so it is destroyed first.
    std::unique_ptr<CLocNoteStore> m_store;
};

TEST_F(NoteStoreTest, HeadsAtOneXGatherInOneChord)
{
    Draw();
    ASSERT_EQ(m_store->GetStaffCount(), 1);
    EXPECT_TRUE(m_store->AddGroup(0, {Head(130)}));
    EXPECT_TRUE(m_store->AddGroup(0, {Head(132, 402)}));
    // The same head again is held once.
    EXPECT_TRUE(m_store->AddGroup(0, {Head(130)}));
    ASSERT_EQ(Chords().size(), 1u);
    EXPECT_EQ(Chords()[0]->noteCount, 2);
    EXPECT_EQ(Chords()[0]->stemless, 1);
    // Twice a head's width away: a chord of its own.
    EXPECT_TRUE(m_store->AddGroup(0, {Head(130, 452)}));
    EXPECT_EQ(Chords().size(), 2u);
}

TEST_F(NoteStoreTest, AChordNeverGrowsPastSixteenNotes)
{
    Draw();
    TNoteGroup group;
    // Positions 110 to 126 are seventeen heads, one more than a chord holds.
    for (int p = 110; p < 127; ++p)
        group.push_back(Head(p));
    EXPECT_TRUE(m_store->AddGroup(0, group));
    ASSERT_EQ(Chords().size(), 1u);
    EXPECT_EQ(Chords()[0]->noteCount, 16);
    // A full chord drops the head, yet the call still returns true: the result does not tell
    // whether a note was stored.
    EXPECT_TRUE(m_store->AddGroup(0, {Head(140)}));
    EXPECT_EQ(Chords()[0]->noteCount, 16);
    EXPECT_FALSE(Chords()[0]->HasNoteAt(140));
}

TEST_F(NoteStoreTest, WrongGroupsAndPagesWithoutStavesAreRefused)
{
    Draw();
    EXPECT_FALSE(m_store->AddGroup(0, {}));
    // With one staff, index 1 is the first past the end.
    EXPECT_FALSE(m_store->AddGroup(1, {Head(130)}));
    EXPECT_FALSE(m_store->AddGroup(-1, {Head(130)}));

    CPageRecognizer recognizer;
    CLocPage empty(&recognizer);
    CLocNoteStore store(&empty);
    EXPECT_EQ(store.GetStaffCount(), 0);
    EXPECT_FALSE(store.AddGroup(0, {Head(130)}));
    EXPECT_FALSE(store.ExportGroups());
}

TEST_F(NoteStoreTest, LedgerLinesAreCountedBetweenTheHeadAndTheStaff)
{
    // Ledger lines above the staff at rows 280 and 260, below at 400.
    Draw({test::DrawnRule(390, 280, 434, 2), test::DrawnRule(390, 260, 434, 2), test::DrawnRule(390, 400, 434, 2)});
    struct SCase {
        int position;
        int expected;
    };
    // Position 139 is row 270, beyond the line at 280 but short of the one at 260, so it counts 1.
    // Position 137 is row 290, between the staff's top line and the first ledger line, so it
    // counts 0.
    for (const SCase& c : {SCase{138, 1}, SCase{139, 1}, SCase{140, 2}, SCase{132, 0}, SCase{126, 1}, SCase{137, 0}}) {
        const TNoteGroupHead head = Head(c.position, 398);
        EXPECT_EQ(m_store->LedgerCount(head.position, head.rect, 0), c.expected) << c.position;
    }
    EXPECT_TRUE(m_store->AddGroup(0, {Head(138, 398)}));
    EXPECT_EQ(Chords()[0]->chordValue, 1);
}

TEST(NoteStoreRowLimitTest, TheRowsAskedForGrowWithTheDistance)
{
    struct SCase {
        int position;
        int rows;
    };
    // With d the steps beyond the nearer outer line (136 or 128), the limit is d / 2 + 2 in whole
    // numbers, held at 20: d = 35 gives 19, 36 and 37 give 20, and 38 would give 21 but stays at
    // 20.
    for (const SCase& c : {SCase{137, 2}, SCase{138, 3}, SCase{140, 4}, SCase{127, 2}, SCase{126, 3},
                           SCase{136 + 37, 20}, SCase{136 + 38, 20}, SCase{136 + 36, 20}, SCase{136 + 35, 19}}) {
        EXPECT_EQ(CLocNoteStore::LedgerRowLimit(c.position), c.rows) << c.position;
    }
}

TEST_F(NoteStoreTest, ExportedChordsLoseTheHeadOnTheLineOfASecond)
{
    Draw();
    // 131 and 132 are one step apart, so 132, on a line, goes. 130 and 134 below are four steps
    // apart and both stay.
    EXPECT_TRUE(m_store->AddGroup(0, {Head(131), Head(132)}));
    EXPECT_TRUE(m_store->AddGroup(0, {Head(130, 600), Head(134, 601)}));
    EXPECT_TRUE(m_store->ExportGroups());
    CLocStave* stave = m_page.m_page.PeekStave(0);
    ASSERT_EQ(stave->GetStemCount(), 2);
    // Right to left.
    EXPECT_EQ(StavePositions(0), (std::vector<int>{134, 130}));
    EXPECT_EQ(StavePositions(1), (std::vector<int>{131}));
    EXPECT_EQ(stave->GetStem(1).stemless, 1);
}

TEST_F(NoteStoreTest, SecondsAreMetInAnyOrderOfArrival)
{
    Draw();
    // 133 in a space keeps it; 134 and 132 on lines go.
    EXPECT_TRUE(m_store->AddGroup(0, {Head(132), Head(134)}));
    EXPECT_TRUE(m_store->AddGroup(0, {Head(133)}));
    EXPECT_TRUE(m_store->ExportGroups());
    ASSERT_EQ(m_page.m_page.PeekStave(0)->GetStemCount(), 1);
    EXPECT_EQ(StavePositions(0), std::vector<int>{133});
}

TEST_F(NoteStoreTest, AChordOnATimeSignatureIsNotExported)
{
    Draw();
    // The box covers columns 395 to 425 over the staff's height, so the head at 400 to 424 lies
    // inside it and the one at 600 is clear.
    m_page.m_page.m_timeSigns.AddTimeSign(true, 0, CRect(395, 300, 425, 380), 4, 4);
    EXPECT_TRUE(m_store->AddGroup(0, {Head(130)}));
    EXPECT_TRUE(m_store->AddGroup(0, {Head(130, 600)}));
    EXPECT_TRUE(m_store->ExportGroups());
    ASSERT_EQ(m_page.m_page.PeekStave(0)->GetStemCount(), 1);
    EXPECT_EQ(m_page.m_page.GetStem(0, 0).stemRect.left, 600);
}

TEST_F(NoteStoreTest, DotsRightOfTheChordAreCounted)
{
    Draw();
    // Both dots lie right of the heads' edge at 424, in the space just above the head at 130. The
    // second ends at column 450, which becomes the right edge of the stem's bounds.
    m_search->m_dots = {CRect(430, 346, 436, 352), CRect(444, 346, 450, 352)};
    EXPECT_TRUE(m_store->AddGroup(0, {Head(130), Head(134)}));
    EXPECT_TRUE(m_store->ExportGroups());
    const CLocStem& stem = m_page.m_page.GetStem(0, 0);
    EXPECT_EQ(stem.dotCount, 2);
    EXPECT_EQ(stem.dotsRight, 450);
    EXPECT_EQ(stem.bounds.right, 450);
}

TEST_F(NoteStoreTest, TheMaskedPageIsBackHoweverTheExportEnds)
{
    Draw();
    ImageRecord* slot = m_page.m_image.get();
    ASSERT_TRUE(m_page.m_page.m_mask.Build(&slot, m_page.m_table, 3));
    ImageRecord* untouched = m_page.m_page.m_mask.Snapshot();
    ASSERT_NE(untouched, nullptr);
    // Only the snapshot gets this square, so the ink counted there tells which page is being read:
    // 64 for the unmasked one, 0 for the masked one.
    test::InkRect(untouched, 700, 100, 8, 8);
    m_page.m_page.SetUnmaskedPage(untouched);
    const CBox square{700, 100, 8, 8};
    const auto inkAtSquare = [&] {
        return m_page.Rle().CountBlackInRect(square, m_page.Params().GetWorkBuffer(kStaveWorkBufferProfile));
    };
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "an exception" : "a plain export");
        int seen = 0;
        m_search->m_onWindow = [&] {
            // Counted before the throw, so both passes can check it. As seen starts at 0, the
            // check for 64 also fails if the callback never ran.
            seen = inkAtSquare();
            if (fails)
                throw std::runtime_error("stop");
        };
        EXPECT_TRUE(m_store->AddGroup(0, {Head(130)}));
        if (fails)
            EXPECT_THROW(m_store->ExportGroups(), std::runtime_error);
        else
            EXPECT_TRUE(m_store->ExportGroups());
        EXPECT_EQ(seen, 64);
        // Build was given the slot's address, so the slot must again hold the page's own image,
        // after an exception too.
        EXPECT_EQ(slot, m_page.m_image.get());
        EXPECT_EQ(m_page.m_page.GetUnmaskedPage(), untouched);
        EXPECT_EQ(inkAtSquare(), 0);
    }
}

} // namespace
} // namespace ov
