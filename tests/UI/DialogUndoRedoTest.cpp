// The undo/redo history drop-down in the started program, on a score window
// with a few tempo edits: its size, its label, the steps it runs and how it
// ends.

#include "UI/DialogUndoRedo.h"

#include "Score/Operations/OperationHistory.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QDialog>

namespace ov {
namespace {

constexpr UINT kUndo = COperationHistory::kUndoCommand;
constexpr UINT kRedo = COperationHistory::kRedoCommand;

class DialogUndoRedoTest : public test::ScoreWindowFixture {
protected:
    CMainFrame& Main() { return *dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
    CDialogUndoRedo& List() { return *Main().GetUndoRedoList(); }

    // The tempo runs from 80 to 119 and then starts again (n = 39 gives 119, n = 40 gives 80), so
    // two neighbouring edits of a call never set the same value.
    void Edit(int nTimes)
    {
        for (int n = 0; n < nTimes; ++n)
            m_pDocument->GetScore()->ChangeDefaultTempo(*m_pDocument->GetRecorder(), 4, 0, 80 + n % 40);
    }
    void Open(UINT nCommand)
    {
        Main().ShowUndoRedoList(nCommand, Pane(0, 0));
        Settle();
    }
    CString Label()
    {
        CString text;
        List().GetDlgItemText(CDialogUndoRedo::kIdLabel, text);
        return text;
    }
    // The middle of the row, in the list's coordinates.
    CPoint Row(int nRow)
    {
        // The height of the first row stands for all rows. With a height of 16, row 2 gives y = 2
        // * 16 + 8 = 40.
        const int nHeight = List().GetList().GetItemHeight(0);
        return CPoint(5, nRow * nHeight + nHeight / 2);
    }
    COperationHistory& History() { return m_pDocument->GetHistory(); }
};

TEST_F(DialogUndoRedoTest, PlacesOneRowMoreThanTheStepsUpToThirtyOne)
{
    ASSERT_NE(Main().GetUndoRedoList(), nullptr);
    // The step counts are totals, not additions. Five steps give 5 + 1 = 6 rows; 45 would give 46
    // and are held at 31, while the list still contains all 45 entries.
    const struct {
        int nSteps;
        int nRows;
    } cases[] = {{5, 6}, {45, 31}};
    int nDone = 0;
    for (const auto& c : cases) {
        // Adds what is missing to the total: 5 edits in the first round, 45 - 5 = 40 in the
        // second.
        Edit(c.nSteps - nDone);
        nDone = c.nSteps;
        Open(kUndo);
        ASSERT_TRUE(List().IsWindowVisible()) << c.nSteps;
        EXPECT_EQ(List().GetList().GetCount(), c.nSteps);
        CRect rect;
        List().GetWindowRect(&rect);
        EXPECT_EQ(rect.Width(), 200) << c.nSteps;
        EXPECT_EQ(rect.Height(), List().GetList().GetItemHeight(0) * c.nRows + 19) << c.nSteps;
        // Hidden again, so that the visibility check of the next round proves that Open showed it.
        List().ShowWindow(SW_HIDE);
    }
}

TEST_F(DialogUndoRedoTest, PointingSelectsAndNamesTheStepsAndReleasingUndoesThem)
{
    Edit(5);
    Open(kUndo);
    CMenuListBox& list = List().GetList();
    list.OnMouseMove(0, Row(0));
    EXPECT_STREQ(Label(), "Undo 1 action");
    // Pointing at a row selects it and all rows above, as steps can be undone only from the newest
    // on: row 2 means three steps.
    list.OnMouseMove(0, Row(2));
    EXPECT_STREQ(Label(), "Undo 3 actions");
    EXPECT_EQ(list.GetSelCount(), 3);
    // A point above the first row names no step, so the label is emptied.
    list.OnMouseMove(0, CPoint(5, -3));
    EXPECT_STREQ(Label(), "");

    CScore& score = *m_pDocument->GetScore();
    const int nBefore = score.GetLayoutGeneration();
    // The row of the release decides, although the pointer was last outside the list. Three of
    // five steps are undone, leaving 2 to undo and 3 to redo.
    list.OnLButtonUp(0, Row(2));
    EXPECT_EQ(History().GetUndoCount(), 2);
    EXPECT_EQ(History().GetRedoCount(), 3);
    EXPECT_FALSE(List().IsWindowVisible());
    EXPECT_EQ(List().GetList().GetHoverIndex(), 2);
    EXPECT_NE(score.GetLayoutGeneration(), nBefore) << "laid out again";

    Open(kRedo);
    ASSERT_EQ(list.GetCount(), 3);
    list.OnMouseMove(0, Row(1));
    EXPECT_STREQ(Label(), "Redo 2 actions");
    list.OnMouseMove(0, Row(0));
    EXPECT_STREQ(Label(), "Redo 1 action");
    // Again the release counts and not the last row pointed at: row 1 redoes two steps, so 2 + 2 =
    // 4 can be undone and 3 - 2 = 1 redone.
    list.OnLButtonUp(0, Row(1));
    EXPECT_EQ(History().GetUndoCount(), 4);
    EXPECT_EQ(History().GetRedoCount(), 1);
}

TEST_F(DialogUndoRedoTest, LosingTheActivationHidesItAndChangesNothing)
{
    Edit(5);
    Open(kUndo);
    ASSERT_TRUE(List().IsWindowVisible());
    // Four steps are selected when the activation goes, so the unchanged counts below show that a
    // selection alone runs nothing.
    List().GetList().OnMouseMove(0, Row(3));
    QEvent deactivate(QEvent::WindowDeactivate);
    // Sent straight to the dialog's widget, which makes the test independent of how the platform
    // moves the activation.
    QCoreApplication::sendEvent(List().GetDialogWidget(), &deactivate);
    EXPECT_FALSE(List().IsWindowVisible());
    EXPECT_EQ(History().GetUndoCount(), 5);
    EXPECT_EQ(History().GetRedoCount(), 0);
}

TEST_F(DialogUndoRedoTest, NothingOpensWithoutADocumentOrForOtherCommands)
{
    // With steps to undo, an empty history cannot be the reason that nothing opens. The two calls
    // then each spoil one argument: the command first, the view second.
    Edit(2);
    Main().ShowUndoRedoList(57632, Pane(0, 0));
    Main().ShowUndoRedoList(kUndo, nullptr);
    EXPECT_FALSE(List().IsWindowVisible());
}

} // namespace
} // namespace ov
