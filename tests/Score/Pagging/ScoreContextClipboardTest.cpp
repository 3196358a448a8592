// The page view's clipboard commands: Copy fills the score clipboard only
// when one part holds marks and puts a picture on the system clipboard,
// Cut is one undo step, Cut with nothing marked changes nothing, and a paste
// click outside every measure pastes nothing.

#include "Score/Pagging/ScoreContext.h"

#include "Resources/NotationFont.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreSelection.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::FakeScoreDocument;
using test::ScoreTestView;

// Checks Copy, Cut, Delete and Paste on a score of two piano parts shown in a test view. The
// fixture links document, score and history, lays the score out, installs a score clipboard in the
// application-wide slot and opens the view, so commands run through the view's context as they
// would from the page. Tests mark the first column, run a command and compare the clipboard, the
// number of chunks and the undo history. Copy leaves the history empty, while Cut, Delete and a
// paste at a barline add one step.
constexpr UINT kDeleteSelectionStep = 44043;

class ScoreContextClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        score.SetDocument(&document);
        document.score = &score;
        history.SetDocument(&document);
        // Two parts, because Copy has to be tried with marks in one part and with marks in both.
        for (int index = 0; index < 2; ++index) {
            CPart* part = sample::BuildPianoPart(score, 4);
            ASSERT_NE(part, nullptr);
            part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
            part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        }
        // The layout comes after both parts have their page mode and template, and before the view
        // opens and paints.
        score.Relayout(nullptr);
        GetAppScoreClipboard() = &clipboard;
        view = ScoreTestView::Open(score, &recorder, CSize(800, 600), 1.0);
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        view->PaintAllPages();
    }

    void TearDown() override
    {
        // The view works on the score, the recorder and the clipboard, so it is closed here, while
        // those members still exist.
        view->Close();
        // The slot would otherwise point to a clipboard that goes with the fixture; the palette's
        // mode flags are shared between tests as well and are cleared for the same reason.
        GetAppScoreClipboard() = nullptr;
        GetPaletteManager().SetModeFlags(kExclusiveModeMask, 0);
    }

    ScoreContext& Context() { return view->Context(); }
    CPart* Part(int index) const { return score.GetPart(index); }
    CMeasure* MeasureOf(int part, int staff, int column) const
    {
        return Part(part)->GetSystemManager()->GetSystem(column)->GetMeasure(staff);
    }
    // The chunks of every measure of the score.
    size_t ChunkCount() const
    {
        // Adds up the chunks over parts, columns and staves. The sum falls when content is removed
        // and returns when it is undone, but equal sums alone don't prove equal content.
        size_t count = 0;
        for (int index = 0; index < score.GetPartCount(); ++index) {
            const CSystemManager* grid = Part(index)->GetSystemManager();
            for (int column = 0; column < grid->GetSystemCount(); ++column) {
                for (int staff = 0; staff < grid->GetStaffCount(); ++staff)
                    count += MeasureOf(index, staff, column)->GetChunks().size();
            }
        }
        return count;
    }
    // The first column of the first part selected and marked.
    void SelectFirstColumn()
    {
        // Selecting the columns gives a selection object; MarkSelected then sets the marks on the
        // content, which Copy and Cut go by.
        CScoreSelection* selection = Context().SelectSystems(0, 0, -1);
        ASSERT_NE(selection, nullptr);
        selection->MarkSelected();
    }

    FakeScoreDocument document;
    CScore score;
    COperationHistory history;
    // Declared after the document and the history because it is built from their addresses.
    COperationRecorder recorder{ &document, &history, &document.idCounter };
    CScoreClipboard clipboard;
    ScoreTestView* view = nullptr;
};

TEST_F(ScoreContextClipboardTest, CopyWithOnePartMarkedFillsBothClipboards)
{
    // Emptied first, so that a picture found later must come from this Copy.
    QApplication::clipboard()->clear();
    SelectFirstColumn();
    Context().SetSelectionToPage();
    Context().Copy();
    EXPECT_FALSE(clipboard.IsEmpty());
    EXPECT_FALSE(QApplication::clipboard()->image().isNull()) << "a picture of the selection";
    EXPECT_EQ(Context().GetSelection(), nullptr) << "Copy clears the selection";
    EXPECT_FALSE(MeasureOf(0, 0, 0)->IsWhollySelected());
    EXPECT_EQ(history.GetUndoCount(), 0);
}

TEST_F(ScoreContextClipboardTest, CopyWithTwoPartsMarkedKeepsTheOldContent)
{
    SelectFirstColumn();
    // The second part is marked directly, beside the context's selection. The clipboard was empty
    // before, so still being empty means the Copy was refused.
    MeasureOf(1, 0, 1)->SelectWhole();
    Context().Copy();
    EXPECT_TRUE(clipboard.IsEmpty());
}

TEST_F(ScoreContextClipboardTest, CutIsOneUndoStep)
{
    const size_t before = ChunkCount();
    SelectFirstColumn();
    // One step covers the whole removal, so a single Undo brings the number of chunks back.
    Context().Cut();
    EXPECT_FALSE(clipboard.IsEmpty());
    EXPECT_LT(ChunkCount(), before);
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kDeleteSelectionStep);
    history.Undo();
    EXPECT_EQ(ChunkCount(), before);
}

TEST_F(ScoreContextClipboardTest, CutWithNothingMarkedChangesNoContentAndKeepsTheClipboard)
{
    SelectFirstColumn();
    Context().Copy();
    ASSERT_FALSE(clipboard.IsEmpty());
    const CPart* copied = clipboard.GetPart();
    const size_t before = ChunkCount();
    // Copy has cleared the marks, which is why this Cut finds nothing marked. The same part
    // pointer afterwards shows that the clipboard wasn't filled anew.
    Context().Cut();
    EXPECT_EQ(ChunkCount(), before);
    EXPECT_EQ(clipboard.GetPart(), copied);
}

TEST_F(ScoreContextClipboardTest, DeleteSelectionIsOneStepAndClearsTheSelection)
{
    const size_t before = ChunkCount();
    SelectFirstColumn();
    // Unlike Cut, this is checked for what it does to the selection: both the selection object and
    // the marks on the measure are gone.
    Context().DeleteSelection();
    EXPECT_LT(ChunkCount(), before);
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), kDeleteSelectionStep);
    EXPECT_EQ(Context().GetSelection(), nullptr);
    EXPECT_FALSE(MeasureOf(0, 0, 0)->IsWhollySelected());
}

TEST_F(ScoreContextClipboardTest, APasteClickOutsideEveryMeasureDoesNothing)
{
    SelectFirstColumn();
    Context().Copy();
    ASSERT_FALSE(clipboard.IsEmpty());
    const size_t before = ChunkCount();
    // The point lies far to the left of the page's content, so no measure is hit; the clipboard is
    // filled, so the missing paste is due to the point.
    Context().PasteAtPoint(CPoint(-5000, 0), false);
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(ChunkCount(), before);
}

TEST_F(ScoreContextClipboardTest, APasteAtABarlineInsertsTheCopiedColumns)
{
    SelectFirstColumn();
    Context().Copy();
    ASSERT_FALSE(clipboard.IsEmpty());
    // The options are set by hand with the options dialog turned off, so the paste runs without
    // asking.
    clipboard.SetShowOptions(false);
    clipboard.GetOptions().insert = 1;
    CSystemManager* grid = Part(0)->GetSystemManager();
    const int columns = grid->GetSystemCount();
    // The left barline of the second column is the target. One column was copied, so the grid
    // grows by one.
    Context().PasteAtBox(grid->GetSystem(1)->GetLeftBarline(), false);
    EXPECT_EQ(grid->GetSystemCount(), columns + 1) << "a new column before the barline";
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), CScoreClipboard::kPasteName);
}

} // namespace
} // namespace ov
