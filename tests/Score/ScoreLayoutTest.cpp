// The score-wide layout passes handed to every part: refreshing the laid-out
// pages, relinking the signatures, the page templates and the page-image
// queries, list and caches.

#include "Score/Score.h"

#include "Mac/MacMFC/Controls/ListCtrl.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"
#include "UI/Progress/InlineProgress.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <string>
#include <vector>

namespace ov {
namespace {

// A score of two parts, one staff and two columns each, in a document
// with an undo history.
class ScoreLayoutTest : public testing::Test {
protected:
    // The score gets its document before the parts are added, and the layout comes last because
    // the tests read pages and rows from it.
    ScoreLayoutTest()
    {
        score.SetDocument(&document);
        document.score = &score;
        history.SetDocument(&document);
        first = test::AddBuiltPart(score, document, 1, 2);
        second = test::AddBuiltPart(score, document, 1, 2);
        score.Relayout(nullptr);
    }

    // The page in the file counts from zero: the 1 set here appears as 2 in the page-image list.
    static SPageImageRef Image(const char* path, bool loaded)
    {
        SPageImageRef image;
        image.path = path;
        image.pageInFile = 1;
        image.pageCount = 3;
        image.loaded = loaded;
        return image;
    }

    test::FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    // Both recorders draw ids from the document's counter. This one is tied to the history and
    // serves the undo test; the other has no history and serves edits that merely prepare a test.
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    COperationRecorder direct{ &document, nullptr, &document.idCounter };
    CPart* first = nullptr;
    CPart* second = nullptr;
};

TEST_F(ScoreLayoutTest, RefreshPagesBuildsTheRowsOfEveryPage)
{
    ASSERT_EQ(score.GetPages().size(), 2U);
    // The row pointers are kept across RefreshPages, so the checks after it look at the same rows
    // and not at ones from a new layout.
    std::vector<CENFStaff*> rows;
    for (const CENFPage* page : score.GetPages()) {
        ASSERT_GT(page->GetSystemCount(), 0);
        for (int line = 0; line < page->GetSystemCount(); ++line) {
            for (int row = 0; row < page->GetSystem(line)->GetRowCount(); ++row)
                rows.push_back(page->GetSystem(line)->GetRow(row));
        }
    }
    ASSERT_EQ(rows.size(), 2U);
    for (const CENFStaff* row : rows)
        EXPECT_FALSE(row->AreBoxesBuilt()) << "built lazily by the first drawing";
    score.RefreshPages();
    for (const CENFStaff* row : rows) {
        EXPECT_TRUE(row->AreBoxesBuilt());
        EXPECT_TRUE(row->AreHitAreasBuilt());
    }
}

TEST_F(ScoreLayoutTest, LinkKeySignaturesRelinksTheClefsOfEveryPart)
{
    for (CPart* part : { first, second }) {
        CMeasure* measure = part->GetSystemManager()->GetStaff(0)->GetMeasure(0);
        // The counter is raised before its value is used, so the clef gets an id that no earlier
        // object took from it.
        CClefChunk* clef = CClefChunk::Insert(direct, *measure, 0, static_cast<DWORD>(++document.idCounter));
        ASSERT_NE(clef, nullptr);
        clef->SetKind(&direct, CClefChunk::kBass);
    }
    score.LinkKeySignatures();
    for (CPart* part : { first, second }) {
        const CStaff* staff = part->GetSystemManager()->GetStaff(0);
        // The bass clef went into the first column alone. The second column has to get it as its
        // start clef from the relinking.
        for (int column = 0; column < 2; ++column) {
            const CClefChunk* clef = staff->GetMeasure(column)->GetStartClef();
            ASSERT_NE(clef, nullptr) << column;
            EXPECT_EQ(clef->GetClefKind(), CClefChunk::kBass) << column;
        }
    }
}

TEST_F(ScoreLayoutTest, PageTemplatesGoToEveryPartAsOneUndoableStep)
{
    CPageTemplateList templates;
    CPageTemplate page = templates.GetFixedTemplate(0);
    // Moves the margin so that the added template differs from the fixed one it was copied from.
    page.leftMargin += 720;
    templates.AddPageTemplate(page);
    // Saved before the change, as the state that a single undo has to bring back.
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    const int generation = score.GetLayoutGeneration();
    // The work runs when RunInline calls this function, not here. It captures by reference, so the
    // recorder, templates and score must outlive the progress object's run.
    CProgressInterface progress([&](CProgressInterface* pProgress) {
        score.ApplyPageTemplates(recorder, templates, true, pProgress);
        return true;
    });

    // Begin and End enclose the changes to both parts, which makes them one entry in the history;
    // the undo count of 1 below depends on that.
    recorder.Begin(0);
    EXPECT_EQ(test::RunInline(progress), 1);
    recorder.End();

    EXPECT_DOUBLE_EQ(progress.GetDialog().GetShownPosition(), 1.0) << "one step per part fills the range";
    EXPECT_DOUBLE_EQ(progress.GetPosition(), 0.0) << "the range is closed";
    EXPECT_NE(score.GetLayoutGeneration(), generation) << "laid out again";
    for (const CPart* part : { first, second })
        EXPECT_EQ(part->GetPageTemplates().GetPageTemplates().size(), 1U);
    EXPECT_EQ(history.GetUndoCount(), 1);
    // One undo has to restore both parts, since the byte comparison covers the whole score.
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

TEST_F(ScoreLayoutTest, PageImageQueriesAskEveryPart)
{
    struct Case {
        const char* what;
        std::vector<SPageImageRef> firstImages;
        std::vector<SPageImageRef> secondImages;
        bool has;
        bool allLoaded;
    };
    // Having images takes one entry in some part, even one with an empty path. All loaded fails on
    // an entry that names a file and is not loaded, so it is true with no entries and with an
    // empty one, and a single unloaded file in the first part makes it false although the second
    // part's file is loaded.
    const Case cases[] = {
        { "no entries", {}, {}, false, true },
        { "a loaded entry in the second part", {}, { Image("b.tif", true) }, true, true },
        { "an entry of the first part not loaded", { Image("a.tif", false) }, { Image("b.tif", true) }, true, false },
        { "only an empty entry", { Image("", false) }, {}, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new score for each case, since entries set for one case would otherwise still be there
        // in the next.
        CScore each;
        test::FakeScoreDocument eachDocument;
        each.SetDocument(&eachDocument);
        CPart* a = test::AddBuiltPart(each, eachDocument, 1, 1);
        CPart* b = test::AddBuiltPart(each, eachDocument, 1, 1);
        for (std::size_t index = 0; index < c.firstImages.size(); ++index)
            a->SetPageImageRef(static_cast<int>(index), c.firstImages[index]);
        for (std::size_t index = 0; index < c.secondImages.size(); ++index)
            b->SetPageImageRef(static_cast<int>(index), c.secondImages[index]);
        EXPECT_EQ(each.HasPageImages(), c.has);
        EXPECT_EQ(each.AllPageImagesLoaded(), c.allLoaded);
    }
}

TEST_F(ScoreLayoutTest, PageImageListAndCachesHoldEveryPart)
{
    first->SetPageImageRef(0, Image("first.tif", true));
    // Setting index 1 first makes an empty entry at index 0, which shows up as a row of its own in
    // the list and as a slot in the caches.
    second->SetPageImageRef(1, Image("second.tif", false));
    QWidget form;
    CWnd parent;
    // The list control is created as a child window, so its parent needs a real widget behind it.
    ASSERT_TRUE(parent.Attach(&form));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(10, 10, 210, 110), &parent, 700));
    list.InsertColumn(0, "File");
    list.InsertColumn(1, "Page");
    list.InsertColumn(2, "Pages");
    // This row has to be gone after the fill; if the list were only appended to, it would hold
    // four rows and not three.
    list.InsertItem(0, "stale");

    score.FillPageImageList(list);

    // The first part's entry, then the second part's empty and named
    // entries; each part has one page.
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0).ToStdString(), "first.tif");
    // The stored page 1 is shown as 2, while the page count of 3 in the next column is shown
    // unchanged.
    EXPECT_EQ(list.GetItemText(0, 1).ToStdString(), "2");
    EXPECT_EQ(list.GetItemText(0, 2).ToStdString(), "3");
    EXPECT_EQ(list.GetItemText(1, 0).ToStdString(), "");
    EXPECT_EQ(list.GetItemText(2, 0).ToStdString(), "second.tif");

    // Starts with more caches than there are parts, so the call has to shrink the list to one per
    // part.
    std::vector<PageBitmapCache> caches(5);
    score.PreparePageImageCaches(caches);
    ASSERT_EQ(caches.size(), 2U);
    EXPECT_EQ(caches[0].size(), 1U);
    // The slots follow the image entries and not the laid-out pages: the second part has one page
    // but two entries.
    EXPECT_EQ(caches[1].size(), 2U);
    EXPECT_EQ(caches[1][1], nullptr);
}

} // namespace
} // namespace ov
