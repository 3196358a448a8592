#include "Recognition/locators/signatures/LocMgrTimeSign.h"

#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StemPage.h"
#include "Recognition/networks/Tarvix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::DrawnRule;
using test::DrawnStem;

// The time-signature networks answer as told: the number code of a box by
// whether it starts above the middle of the staff it stands on, and one
// code for every semicircle.
class StandInNetworks : public tarvix::Tarvix {
public:
    tarvix::SymbolData RecognizeTimeSignNumber(const tarvix::Rect& rect) override
    {
        const int staffTop = rect.y < 250 ? 100 : rect.y < 550 ? 400 : 700;
        tarvix::SymbolData answer;
        answer.code = rect.y < staffTop + 30 ? upper : lower;
        return answer;
    }
    tarvix::SymbolData RecognizeSemicircleTimeSign(const tarvix::Rect&) override
    {
        tarvix::SymbolData answer;
        answer.code = semicircle;
        return answer;
    }
    // 171 + the number.
    int upper = 0;
    int lower = 0;
    int semicircle = 0;
};

int NumberCode(int n)
{
    return 171 + n;
}

// A page 1000 x 700 with two five-line staves (space 20, lines 2 thick,
// columns 100 to 899) from rows 100 and 400, joined into one system or not,
// the symbols drawn, and the stand-in networks; with three staves the page
// is 1000 rows high and the third staff starts at row 700.
class TimeSignPage {
public:
    bool Draw(std::vector<test::SDrawnSymbol> symbols, bool joined, int staves = 2)
    {
        m_layout.width = 1000;
        m_layout.height = staves > 2 ? 1000 : 700;
        for (const int top : {100, 400, 700}) {
            if (int(m_layout.staves.size()) == staves)
                break;
            test::SDrawnStaff staff;
            staff.top = top;
            staff.left = 100;
            staff.right = 900;
            m_layout.staves.push_back(staff);
        }
        m_layout.symbols = std::move(symbols);
        m_image = test::DrawStaffPage(m_layout);
        if (!m_recognizer.SetPage(m_image.get()) || !m_recognizer.BuildRunTables())
            return false;
        m_recognizer.m_pStaveTable = std::make_unique<TStaveTable>(test::DrawnStaveTable(m_layout));
        for (int n = 0; joined && n + 1 < staves; ++n)
            m_recognizer.m_pStaveTable->staves[std::size_t(n)].links |= kStaveLinkDown;
        for (int n = 0; n < staves; ++n)
            m_page.SetStaveParams(n, &m_recognizer.m_pStaveTable->staves[std::size_t(n)],
                                  &m_recognizer.m_pageGeometry, 20, 20, 10);
        m_page.m_pNetworks = &networks;
        return true;
    }

    StandInNetworks networks;
    test::SStaffPageLayout m_layout;
    test::RecordPtr m_image;
    CPageRecognizer m_recognizer;
    CLocPage m_page{&m_recognizer};
};

// A stack of ink filling every space of the staff from `top`, columns x to
// x + 29.
test::SDrawnSymbol Stack(int x, int top)
{
    return DrawnRule(x, top, x + 30, 81);
}

// The items as "staff n/d pieces left".
std::vector<std::string> Items(const CLocMgrTimeSign& signs)
{
    std::vector<std::string> items;
    for (int i = 0; i < signs.GetCount(); ++i) {
        const TLocMgrTimeSignItem& item = signs.Item(i);
        items.push_back(std::to_string(item.staff) + " " + std::to_string(item.numerator) + "/"
                        + std::to_string(item.denominator) + " " + std::to_string(item.pieces.size()) + " "
                        + std::to_string(item.rect.left));
    }
    return items;
}

// The items as "staff n/d" and the staves their pieces stand on (a stack
// found again a few columns on is a piece of its own).
std::vector<std::string> Signatures(const CLocMgrTimeSign& signs)
{
    std::vector<std::string> items;
    for (int i = 0; i < signs.GetCount(); ++i) {
        const TLocMgrTimeSignItem& item = signs.Item(i);
        std::string staves;
        for (const int top : {100, 400}) {
            for (const TLocTimeSignPiece& piece : item.pieces) {
                if (piece.rect.top < top + 40 && piece.rect.bottom > top + 40) {
                    staves += top == 100 ? " upper" : " lower";
                    break;
                }
            }
        }
        items.push_back(std::to_string(item.staff) + " " + std::to_string(item.numerator) + "/"
                        + std::to_string(item.denominator) + staves);
    }
    return items;
}

TEST(TimeSignLocatorTest, AStackIsTakenOnlyForThePairsPrintedInMusic)
{
    const struct {
        int upper;
        int lower;
        std::vector<std::string> items;
    } cases[] = {
        {6, 8, {"0 6/8 upper"}},
        {6, 3, {}},
        {12, 8, {"0 12/8 upper"}},
        {12, 4, {}},
        {3, 4, {"0 3/4 upper"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.upper) + "/" + std::to_string(c.lower));
        TimeSignPage page;
        ASSERT_TRUE(page.Draw({Stack(400, 100)}, true));
        page.networks.upper = NumberCode(c.upper);
        page.networks.lower = NumberCode(c.lower);
        CLocMgrTimeSign signs(&page.m_page);
        signs.FindTimeSignatures();
        EXPECT_EQ(Signatures(signs), c.items);
        if (signs.GetCount() == 1) {
            EXPECT_EQ(signs.Item(0).rect.top, 100) << "no ink above the stack";
            EXPECT_GE(signs.Item(0).rect.left, 397);
            EXPECT_LE(signs.Item(0).rect.right, 433);
        }
    }
}

TEST(TimeSignLocatorTest, TwoStavesOfOneSystemGiveOneItemOfTwoPieces)
{
    for (const bool joined : {true, false}) {
        SCOPED_TRACE(joined ? "one system" : "two systems");
        TimeSignPage page;
        ASSERT_TRUE(page.Draw({Stack(400, 100), Stack(400, 400)}, joined));
        page.networks.upper = NumberCode(3);
        page.networks.lower = NumberCode(4);
        CLocMgrTimeSign signs(&page.m_page);
        signs.FindTimeSignatures();
        const std::vector<std::string> expected = joined ? std::vector<std::string>{"0 3/4 upper lower"}
                                                         : std::vector<std::string>{"0 3/4 upper", "1 3/4 lower"};
        EXPECT_EQ(Signatures(signs), expected);

        // One system's signature goes to the builder once, at its first
        // staff; two systems each export their own.
        test::CRecordingBuilder builder;
        builder.m_nStaffCount = 2;
        signs.ExportAll(builder, 0);
        std::vector<std::string> exported;
        for (const std::string& line : builder.m_log) {
            if (line.rfind("SetCursorToStave", 0) == 0 || line.rfind("AddTimeSignature", 0) == 0)
                exported.push_back(line);
        }
        const auto added = [&](int item) {
            return "AddTimeSignature 0 " + std::to_string(signs.Item(item).rect.left) + " 3 4";
        };
        const std::vector<std::string> log =
            joined ? std::vector<std::string>{"SetCursorToStave 0 0", added(0)}
                   : std::vector<std::string>{"SetCursorToStave 0 0", added(0), "SetCursorToStave 0 1", added(1)};
        EXPECT_EQ(exported, log);
    }
}

TEST(TimeSignLocatorTest, ASemicircleIsAskedOfItsNetwork)
{
    const struct {
        int code;
        std::vector<std::string> items;
    } cases[] = {
        {126, {"0 0/2 1"}},
        {125, {"0 0/4 1"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TimeSignPage page;
        // Ink over the two middle spaces only.
        ASSERT_TRUE(page.Draw({DrawnRule(400, 120, 440, 41)}, false));
        page.networks.semicircle = c.code;
        CLocMgrTimeSign signs(&page.m_page);
        signs.FindTimeSignatures();
        std::vector<std::string> items = Items(signs);
        for (std::string& item : items)
            item = item.substr(0, item.rfind(' '));
        EXPECT_EQ(items, c.items);
    }
}

TEST(TimeSignLocatorTest, ANoteStemInTheSquaredSemicircleBlocksIt)
{
    // The semicircle's columns are 400 to 440; the box it is classified in
    // is a square as wide as the staff is high, reaching left of them to a
    // note whose stem runs down to the beam below the staff.
    const struct {
        const char* what;
        int bottom;
        bool found;
    } cases[] = {
        {"a stem down to a beam", 225, false},
        {"a stem within the staff", 175, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeSignPage page;
        ASSERT_TRUE(page.Draw({DrawnRule(400, 120, 440, 41)}, false));
        page.networks.semicircle = 125;
        CLocStem stem(&page.m_page);
        stem.stemRect = CRect(385, 140, 388, c.bottom);
        stem.bounds = stem.stemRect;
        page.m_page.GetStave(0)->InsertStem(0, stem);
        CLocMgrTimeSign signs(&page.m_page);
        signs.FindTimeSignatures();
        EXPECT_EQ(signs.GetCount(), c.found ? 1 : 0);
        if (c.found) {
            EXPECT_LT(signs.Item(0).rect.left, 385) << "the square reaches the stem";
        }
    }
}

TEST(TimeSignLocatorTest, ABarlineThroughTheSemicirclesColumnsBlocksIt)
{
    // The dots of a repeat sign darken the two middle spaces beside the
    // barline as a semicircle does; printed, the network may take the dots
    // and the barline for cut time. A stroke from the first line to the
    // last inside the candidate's columns is a barline; a shorter one, or
    // a barline left of the columns, is not in the way.
    const struct {
        const char* what;
        test::SDrawnSymbol stroke;
        bool found;
    } cases[] = {
        {"a barline through the columns", DrawnRule(425, 100, 428, 81), false},
        {"a barline at the columns' right end", DrawnRule(437, 100, 440, 81), false},
        {"a stroke over the middle spaces", DrawnRule(425, 110, 428, 61), true},
        {"a barline left of the columns", DrawnRule(385, 100, 388, 81), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeSignPage page;
        ASSERT_TRUE(page.Draw({DrawnRule(400, 120, 440, 41), c.stroke}, false));
        page.networks.semicircle = 126;
        CLocMgrTimeSign signs(&page.m_page);
        signs.FindTimeSignatures();
        EXPECT_EQ(signs.GetCount(), c.found ? 1 : 0);
    }
}

TEST(TimeSignLocatorTest, ASemicircleAfterABarlineIsExportedWhereItsInkStarts)
{
    // A change of time follows its barline: the square the network reads
    // (columns 380 to 460) reaches back over the barline at 385, and
    // exported at the square's left edge the signature went into the
    // measure before the barline, one bar early.
    TimeSignPage page;
    ASSERT_TRUE(page.Draw({DrawnRule(400, 120, 440, 41), DrawnRule(385, 100, 388, 81)}, false));
    page.networks.semicircle = 126;
    CLocMgrTimeSign signs(&page.m_page);
    signs.FindTimeSignatures();
    ASSERT_EQ(signs.GetCount(), 1);
    EXPECT_LT(signs.Item(0).rect.left, 385) << "the piece stays the square its network read";
    test::CRecordingBuilder builder;
    signs.ExportItem(0, builder, 0);
    ASSERT_EQ(builder.m_log.size(), 1u);
    const std::string prefix = "AddTimeSignature 0 ";
    ASSERT_EQ(builder.m_log[0].rfind(prefix, 0), 0u) << builder.m_log[0];
    const int x = std::stoi(builder.m_log[0].substr(prefix.size()));
    EXPECT_GE(x, 389) << "right of the barline";
    EXPECT_LE(x, 410) << "among the semicircle's first columns (400 to 440)";
}

TEST(TimeSignLocatorTest, WhatTheNetworksReadOnFewerThanHalfASystemsStavesIsNoSignature)
{
    // A system prints its signature on every staff. A flag and a tie's arc
    // at a barline, a bracketed flat, a flag beside a rest, each on one
    // staff of three, were taken for a signature of the whole system, and
    // every later bar of the score ran in it. A semicircle needs more than
    // half: a written C's network took a rest after a barline on two
    // staves of four, or one of two, for common time.
    const struct {
        const char* what;
        std::vector<int> tops;
        bool joined;
        int staves;
        std::vector<std::string> items;
    } cases[] = {
        {"one staff of three", {100}, true, 3, {}},
        {"two staves of three", {100, 400}, true, 3, {"0 0/2 upper lower"}},
        {"three systems of one staff", {100}, false, 3, {"0 0/2 upper"}},
        {"one staff of two", {100}, true, 2, {}},
        {"two staves of two", {100, 400}, true, 2, {"0 0/2 upper lower"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<test::SDrawnSymbol> symbols;
        for (const int top : c.tops)
            symbols.push_back(DrawnRule(400, top + 20, 440, 41));
        TimeSignPage page;
        ASSERT_TRUE(page.Draw(symbols, c.joined, c.staves));
        page.networks.semicircle = 126;
        CLocMgrTimeSign signs(&page.m_page);
        signs.FindTimeSignatures();
        EXPECT_EQ(Signatures(signs), c.items);
    }
}

TEST(TimeSignLocatorTest, InkHangingHalfASpacePastTheOuterLinesBlocksAStack)
{
    // Digits stand between the outer lines; a note's stem and flag beside
    // an accidental fill every space too, but hang on below the staff (its
    // bottom line ends at row 181, the space is 20).
    const struct {
        const char* what;
        test::SDrawnSymbol stroke;
        bool found;
    } cases[] = {
        {"a stroke three quarters of a space below", DrawnRule(412, 100, 415, 96), false},
        {"a stroke three quarters of a space above", DrawnRule(412, 85, 415, 96), false},
        {"a stroke touching the bottom line", DrawnRule(412, 100, 415, 84), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeSignPage page;
        ASSERT_TRUE(page.Draw({Stack(400, 100), c.stroke}, true));
        page.networks.upper = NumberCode(3);
        page.networks.lower = NumberCode(2);
        CLocMgrTimeSign signs(&page.m_page);
        signs.FindTimeSignatures();
        EXPECT_EQ(signs.GetCount(), c.found ? 1 : 0);
    }
}

TEST(TimeSignLocatorTest, AStemThroughAStackReachingALedgerPositionBlocksIt)
{
    const struct {
        const char* what;
        int bottom;
        bool found;
    } cases[] = {
        // Step 10 lies two spaces below the bottom line (row 180): row 220.
        {"down to a ledger position", 225, false},
        {"within the staff", 175, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeSignPage page;
        ASSERT_TRUE(page.Draw({Stack(400, 100), DrawnStem(412, 100, c.bottom)}, true));
        page.networks.upper = NumberCode(6);
        page.networks.lower = NumberCode(8);
        CLocMgrTimeSign signs(&page.m_page);
        CLocStem stem(&page.m_page);
        stem.stemRect = CRect(412, 100, 415, c.bottom);
        stem.bounds = stem.stemRect;
        page.m_page.GetStave(0)->InsertStem(0, stem);
        signs.FindTimeSignatures();
        EXPECT_EQ(signs.GetCount(), c.found ? 1 : 0);
        if (c.found) {
            signs.RemoveStemsInTimeSignatures();
            EXPECT_EQ(page.m_page.GetStave(0)->GetStemCount(), 0) << "the stack's stroke is no stem";
        }
    }
}

TEST(TimeSignLocatorTest, TheRightmostSignatureAtASystemsEndIsNotExported)
{
    TimeSignPage page;
    ASSERT_TRUE(page.Draw({}, true));
    CLocMgrTimeSign signs(&page.m_page);
    // The staff ends at column 899 and is 80 high: a signature from column
    // 830 stands at its end; one at 500 does not.
    signs.AddTimeSign(true, 0, CRect(500, 95, 530, 185), 3, 4);
    signs.AddTimeSign(true, 0, CRect(830, 95, 860, 185), 2, 4);
    signs.AddTimeSign(false, 1, CRect(830, 395, 860, 485), 2, 4);
    signs.AddTimeSign(false, 1, CRect(830, 395, 860, 485), 6, 8);
    ASSERT_EQ(Items(signs), (std::vector<std::string>{"0 3/4 1 500", "0 2/4 2 830"}));
    test::CRecordingBuilder builder;
    for (int i = 0; i < signs.GetCount(); ++i)
        signs.ExportItem(i, builder, 3);
    EXPECT_EQ(builder.m_log, (std::vector<std::string>{"AddTimeSignature 3 500 3 4"}));

    // Without the other, the signature at 500 is the rightmost but not at
    // the end.
    signs.RemoveAt(1);
    test::CRecordingBuilder again;
    signs.ExportItem(0, again, 3);
    EXPECT_EQ(again.m_log, (std::vector<std::string>{"AddTimeSignature 3 500 3 4"}));
}

TEST(TimeSignLocatorTest, ConflictsKeepWhatMoreStavesReadThenTheFoundAndTheLarger)
{
    TimeSignPage page;
    ASSERT_TRUE(page.Draw({}, true));
    const auto found = [](CLocMgrTimeSign& signs, int staff, int left, int n, int d) {
        std::vector<TLocMgrTimeSignItem> list;
        signs.AddPiece(list, n, d, CRect(left, 95 + 300 * staff, left + 30, 185 + 300 * staff), staff);
        return list.front();
    };
    // What the staff starts' vote files over both staves, read on the
    // staves `read` names (the others only filed the winner).
    const auto voted = [](int n, int d, std::vector<bool> read) {
        TLocMgrTimeSignItem item(0, n, d);
        for (int staff = 0; staff < 2; ++staff)
            item.AddPiece(CRect(505, 95 + 300 * staff, 535, 185 + 300 * staff), staff, false,
                          read[std::size_t(staff)]);
        return item;
    };
    const struct {
        const char* what;
        std::vector<std::string> kept;
    } cases[] = {
        {"equal numbers merge into the first", {"0 3/4 2 500"}},
        {"a piece another pass added loses", {"0 6/8 1 500"}},
        {"the item of fewer pieces goes", {"0 2/4 2 500"}},
        {"what both staves read outweighs the networks' reading on one", {"0 3/8 2 505"}},
        {"a vote read on one staff only loses to the networks' reading there", {"0 9/8 1 500"}},
        {"the networks reading both staves outweigh a vote read on one", {"0 6/8 2 500"}},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        CLocMgrTimeSign signs(&page.m_page);
        std::vector<TLocMgrTimeSignItem> list;
        if (k == 0) {
            list.push_back(found(signs, 0, 500, 3, 4));
            list.push_back(found(signs, 1, 505, 3, 4));
        } else if (k == 1) {
            list.push_back(found(signs, 0, 500, 6, 8));
            TLocMgrTimeSignItem added(0, 3, 4);
            added.AddPiece(CRect(505, 95, 535, 185), 0, false, false);
            list.push_back(added);
        } else if (k == 2) {
            list.push_back(found(signs, 0, 510, 3, 4));
            TLocMgrTimeSignItem two = found(signs, 0, 500, 2, 4);
            two.AddPiece(CRect(500, 395, 530, 485), 1, true, true);
            list.push_back(two);
        } else if (k == 3) {
            // The vote comes first, as the staff starts are read before the
            // find pass; the networks read its numbers on the first staff and
            // others on the second.
            list.push_back(voted(3, 8, {true, true}));
            list.push_back(found(signs, 0, 500, 3, 8));
            list.push_back(found(signs, 1, 500, 9, 8));
        } else if (k == 4) {
            list.push_back(voted(3, 8, {false, true}));
            list.push_back(found(signs, 0, 500, 9, 8));
        } else {
            list.push_back(voted(3, 4, {true, false}));
            TLocMgrTimeSignItem both = found(signs, 0, 500, 6, 8);
            both.AddPiece(CRect(500, 395, 530, 485), 1, true, true);
            list.push_back(both);
        }
        signs.AddEntries(list);
        EXPECT_EQ(Items(signs), cases[k].kept);
    }
}

TEST(TimeSignLocatorTest, OverlapsAreCountedPerMilleOfTheBox)
{
    TimeSignPage page;
    ASSERT_TRUE(page.Draw({}, true));
    CLocMgrTimeSign signs(&page.m_page);
    signs.AddTimeSign(true, 0, CRect(500, 100, 530, 180), 3, 4);
    EXPECT_TRUE(signs.OverlapsPerMille({500, 100, 30, 80}, 700));
    EXPECT_TRUE(signs.OverlapsPerMille({509, 100, 30, 80}, 700)) << "21 of 30 columns";
    EXPECT_FALSE(signs.OverlapsPerMille({510, 100, 30, 80}, 700));
    EXPECT_FALSE(signs.OverlapsPerMille({500, 100, 0, 80}, 700));
}

TEST(TimeSignLocatorTest, GroupingKeepsTheBoxWhoseRightEdgeTheOthersShare)
{
    const std::vector<CRect> boxes = {CRect(400, 120, 430, 160), CRect(403, 120, 441, 160), CRect(406, 120, 442, 160),
                                      CRect(409, 120, 440, 160), CRect(600, 120, 630, 160)};
    EXPECT_EQ(CLocMgrTimeSign::GroupBoxes(boxes),
              (std::vector<CRect>{CRect(403, 120, 441, 160), CRect(600, 120, 630, 160)}));
}

} // namespace
} // namespace ov
