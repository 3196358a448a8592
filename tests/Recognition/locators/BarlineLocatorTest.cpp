#include "Recognition/locators/LocMgrBarline.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/arcs/LocArpeggioList.h"
#include "Recognition/locators/LocPage.h"
#include "Score/Score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::EDrawnSymbol;
using test::RecordPtr;
using test::SDrawnSymbol;
using test::SStaffPageLayout;

// A page builder over the real systems that logs the barlines asked for.
class CBarlineLog : public CScoreBuilder {
public:
    explicit CBarlineLog(CScore* score)
        : CScoreBuilder(score, 0)
    {
    }
    CBarlineChunk* AddBarlines(int n, int x, int width) override
    {
        log.push_back(std::to_string(GetStaffIndex(n)) + " " + std::to_string(x) + " " + std::to_string(width));
        return nullptr;
    }
    std::vector<std::string> log;
};

// A 1200 x 700 page at 300 dpi with one system of two staves (lines 2 rows
// thick, 20 apart, from rows 200 and 400, columns 100 to 1100) and the
// strokes drawn; its page store with both staves and a builder with the
// system.
class CBarlinePage {
public:
    explicit CBarlinePage(const std::vector<QRect>& strokes)
    {
        layout.width = 1200;
        layout.height = 700;
        for (const int top : {200, 400}) {
            test::SDrawnStaff staff;
            staff.top = top;
            staff.left = 100;
            staff.right = 1100;
            layout.staves.push_back(staff);
        }
        for (const QRect& stroke : strokes) {
            SDrawnSymbol symbol;
            symbol.kind = EDrawnSymbol::Stem;
            symbol.x = stroke.x();
            symbol.y = stroke.y();
            symbol.y2 = stroke.y() + stroke.height();
            symbol.size = stroke.width();
            layout.symbols.push_back(symbol);
        }
        image = test::DrawStaffPage(layout);
        ready = recognizer.SetPage(image.get()) && recognizer.BuildRunTables();
        table = test::DrawnStaveTable(layout);
        table.staves[0].links = kStaveLinkDown;
        table.staves[1].links = kStaveLinkUp;
        for (int n = 0; n < 2; ++n)
            page.SetStaveParams(n, &table.staves[std::size_t(n)], &recognizer.m_pageGeometry, 20, 20, 10);
        builder.BeginPart();
        builder.BeginPage(nullptr, 1, CPageTemplate(), 300);
        builder.SetPageStaves(table);
        barlines.AttachBuilder(&builder);
    }
    // The groups' boxes as (x, top, width, bottom), in order.
    std::vector<std::vector<int>> Groups() const
    {
        std::vector<std::vector<int>> result;
        for (const TBarlineGroup& group : barlines.GetGroups())
            result.push_back({group.bounds.x, group.bounds.y, group.bounds.width,
                              group.bounds.y + group.bounds.height - 1, group.staff, group.count});
        return result;
    }

    SStaffPageLayout layout;
    RecordPtr image;
    CPageRecognizer recognizer;
    TStaveTable table;
    CLocPage page{&recognizer.m_rlePage, &recognizer.m_staffLinesReader, &recognizer};
    CScore score;
    CBarlineLog builder{&score};
    CLocMgrBarline barlines{&page};
    bool ready = false;
};

TEST(BarlineLocatorTest, AGroupBecomesABarlineOfEverySystemItCovers)
{
    const int top0 = 200;
    const int bottom1 = 400 + 4 * 20 + 1;
    struct Case {
        const char* what;
        std::vector<QRect> ink;
        std::vector<CBox> candidates;
        // The barline boxes kept: x, top, width, bottom.
        std::vector<std::vector<int>> groups;
    };
    const Case cases[] = {
        {"a stroke over both staves",
         {QRect(500, top0, 3, bottom1 - top0 + 1)},
         {{500, top0, 3, 82}, {500, 400, 3, 82}},
         {{500, top0, 3, 480, 0, 1}}},
        {"a stroke over the upper staff only", {QRect(500, top0, 3, 82)}, {{500, top0, 3, 82}}, {}},
        // Its lower piece stops 9 rows short of the last line; the ink goes
        // on in its column.
        {"a stroke stopping short, black below",
         {QRect(500, top0, 3, bottom1 - top0 + 1)},
         {{500, top0, 3, 82}, {500, 400, 3, 72}},
         {{500, top0, 3, 480, 0, 1}}},
        {"a stroke stopping short, white below",
         {QRect(500, top0, 3, 82), QRect(500, 400, 3, 72)},
         {{500, top0, 3, 82}, {500, 400, 3, 72}},
         {}},
        // Pieces one blank column apart join one group; two blank columns
        // apart they make two barlines.
        {"candidates 2 pixels apart",
         {QRect(500, top0, 3, bottom1 - top0 + 1), QRect(504, top0, 3, bottom1 - top0 + 1)},
         {{500, top0, 3, 282}, {504, top0, 3, 282}},
         {{500, top0, 7, 480, 0, 1}}},
        {"candidates 3 pixels apart",
         {QRect(500, top0, 3, bottom1 - top0 + 1), QRect(505, top0, 3, bottom1 - top0 + 1)},
         {{500, top0, 3, 282}, {505, top0, 3, 282}},
         {{500, top0, 3, 480, 0, 1}, {505, top0, 3, 480, 0, 1}}},
        // A piece in the gap joins the group of the pieces over the staves
        // but makes none of its own.
        {"a piece in the gap only", {QRect(700, 300, 3, 40)}, {{700, 300, 3, 40}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBarlinePage page(c.ink);
        ASSERT_TRUE(page.ready);
        for (const CBox& box : c.candidates)
            page.barlines.AddCandidate(box);
        page.barlines.Sort();
        EXPECT_EQ(page.Groups(), c.groups);
        // Each kept group is exported once, at the system's first staff,
        // its centre column relative to the staff's left, with that staff's
        // height as the distance from the system's end within which it is
        // the last column's barline.
        page.builder.log.clear();
        page.barlines.ExportAll(page.builder, 1);
        std::vector<std::string> expected;
        for (const auto& group : c.groups)
            expected.push_back("0 " + std::to_string((2 * group[0] + group[2] - 1) / 2 - 100) + " 80");
        EXPECT_EQ(page.builder.log, expected);
    }
}

TEST(BarlineLocatorTest, WithoutABuilderNoSystemIsCovered)
{
    CBarlinePage page({QRect(500, 200, 3, 282)});
    ASSERT_TRUE(page.ready);
    page.barlines.AttachBuilder(nullptr);
    page.barlines.AddCandidate({500, 200, 3, 282});
    page.barlines.Sort();
    EXPECT_TRUE(page.barlines.GetGroups().empty());
}

TEST(BarlineLocatorTest, AGroupTouchingAnArpeggioIsNotExported)
{
    CBarlinePage page({QRect(500, 200, 3, 282), QRect(800, 200, 3, 282)});
    ASSERT_TRUE(page.ready);
    page.barlines.AddCandidate({500, 200, 3, 282});
    page.barlines.AddCandidate({800, 200, 3, 282});
    page.barlines.Sort();
    ASSERT_EQ(page.barlines.GetGroups().size(), 2U);
    CLocArpeggioList arpeggios(&page.page);
    ASSERT_GT(arpeggios.AddPiece(CRect(490, 250, 500, 300), 0), 0);
    page.barlines.RemoveGroupsAtArpeggios(arpeggios);
    page.barlines.ExportAll(page.builder, 1);
    EXPECT_EQ(page.builder.log, (std::vector<std::string>{"0 701 80"}));
}

// A closing repeat's thin line read as a stem without a head split the
// system's last column there, and the stretch behind it (the staff's box
// reaches past its lines) played as a bar of its own.
TEST(BarlineLocatorTest, AGroupOnTheClosingBarlineIsNoBarlineOfItsOwn)
{
    CBarlinePage page({QRect(500, 200, 3, 282), QRect(900, 200, 3, 282)});
    ASSERT_TRUE(page.ready);
    page.barlines.AddBarline(0, CRect(500, 200, 503, 282), 1, 1);
    page.barlines.AddBarline(0, CRect(901, 200, 904, 282), 1, 1);
    page.barlines.AddCandidate({500, 200, 3, 282});
    page.barlines.AddCandidate({900, 200, 3, 282});
    page.barlines.Sort();
    ASSERT_EQ(page.barlines.GetGroups().size(), 2U);
    page.barlines.ExportAll(page.builder, 1);
    EXPECT_EQ(page.builder.log, (std::vector<std::string>{"0 401 80"}));
}

TEST(BarlineLocatorTest, ItemsAreExportedUnlessSkippedAndAllAreMasked)
{
    CBarlinePage page({QRect(300, 200, 3, 82), QRect(800, 200, 3, 82), QRect(600, 200, 3, 282)});
    ASSERT_TRUE(page.ready);
    page.barlines.AddBarline(0, CRect(800, 200, 803, 282), 1, 1);
    page.barlines.AddBarline(0, CRect(300, 200, 303, 282), 0, 5);
    page.barlines.AddCandidate({600, 200, 3, 282});
    page.barlines.Sort();
    page.barlines.ExportAll(page.builder, 1);
    // The item at its left edge with the staff's height, then the group
    // at its centre with the height of its system's first staff.
    EXPECT_EQ(page.builder.log, (std::vector<std::string>{"0 300 80", "0 501 80"}));
    EXPECT_EQ(page.barlines.MaxOverlap({801, 210, 10, 10}), 2 * 10);
    EXPECT_EQ(page.barlines.MaxOverlap({601, 450, 10, 10}), 2 * 10);

    ImageRecord* picture = page.image.get();
    CLocPageMask mask(&page.recognizer.m_rlePage);
    ASSERT_TRUE(mask.Build(&picture, page.table, 3));
    page.barlines.MaskItems(mask);
    // Paper in set bits: the skipped item's stroke and the group's are
    // painted over.
    EXPECT_TRUE(test::BitAt(picture, 801, 240));
    EXPECT_TRUE(test::BitAt(picture, 601, 340));
    page.barlines.RemoveAll();
    EXPECT_EQ(page.barlines.GetCount(), 0);
    EXPECT_TRUE(page.barlines.GetGroups().empty());
    EXPECT_TRUE(page.barlines.GetCandidates().empty());
}

} // namespace
} // namespace ov
