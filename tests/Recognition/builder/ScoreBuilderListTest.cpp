/*
 * Exercises the list that hands out one score builder per recognised page and then merges the page
 * scores into a single document score. Most tests fill a list through the fixture's page helper,
 * which runs a builder from new part to end of page over a synthetic staff table, then merge and
 * inspect the parts, grids and text styles of the target score. The list is built around a pointer
 * to that score, so the results are read from the score and not from the list. The first test
 * covers page order and removal, and the last reads statistics without merging.
 */
#include "Recognition/builder/ScoreBuilderList.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/ScoreBuilderStaves.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ov {
namespace {

using test::BuilderStaff;
using test::BuilderTable;
using test::kUnitDpi;

// A staff table of systems with the given staff counts, 400 pixels apart.
TStaveTable Systems(const std::vector<int>& staffCounts)
{
    std::vector<TStaveRecord> staves;
    int top = 100;
    for (const int count : staffCounts) {
        for (int staff = 0; staff < count; ++staff) {
            // Every staff but the last of its system is linked to the one below, and a missing
            // link ends the system. Counts of { 2, 1 } give tops 100, 500 and 900, with only the
            // first linked down.
            staves.push_back(BuilderStaff(top, 5, 20, staff + 1 < count ? kStaveLinkDown : 0));
            top += 400;
        }
    }
    return BuilderTable(staves);
}

// GoogleTest builds a new fixture for each test, so the score and options start fresh. Each test's
// list is a local, so it is destroyed before the score it points to.
class ScoreBuilderListTest : public testing::Test {
protected:
    // A page of systems of the staff counts, its first staff carrying a text
    // of the height (pixels, as points) when one is given.
    CScoreBuilder* Page(CScoreBuilderList& list, const std::vector<int>& staffCounts, bool newPart,
                        int textPoints = 0, bool italic = false)
    {
        CScoreBuilder* builder = list.AddPage();
        if (builder == nullptr)
            return nullptr;
        builder->m_bNewPart = newPart;
        builder->BeginPart();
        builder->BeginPage(nullptr, 1, CPageTemplate(), kUnitDpi);
        builder->SetPageStaves(Systems(staffCounts));
        // The text goes in after the staves are set, because the cursor has to land on the first
        // staff of the first system. If it cannot, the page is left without a text and the style
        // checks will show it.
        if (textPoints > 0 && builder->SetCursorToStave(0, 0))
            builder->AddText(0, CRect(300, 40, 500, 60), CString("dolce"), 127 * textPoints, italic);
        builder->EndPage();
        return builder;
    }
    // The styles of the part's texts, column by column.
    static std::vector<int> TextStyles(const CPart& part)
    {
        // Takes at most one text from each measure, the one the search by kind returns. Measures
        // with no text give null from the cast and add nothing, so the result can be shorter than
        // the grid.
        std::vector<int> styles;
        const CSystemManager* grid = part.GetSystemManager();
        for (int column = 0; column < grid->GetSystemCount(); ++column)
            for (int row = 0; row < grid->GetStaffCount(); ++row)
                if (const auto* text = dynamic_cast<const CTextChunk*>(
                        grid->GetSystem(column)->GetMeasure(row)->FindChunkByKind(MakeKind("text"))))
                    styles.push_back(text->GetText().GetStyle());
        return styles;
    }

    CScore m_score;
    SRecognitionOptions m_options;
};

TEST_F(ScoreBuilderListTest, BuildersKeepTheOrderTheirPagesWereTaken)
{
    CScoreBuilderList list(&m_score, 5, m_options);
    std::mutex lock;
    std::vector<CScoreBuilder*> taken;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back([&] {
            // The lock covers both the call and the push, so the recorded order is the order in
            // which the list made the builders. With the push alone locked, two threads could add
            // in one order and record in the other.
            const std::lock_guard<std::mutex> hold(lock);
            taken.push_back(list.AddPage());
        });
    for (std::thread& worker : workers)
        worker.join();
    // Stops the test here on a wrong count, since the loop below indexes both sequences up to 3.
    ASSERT_EQ(list.GetCount(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(list.GetBuilder(index), taken[static_cast<std::size_t>(index)]);
        EXPECT_EQ(list.GetBuilder(index)->GetJobValue(), 5);
    }
    // A failed page's builder goes at once.
    EXPECT_TRUE(list.RemovePage(taken[1]));
    EXPECT_FALSE(list.RemovePage(taken[1]));
    ASSERT_EQ(list.GetCount(), 3);
    // Removal closes the gap: the third builder moves from index 2 to 1, and index 3 is now past
    // the end and gives null.
    EXPECT_EQ(list.GetBuilder(1), taken[2]);
    EXPECT_EQ(list.GetBuilder(3), nullptr);
}

TEST_F(ScoreBuilderListTest, AnEmptyListMergesNothing)
{
    CScoreBuilderList list(&m_score, 0, m_options);
    EXPECT_FALSE(list.MergeIntoDocument());
    EXPECT_EQ(m_score.GetPartCount(), 0);
}

TEST_F(ScoreBuilderListTest, APageFlaggedAsANewPartStartsOne)
{
    CScoreBuilderList list(&m_score, 0, m_options);
    // The second page opens part 1 with two systems and the unflagged third page adds its one,
    // hence 1 and 3 systems in the two parts.
    Page(list, { 2 }, true);
    Page(list, { 1, 1 }, true);
    Page(list, { 1 }, false);
    ASSERT_TRUE(list.MergeIntoDocument());
    ASSERT_EQ(m_score.GetPartCount(), 2);
    EXPECT_EQ(m_score.GetPart(0)->GetSystemManager()->GetSystemCount(), 1);
    EXPECT_EQ(m_score.GetPart(1)->GetSystemManager()->GetSystemCount(), 3) << "pages 2 and 3";
    for (int part = 0; part < 2; ++part)
        test::ExpectGridConsistent(*m_score.GetPart(part)->GetSystemManager(), "merged");
    // The page scores keep nothing.
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(list.GetBuilder(page)->GetScore()->GetPartCount(), 0);
}

TEST_F(ScoreBuilderListTest, MissingRowsGoWhereThePartLinkingSays)
{
    for (const int linking : { 0, 1 }) {
        // Each pass needs its own score, or the second merge would meet the part left by the
        // first.
        CScore score;
        m_options.partLinking = linking;
        CScoreBuilderList list(&score, 0, m_options);
        Page(list, { 1 }, true);
        Page(list, { 2 }, false);
        ASSERT_TRUE(list.MergeIntoDocument());
        ASSERT_EQ(score.GetPartCount(), 1);
        const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
        ASSERT_EQ(grid->GetStaffCount(), 2) << linking;
        ASSERT_EQ(grid->GetSystemCount(), 2) << linking;
        // The first page's one staff stays in the row away from the new one.
        const int kept = linking == 0 ? 1 : 0;
        // With linking 0 the kept staff is in row 1 and row 0 is the hidden filler; with linking 1
        // the rows swap.
        EXPECT_TRUE(grid->GetSystem(0)->GetMeasure(kept)->IsVisible()) << linking;
        EXPECT_FALSE(grid->GetSystem(0)->GetMeasure(1 - kept)->IsVisible()) << linking;
        test::ExpectGridConsistent(*grid, "linking");
    }
}

TEST_F(ScoreBuilderListTest, PageStylesJoinTheDocumentsBySizeAndSlant)
{
    CScoreBuilderList list(&m_score, 0, m_options);
    Page(list, { 1 }, true, 9, false);
    Page(list, { 1 }, false, 7, true);
    Page(list, { 1 }, false, 9, false);
    ASSERT_TRUE(list.MergeIntoDocument());
    const CETextStyleMgr& styles = m_score.GetTextStyles();
    const int nine = styles.FindRecognitionStyle(9, false);
    const int seven = styles.FindRecognitionStyle(7, true);
    // An index at or above the built-in count shows the style was added by the merge and is not a
    // stock one. It also rules out a negative result.
    ASSERT_GE(nine, CETextStyleMgr::kBuiltInStyleCount);
    ASSERT_GE(seven, CETextStyleMgr::kBuiltInStyleCount);
    EXPECT_NE(nine, seven);
    EXPECT_EQ(styles.GetSize(), CETextStyleMgr::kBuiltInStyleCount + 2);
    // Each page has one system and one text, so the columns follow the page order. The third page
    // reuses the first page's style, which is why only two styles were added for three texts.
    EXPECT_EQ(TextStyles(*m_score.GetPart(0)), (std::vector<int>{ nine, seven, nine }));
}

TEST_F(ScoreBuilderListTest, TheMergedScoreHasDistinctIdsAndSavesAndReloads)
{
    CScoreBuilderList list(&m_score, 0, m_options);
    Page(list, { 2, 2 }, true, 8);
    Page(list, { 2 }, false, 8, true);
    Page(list, { 1 }, true);
    ASSERT_TRUE(list.MergeIntoDocument());
    CScoreObjectList objects;
    m_score.CollectInto(objects);
    std::set<DWORD> ids;
    for (const CScoreObject* object : objects)
        ids.insert(object->GetId());
    // The set drops repeats, so equal sizes mean no two collected objects share an id, even across
    // pages built separately.
    EXPECT_EQ(ids.size(), objects.size());
    list.Finish(nullptr);
    EXPECT_EQ(m_score.GetParam(CScore::kRecognisedLayoutParam), 1);
    test::ExpectScoreReloads(m_score, "a merged recognition");
}

TEST_F(ScoreBuilderListTest, StatisticsNameThePagesByTheirPlaceInTheRun)
{
    CScoreBuilderList list(&m_score, 0, m_options);
    Page(list, { 3, 3 }, true);
    Page(list, { 2, 3 }, false);
    SRecognitionStatistics statistics;
    ASSERT_TRUE(list.GetStatistics(statistics));
    EXPECT_EQ(statistics.systems, 4);
    EXPECT_EQ(statistics.pages, 2);
    EXPECT_EQ(statistics.largestStaffCount, 3);
    EXPECT_EQ(statistics.largestCountSystems, 3);
    // Page numbers count from 1. Three of the four systems have three staves, two on page 1 and
    // one on page 2, and the earlier page is the one reported.
    EXPECT_EQ(statistics.largestCountPage, 1);
    EXPECT_EQ(statistics.smallestStaffCount, 2);
    EXPECT_EQ(statistics.smallestCountSystems, 1);
    EXPECT_EQ(statistics.smallestCountPage, 2);
}

} // namespace
} // namespace ov
