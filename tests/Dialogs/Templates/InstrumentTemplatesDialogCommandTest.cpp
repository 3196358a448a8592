// The Instrument Templates command of the score window run with the
// program's dialog: a renamed template is one undo step of the score, undo
// gives the saved score back, and the Playback page comes to the front.

#include "Dialogs/Templates/InstrumentTemplatesDialog.h"

#include "Dialogs/ScopedDataFolder.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/Palettes/BlueTabBar.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/ScoreTestSupport.h"
#include "UI/ScoreWindowFixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Runs the Instrument Templates command on a real score window and checks what it does to the
// score, the undo history and the tab bar. A scripted driver renames the first template inside the
// modal dialog while the command waits for it to close. The score's saved bytes are taken before
// the command and compared again after one undo.
class InstrumentTemplatesDialogTest : public test::ScoreWindowFixture {
protected:
    test::ScopedDataFolder m_dataFolder;
};

TEST_F(InstrumentTemplatesDialogTest, TheCommandIsOneUndoStepAndShowsThePlaybackPage)
{
    CScore& score = *m_pDocument->GetScore();
    COperationHistory& history = m_pDocument->GetHistory();
    CInstrumentTemplateList defaults;
    ASSERT_TRUE(defaults.ResetToDefaults());
    // The defaults go in before the bytes and the undo count are taken, so both describe the score
    // just as the command finds it.
    score.SetInstrumentTemplates(defaults);
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    const int steps = history.GetUndoCount();
    CBlueTabBar* tabs = dynamic_cast<CMainFrame*>(AfxGetMainWnd())->GetTabBar();
    ASSERT_NE(tabs, nullptr);
    // Starting on another page makes the later check for the Playback page prove a switch.
    tabs->SelectPage(CBlueTabBar::kPageNoteEditor);

    // The driver must exist before the command starts, because the command does not return until
    // the dialog closes.
    test::ModalDriver driver({ [](QWidget* modal) {
        auto* list = modal->findChild<QListWidget*>("listWidget");
        auto* heading = modal->findChild<QLabel*>("labelName");
        ASSERT_TRUE(list != nullptr && heading != nullptr);
        // The column comes from the heading's x and the row from the list item's centre, both
        // mapped to the dialog that receives the click.
        const QPoint cell(heading->mapTo(modal, QPoint(4, 0)).x(),
                          list->viewport()->mapTo(modal, list->visualItemRect(list->item(0)).center()).y());
        QTest::mouseClick(modal, Qt::LeftButton, Qt::NoModifier, cell);
        auto* editor = modal->findChild<QLineEdit*>("hiddenEdt2");
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Celesta"));
        // Return stores the name and leaves the dialog open for the click on OK.
        QTest::keyClick(editor, Qt::Key_Return);
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    } });
    m_pDocument->OnInstrumentTemplates();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_STREQ(score.GetInstrumentTemplates().GetTemplate(0).name, "Celesta");
    EXPECT_EQ(tabs->GetCurrentPage(), CBlueTabBar::kPagePlayback);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

} // namespace
} // namespace ov
