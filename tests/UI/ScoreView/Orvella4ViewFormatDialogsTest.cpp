// The score window's format dialogs run for real, offscreen: Add empty
// pages appends its system lines, Score Header changes the title style and
// Format Score regroups the measures, each as one undo step that undo takes
// back to the saved bytes; Format Score with no step ticked records none.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Dialogs/FontDialog.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "UI/Progress/InlineProgress.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace test {
namespace format_dialogs_window_test {

// The ids are passed unchanged to the view's OnTableCommand, so each must equal the number the
// view dispatches on.
constexpr UINT kAddEmptyPagesCommand = 906;
constexpr UINT kScoreHeaderCommand = 32888;
constexpr UINT kFormatScoreCommand = 32947;

// The dialog must own a QDialogButtonBox named "buttonBox" with a standard Ok button; neither
// lookup is checked for null.
void ClickOk(QWidget* dialog)
{
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
}

// A test records the saved bytes and the undo count first, then drives the command through Run,
// checks the score, and passes both records to ExpectUndoRestores. Recording them after Run would
// compare the changed score with itself.
class Orvella4ViewFormatDialogsTest : public ScorePaneFixture {
protected:
    CScore& Score() { return *m_pDocument->GetScore(); }
    COperationHistory& History() { return m_pDocument->GetHistory(); }

    // Runs the view's command with the steps driving the dialogs it opens.
    void Run(UINT command, std::vector<ModalDriver::Step> steps)
    {
        // A failed ASSERT here leaves only Run, so the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(m_pScore->GetContext()->Refresh());
        // The driver has to exist before the command is sent, because the dialogs open and close
        // inside OnTableCommand.
        ModalDriver driver(std::move(steps));
        m_pScore->OnTableCommand(command);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }

    // Here steps is the undo count from before the command. With 2 steps recorded earlier, the
    // count must now be exactly 3, so a command split into two undo steps fails.
    void ExpectUndoRestores(const std::vector<BYTE>& before, int steps, UINT name)
    {
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        ASSERT_NE(History().GetCurrent(), nullptr);
        EXPECT_EQ(History().GetCurrent()->GetNameId(), name);
        // The bytes must differ before the undo; otherwise a command that changed nothing would
        // pass the comparison after it.
        EXPECT_NE(SavedScoreBytes(Score()), before);
        m_pScore->OnEditUndo();
        EXPECT_EQ(SavedScoreBytes(Score()), before);
    }

    // The column counts of the part's system lines, page by page.
    std::vector<int> LineLengths()
    {
        // Plain counts are kept rather than system pointers, so a list taken before a command can
        // still be compared after the lines are rebuilt. Lines of 4 and 4 on one page and 2 on the
        // next give {4, 4, 2}.
        std::vector<int> lengths;
        const CPart* part = Score().GetPart(0);
        for (int page = 0; page < part->GetPageCount(); ++page) {
            const CENFPage* shown = part->GetPage(page);
            for (int line = 0; line < shown->GetSystemCount(); ++line)
                lengths.push_back(shown->GetSystem(line)->GetColumnCount());
        }
        return lengths;
    }

    // The format task runs without the progress window.
    InlineProgressScope m_inline{ true };
};

TEST_F(Orvella4ViewFormatDialogsTest, TwoSystemsOfThreeMeasuresAppendTwoLinesOfEqualMeasures)
{
    CPart* part = Score().GetPart(0);
    // The system manager counts measure columns, while a page's GetSystemCount counts system
    // lines. Two lines of three measures therefore raise this number by 6.
    const int columns = part->GetSystemManager()->GetSystemCount();
    const std::vector<BYTE> before = SavedScoreBytes(Score());
    const int steps = History().GetUndoCount();
    Run(kAddEmptyPagesCommand, { [](QWidget* dialog) {
            for (const auto& [spin, text] : { std::pair{ "spinBoxNSystems", "2" }, std::pair{ "spinBoxNMeasures", "3" } }) {
                auto* box = dialog->findChild<OVQtSpinBox*>(spin);
                // An ASSERT inside the lambda returns from the lambda alone, before ClickOk is
                // reached.
                ASSERT_NE(box, nullptr);
                QLineEdit* edit = box->GetBuddyEdit();
                ASSERT_NE(edit, nullptr);
                // With signals blocked, setText runs no handler connected to the edit, so the
                // dialog has to pick the number up from the edit's text. Each blocker ends with
                // its pass of the loop, before Ok is clicked.
                const QSignalBlocker blocker(edit);
                edit->setText(text);
            }
            ClickOk(dialog);
        } });
    ASSERT_EQ(part->GetSystemManager()->GetSystemCount(), columns + 6);
    // The last two system lines of the part hold the six new columns.
    std::vector<CENFSystem*> lines;
    // Lines are gathered across page borders, since the two new ones need not share a page.
    for (int page = 0; page < part->GetPageCount(); ++page) {
        const CENFPage* shown = part->GetPage(page);
        for (int line = 0; line < shown->GetSystemCount(); ++line)
            lines.push_back(shown->GetSystem(line));
    }
    // Guards the index size() - 2, which would wrap around to a huge value with fewer than two
    // lines.
    ASSERT_GE(lines.size(), 2u);
    for (const CENFSystem* line : { lines[lines.size() - 2], lines.back() }) {
        // Must be an ASSERT, as columns 0 to 2 are read right after it.
        ASSERT_EQ(line->GetColumnCount(), 3);
        EXPECT_EQ(line->GetColumn(0)->GetWidth(), line->GetColumn(1)->GetWidth());
        EXPECT_EQ(line->GetColumn(1)->GetWidth(), line->GetColumn(2)->GetWidth());
    }
    ExpectUndoRestores(before, steps, 44165);
}

// Cancel has to leave both the columns and the history alone; an empty undo step would show up in
// the count even with the score unchanged.
TEST_F(Orvella4ViewFormatDialogsTest, CancelAppendsNothing)
{
    const int columns = Score().GetPart(0)->GetSystemManager()->GetSystemCount();
    const int steps = History().GetUndoCount();
    Run(kAddEmptyPagesCommand, { [](QWidget* dialog) {
            dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        } });
    EXPECT_EQ(Score().GetPart(0)->GetSystemManager()->GetSystemCount(), columns);
    EXPECT_EQ(History().GetUndoCount(), steps);
}

TEST_F(Orvella4ViewFormatDialogsTest, TheHeadersTitleFontIsOneChangeHeaderStep)
{
    const std::vector<BYTE> before = SavedScoreBytes(Score());
    const int steps = History().GetUndoCount();
    // The click opens the font chooser on top of the header dialog. The second step therefore gets
    // the chooser, and the third gets the header dialog again to confirm it.
    Run(kScoreHeaderCommand, { [](QWidget* dialog) { dialog->findChild<QPushButton*>("btnTitleFont")->click(); },
                               [](QWidget* chooser) {
                                   auto* fonts = qobject_cast<CFontDialog*>(chooser);
                                   ASSERT_NE(fonts, nullptr);
                                   QFont chosen("DejaVu Serif");
                                   chosen.setPointSize(31);
                                   fonts->setCurrentFont(chosen);
                                   // This closes the chooser only; the header dialog stays open
                                   // for the last step.
                                   fonts->accept();
                               },
                               [](QWidget* dialog) { ClickOk(dialog); } });
    // Entry 2 is the style the title button edits. The std::string makes this a comparison of
    // text, and only the face name is checked, not the size of 31.
    EXPECT_EQ(std::string(Score().GetTextStyles()[2].font.lfFaceName), "DejaVu Serif");
    ExpectUndoRestores(before, steps, 44103);
    // Fails too if the title had this face from the start, in which case the check before the undo
    // would have proved nothing.
    EXPECT_NE(std::string(Score().GetTextStyles()[2].font.lfFaceName), "DejaVu Serif");
}

TEST_F(Orvella4ViewFormatDialogsTest, ThreeMeasuresPerSystemRegroupTheLinesInOneStep)
{
    const std::vector<int> lengths = LineLengths();
    ASSERT_GE(lengths.size(), 2u);
    // The score must start with lines of 4, so that regrouping by 3 is a real change.
    ASSERT_EQ(lengths.front(), 4);
    const std::vector<BYTE> before = SavedScoreBytes(Score());
    const int steps = History().GetUndoCount();
    Run(kFormatScoreCommand, { [](QWidget* dialog) {
            // A click toggles the box, so it has to open unticked; the test with no step ticked
            // relies on the same default.
            dialog->findChild<QAbstractButton*>("checkBoxNumOfMeasures")->click();
            QLineEdit* edit = dialog->findChild<OVQtSpinBox*>("spinBoxMeasures")->GetBuddyEdit();
            // This blocker lives until the lambda ends, so the edit stays silent during the Ok
            // click as well.
            const QSignalBlocker blocker(edit);
            edit->setText("3");
            ClickOk(dialog);
        } });
    const std::vector<int> regrouped = LineLengths();
    ASSERT_FALSE(regrouped.empty());
    // Every line but the last must be full, and the last takes the remainder: 10 columns in lines
    // of 4, 4 and 2 would become 3, 3, 3 and 1.
    for (std::size_t line = 0; line + 1 < regrouped.size(); ++line)
        EXPECT_EQ(regrouped[line], 3) << line;
    EXPECT_LE(regrouped.back(), 3);
    ExpectUndoRestores(before, steps, 44166);
    EXPECT_EQ(LineLengths(), lengths);
}

// Unlike Cancel, Ok does run the command here, yet with nothing selected it must not leave an
// empty step in the history.
TEST_F(Orvella4ViewFormatDialogsTest, NoStepTickedLeavesNoUndoStep)
{
    const std::vector<int> lengths = LineLengths();
    const int steps = History().GetUndoCount();
    Run(kFormatScoreCommand, { [](QWidget* dialog) { ClickOk(dialog); } });
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(LineLengths(), lengths);
}

} // namespace format_dialogs_window_test
} // namespace test
} // namespace ov
