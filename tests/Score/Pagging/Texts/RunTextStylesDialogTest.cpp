// The text-style dialog run for a score: OK records one "Change text
// styles" step that moves the texts of deleted styles to style 0, exchanges
// the table and gives the selected texts the current style; Cancel leaves
// the score as it was, even after the library file was written.

#include "Score/Pagging/Texts/RunTextStylesDialog.h"

#include "Dialogs/TextStylesTestSupport.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"

#include <QtWidgets/QCheckBox>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::Answer;
using test::ChooseRow;
using test::ClickBox;
using test::ClickNamed;
using test::ExpectingModalDriver;
using test::kTextStyleTitle;
using test::MeasureGrid;
using test::Named;
using test::ScopedLibraryFolder;
using test::UserStyle;

// Plays scripted clicks into the modal text-style dialog and checks what the run leaves in the
// score, the undo history and the style library. Texts are placed through a recorder without a
// history, so a later undo count reflects the dialog run alone. Each test builds a driver with its
// windows in the order they will open, runs the dialog and compares the style table with a copy
// taken beforehand.
class RunTextStylesDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        // The three added styles land at numbers 6, 7 and 8, so a style's name carries its number
        // in the table; the tests rely on this.
        for (const char* name : { "U6", "U7", "U8" })
            grid.score.GetTextStyles().AddStyle(UserStyle(name));
    }

    CTextChunk* Text(int column, int position, int style)
    {
        CTextChunk* text = CreateText(direct, *grid.At(0, column), position);
        text->SetTextDirect(CTextData(U"dolce", style));
        return text;
    }

    static std::vector<int> Styles(const std::vector<CTextChunk*>& texts)
    {
        std::vector<int> styles;
        for (const CTextChunk* text : texts)
            styles.push_back(text->GetStyle());
        return styles;
    }

    ScopedLibraryFolder library;
    // Both recorders take addresses inside this grid, so it has to be declared before them.
    MeasureGrid grid{ 1, 2 };
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

TEST_F(RunTextStylesDialogTest, OkIsOneStepMovingDeletedStylesTextsToDefault)
{
    // Styles 7 and 8 are the ones deleted below. The two texts in style 2 differ in selection,
    // which separates the effect of the current style from that of the deletions.
    const std::vector<CTextChunk*> texts = { Text(0, 0x100, 7), Text(1, 0x100, 8), Text(1, 0x800, 2),
                                             Text(0, 0x800, 2) };
    texts[2]->Select();
    const CETextStyleMgr before = grid.score.GetTextStyles();
    // Each deletion asks for confirmation, so an answer follows it. The second deletion chooses no
    // row: U8 has become current after U7 went, and U6 is current once U8 is gone.
    ExpectingModalDriver driver({
        { kTextStyleTitle,
          [](QWidget* modal) {
              ChooseRow(modal, "U7");
              ClickNamed(modal, "btnDeleteStyle");
          } },
        Answer(QMessageBox::Ok),
        { kTextStyleTitle, [](QWidget* modal) { ClickNamed(modal, "btnDeleteStyle"); } },
        Answer(QMessageBox::Ok),
        { kTextStyleTitle, [](QWidget* modal) { ClickBox(modal, QDialogButtonBox::Ok); } },
    });
    EXPECT_EQ(RunTextStylesDialog(grid.score, recorder, 0, false), 6) << "the new last row, U6";
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(Styles(texts), (std::vector<int>{ 0, 0, 6, 2 })) << "only the selected text took U6";
    EXPECT_TRUE(grid.score.GetTextStyles().IsSameAs(before)) << "deleted styles keep their entries";
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44128u);

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // The undo has to give the two moved texts their old numbers 7 and 8 as well as take style 6
    // off the selected text.
    EXPECT_EQ(Styles(texts), (std::vector<int>{ 7, 8, 2, 2 }));
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Styles(texts), (std::vector<int>{ 0, 0, 6, 2 }));
}

TEST_F(RunTextStylesDialogTest, ChangedStylesComeBackThroughUndo)
{
    ExpectingModalDriver driver({ { kTextStyleTitle, [](QWidget* modal) {
                                       ChooseRow(modal, "U8");
                                       Named<QCheckBox>(modal, "checkBoxFrame")->click();
                                       ClickBox(modal, QDialogButtonBox::Ok);
                                   } } });
    const CETextStyleMgr before = grid.score.GetTextStyles();
    // The dialog opens on style 6 but returns 8, the row chosen before OK.
    EXPECT_EQ(RunTextStylesDialog(grid.score, recorder, 6, false), 8);
    EXPECT_EQ(grid.score.GetTextStyles()[8].frameFlags, 1u);
    ASSERT_EQ(history.GetUndoCount(), 1);
    history.Undo();
    EXPECT_TRUE(grid.score.GetTextStyles().IsSameAs(before));
}

TEST_F(RunTextStylesDialogTest, CancelAfterSaveStyleKeepsTheScoreButNotTheLibrary)
{
    const CETextStyleMgr before = grid.score.GetTextStyles();
    ExpectingModalDriver driver({
        { kTextStyleTitle, [](QWidget* modal) { ClickNamed(modal, "btnSaveStyle"); } },
        Answer(QMessageBox::Ok),
        { kTextStyleTitle, [](QWidget* modal) { ClickBox(modal, QDialogButtonBox::Cancel); } },
    });
    // Opened on style 7, so saving without choosing a row writes U7. The cancel is reported as -1,
    // which no style number can equal.
    EXPECT_EQ(RunTextStylesDialog(grid.score, recorder, 7, true), -1);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(grid.score.GetTextStyles().IsSameAs(before));
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(ScopedLibraryFolder::Names(), (std::vector<std::string>{ "U7" }));
}

} // namespace
} // namespace ov
