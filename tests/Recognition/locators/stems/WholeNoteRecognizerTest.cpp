#include "Recognition/locators/stems/WholeNoteRecognizer.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/locators/LocPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <memory>
#include <vector>

namespace ov {
namespace {

class WholeNoteRecognizerTest : public ::testing::Test {
protected:
    static test::SDrawnStaff Staff()
    {
        test::SDrawnStaff staff;
        staff.top = 300;
        staff.spacing = 20;
        staff.thickness = 2;
        staff.left = 40;
        staff.right = 760;
        return staff;
    }
    void Draw(std::vector<test::SDrawnSymbol> symbols, std::vector<QRect> blocks = {})
    {
        test::SStaffPageLayout layout;
        layout.width = 800;
        layout.height = 700;
        layout.staves.push_back(Staff());
        layout.symbols = std::move(symbols);
        layout.blocks = std::move(blocks);
        m_page = std::make_unique<test::CLocatorPage>(layout);
        ASSERT_TRUE(m_page->IsReady());
        m_store = std::make_unique<CLocPage>(&m_page->m_recognizer);
        m_store->m_pNetworks = &m_page->m_networks;
        const TStaveRecord* record = m_page->m_recognizer.m_pStaveTable->Current();
        m_store->SetStaveParams(0, record, &m_page->m_recognizer.m_pageGeometry, 26, 26, record->lineInk);
        m_store->GetStave(0)->m_params.AttachWorkBuffers(m_page->m_params.m_ppWorkBuffers);
        m_columns.assign(800, 0);
        m_recognizer = std::make_unique<CWholeNoteRecognizer>(&m_page->m_recognizer.m_rlePage,
                                                              m_page->m_recognizer.m_pStaveTable.get(),
                                                              m_columns.data(), 800, m_store.get());
    }
    const CLocStaveParams& Params() { return m_store->GetStave(0)->m_params; }
    // The notation font's whole note centred on staff step `step` (half a
    // space above its baseline) around column x: 35 columns, 22 rows.
    // A head drawn at a space of 19 is a little rounder.
    static test::SDrawnSymbol WholeNote(int x, int step, int size = 20)
    {
        test::SDrawnSymbol head;
        head.kind = test::EDrawnSymbol::Glyph;
        head.x = x - 20;
        head.y = test::StepY(Staff(), step) + size / 2;
        head.size = size;
        head.size2 = 11;
        return head;
    }
    // An object box around the head drawn at x on the step.
    static CRect Box(int x, int step)
    {
        const int y = test::StepY(Staff(), step);
        return CRect(x - 24, y - 13, x + 25, y + 13);
    }
    // The whole-note network answers 97 at (x, y).
    void Confirm(int x, int y) { m_page->m_networks.m_glyphs.push_back({tarvix::NetworkId::WholeNotes, x, y, 97}); }
    int WholeNoteQuestions() const
    {
        int count = 0;
        for (const std::string& line : m_page->m_networks.m_log)
            count += line.rfind("wholeNotesNet [", 0) == 0 ? 1 : 0;
        return count;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (int i = 0; i < m_recognizer->GetNoteCount(); ++i)
            codes.push_back(m_recognizer->GetNote(i).code);
        return codes;
    }
    bool Recognise(const CRect& object)
    {
        int value = -1;
        const bool found = m_recognizer->Recognise(object, 0, value, Params());
        EXPECT_EQ(value, 0);
        return found;
    }

    std::unique_ptr<test::CLocatorPage> m_page;
    std::unique_ptr<CLocPage> m_store;
    std::vector<std::int16_t> m_columns;
    std::unique_ptr<CWholeNoteRecognizer> m_recognizer;
};

TEST_F(WholeNoteRecognizerTest, ObjectsAreCutIntoPiecesOfNineTenthsOfASpace)
{
    Draw({});
    // 40 rows of 18 give two pieces; 17 rows none (and nothing to divide).
    for (const auto& [height, pieces] : std::vector<std::pair<int, int>>{{40, 2}, {36, 2}, {35, 1}, {17, 0}}) {
        SCOPED_TRACE(height);
        EXPECT_FALSE(Recognise(CRect(100, 500, 140, 500 + height)));
        EXPECT_EQ(m_recognizer->GetPieceCount(), pieces);
    }
    EXPECT_FALSE(Recognise(CRect(100, 500, 140, 540)));
    int value = -1;
    EXPECT_FALSE(m_recognizer->Recognise(CRect(100, 500, 140, 540), 36, value, Params()));
    EXPECT_EQ(value, 0);
}

TEST_F(WholeNoteRecognizerTest, DrawnWholeNotesAreFoundWithTheirCodes)
{
    // On the middle line, in the top space, and below the staff on its
    // first ledger line.
    Draw({WholeNote(200, 4), WholeNote(350, 1), WholeNote(500, 10)}, {QRect(470, 400, 60, 2)});
    Confirm(200, test::StepY(Staff(), 4));
    Confirm(350, test::StepY(Staff(), 1));
    Confirm(500, test::StepY(Staff(), 10));
    EXPECT_TRUE(Recognise(Box(200, 4)));
    EXPECT_EQ(Codes(), std::vector<int>{132});
    EXPECT_TRUE(Recognise(Box(350, 1)));
    EXPECT_EQ(Codes(), std::vector<int>{135});
    EXPECT_TRUE(Recognise(Box(500, 10)));
    EXPECT_EQ(Codes(), std::vector<int>{126});
    EXPECT_TRUE(m_recognizer->HasLedgerThrough());
    const TNoteGroup group = m_recognizer->GetGroup();
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0].position, 126);
    EXPECT_EQ(WholeNoteQuestions(), 3);
}

TEST_F(WholeNoteRecognizerTest, TheNetworkRemovesNotesItDoesNotConfirmUnlessTheirSquareLeavesThePage)
{
    // Without the network's 97 the head is removed; near the page's right
    // edge its square leaves the page and it stays unasked.
    Draw({WholeNote(200, 4), WholeNote(780, 5)});
    EXPECT_FALSE(Recognise(Box(200, 4)));
    EXPECT_EQ(WholeNoteQuestions(), 1);
    CRect edge = Box(780, 5);
    edge.right = 800;
    EXPECT_TRUE(Recognise(edge));
    EXPECT_EQ(Codes(), std::vector<int>{131});
    EXPECT_EQ(WholeNoteQuestions(), 1);
}

TEST_F(WholeNoteRecognizerTest, NarrowPiecesWidenToTheRunningMeanWidth)
{
    Draw({WholeNote(200, 4)});
    ASSERT_TRUE(m_recognizer->SelectStaff(0, Params()));
    CRect piece(100, 500, 125, 520);
    m_recognizer->WidenNarrowPiece(piece);
    EXPECT_EQ(piece.right, 140);
    CRect wide(100, 500, 126, 520);
    m_recognizer->WidenNarrowPiece(wide);
    EXPECT_EQ(wide.right, 126);
    Confirm(200, test::StepY(Staff(), 4));
    ASSERT_TRUE(Recognise(Box(200, 4)));
    const int width = m_recognizer->GetNote(0).rect.Width();
    EXPECT_DOUBLE_EQ(m_recognizer->GetMeanWidth(), width);
    piece = CRect(100, 500, 125, 520);
    m_recognizer->WidenNarrowPiece(piece);
    EXPECT_EQ(piece.right, 100 + width);
}

TEST_F(WholeNoteRecognizerTest, ARingIsCrossedTwiceAndAFilledMiddleNineTimes)
{
    // A ring, and the same ring with a bar from its middle to its right
    // side on the centre row, both below the first ledger line.
    Draw({WholeNote(200, 11), WholeNote(400, 11)},
         {QRect(170, 400, 60, 2), QRect(370, 400, 60, 2), QRect(399, 409, 18, 5)});
    ASSERT_TRUE(m_recognizer->SelectStaff(0, Params()));
    CRect ring = Box(200, 11);
    ASSERT_TRUE(m_recognizer->TestPiece(ring));
    EXPECT_EQ(m_recognizer->CountCrossings(ring), 2);
    CRect filled = Box(400, 11);
    EXPECT_FALSE(m_recognizer->TestPiece(filled));
    EXPECT_EQ(m_recognizer->CountCrossings(filled), 9);
}

TEST_F(WholeNoteRecognizerTest, ARingOpenAtItsTopInnerRowFails)
{
    // Boxes of bars 6 wide at the sides and 3 high above and below, one
    // without its top bar.
    Draw({}, {QRect(100, 500, 6, 20), QRect(130, 500, 6, 20), QRect(100, 517, 36, 3), QRect(200, 500, 6, 20),
              QRect(230, 500, 6, 20), QRect(200, 517, 36, 3), QRect(200, 500, 36, 3)});
    ASSERT_TRUE(m_recognizer->SelectStaff(0, Params()));
    CRect open(100, 500, 136, 520);
    m_recognizer->FindLedgerThrough(open);
    EXPECT_FALSE(m_recognizer->MeasureHole(open));
    EXPECT_EQ(m_recognizer->GetHoleWidth(), -1);
    CRect closed(200, 500, 236, 520);
    m_recognizer->FindLedgerThrough(closed);
    EXPECT_TRUE(m_recognizer->MeasureHole(closed));
    EXPECT_EQ(m_recognizer->GetHoleWidth(), 24);
    EXPECT_EQ(m_recognizer->GetHoleHeight(), 14);
}

TEST_F(WholeNoteRecognizerTest, PositionCodesCountHalfSpacesUpFromTheBottomLine)
{
    Draw({});
    ASSERT_TRUE(m_recognizer->SelectStaff(0, Params()));
    TStaffCrossSection section;
    section.x = 120;
    StaffLinesAt(*m_page->m_recognizer.m_pStaveTable->Current(), section);
    const int bottom = section.BottomLine();
    // Without a ledger line through the piece: 1.5 spaces above the bottom
    // line is the space of code 131; on a line the nearest space below.
    for (const auto& [offset, code] : std::vector<std::pair<int, int>>{{-30, 131}, {-10, 129}, {-50, 133}, {30, 125}}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(m_recognizer->PositionCode(CRect(100, bottom + offset - 10, 140, bottom + offset + 10)), code);
    }
}

TEST_F(WholeNoteRecognizerTest, TheLedgerCheckWantsEveryLedgerLineBetweenHeadAndStaff)
{
    // Code 126 sits on the first ledger line below the staff (row 400).
    for (const auto& [lines, passes] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}}) {
        SCOPED_TRACE(lines);
        std::vector<QRect> blocks;
        if (lines >= 1)
            blocks.push_back(QRect(90, 399, 60, 2));
        if (lines >= 2)
            blocks.push_back(QRect(90, 419, 60, 2));
        Draw({}, blocks);
        ASSERT_TRUE(m_recognizer->SelectStaff(0, Params()));
        EXPECT_EQ(m_recognizer->CheckLedgerCount(CRect(100, 390, 140, 430), 126), passes);
        // Inside the staff and in the spaces next to it no count is needed.
        EXPECT_TRUE(m_recognizer->CheckLedgerCount(CRect(100, 390, 140, 412), 127));
        EXPECT_TRUE(m_recognizer->CheckLedgerCount(CRect(100, 390, 140, 412), 130));
    }
}

TEST_F(WholeNoteRecognizerTest, ASecondIsFoundBesideItsNeighbour)
{
    // A second on the middle line and the space above it, the upper head
    // to the right as printed, a few columns apart.
    Draw({WholeNote(200, 4, 19), WholeNote(242, 3, 19)});
    Confirm(200, test::StepY(Staff(), 4));
    Confirm(242, test::StepY(Staff(), 3));
    EXPECT_TRUE(Recognise(CRect(176, 314, 266, 353)));
    std::vector<int> codes = Codes();
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{132, 133}));
}

TEST_F(WholeNoteRecognizerTest, LeftAndHigherIsTriedOnlyAfterRightAndHigher)
{
    // A lone head below the first ledger line: both tries of the first
    // three places, none of the fourth.
    Draw({WholeNote(200, 11)}, {QRect(170, 400, 60, 2)});
    ASSERT_TRUE(m_recognizer->SelectStaff(0, Params()));
    CRect alone = Box(200, 11);
    ASSERT_TRUE(m_recognizer->TestPiece(alone));
    int before = m_recognizer->GetTestCount();
    m_recognizer->TryNeighbours(alone);
    EXPECT_EQ(m_recognizer->GetTestCount() - before, 6);
    EXPECT_EQ(m_recognizer->GetNoteCount(), 1);

    // With its upper second right of it the fourth place is tried too.
    Draw({WholeNote(200, 11, 19), WholeNote(242, 10, 19)}, {QRect(170, 400, 100, 2)});
    ASSERT_TRUE(m_recognizer->SelectStaff(0, Params()));
    CRect lower = Box(200, 11);
    ASSERT_TRUE(m_recognizer->TestPiece(lower));
    before = m_recognizer->GetTestCount();
    m_recognizer->TryNeighbours(lower);
    EXPECT_EQ(m_recognizer->GetNoteCount(), 2);
    EXPECT_GT(m_recognizer->GetTestCount() - before, 5);
}

} // namespace
} // namespace ov

