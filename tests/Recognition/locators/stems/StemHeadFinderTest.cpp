#include "Recognition/locators/stems/StemHeadFinder.h"

#include "Recognition/TableTarvix.h"
#include "Recognition/locators/stems/HeadPositions.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/locators/StemPage.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace ov {
namespace {

constexpr int kStemTestBlackHead = 13;

// A finder whose head check records its calls and answers as the case
// says (handled unless told otherwise).
class CRecordingHeadFinder : public CStemHeadFinder {
public:
    using CStemHeadFinder::CStemHeadFinder;

    struct SCall {
        CRect box;
        int side = 0;
        int code = 0;
    };
    bool ConfirmHead(const CRect& box, int side, int code, TStemHeadList&) override
    {
        m_calls.push_back({box, side, code});
        return m_answer ? m_answer(m_calls.back()) : true;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> out;
        for (const SCall& call : m_calls)
            out.push_back(call.code);
        return out;
    }

    std::vector<SCall> m_calls;
    std::function<bool(const SCall&)> m_answer;
};

// Tries on the stem page's staff (space 20, lines from row 300); the stem
// at columns 500 to 502.
class StemHeadFinderTest : public testing::Test, protected test::CStemPage {
protected:
    void Draw(std::vector<test::SDrawnSymbol> symbols = {}) { ASSERT_TRUE(CStemPage::Draw(std::move(symbols))); }
    static TLocNoteTry Try(int left, int top, int width, int height, int side, int code)
    {
        TLocNoteTry t;
        t.rect = CRect(left, top, left + width, top + height);
        t.side = side;
        t.position = code;
        return t;
    }
    TStaveSample Section(int x)
    {
        TStaveSample section;
        section.x = x;
        GetStaffGeometryLinesAt(section, m_table.staves[0]);
        return section;
    }
};

TEST_F(StemHeadFinderTest, TheBandTakesTheUpperMiddleOfTheTriesAndGrowsTheStemAndItsEnds)
{
    Draw();
    CLocStem stem = MakeStem(500, 250, 503, 350);
    const std::vector<TLocNoteTry> three = {Try(0, 0, 14, 11, 0, 130), Try(0, 0, 10, 8, 0, 131),
                                            Try(0, 0, 12, 9, 0, 132)};
    CStemHeadFinder finder(stem, three.data(), three.data() + three.size(), Params());
    finder.BuildBand();
    EXPECT_EQ(finder.GetBand().medianWidth, 12);
    EXPECT_EQ(finder.GetBand().medianHeight, 9);
    EXPECT_EQ(finder.GetBand().stemBox.y, 240);
    EXPECT_EQ(finder.GetBand().stemBox.height, 120);
    EXPECT_TRUE(finder.GetBand().endBoxes[0].IsEmpty());

    const std::vector<TLocNoteTry> four = {Try(0, 0, 16, 8, 0, 130), Try(0, 0, 10, 8, 0, 131),
                                           Try(0, 0, 14, 8, 0, 132), Try(0, 0, 12, 8, 0, 133)};
    stem.topBeams.firstY = 250;
    stem.topBeams.rightCount = 1;
    stem.topBeams.rightLastY = 260;
    stem.topBeams.lineStep = 10;
    CStemHeadFinder even(stem, four.data(), four.data() + four.size(), Params());
    even.BuildBand();
    EXPECT_EQ(even.GetBand().medianWidth, 14);
    const CBox& end = even.GetBand().endBoxes[0];
    EXPECT_EQ((std::array<int, 4>{end.x, end.y, end.width, end.height}), (std::array<int, 4>{500, 240, 3, 31}));
}

TEST_F(StemHeadFinderTest, StepsInsideAnEndBoxOrOutsideTheStemBoxAreNotTried)
{
    Draw();
    CLocStem stem = MakeStem(500, 250, 503, 350);
    stem.topBeams.firstY = 250;
    stem.topBeams.rightCount = 1;
    stem.topBeams.rightLastY = 260;
    stem.topBeams.lineStep = 10;
    const std::vector<TLocNoteTry> tries = {Try(0, 0, 24, 18, 0, 132)};
    CRecordingHeadFinder finder(stem, tries.data(), tries.data() + tries.size(), Params());
    finder.BuildBand();
    TStemHeadList heads;
    // The end box covers rows 240 to 270; the stem box 240 to 359.
    for (const std::array<int, 2>& step : {std::array<int, 2>{-3, 270}, std::array<int, 2>{-2, 280},
                                           std::array<int, 2>{9, 360}, std::array<int, 2>{8, 359}})
        finder.TryStep(step[0], step[1], heads);
    EXPECT_EQ(finder.Codes(), (std::vector<int>{138, 138, 128, 128}));
    // Left box first, the median head beside the stem.
    EXPECT_EQ(finder.m_calls[0].box, CRect(476, 271, 500, 289));
    EXPECT_EQ(finder.m_calls[1].box, CRect(503, 271, 527, 289));
    EXPECT_EQ(finder.m_calls[1].side, 1);
}

TEST_F(StemHeadFinderTest, ABoxTheFittingRejectsIsTriedOnceMoreOnTheStem)
{
    Draw();
    CLocStem stem = MakeStem(500, 250, 503, 350);
    const std::vector<TLocNoteTry> tries = {Try(0, 0, 24, 18, 0, 132)};
    CRecordingHeadFinder finder(stem, tries.data(), tries.data() + tries.size(), Params());
    finder.BuildBand();
    finder.m_answer = [](const CRecordingHeadFinder::SCall& call) { return call.box.left != 476 && call.box.left != 503; };
    TStemHeadList heads;
    finder.TryStep(4, 340, heads);
    ASSERT_EQ(finder.m_calls.size(), 4U);
    // The left box moved right to end at the stem's right edge, the right
    // box left to start at its left edge.
    EXPECT_EQ(finder.m_calls[1].box, CRect(479, 331, 503, 349));
    EXPECT_EQ(finder.m_calls[3].box, CRect(500, 331, 524, 349));
}

TEST_F(StemHeadFinderTest, LedgerLinesBelowTryTheLineAndTheSpaceBeyondEach)
{
    Draw();
    // Ledger centres 150 and 160 under a bottom line at 140: a staff from
    // row 60.
    TStaveRecord staff = test::LevelStaffRecord(60, 20, 100, 900);
    Params().m_pStaff = &staff;
    CLocStem stem = MakeStem(500, 60, 503, 200);
    const std::vector<TLocNoteTry> tries = {Try(0, 0, 24, 18, 0, 132)};
    CRecordingHeadFinder finder(stem, tries.data(), tries.data() + tries.size(), Params());
    finder.BuildBand();
    TStemHeadList heads;
    TStaveSample section;
    section.x = 501;
    GetStaffGeometryLinesAt(section, staff);
    ASSERT_EQ(section.BottomLine(), 140);
    finder.SearchAlongLedgers({CBox{480, 150, 40, 1}, CBox{480, 160, 40, 1}}, section, heads);
    std::vector<std::array<int, 2>> steps;
    for (std::size_t i = 0; i < finder.m_calls.size(); i += 2)
        steps.push_back({136 - finder.m_calls[i].code, (finder.m_calls[i].box.top + finder.m_calls[i].box.bottom) / 2});
    EXPECT_EQ(steps, (std::vector<std::array<int, 2>>{{10, 150}, {11, 155}, {12, 160}, {13, 165}}));
}

TEST_F(StemHeadFinderTest, InsideTheStaffTheTriesAreCheckedAndTheStepsAroundThemTried)
{
    Draw();
    CLocStem stem = MakeStem(500, 300, 503, 385);
    // Tries on steps 4 and 5; one of another code is passed over.
    const std::vector<TLocNoteTry> tries = {Try(476, 331, 24, 18, 0, 132), Try(503, 341, 24, 18, 1, 131),
                                            Try(476, 271, 24, 18, 0, 138)};
    CRecordingHeadFinder finder(stem, tries.data(), tries.data() + tries.size(), Params());
    finder.BuildBand();
    TStemHeadList heads;
    finder.SearchInsideStaff(heads);
    // The tries, then steps -1 to 3 and 6 to 9 on both sides (the stem box
    // reaches from row 290 to 394).
    std::vector<int> expected = {132, 131};
    for (int n : {-1, 0, 1, 2, 3, 6, 7, 8, 9}) {
        expected.push_back(136 - n);
        expected.push_back(136 - n);
    }
    EXPECT_EQ(finder.Codes(), expected);

    // A four-line staff is not searched inside.
    TStaveRecord four = test::LevelStaffRecord(300, 20, 100, 900, 4);
    Params().m_pStaff = &four;
    CRecordingHeadFinder other(stem, tries.data(), tries.data() + tries.size(), Params());
    other.BuildBand();
    other.SearchInsideStaff(heads);
    EXPECT_TRUE(other.m_calls.empty());
}

TEST_F(StemHeadFinderTest, AFourLineStaffStillGetsItsLedgerSearch)
{
    // Four lines from row 300, a ledger line below at 380 and the stem
    // reaching it.
    test::SDrawnStaff staff;
    staff.top = 300;
    staff.spacing = 20;
    staff.left = 100;
    staff.right = 900;
    staff.lines = 4;
    Draw();
    m_layout.width = 1000;
    m_layout.height = 600;
    m_layout.staves = {staff};
    m_layout.symbols = {test::DrawnRule(480, 380, 525, 2), test::DrawnStem(500, 300, 385)};
    m_image = test::DrawStaffPage(m_layout);
    ASSERT_TRUE(m_recognizer.SetPage(m_image.get()) && m_recognizer.BuildRunTables());
    m_table = test::DrawnStaveTable(m_layout);
    m_page.SetStaveParams(0, &m_table.staves[0], &m_recognizer.m_pageGeometry, 20, 20, 10);
    Params().AttachWorkBuffers(m_pointers.data());
    CLocStem stem = MakeStem(500, 300, 503, 385);
    const std::vector<TLocNoteTry> tries = {Try(476, 331, 24, 18, 0, 132)};
    CRecordingHeadFinder finder(stem, tries.data(), tries.data() + tries.size(), Params());
    TStemHeadList heads;
    finder.FindHeads(heads);
    // The ledger line below a four-line staff is step 8 (code 128), the
    // space beyond it step 9 (code 127).
    EXPECT_EQ(finder.Codes(), (std::vector<int>{128, 128, 127, 127}));
}

TEST_F(StemHeadFinderTest, ConfirmedHeadsAreSpaceWideAndCheckedByTheNetworks)
{
    // A filled head left of a stem in the space below the middle line.
    test::SDrawnStaff drawn;
    drawn.top = 300;
    drawn.spacing = 20;
    test::SDrawnSymbol head = test::GlyphAtStep(drawn, kStemTestBlackHead, 476, 5);
    head.y += 11;
    Draw({head, test::DrawnStem(500, 250, 345)});
    test::CTableTarvix networks;
    m_page.m_pNetworks = &networks;
    CLocStem stem = MakeStem(500, 250, 503, 345);
    const std::vector<TLocNoteTry> tries = {Try(476, 341, 24, 18, 0, 131)};
    CStemHeadFinder finder(stem, tries.data(), tries.data() + tries.size(), Params());
    finder.BuildBand();
    TStemHeadList heads;
    const CRect box(476, 341, 500, 359);
    // No network answer: handled, nothing added.
    EXPECT_TRUE(finder.ConfirmHead(box, 0, 131, heads));
    EXPECT_EQ(heads.count, 0);
    ASSERT_EQ(networks.m_log.size(), 1U);
    EXPECT_NE(networks.m_log[0].find("Spaces"), std::string::npos) << networks.m_log[0];
    networks.m_glyphs.push_back({tarvix::NetworkId::StemNotesSpaces, 490, 350, 169});
    EXPECT_TRUE(finder.ConfirmHead(box, 0, 131, heads));
    ASSERT_EQ(heads.count, 1);
    // Twenty wide, keeping the fitted head's right edge at the stem.
    EXPECT_EQ(heads.heads[0].rect.right, 500);
    EXPECT_EQ(heads.heads[0].rect.Width(), 20);
    EXPECT_EQ(heads.heads[0].rightSide, 0);
    EXPECT_EQ(heads.heads[0].position, 131);

    // A note with the code, or one overlapping by 200 per mille of the
    // smaller area, takes the place; 195 per mille does not.
    struct SCase {
        CRect note;
        int code;
        bool handled;
    };
    // The smaller area is the note's 20 x 10; 40 and 39 pixels shared.
    const std::vector<SCase> cases = {{CRect(0, 0, 10, 10), 131, false},
                                      {CRect(480, 357, 500, 367), 129, false},
                                      {CRect(487, 356, 507, 366), 129, true}};
    for (const SCase& c : cases) {
        CLocStem noted = MakeStem(500, 250, 503, 345);
        noted.AddNote(c.code, c.note);
        CStemHeadFinder other(noted, tries.data(), tries.data() + tries.size(), Params());
        other.BuildBand();
        TStemHeadList none;
        EXPECT_EQ(other.ConfirmHead(box, 0, 131, none), c.handled) << c.note.left;
    }

    // A full list takes no seventeenth head.
    TStemHeadList full;
    full.count = kStemHeadListSize;
    EXPECT_TRUE(finder.ConfirmHead(box, 0, 131, full));
    EXPECT_EQ(full.count, kStemHeadListSize);
    EXPECT_FALSE(full.Add(TStemHead()));
}

TEST_F(StemHeadFinderTest, ADrawnChordsLedgerHeadsAreFoundAboveAndBelow)
{
    // Filled heads left of a stem: on the first ledger line above (row 280,
    // code 138) and on the first below (row 400, code 126); the tries the
    // note locator laid out inside the staff are checked again, and the
    // networks confirm heads where their glyphs are listed.
    test::SDrawnStaff drawn;
    drawn.top = 300;
    drawn.spacing = 20;
    std::vector<test::SDrawnSymbol> symbols;
    for (int step : {-2, 10}) {
        test::SDrawnSymbol head = test::GlyphAtStep(drawn, kStemTestBlackHead, 476, step);
        head.y += 11;
        symbols.push_back(head);
    }
    symbols.push_back(test::DrawnRule(466, 280, 510, 2));
    symbols.push_back(test::DrawnRule(466, 400, 510, 2));
    symbols.push_back(test::DrawnStem(500, 270, 410));
    Draw(symbols);
    test::CTableTarvix networks;
    networks.m_glyphs.push_back({tarvix::NetworkId::StemNotesLines, 490, 281, 169});
    networks.m_glyphs.push_back({tarvix::NetworkId::StemNotesLines, 490, 401, 169});
    m_page.m_pNetworks = &networks;
    CLocStem stem = MakeStem(500, 270, 503, 410);
    ASSERT_GT(LayOutHeadTries(stem, Params()), 0);
    CStemHeadFinder finder(stem, stem.headTries.data(), stem.headTries.data() + stem.headTryCount, Params());
    TStemHeadList heads;
    finder.FindHeads(heads);
    std::vector<std::array<int, 2>> found;
    for (int i = 0; i < heads.count; ++i)
        found.push_back({heads.heads[std::size_t(i)].position, heads.heads[std::size_t(i)].rightSide});
    EXPECT_EQ(found, (std::vector<std::array<int, 2>>{{138, 0}, {126, 0}}));
}

TEST_F(StemHeadFinderTest, ASquareReachingOutsideThePageAddsNothing)
{
    // A head at the page's left edge: its network square would start left
    // of column 0.
    test::SDrawnStaff drawn;
    drawn.top = 300;
    drawn.spacing = 20;
    test::SDrawnSymbol head = test::GlyphAtStep(drawn, kStemTestBlackHead, 2, 5);
    head.y += 11;
    Draw({head, test::DrawnStem(26, 250, 345)});
    test::CTableTarvix networks;
    networks.m_glyphs.push_back({tarvix::NetworkId::StemNotesSpaces, 14, 350, 169});
    m_page.m_pNetworks = &networks;
    CLocStem stem = MakeStem(26, 250, 29, 345);
    const std::vector<TLocNoteTry> tries = {Try(2, 341, 24, 18, 0, 131)};
    CStemHeadFinder finder(stem, tries.data(), tries.data() + tries.size(), Params());
    finder.BuildBand();
    TStemHeadList heads;
    EXPECT_TRUE(finder.ConfirmHead(CRect(2, 341, 26, 359), 0, 131, heads));
    EXPECT_EQ(heads.count, 0);
    EXPECT_TRUE(networks.m_log.empty());
}

} // namespace
} // namespace ov
