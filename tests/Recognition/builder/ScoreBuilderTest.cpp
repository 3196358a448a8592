/*
 * Drives CScoreBuilder through the calls of one page, BeginPart, BeginPage, SetPageStaves and
 * EndPage, and checks what they leave. Builder() makes the first two calls, so a test can start by
 * handing over a table of staves. Results are read on two sides: the builder's own page structure,
 * reached through numbered cursors, and the part's grid, where a CStaff is a row, a CSystem a
 * column and a CMeasure the cell where they meet. EndPage drops the page structure while the grid
 * stays in the score. The last two tests look at the ids the builders draw.
 */
#include "Recognition/builder/ScoreBuilder.h"

#include "Recognition/ScoreBuilderStaves.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace ov {
namespace {

using test::BuilderStaff;
using test::BuilderTable;
using test::kUnitDpi;

class ScoreBuilderTest : public testing::Test {
protected:
    // A builder with its part and a page of 77724 x 100584 units begun.
    std::unique_ptr<CScoreBuilder> Builder(int partLinking = 0, int dpi = kUnitDpi)
    {
        auto builder = std::make_unique<CScoreBuilder>(&m_score, 7);
        // Set before the first call, so that no step can run with another linking. With 0 the
        // staves are matched to the part's rows from the bottom, with 1 from the top.
        builder->m_options.partLinking = partLinking;
        builder->BeginPart();
        // The default kUnitDpi makes one pixel one score unit, so the rows and columns of the
        // stave tables can be compared with unit values as they stand.
        builder->BeginPage(nullptr, 1, CPageTemplate(), dpi);
        return builder;
    }
    static CSystemManager* Grid(const CScoreBuilder& builder) { return builder.GetPart()->GetSystemManager(); }
    // Which rows of the column show a measure.
    static std::vector<bool> Visible(const CSystem* column)
    {
        std::vector<bool> rows;
        for (int row = 0; row < column->GetMeasureCount(); ++row)
            rows.push_back(column->GetMeasure(row)->IsVisible());
        return rows;
    }

    CScore m_score;
};

TEST_F(ScoreBuilderTest, PixelsBecomeScoreUnitsAtThePagesResolution)
{
    // 600 pixels at 300 dpi are 2 inches, and at 9144 units to the inch that gives 2 x 9144 =
    // 18288. The page of 77724 x 100584 units is 8.5 x 11 inches on the same scale.
    const auto builder = Builder(0, 300);
    EXPECT_EQ(builder->ToScoreUnits(600), 18288);
    EXPECT_EQ(builder->GetState(), CScoreBuilder::kPageStarted);
    EXPECT_EQ(builder->GetPageIndex(), 0);
    EXPECT_EQ(builder->GetJobValue(), 7);
}

TEST_F(ScoreBuilderTest, AFirstSystemOfThreeStavesAddsRowsWhereTheLinkingSays)
{
    for (const int linking : { 0, 1 }) {
        const auto builder = Builder(linking);
        const CStaff* original = Grid(*builder)->GetStaff(0);
        builder->SetPageStaves(
            BuilderTable({ BuilderStaff(100, 5, 20, kStaveLinkDown), BuilderStaff(300, 5, 20, kStaveLinkDown),
                           BuilderStaff(500) }));
        EXPECT_EQ(builder->GetState(), CScoreBuilder::kStavesSet);
        EXPECT_EQ(builder->GetStaffRowCount(), 3);
        // The part's first row stays where the new rows are not.
        EXPECT_EQ(Grid(*builder)->GetStaffIndex(original), linking == 0 ? 2 : 0) << linking;
        ASSERT_EQ(builder->GetPageColumns().size(), 1U);
        EXPECT_EQ(builder->GetPageColumns()[0], Grid(*builder)->GetSystem(0)) << "the part's one column is reused";
        EXPECT_EQ(builder->GetPageColumns()[0]->GetWidth(), 2000);
        EXPECT_EQ(builder->GetSystemCount(), 1);
        EXPECT_EQ(builder->GetStaffCount(0), 0) << "no cursor on a system yet";
        EXPECT_EQ(builder->GetStatistics().systems, 1);
        EXPECT_EQ(builder->GetStatistics().largestStaffCount, 3);
        EXPECT_EQ(builder->GetStatistics().smallestStaffCount, 3);
    }
}

TEST_F(ScoreBuilderTest, ASystemOfFewerStavesShowsRowsFromTheLinkedSide)
{
    for (const int linking : { 0, 1 }) {
        const auto builder = Builder(linking);
        // The links split the five staves into systems of three and two. The part keeps three
        // rows, so the second column has one row without a stave and must hide it.
        builder->SetPageStaves(BuilderTable({ BuilderStaff(100, 5, 20, kStaveLinkDown),
                                              BuilderStaff(300, 5, 20, kStaveLinkDown), BuilderStaff(500),
                                              BuilderStaff(800, 5, 20, kStaveLinkDown), BuilderStaff(1000) }));
        ASSERT_EQ(builder->GetPageColumns().size(), 2U);
        EXPECT_EQ(Visible(builder->GetPageColumns()[0]), (std::vector<bool>{ true, true, true }));
        // Linked from the top the two staves take rows 0 and 1; linked from the bottom they take
        // rows 1 and 2.
        EXPECT_EQ(Visible(builder->GetPageColumns()[1]),
                  linking == 1 ? (std::vector<bool>{ true, true, false }) : (std::vector<bool>{ false, true, true }));
        EXPECT_EQ(builder->GetStatistics().systems, 2);
        EXPECT_EQ(builder->GetStatistics().smallestStaffCount, 2);
        EXPECT_EQ(builder->GetStatistics().largestCountSystems, 1);
    }
}

TEST_F(ScoreBuilderTest, StavesTakeTheirGroupingFromTheLinkWords)
{
    // A braced pair: the upper staff joined to the next, the lower to the
    // previous; the lone third staff of the next system has no joins.
    TStaveRecord upper = BuilderStaff(100, 5, 20, kStaveLinkDown);
    upper.groupLinks = kStaveLinkDown;
    upper.braceLinks = kStaveLinkDown;
    TStaveRecord lower = BuilderStaff(300);
    lower.groupLinks = kStaveLinkUp;
    lower.braceLinks = kStaveLinkUp;
    lower.bracketLinks = kStaveLinkDown | kStaveLinkUp;
    const auto builder = Builder(1);
    builder->SetPageStaves(BuilderTable({ upper, lower }));
    const CSystemManager* grid = Grid(*builder);
    // The mask 0x776 leaves out bit 0x1, which is checked apart. The down link of the group gives
    // 0x2 and that of the brace 0x100 with 0x200.
    EXPECT_EQ(grid->GetStaff(0)->GetGroupingFlags() & 0x776, 0x2U | 0x100U | 0x200U);
    // The up links give 0x4 for the group and 0x100 with 0x400 for the brace; the bracket, linked
    // both ways, gives 0x10 without 0x20 or 0x40.
    EXPECT_EQ(grid->GetStaff(1)->GetGroupingFlags() & 0x776, 0x4U | 0x10U | 0x100U | 0x400U);
    EXPECT_EQ(grid->GetStaff(0)->GetGroupingFlags() & 0x1, 0x1U) << "other bits are kept";
}

TEST_F(ScoreBuilderTest, StavesOfFewLinesGetTheBoxOfFiveLines)
{
    const auto builder = Builder();
    builder->SetPageStaves(BuilderTable({ BuilderStaff(500, 1, 20) }));
    ASSERT_TRUE(builder->SetCursorToStave(0, 0));
    const CPageStaff* staff = builder->GetStaffGeometry(0);
    ASSERT_NE(staff, nullptr);
    // The box is made as if five lines were centred on the single one: four spaces of 20 are 80
    // rows, 40 above and 40 below row 500. The line count itself stays 1.
    EXPECT_EQ(staff->m_box.top, 460);
    EXPECT_EQ(staff->m_box.bottom, 540);
    EXPECT_EQ(staff->m_nLines, 1);
}

TEST_F(ScoreBuilderTest, TheTopMarginTakesUpTo6858OfTheSpaceAboveTheFirstStaff)
{
    const auto builder = Builder();
    builder->SetPageStaves(BuilderTable({ BuilderStaff(9000) }));
    // Fetched before EndPage, which drops the builder's list of columns. The measure belongs to
    // the part's grid and can still be read afterwards.
    CMeasure* measure = builder->GetPageColumns()[0]->GetMeasure(0);
    EXPECT_EQ(measure->GetParam(CMeasure::kSpaceAbove), 9000);
    builder->EndPage();
    EXPECT_EQ(builder->GetState(), CScoreBuilder::kPartStarted);
    // The margin takes 6858 of the 9000 and 9000 - 6858 = 2142 stays with the measure, so the
    // staff does not move on the page.
    EXPECT_EQ(measure->GetParam(CMeasure::kSpaceAbove), 2142);
    const std::vector<CPageTemplate>& pages = builder->GetPart()->GetPageTemplates().GetPageTemplates();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back().topMargin, 6858);
    EXPECT_EQ(pages.back().leftMargin, 100);
    EXPECT_EQ(builder->GetStatistics().pages, 1);
    EXPECT_EQ(builder->GetSystemCount(), 0) << "the page structure goes with the page";
}

TEST_F(ScoreBuilderTest, CursorsPastTheEndsAnswerFalseAndMinusOne)
{
    const auto builder = Builder();
    builder->SetPageStaves(
        BuilderTable({ BuilderStaff(100, 5, 20, kStaveLinkDown), BuilderStaff(300), BuilderStaff(600) }));
    // Placing the system cursor leaves the staff cursor before the first staff, which reads as -1;
    // the first kNext therefore lands on staff 0 and the second on staff 1.
    EXPECT_TRUE(builder->MoveSystemCursor(0, 0));
    EXPECT_EQ(builder->GetStaffIndex(0), -1);
    EXPECT_TRUE(builder->MoveStaveCursor(0, CScoreBuilder::kNext));
    EXPECT_TRUE(builder->MoveStaveCursor(0, CScoreBuilder::kNext));
    EXPECT_EQ(builder->GetStaffIndex(0), 1);
    // The first system has two staves. Running past the last one resets the staff cursor to -1
    // instead of leaving it on staff 1.
    EXPECT_FALSE(builder->MoveStaveCursor(0, CScoreBuilder::kNext));
    EXPECT_EQ(builder->GetStaffIndex(0), -1);
    EXPECT_TRUE(builder->MoveSystemCursor(0, CScoreBuilder::kNext));
    EXPECT_FALSE(builder->MoveSystemCursor(0, CScoreBuilder::kNext));
    EXPECT_EQ(builder->GetSystemIndex(0), -1);
    EXPECT_EQ(builder->GetStaffIndex(0), -1);
    // SetCursorToStave counts staves over the whole page: number 2 is the first staff of system 1,
    // and number 3 is past the end.
    EXPECT_TRUE(builder->SetCursorToStave(1, 2));
    EXPECT_EQ(builder->GetSystemIndex(1), 1);
    EXPECT_EQ(builder->GetStaffIndex(1), 0);
    EXPECT_FALSE(builder->SetCursorToStave(1, 3));
    builder->CopyCursor(1, 2);
    EXPECT_EQ(builder->GetSystemIndex(2), 1);
    EXPECT_TRUE(builder->SetCursorToStaffBelow(3, 5000));
    EXPECT_EQ(builder->GetStaffGeometry(3)->m_nNumber, 2);
    EXPECT_TRUE(builder->SetCursorToNearestStaff(3, 330));
    EXPECT_EQ(builder->GetStaffGeometry(3)->m_nNumber, 1);
    EXPECT_FALSE(builder->MoveSystemCursor(9, 0)) << "only cursors 0 to 3";
}

TEST_F(ScoreBuilderTest, ColumnsAndMeasuresAreFoundByTheirOffset)
{
    const auto builder = Builder();
    builder->SetPageStaves(BuilderTable({ BuilderStaff(100), BuilderStaff(400) }));
    ASSERT_TRUE(builder->SetCursorToStave(0, 1));
    int offset = -1;
    EXPECT_EQ(builder->FindColumnAt(0, 500, &offset), builder->GetPageColumns()[1]);
    EXPECT_EQ(offset, 500);
    // The last column of a system takes everything to its right.
    EXPECT_EQ(builder->FindColumnAt(0, 5000, &offset), builder->GetPageColumns()[1]);
    EXPECT_EQ(offset, 5000);
    // The question is about the column's own system, so column 0 is a last column although another
    // column follows it on the page.
    EXPECT_TRUE(builder->IsLastColumnOfSystem(builder->GetPageColumns()[0]));
    CMeasure* measure = builder->FindMeasureAt(0, 500, &offset);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->GetSystem(), builder->GetPageColumns()[1]);
    EXPECT_EQ(builder->GetMeasureFraction(measure, 0), 0);
    EXPECT_EQ(builder->GetMeasureFraction(measure, measure->GetNominalWidth()), 0x8000);
    std::vector<CMeasure*> measures;
    builder->GetStaffMeasures(0, measures);
    EXPECT_EQ(measures, std::vector<CMeasure*>{ measure });
    builder->ResetCursor(0);
    // After the reset the cursor is on no system, so there is nothing to search.
    EXPECT_EQ(builder->FindColumnAt(0, 0, &offset), nullptr);
}

TEST_F(ScoreBuilderTest, StavesReachingIntoTheOnesAboveSetTheirColumnsTopOffset)
{
    const auto builder = Builder();
    // The second system's staff starts 30 above the first one's bottom line.
    builder->SetPageStaves(BuilderTable({ BuilderStaff(100), BuilderStaff(150) }));
    const std::vector<CSystem*>& columns = builder->GetPageColumns();
    ASSERT_EQ(columns.size(), 2U);
    EXPECT_EQ(columns[0]->GetParamValue(CSystem::kTopOffset), 0);
    // The first staff's five lines end at 100 + 4 x 20 = 180, and 150 - 180 = -30. The overlap
    // goes into the column's offset as a negative value, while the measures' spaces stop at 0.
    EXPECT_EQ(columns[1]->GetParamValue(CSystem::kTopOffset), -30);
    EXPECT_EQ(columns[0]->GetMeasure(0)->GetParam(CMeasure::kSpaceBelow), 0);
    EXPECT_EQ(columns[1]->GetMeasure(0)->GetParam(CMeasure::kSpaceAbove), 0);
}

TEST_F(ScoreBuilderTest, SavedCursorsComeBackInOrder)
{
    const auto builder = Builder();
    builder->SetPageStaves(BuilderTable({ BuilderStaff(100), BuilderStaff(400), BuilderStaff(700) }));
    ASSERT_TRUE(builder->SetCursorToStave(0, 0));
    builder->PushStaveCursor();
    ASSERT_TRUE(builder->SetCursorToStave(0, 1));
    builder->PushStaveCursor();
    ASSERT_TRUE(builder->SetCursorToStave(0, 2));
    // Pops run backwards through the pushes: stave 1 was saved last and comes back first, then
    // stave 0.
    builder->PopStaveCursor();
    EXPECT_EQ(builder->GetSystemIndex(0), 1);
    builder->PopStaveCursor();
    EXPECT_EQ(builder->GetSystemIndex(0), 0);
    builder->PopStaveCursor();
    EXPECT_EQ(builder->GetSystemIndex(0), 0) << "nothing saved: the cursor stays";
}

TEST_F(ScoreBuilderTest, AnOssiaOfTheTableGetsItsStaffRowAndSpan)
{
    const auto builder = Builder();
    // One system of two staves; the ossia search then entered a small staff
    // over part of the lower one.
    TStaveRecord upper = BuilderStaff(100, 5, 20, kStaveLinkDown);
    TStaveRecord lower = BuilderStaff(400);
    builder->SetPageStaves(BuilderTable({ upper, lower }));
    TStaveRecord ossia = BuilderStaff(300, 5, 12);
    ossia.left = 600;
    ossia.right = 1100;
    ossia.ossiaMark = 1;
    const TStaveTable withOssia = BuilderTable({ upper, ossia, lower });
    builder->AddOssias(withOssia);
    builder->AddOssias(withOssia);

    ASSERT_EQ(builder->GetSystemCount(), 1);
    ASSERT_TRUE(builder->SetCursorToStave(0, 1));
    EXPECT_EQ(builder->GetStaffCount(0), 3) << "a second pass adds no second ossia";
    const CPageStaff* staff = builder->GetStaffGeometry(0);
    EXPECT_TRUE(staff->m_bOssia);
    EXPECT_EQ(staff->m_box.top, 300);
    EXPECT_EQ(staff->m_nSpacing, 12);
    for (int number = 0; number < 3; ++number)
        EXPECT_EQ(builder->GetPageSystems().GetStaff(number)->m_nNumber, number);
    EXPECT_TRUE(builder->SetCursorToStaffBelow(1, 320));
    EXPECT_EQ(builder->GetStaffGeometry(1)->m_nNumber, 2) << "an ossia is passed over";

    const CSystemManager* grid = Grid(*builder);
    ASSERT_EQ(grid->GetStaffCount(), 3);
    const CStaff* row = grid->GetStaff(1);
    EXPECT_EQ(row->GetOssiaKind(), CStaff::kOssiaAbove);
    const CMeasure* measure = builder->GetPageColumns()[0]->GetMeasure(1);
    EXPECT_TRUE(measure->IsVisible());
    EXPECT_EQ(measure->GetParam(CMeasure::kLineSpacing), 12);
    // The creators find the ossia's measure through the cursor.
    int offset = 0;
    EXPECT_EQ(builder->FindMeasureAt(0, 500, &offset), measure);
    ASSERT_EQ(row->GetSpanData().size(), 1U);
    const auto* span = dynamic_cast<const CLongChunkData*>(row->GetSpanData().front());
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->GetKind(), MakeKind("oss-"));
    // Positions are fractions of the column in parts of 0x8000. With the staves' left edge at 100
    // the ossia runs from 600 - 100 = 500 to 1100 - 100 = 1000 of 2000, which gives 8192 and
    // 16384.
    EXPECT_EQ(span->GetStartMarker()->GetPosition(), 500 * 0x8000 / 2000);
    EXPECT_EQ(span->GetEndMarker()->GetPosition(), 1000 * 0x8000 / 2000);
    // The ossia sits between its neighbours, the spaces share the gaps.
    EXPECT_EQ(builder->GetPageColumns()[0]->GetMeasure(0)->GetParam(CMeasure::kSpaceBelow), 60);
    EXPECT_EQ(measure->GetParam(CMeasure::kSpaceAbove), 60);
}

TEST_F(ScoreBuilderTest, TheDocumentGivesTheIdsButNoUndoStepAndNoChange)
{
    test::FakeScoreDocument document;
    // Ids drawn from here on lie above 500, which shows that the part took its id from the
    // document's counter and not from one of its own.
    document.idCounter = 500;
    CScore score;
    score.SetDocument(&document);
    {
        CScoreBuilder builder(&score, 0);
        builder.BeginPart();
        builder.BeginPage(nullptr, 1, CPageTemplate(), kUnitDpi);
        builder.SetPageStaves(BuilderTable({ BuilderStaff(100, 5, 20, kStaveLinkDown), BuilderStaff(300) }));
        builder.EndPage();
        EXPECT_GT(builder.GetPart()->GetId(), 500U);
    }
    EXPECT_GT(document.idCounter, 500);
    EXPECT_FALSE(document.modified) << "the page score is built outside the document's history";
    score.SetDocument(nullptr);
}

TEST_F(ScoreBuilderTest, BuildersOnOneCounterDrawDistinctIds)
{
    std::vector<std::unique_ptr<CScoreBuilder>> builders;
    for (int i = 0; i < 4; ++i)
        builders.push_back(std::make_unique<CScoreBuilder>(&m_score, 0));
    constexpr int kIds = 5000;
    std::vector<std::vector<DWORD>> drawn(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            // Each thread writes to its own vector only, so the threads meet nowhere but in NewId.
            for (int k = 0; k < kIds; ++k)
                drawn[static_cast<std::size_t>(i)].push_back(builders[static_cast<std::size_t>(i)]->NewId());
        });
    for (std::thread& thread : threads)
        thread.join();
    // The set drops repeats: its size is 4 x 5000 = 20000 only if no id was drawn twice, within a
    // thread or across threads.
    std::set<DWORD> all;
    for (const auto& ids : drawn)
        all.insert(ids.begin(), ids.end());
    EXPECT_EQ(all.size(), 4U * kIds);
}

} // namespace
} // namespace ov
