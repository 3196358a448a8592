#include "Recognition/locators/stems/StaffWholeNoteFinder.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/locators/stems/LocNoteStore.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/marks/MarkFlags.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// One five-line staff from row 300, space 20 (b = 30), and the page store
// over it with the kit's network stand-in.
class StaffWholeNoteFinderTest : public ::testing::Test {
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
        m_finder = std::make_unique<CStaffWholeNoteFinder>(m_store.get());
    }
    // A whole note centred on staff step `step` at column x.
    static test::SDrawnSymbol WholeNote(int x, int step)
    {
        test::SDrawnSymbol head;
        head.kind = test::EDrawnSymbol::HollowHead;
        head.x = x;
        head.y = test::StepY(Staff(), step);
        head.size = 28;
        head.size2 = 19;
        return head;
    }
    // The network questions asked.
    std::vector<std::string> Questions() const { return m_page->m_networks.m_log; }

    std::unique_ptr<test::CLocatorPage> m_page;
    std::unique_ptr<CLocPage> m_store;
    std::unique_ptr<CStaffWholeNoteFinder> m_finder;
};

TEST_F(StaffWholeNoteFinderTest, NarrowBoxesAreWidenedToOneWindow)
{
    Draw({});
    const std::vector<CBox> one = m_finder->Windows({100, 300, 20, 21}, 20);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 95);
    EXPECT_EQ(one[0].width, 30);
    EXPECT_EQ(m_finder->Windows({100, 300, 41, 21}, 20).size(), 12u);
    // Widened past the page's edge: no window.
    EXPECT_TRUE(m_finder->Windows({-2, 300, 20, 21}, 20).empty());
}

TEST_F(StaffWholeNoteFinderTest, SideThirdsNeedSevenHundredPerMille)
{
    // A window 30 x 40 at (100, 100): bands of 10 rows. Each side third
    // holds a bar two columns wide with k rows of ink in each band:
    // 4 (2 k) x 1000 / 80 = 100 k per mille.
    for (const int rows : {7, 6}) {
        std::vector<QRect> blocks;
        for (int band = 0; band < 4; ++band) {
            blocks.push_back(QRect(102, 100 + 10 * band, 2, rows));
            blocks.push_back(QRect(124, 100 + 10 * band, 2, rows));
        }
        Draw({}, blocks);
        EXPECT_EQ(m_finder->IsRingOnLine({100, 100, 30, 40}), rows == 7) << rows;
    }
    // 7 rows in three bands and 6 in the fourth: 55 of 80, 687.
    std::vector<QRect> blocks;
    for (int band = 0; band < 4; ++band) {
        blocks.push_back(QRect(102, 100 + 10 * band, 2, band == 3 ? 6 : 7));
        blocks.push_back(QRect(124, 100 + 10 * band, 2, 7));
    }
    Draw({}, blocks);
    EXPECT_FALSE(m_finder->IsRingOnLine({100, 100, 30, 40}));
}

TEST_F(StaffWholeNoteFinderTest, InASpaceTheMiddleMustStayLight)
{
    // Sides at 800; the middle [108, 123) with its lightest strip per band:
    // 5 rows across the whole middle in every band gives 40 of 80, 500.
    for (const int middle : {5, 4}) {
        std::vector<QRect> blocks;
        for (int band = 0; band < 4; ++band) {
            blocks.push_back(QRect(102, 100 + 10 * band, 2, 8));
            blocks.push_back(QRect(124, 100 + 10 * band, 2, 8));
            blocks.push_back(QRect(108, 100 + 10 * band, 15, middle));
        }
        Draw({}, blocks);
        int score = 0;
        EXPECT_EQ(m_finder->IsRingInSpace({100, 100, 30, 40}, score), middle == 4) << middle;
        if (middle == 4) {
            EXPECT_EQ(score, 800);
        }
    }
}

TEST_F(StaffWholeNoteFinderTest, OfLineWindowsCloseTogetherOnlyTheDarkerIsAsked)
{
    // Bars 2 wide over rows 100 to 139 at columns 102, 112, 122 and 132: the
    // windows at 100 and at 110 both hold a ring's sides; a speck at column
    // 138 makes the one at 110 the darker. The windows within half a window
    // of it are skipped.
    std::vector<QRect> blocks;
    for (const int x : {102, 112, 122, 132})
        blocks.push_back(QRect(x, 100, 2, 40));
    blocks.push_back(QRect(138, 100, 2, 2));
    Draw({}, blocks);
    EXPECT_TRUE(m_finder->IsRingOnLine({100, 100, 30, 40}));
    EXPECT_TRUE(m_finder->IsRingOnLine({110, 100, 30, 40}));
    std::vector<TStaffHead> heads;
    m_finder->FindOnLine(0, {100, 100, 40, 40}, 4, heads);
    // The square of side 3 s centred on the window at 110.
    EXPECT_EQ(Questions(), std::vector<std::string>{"wholeNotesOnLinesNet [94 89 60 60] -> 0"});
}

TEST_F(StaffWholeNoteFinderTest, EqualSpaceScoresKeepTheLighterMiddleThenTheEarlier)
{
    // The same bars without the speck: every window from 100 to 110 but 103
    // scores 1000 in a space. A speck at columns 110 and 111 darkens the
    // middles of the windows at 100 and 101, so 102 is the lighter; the
    // later windows within a middle's width tie with it and it, the
    // earlier, stays.
    std::vector<QRect> blocks;
    for (const int x : {102, 112, 122, 132})
        blocks.push_back(QRect(x, 100, 2, 40));
    blocks.push_back(QRect(110, 100, 2, 2));
    Draw({}, blocks);
    int score = 0;
    for (const int x : {100, 101, 102, 110}) {
        EXPECT_TRUE(m_finder->IsRingInSpace({x, 100, 30, 40}, score)) << x;
        EXPECT_EQ(score, 1000) << x;
    }
    std::vector<TStaffHead> heads;
    m_finder->FindInSpace(0, {100, 100, 40, 40}, 3, heads);
    EXPECT_EQ(Questions(), std::vector<std::string>{"wholeNotesOnSpacesNet [86 89 60 60] -> 0"});
}

TEST_F(StaffWholeNoteFinderTest, ALedgerSlotIsSplitAroundTheNotesOnIt)
{
    // A ledger slot below the staff (step 10, row 400) from column 100 to
    // 229, a stemless note's head over columns 114 to 199: the piece left of
    // it (14 columns, under 3/4 s) is dropped, the piece right of it (30
    // columns) searched. Ring sides stand in both pieces and under the head.
    std::vector<QRect> blocks;
    for (const int x : {94, 114, 150, 170, 202, 222})
        blocks.push_back(QRect(x, 385, 2, 30));
    Draw({}, blocks);
    CLocStem note(m_store.get());
    note.AddNote(126, CRect(114, 390, 200, 410));
    m_store->GetStave(0)->InsertStem(0, note);
    std::vector<TStaffHead> heads;
    m_finder->CheckSlotAroundNotes(0, {100, 399, 130, 3}, 10, heads);
    EXPECT_EQ(Questions(), std::vector<std::string>{"wholeNotesOnLinesNet [184 370 60 60] -> 0"});
}

TEST_F(StaffWholeNoteFinderTest, ARingOnALedgerSlotNeedsItsLineBeyondBothSides)
{
    // The first ledger position above the staff (step -2); the network
    // answers a whole note for the windows left of column 187 (their
    // squares holding column 170), not for those on the filled head alone.
    // A whole note on its ledger line is kept; a flat's stroke beside a
    // filled head on the head's own ledger line, which the ring tests take
    // for a ring, has no line left of the stroke and is dropped, as is a
    // ring with no line.
    const int y = test::StepY(Staff(), -2);
    const auto ledger = [&](int x, int x2) {
        test::SDrawnSymbol line;
        line.kind = test::EDrawnSymbol::Ledger;
        line.x = x;
        line.x2 = x2;
        line.y = y - 1;
        line.size = 3;
        return line;
    };
    test::SDrawnSymbol stroke;
    stroke.kind = test::EDrawnSymbol::Stem;
    stroke.x = 186;
    stroke.y = y - 16;
    stroke.y2 = y + 10;
    stroke.size = 3;
    test::SDrawnSymbol filled = WholeNote(214, -2);
    filled.kind = test::EDrawnSymbol::FilledHead;
    filled.size = 24;
    struct SCase {
        const char* name;
        std::vector<test::SDrawnSymbol> symbols;
        std::size_t heads;
    };
    const SCase cases[] = {
        {"a whole note on its ledger line", {WholeNote(200, -2), ledger(178, 222)}, 1},
        {"a stroke beside a filled head", {stroke, filled, ledger(196, 236)}, 0},
        {"a ring without a line", {WholeNote(200, -2)}, 0},
    };
    for (const SCase& c : cases) {
        Draw(c.symbols);
        m_page->m_networks.m_glyphs = {{tarvix::NetworkId::WholeNotesOnLine, 170, y, 97}};
        std::vector<TStaffHead> heads;
        m_finder->CheckLedgerSlot(0, {176, y, 74, 1}, -2, heads);
        EXPECT_FALSE(Questions().empty()) << c.name;
        EXPECT_EQ(heads.size(), c.heads) << c.name;
    }
}

TEST_F(StaffWholeNoteFinderTest, ObjectGroupsAreCutToTheFirstLedgerPositions)
{
    Draw({});
    // StepY(-2) = 280, StepY(10) = 400.
    const std::vector<CBox> cut = m_finder->ClipGroupsToStaves({{100, 200, 30, 300}, {200, 100, 30, 181},
                                                                {300, 400, 30, 50}, {400, 250, 30, 60}});
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].y, 280);
    EXPECT_EQ(cut[0].height, 121);
    EXPECT_EQ(cut[1].y, 280);
    EXPECT_EQ(cut[1].height, 30);
}

TEST_F(StaffWholeNoteFinderTest, BarlinesKeepObjectsApart)
{
    Draw({});
    m_store->m_barlines.AddBarline(0, CRect(150, 300, 153, 382), 0, 1);
    const std::vector<CBox> groups =
        m_finder->GroupObjects({{100, 320, 20, 20}, {125, 330, 20, 20}, {160, 320, 20, 20}});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].x, 100);
    EXPECT_EQ(groups[0].width, 45);
    EXPECT_EQ(groups[1].x, 160);
}

TEST_F(StaffWholeNoteFinderTest, DrawnWholeNotesBecomeChords)
{
    // On the middle line, in the space above it, and a second (steps 5 and
    // 6) further right.
    Draw({WholeNote(200, 4), WholeNote(400, 3), WholeNote(600, 5), WholeNote(628, 6)});
    for (const auto& [x, step] : std::vector<std::pair<int, int>>{{200, 4}, {400, 3}, {600, 5}, {628, 6}})
        m_page->m_networks.m_glyphs.push_back(
            {step % 2 == 0 ? tarvix::NetworkId::WholeNotesOnLine : tarvix::NetworkId::WholeNotesOnSpace, x,
             test::StepY(Staff(), step), 97});
    m_finder->Objects() = {{184, 330, 32, 22}, {384, 320, 32, 22}, {584, 340, 60, 24}};
    std::vector<TStaffHead> heads;
    m_finder->FindHeads(heads);
    std::vector<int> positions;
    for (const TStaffHead& head : heads)
        positions.push_back(head.position);
    EXPECT_EQ(positions, (std::vector<int>{132, 133, 131, 130}));

    CLocNoteStore notes(m_store.get());
    m_finder->HandOver(heads, notes);
    ASSERT_EQ(notes.GetChords(0).size(), 3u);
    EXPECT_EQ(notes.GetChords(0)[2]->noteCount, 2);
}

TEST_F(StaffWholeNoteFinderTest, ARingInBoxedTextIsNoWholeNote)
{
    // A ring two spaces over the staff (step -3), which the network takes
    // for a whole note: alone it is one; inside a frame of thin strokes
    // (sides at columns 176 and 222 from row 250 to 290, edges 2 thick), as
    // the bowl of a 6 in boxed text over a staff, it is none.
    const int y = test::StepY(Staff(), -3);
    const auto bar = [](int x, int top, int x2, int y2, int size, test::EDrawnSymbol kind) {
        test::SDrawnSymbol symbol;
        symbol.kind = kind;
        symbol.x = x;
        symbol.y = top;
        symbol.x2 = x2;
        symbol.y2 = y2;
        symbol.size = size;
        return symbol;
    };
    const std::vector<test::SDrawnSymbol> frame = {
        bar(176, 250, 0, 290, 3, test::EDrawnSymbol::Stem), bar(222, 250, 0, 290, 3, test::EDrawnSymbol::Stem),
        bar(176, 250, 225, 0, 2, test::EDrawnSymbol::Ledger), bar(176, 288, 225, 0, 2, test::EDrawnSymbol::Ledger)};
    for (const bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "in a frame" : "alone");
        std::vector<test::SDrawnSymbol> symbols = {WholeNote(200, -3)};
        if (framed)
            symbols.insert(symbols.end(), frame.begin(), frame.end());
        Draw(symbols);
        m_page->m_networks.m_glyphs = {{tarvix::NetworkId::WholeNotesOnSpace, 200, y, 97}};
        std::vector<TStaffHead> heads;
        const int top = test::StepY(Staff(), -4);
        m_finder->FindInSpace(0, {180, top, 40, test::StepY(Staff(), -2) - top + 1}, -3, heads);
        EXPECT_FALSE(Questions().empty());
        EXPECT_EQ(heads.size(), framed ? 0u : 1u);
    }
}

TEST_F(StaffWholeNoteFinderTest, ARingAtABarlineOrAStemMarkIsNoWholeNote)
{
    // A ring in the space above the middle line (step 3) that the network
    // takes for a whole note. A barline through its window or against its
    // side (a last eighth's flag set tight before the line rings with it or
    // curls into it) or a mark the mark pass gave a stem there (a mordent
    // over a ledger line's row) takes it; a barline clear of it, or a mark
    // box whose bit is not set, does not.
    struct SCase {
        const char* name;
        int barlineX;
        std::uint32_t markBits;
        bool head;
    };
    const std::vector<SCase> cases = {
        {"alone", 0, 0, true},
        {"a barline through its window", 212, 0, false},
        {"a barline against its window's side", 215, 0, false},
        {"a barline clear of it", 240, 0, true},
        {"a stem's mordent over it", 0, kMarkMordentAbove, false},
        {"a mark box without its bit", 0, kMarkStaccatoAbove, true},
    };
    const int y = test::StepY(Staff(), 3);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Draw({WholeNote(200, 3)});
        m_page->m_networks.m_glyphs = {{tarvix::NetworkId::WholeNotesOnSpace, 200, y, 97}};
        if (c.barlineX > 0)
            m_store->m_barlines.AddBarline(0, CRect(c.barlineX, 300, c.barlineX + 3, 382), 0, 1);
        if (c.markBits != 0) {
            CLocStem stem(m_store.get());
            stem.stemRect = CRect(500, 280, 503, 340);
            stem.bounds = stem.stemRect;
            stem.markBits = c.markBits;
            stem.markRects[14] = CRect(186, y - 8, 214, y + 8);
            m_store->GetStave(0)->InsertStem(0, stem);
        }
        std::vector<TStaffHead> heads;
        const int top = test::StepY(Staff(), 2);
        m_finder->FindInSpace(0, {180, top, 40, test::StepY(Staff(), 4) - top + 1}, 3, heads);
        EXPECT_EQ(heads.size(), c.head ? 1u : 0u);
    }
}

TEST_F(StaffWholeNoteFinderTest, HeadsOfOneXWithOneCodeAreTwoChords)
{
    Draw({});
    const std::vector<TStaffHead> heads = {
        {{300, 330, 30, 21}, 131, 0}, {{305, 340, 30, 21}, 130, 0}, {{500, 330, 30, 21}, 131, 0},
        {{505, 330, 30, 21}, 131, 0}};
    CLocNoteStore notes(m_store.get());
    m_finder->HandOver(heads, notes);
    ASSERT_EQ(notes.GetChords(0).size(), 2u);
    EXPECT_EQ(notes.GetChords(0)[0]->noteCount, 2);
    // The same head at 505 joins the chord at 500 and is held once.
    EXPECT_EQ(notes.GetChords(0)[1]->noteCount, 1);
}

// The staff store's candidates on a page of two whole notes (on the middle
// line at 200, in the third space at 400), a filled head beside its stem
// at 600 and a stem alone at 700.
class LocStaveStemlessHeadsTest : public StaffWholeNoteFinderTest {
protected:
    void DrawPage()
    {
        test::SDrawnSymbol head;
        head.kind = test::EDrawnSymbol::FilledHead;
        head.x = 600;
        head.y = test::StepY(Staff(), 5);
        head.size = 26;
        head.size2 = 19;
        Draw({WholeNote(200, 4), WholeNote(400, 3), head, StemSymbol(612, 7), StemSymbol(700, 2)});
        for (const auto& [x, step] : std::vector<std::pair<int, int>>{{200, 4}, {400, 3}})
            m_page->m_networks.m_glyphs.push_back(
                {step % 2 == 0 ? tarvix::NetworkId::WholeNotesOnLine : tarvix::NetworkId::WholeNotesOnSpace, x,
                 test::StepY(Staff(), step), 97});
    }
    // A stem two pixels wide from step -3 down to step `to`.
    static test::SDrawnSymbol StemSymbol(int x, int to)
    {
        test::SDrawnSymbol stem;
        stem.kind = test::EDrawnSymbol::Stem;
        stem.x = x;
        stem.y = test::StepY(Staff(), -3);
        stem.y2 = test::StepY(Staff(), to);
        stem.size = 2;
        return stem;
    }
    CLocStave& Stave() { return *m_store->GetStave(0); }
    // The columns of the candidates' centres.
    std::vector<int> CandidateCentres()
    {
        std::vector<int> centres;
        for (const CBox& box : Stave().m_stemlessHeads)
            centres.push_back((2 * box.x + box.width - 1) / 2);
        return centres;
    }
};

TEST_F(LocStaveStemlessHeadsTest, HeadsOnTheLinesAndSpacesAreCandidatesAndThoseAtAStemGo)
{
    // Through the staff store's own steps and through the page's passes
    // over every staff, which the late passes run.
    for (const bool pagePasses : {false, true}) {
        SCOPED_TRACE(pagePasses ? "the page's passes" : "the staff's steps");
        DrawPage();
        if (pagePasses)
            m_store->FindAllStemlessHeads();
        else
            Stave().FindStemlessHeads();
        const std::vector<int> found = CandidateCentres();
        ASSERT_EQ(found.size(), 3u) << "the lone stem is no candidate";
        const std::vector<int> heads{200, 400, 600};
        for (std::size_t i = 0; i < heads.size(); ++i)
            EXPECT_NEAR(found[i], heads[i], 10) << i;

        CLocStem stem(m_store.get());
        stem.stemRect = CRect(612, test::StepY(Staff(), -3), 614, test::StepY(Staff(), 7));
        Stave().InsertStem(0, stem);
        if (pagePasses)
            m_store->DropAllStemlessHeadsAtStems();
        else
            Stave().DropStemlessHeadsAtStems();
        const std::vector<int> kept = CandidateCentres();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_NEAR(kept[0], 200, 10);
        EXPECT_NEAR(kept[1], 400, 10);
    }
}

TEST_F(LocStaveStemlessHeadsTest, TheCandidatesGiveTheHeadsTheObjectsMissedEachOnce)
{
    // No leftover object holds the note in the space; the one on the line
    // is found among the objects and not again among the candidates.
    DrawPage();
    Stave().FindStemlessHeads();
    m_finder->Objects() = {{184, 330, 32, 22}};
    std::vector<TStaffHead> heads;
    m_finder->FindHeads(heads);
    std::vector<int> positions;
    for (const TStaffHead& head : heads)
        positions.push_back(head.position);
    EXPECT_EQ(positions, (std::vector<int>{132, 133}));
}

} // namespace
} // namespace ov
