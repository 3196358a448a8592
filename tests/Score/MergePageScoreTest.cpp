/*
 * Scores that hold one page each are merged into a larger score, and the tests check what arrives
 * there: whole parts, columns appended to an existing part, text styles and page image references.
 * Each test with built pages gets them from Page and hands them to MergePageScore. Target and
 * pages draw their ids from the counter of one fake document, so objects can move between them
 * without ids that clash.
 */
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// A document's score and page scores drawing their ids from its counter.
class MergePageScoreTest : public testing::Test {
protected:
    void SetUp() override { m_score.SetDocument(&m_document); }
    void TearDown() override { m_score.SetDocument(nullptr); }
    // Builds a page with one part. The counter has to be shared before AddBuiltPart draws ids for
    // the part and its grid. The reference stays valid when more pages are added, because the
    // vector moves only the pointers.
    CScore& Page(int staves, int columns)
    {
        m_pages.push_back(std::make_unique<CScore>());
        CScore& page = *m_pages.back();
        page.ShareIdCounter(m_score.GetIdCounter());
        const CSystemManager* grid = test::AddBuiltPart(page, m_document, staves, columns)->GetSystemManager();
        // Every staff of the page shows.
        for (int column = 0; column < grid->GetSystemCount(); ++column)
            for (int row = 0; row < grid->GetStaffCount(); ++row)
                grid->GetSystem(column)->GetMeasure(row)->SetVisible(true);
        return page;
    }

    test::FakeScoreDocument m_document;
    CScore m_score;
    // Declared last and so destroyed first, while the document whose counter the pages use still
    // exists.
    std::vector<std::unique_ptr<CScore>> m_pages;
};

TEST_F(MergePageScoreTest, APageScoreDrawsItsIdsFromTheSharedCounter)
{
    const LONG before = m_document.idCounter;
    CScore& page = Page(1, 1);
    EXPECT_EQ(page.GetIdCounter(), &m_document.idCounter);
    EXPECT_GT(page.GetPart(0)->GetId(), static_cast<DWORD>(before));
    EXPECT_GT(m_document.idCounter, before);
}

TEST_F(MergePageScoreTest, TheFirstPageAndNewPartsMoveInWhole)
{
    CScore& first = Page(2, 1);
    CPart* part = first.GetPart(0);
    // False asks for no new part, yet a score without parts takes the page's part whole, as the
    // same object.
    m_score.MergePageScore(first, false, true);
    ASSERT_EQ(m_score.GetPartCount(), 1) << "a score without parts takes the page's part";
    EXPECT_EQ(m_score.GetPart(0), part);
    EXPECT_EQ(part->GetScore(), &m_score);
    EXPECT_EQ(first.GetPartCount(), 0);
    m_score.MergePageScore(Page(1, 2), true, true);
    ASSERT_EQ(m_score.GetPartCount(), 2);
    EXPECT_EQ(m_score.GetPart(1)->GetIndex(), 1);
    test::ExpectScoreReloads(m_score, "two parts");
}

// A page of one staff and one column is followed by one of two staves and two columns, which gives
// two staves and three columns. With addAtTop the new staff becomes row 0 and the kept one row 1;
// without it the kept one stays row 0.
TEST_F(MergePageScoreTest, AppendedColumnsPairTheRowsFromTheSideWithoutNewOnes)
{
    for (const bool addAtTop : { true, false }) {
        CScore score;
        score.SetDocument(&m_document);
        score.MergePageScore(Page(1, 1), true, addAtTop);
        const CStaff* kept = score.GetPart(0)->GetSystemManager()->GetStaff(0);
        CScore& second = Page(2, 2);
        score.MergePageScore(second, false, addAtTop);
        EXPECT_EQ(second.GetPartCount(), 0);
        ASSERT_EQ(score.GetPartCount(), 1);
        const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
        test::ExpectGridConsistent(*grid, "appended");
        ASSERT_EQ(grid->GetStaffCount(), 2);
        ASSERT_EQ(grid->GetSystemCount(), 3);
        const int keptRow = addAtTop ? 1 : 0;
        EXPECT_EQ(grid->GetStaff(keptRow), kept) << addAtTop;
        // The first page never had the new staff: it stays hidden there.
        EXPECT_FALSE(grid->GetSystem(0)->GetMeasure(1 - keptRow)->IsVisible()) << addAtTop;
        EXPECT_TRUE(grid->GetSystem(0)->GetMeasure(keptRow)->IsVisible()) << addAtTop;
        EXPECT_TRUE(grid->GetSystem(2)->GetMeasure(1 - keptRow)->IsVisible()) << addAtTop;
        test::ExpectScoreReloads(score, addAtTop ? "rows at the top" : "rows at the bottom");
        // TearDown detaches only m_score, so this local score is detached here.
        score.SetDocument(nullptr);
    }
}

// The page adds its styles in another order, so an index in the page need not be the index in the
// score. The entry for 9 is shared, 7 goes after it, and the table grows by two, not three.
TEST_F(MergePageScoreTest, ThePagesStylesJoinTheScoresTable)
{
    m_score.GetTextStyles().AddRecognitionStyle(9, false);
    CScore& page = Page(1, 1);
    page.GetTextStyles().AddRecognitionStyle(7, true);
    page.GetTextStyles().AddRecognitionStyle(9, false);
    m_score.MergePageScore(page, true, true);
    const CETextStyleMgr& styles = m_score.GetTextStyles();
    EXPECT_EQ(styles.GetSize(), CETextStyleMgr::kBuiltInStyleCount + 2);
    EXPECT_EQ(styles.FindRecognitionStyle(9, false), CETextStyleMgr::kBuiltInStyleCount);
    EXPECT_EQ(styles.FindRecognitionStyle(7, true), CETextStyleMgr::kBuiltInStyleCount + 1);
}

// Both pages store their image at index 0, so the second reference has to move along with its
// columns when the pages are joined.
TEST_F(MergePageScoreTest, ThePageImagesFollowTheirPages)
{
    const char* names[] = { "one.tif", "two.tif" };
    for (const char* name : names) {
        CScore& page = Page(1, 1);
        SPageImageRef image;
        image.path = CString(name);
        page.GetPart(0)->SetPageImageRef(0, image);
        m_score.MergePageScore(page, false, true);
    }
    std::vector<CString> files;
    m_score.GetPageImageFiles(files);
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(files[0], CString("one.tif"));
    EXPECT_EQ(files[1], CString("two.tif"));
}

TEST_F(MergePageScoreTest, APageWithoutPartsChangesNothing)
{
    CScore empty;
    m_score.MergePageScore(empty, true, true);
    EXPECT_EQ(m_score.GetPartCount(), 0);
}

} // namespace
} // namespace ov
