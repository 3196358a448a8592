// The Re-link parts dialog on a four-staff part whose first line shows
// the first two staves: the list of the part's staves checked as the line
// shows them, the messages of a wrong number of checked staves, a re-link
// as one undo step, the question before a move with a change pending, and
// the merge refused between lines of different column counts.

#include "Dialogs/Formatting/RelinkDlg.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/LineCommandsTestSupport.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreTestView.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// The line shows two staves, so one checked asks for one more and three checked ask for one fewer.
const char* const kCheckMore = "You cannot change number of parts in system.\nPlease check 1 part(s).";
const char* const kCheckFewer = "You cannot change number of parts in system.\nPlease uncheck 1 part(s).";
// The merge check's message, shown through the document.
constexpr UINT kMergeMessage = 61471;

// Builds a score whose first line shows fewer staves than the part has and opens a view on it,
// whose context the dialog works on. Tests drive the dialog through Run, then compare the undo
// count and the saved bytes of the score, which reveal a change even where the dialog reports
// nothing.
class RelinkDlgTest : public test::LineCommandsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        m_previous = GetAppPropertiesOwner();
        RegisterApplicationProperties(m_settings);
        GetAppPropertiesOwner() = &m_settings;
        // Two columns on the first line, three on the second.
        part = test::BuildLinePart(score, document, 4, { 30000, 30000, 20000, 20000, 20000 });
        // Kept for the tests, which look up staves in it by their index in the part.
        grid = part->GetSystemManager();
        // Line one holds columns 0 and 1, line two columns 2 to 4. The loop below and the merge
        // test depend on this break.
        ASSERT_EQ(test::LineStarts(*part), (std::vector<int>{ 0, 2 }));
        // Staves 2 and 3 are hidden in both columns of the first line, which leaves it with rows
        // for staves 0 and 1 only.
        for (int column = 0; column < 2; ++column) {
            for (int staff = 2; staff < 4; ++staff)
                grid->GetSystem(column)->GetMeasure(staff)->SetVisible(false);
        }
        // The lines have to be laid out again before the hidden staves are gone from the first
        // one.
        score.Relayout(part);
        m_view = test::ScoreTestView::Open(score, &recorder, CSize(800, 600), 1.0);
        // Points the context at the first line; the indexes are set first and Refresh then looks
        // up what they name.
        m_view->Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(m_view->Context().Refresh());
        ASSERT_EQ(Line()->CountNormalRows(), 2);
        // Hiding staves must not have moved the line break, so it is checked once more after the
        // new layout.
        ASSERT_EQ(test::LineStarts(*part), (std::vector<int>{ 0, 2 }));
        ASSERT_EQ(Line()->GetColumnCount(), 2);
    }
    void TearDown() override
    {
        m_settings.SetOptionInt(CEMFPrevNextDialog::kSettingPendingChanges, 0);
        GetAppPropertiesOwner() = m_previous;
        // Still null when an assertion stopped SetUp before the view was opened.
        if (m_view != nullptr)
            m_view->Close();
    }

    // Asks the context on each call, so no test holds a line pointer across a Refresh or a
    // re-link.
    CENFSystem* Line() const { return m_view->Context().GetSystemLine(); }

    // The dialog run modally over the page view's controller, the step
    // driving it and every box it opens after it.
    int Run(CRelinkDlg& dialog, std::vector<ModalDriver::Step> steps)
    {
        // The dialog needs its context before it opens, since it fills the list from the line.
        dialog.SetContext(&m_view->Context());
        ModalDriver driver(std::move(steps));
        const int result = static_cast<int>(dialog.DoModal());
        // Steps left over fail the test, so an expected message box that never opened is noticed.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    static QListWidget* List(QWidget* modal) { return modal->findChild<QListWidget*>(QStringLiteral("listWidget")); }
    static void SetChecked(QWidget* modal, int line, bool checked)
    {
        // Sets the state on the item directly, as a tick by the user would leave it; the line
        // number counts from 0 and must exist in the list.
        List(modal)->item(line)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    static void Press(QWidget* modal, const char* name)
    {
        modal->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    static void Close(QWidget* modal, QDialogButtonBox::StandardButton button)
    {
        modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(button)->click();
    }
    // A step that keeps the message box's text and closes it.
    static ModalDriver::Step Message(std::string* text)
    {
        // The pointer is captured, so the string has to outlive the Run call that uses this step.
        return [text](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            // A failed assertion leaves only this step, not the whole test, and keeps the cast
            // pointer from being used while null.
            ASSERT_NE(message, nullptr);
            *text = message->text().toStdString();
            message->button(QMessageBox::Ok)->click();
        };
    }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
    test::ScoreTestView* m_view = nullptr;
};

TEST_F(RelinkDlgTest, TheLinesOfTheStavesAreCheckedAsTheLineShowsThem)
{
    CRelinkDlg dialog;
    int lines = 0;
    std::vector<bool> checked;
    std::string firstLine;
    Run(dialog, { [&](QWidget* modal) {
        lines = List(modal)->count();
        for (int line = 0; line < lines; ++line)
            checked.push_back(List(modal)->item(line)->checkState() == Qt::Checked);
        firstLine = List(modal)->item(0)->text().toStdString();
        Close(modal, QDialogButtonBox::Cancel);
    } });
    EXPECT_EQ(lines, 4);
    // All four staves are listed, and just the two with a row on the first line are checked.
    EXPECT_EQ(checked, (std::vector<bool>{ true, true, false, false }));
    const CStaff* first = grid->GetNormalStaff(0);
    // A list line is the staff's name and its abbreviation with a tab between them.
    EXPECT_EQ(firstLine, std::string(first->GetName() + "\t" + first->GetAbbreviation()));
}

// Starting from two checked staves, each case changes one tick, which makes the count one or
// three. The dialog must name the difference, stay open and leave the score alone.
TEST_F(RelinkDlgTest, ACheckedCountOtherThanTheRowsIsRefusedWithTheDifference)
{
    // Taken once before the loop and compared after it, so it covers all three cases together.
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    const struct {
        const char* what;
        int line;
        bool checked;
        const char* button; // "btnApply", or none for OK
        const char* message;
    } cases[] = {
        { "one unchecked, Apply", 1, false, "btnApply", kCheckMore },
        { "a third checked, Apply", 2, true, "btnApply", kCheckFewer },
        { "a third checked, OK", 2, true, nullptr, kCheckFewer },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRelinkDlg dialog;
        std::string message;
        bool openAfter = false;
        // The first step's click returns only after the second step has closed the message box, so
        // openAfter tells whether the dialog outlived the refusal.
        const int result = Run(dialog, { [&](QWidget* modal) {
                                            SetChecked(modal, c.line, c.checked);
                                            if (c.button != nullptr)
                                                Press(modal, c.button);
                                            else
                                                Close(modal, QDialogButtonBox::Ok);
                                            openAfter = modal->isVisible();
                                            Close(modal, QDialogButtonBox::Cancel);
                                        },
                                         Message(&message) });
        // The refused OK must not end the dialog; its result comes from the Cancel pressed
        // afterwards.
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(openAfter);
    }
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

TEST_F(RelinkDlgTest, ARelinkIsOneStepThatUndoTakesBack)
{
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    CRelinkDlg dialog;
    const int result = Run(dialog, { [&](QWidget* modal) {
        // One staff is taken off and another put on, so the count stays at two and OK accepts it.
        SetChecked(modal, 1, false);
        SetChecked(modal, 3, true);
        Close(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(history.GetUndoCount(), 1);
    // The context is brought up to date with the re-linked score before the rows are looked up.
    ASSERT_TRUE(m_view->Context().Refresh());
    EXPECT_NE(Line()->FindRow(grid->GetNormalStaff(3)), nullptr);
    EXPECT_EQ(Line()->FindRow(grid->GetNormalStaff(1)), nullptr);
    // Shows that the re-link reached the saved score; without it the equal bytes after Undo would
    // prove nothing.
    EXPECT_NE(test::SavedScoreBytes(score), before);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

TEST_F(RelinkDlgTest, NextSystemWithAChangePendingAsksAndCancelStays)
{
    // With this value the dialog is expected to ask before it leaves a changed line.
    m_settings.SetOptionInt(CEMFPrevNextDialog::kSettingPendingChanges, 0);
    CRelinkDlg dialog;
    int systemAfter = -1;
    bool asked = false;
    Run(dialog, { [&](QWidget* modal) {
                     // One tick is enough to make a change pending. The three checked staves bring
                     // no count message here, because the question comes first and ends the move.
                     SetChecked(modal, 3, true);
                     modal->findChild<QPushButton*>(QStringLiteral("btnNextSystem"))->click();
                     // Read after the question has been answered inside the click; index 0 means
                     // the context is still on the first line.
                     systemAfter = m_view->Context().GetSystemIndex();
                     Close(modal, QDialogButtonBox::Cancel);
                 },
                  [&](QWidget* question) {
                      asked = true;
                      question->findChild<QPushButton*>(QStringLiteral("pushButton1"))->click();
                  } });
    EXPECT_TRUE(asked);
    EXPECT_EQ(systemAfter, 0);
    EXPECT_EQ(history.GetUndoCount(), 0);
}

TEST_F(RelinkDlgTest, MergingLinesOfDifferentColumnCountsChangesNothing)
{
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    CRelinkDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        // With this box checked, the Next System button tries to merge the line with the one after
        // it.
        modal->findChild<QCheckBox*>(QStringLiteral("checkBoxMerge"))->setChecked(true);
        modal->findChild<QPushButton*>(QStringLiteral("btnNextSystem"))->click();
        Close(modal, QDialogButtonBox::Cancel);
    } });
    // The refusal arrives in the document's error list and not in a message box, so Run needs no
    // second step. The first line has two columns and the second three.
    EXPECT_EQ(document.errors, (std::vector<UINT>{ kMergeMessage }));
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
    // A refused merge does not move on to the next line either.
    EXPECT_EQ(m_view->Context().GetSystemIndex(), 0);
}

} // namespace
} // namespace ov
