// The Spacing dialog on a three-staff part whose lines hold two columns:
// the rows of the current line in tenths of an inch and in millimetres,
// the cell editors of the three distance columns, a typed or stepped value
// applied to the score at once inside the open transaction, and OK and
// Cancel as the commit point and the take-back of that transaction.

#include "Dialogs/Formatting/ENFSpacingDlg.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Resources/NotationFont.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/LineCommandsTestSupport.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/ScoreTestView.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QtCore/QLocale>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <clocale>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// Each test starts from the same score: one part, three staves and four columns broken into two
// lines, with the view's context on the first line. The dialog is given that same context, so a
// test reads the outcome of an edit through Line() instead of asking the dialog. The history and
// the score come from the base class and serve to count committed steps and to compare saved
// bytes.
class ENFSpacingDlgTest : public test::LineCommandsTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, yet TearDown still runs, so the members it
        // uses need a usable value from the start.
        ASSERT_TRUE(RegisterNotationFont());
        // GetAppPropertiesOwner hands out the pointer itself, so it is saved here and overwritten
        // two lines below with the fixture's own settings.
        m_previous = GetAppPropertiesOwner();
        RegisterApplicationProperties(m_settings);
        GetAppPropertiesOwner() = &m_settings;
        part = test::BuildLinePart(score, document, 3, { 30000, 30000, 30000, 30000 });
        // Two columns to a line give exactly two lines, starting at columns 0 and 2. Later tests
        // count on this when they hide columns 0 and 1 to reach the whole first line, or take 1
        // minus a line index as the other line.
        ASSERT_EQ(test::LineStarts(*part), (std::vector<int>{ 0, 2 }));
        m_view = test::ScoreTestView::Open(score, &recorder, CSize(800, 600), 1.0);
        m_view->Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(m_view->Context().Refresh());
        ASSERT_EQ(Line()->GetRowCount(), 3);
    }
    void TearDown() override
    {
        // The application-wide pointer must leave m_settings before the fixture is destroyed, or
        // it would point into a dead object.
        GetAppPropertiesOwner() = m_previous;
        // Still null when SetUp stopped before it opened the view.
        if (m_view != nullptr)
            m_view->Close();
    }

    // Asks the context on every call, so a reading after an edit or a move sees the line the
    // context holds at that moment. Keep no returned pointer across a Relayout or Refresh.
    CENFSystem* Line() const { return m_view->Context().GetSystemLine(); }
    // The line of the index on the first page, laid out now.
    CENFSystem* ShowLine(int index)
    {
        // The indexes are set first and Refresh then brings the context to them. Its result is
        // dropped here; a caller that must be sure of the line tests the returned pointer.
        m_view->Context().SetIndexes(0, index, 0);
        m_view->Context().Refresh();
        return Line();
    }

    // Runs the dialog on the view's context to its end and returns the DoModal result. DoModal
    // blocks, so everything a test does with the open dialog has to be in the steps, and values
    // that Cancel would take back have to be read there too.
    int Run(CENFSpacingDlg& dialog, std::vector<ModalDriver::Step> steps)
    {
        dialog.SetContext(&m_view->Context());
        // The driver has to exist before DoModal, which returns only once a step has closed the
        // dialog.
        ModalDriver driver(std::move(steps));
        const int result = static_cast<int>(dialog.DoModal());
        // A step left over means that an expected window never came up, for example a missing
        // message box.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    template <typename T>
    static T* Find(QWidget* modal, const char* name)
    {
        // Gives null when no child has both this type and this object name. The helpers and tests
        // use the result directly, so the names here must follow the dialog's.
        return modal->findChild<T*>(QString::fromLatin1(name));
    }
    static void Close(QWidget* modal, QDialogButtonBox::StandardButton button)
    {
        // Clicks the real button, so the dialog's own handling runs. OK does not have to end the
        // dialog: with a cell editor open the first click only closes the editor, and a second one
        // is needed.
        Find<QDialogButtonBox>(modal, "buttonBox")->button(button)->click();
    }
    static void Type(QWidget* modal, const char* edit, const char* text)
    {
        // setText replaces the whole text in one change and emits textChanged but not textEdited,
        // so the applied values seen in these tests do not depend on textEdited.
        Find<QLineEdit>(modal, edit)->setText(QString::fromLatin1(text));
    }

    // The application properties while a test runs; the unit option is set here before the dialog
    // is run.
    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
    test::ScoreTestView* m_view = nullptr;
};

TEST_F(ENFSpacingDlgTest, TheRowsShowTheLineInTenthsOfAnInchOrInMillimetres)
{
    // A stored distance is multiplied by times and divided by per. There are 9144 units to the
    // inch and 360 to the millimetre, so a distance of 9144 shows as 10.0 tenths of an inch or as
    // 25.4 mm.
    const struct {
        int units;
        double times;
        double per;
    } cases[] = { { 0, 10.0, 9144.0 }, { 1, 1.0, 360.0 } };
    // An ossia staff above the second shown in the first column, and the
    // part's first staff hidden in the line.
    CSystemManager* grid = part->GetSystemManager();
    // Three staves plus the ossia less the hidden first staff leave three rows again. The ossia is
    // made visible in one column of the line, and that is enough for its row, while the first
    // staff has to be hidden in both columns to lose its own.
    CStaff* ossia = grid->AddStaff(direct, CStaff::kOssiaAbove, 1);
    ossia->GetMeasure(0)->SetVisible(true);
    for (int column = 0; column < 2; ++column)
        grid->GetSystem(column)->GetMeasure(0)->SetVisible(false);
    score.Relayout(part);
    ShowLine(0);
    ASSERT_EQ(Line()->GetRowCount(), 3);
    for (const auto& c : cases) {
        m_settings.SetOptionInt(CENFSpacingDlg::kSettingPageUnits, c.units);
        std::vector<std::string> expected;
        std::vector<std::string> rows;
        CENFSpacingDlg dialog;
        Run(dialog, { [&](QWidget* modal) {
            // The rows as the line is laid out while the dialog shows it.
            for (int n = 0; n < Line()->GetRowCount(); ++n) {
                const CENFStaff* row = Line()->GetRow(n);
                char text[256];
                // The number is the staff's index plus one, not the row's position, so the hidden
                // staff leaves a gap and the rows begin at 2. Line spacing has two decimals
                // because it is small: 18 units are 0.05 mm, which one decimal could not express.
                std::snprintf(text, sizeof text, "%d.\t%s\t%s\t%.1f\t%.1f\t%.2f", row->GetStaffIndex() + 1,
                              static_cast<const char*>(row->GetStaff()->GetName()),
                              static_cast<const char*>(row->GetStaff()->GetAbbreviation()),
                              row->GetSpaceAbove() * c.times / c.per, row->GetSpaceBelow() * c.times / c.per,
                              row->GetLineSpacing() * c.times / c.per);
                expected.push_back(text);
            }
            QListWidget* list = Find<QListWidget>(modal, "listWidget");
            for (int n = 0; n < list->count(); ++n)
                rows.push_back(list->item(n)->text().toStdString());
            Close(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(rows, expected) << "units " << c.units;
        // The expected rows come from the same score getters, so these literal starts pin the
        // numbering and the ossia's name independently. The two tabs after that name enclose its
        // empty abbreviation.
        const char* const starts[] = { "2.\tOssia (top)\t\t", "3.\t", "4.\t" };
        // Has to be fatal, since the loop below indexes starts by the row number.
        ASSERT_EQ(rows.size(), std::size(starts));
        for (std::size_t n = 0; n < rows.size(); ++n)
            EXPECT_EQ(rows[n].rfind(starts[n], 0), 0u) << rows[n];
    }
}

TEST_F(ENFSpacingDlgTest, OnlyTheThreeDistanceColumnsOpenAnEditor)
{
    const struct {
        int column;
        const char* editor; // none: no editor opens
    } cases[] = { { 0, nullptr }, { 1, nullptr }, { 2, nullptr },
                  { 3, "widgetTopDistance" }, { 4, "widgetBottomDistance" }, { 5, "widgetLineDistance" } };
    for (const auto& c : cases) {
        CENFSpacingDlg dialog;
        bool editing = false;
        bool shown = false;
        bool closed = false;
        int selected = -1;
        Run(dialog, { [&](QWidget* modal) {
            dialog.BeginCellEdit(1, c.column);
            editing = dialog.IsCellEditing();
            shown = c.editor != nullptr && Find<QWidget>(modal, c.editor)->isVisible();
            selected = Find<QListWidget>(modal, "listWidget")->currentRow();
            // Without an open editor this OK would end the dialog, so it is clicked only while
            // editing; closed then stays false, which is what the other columns expect.
            if (editing) {
                // OK with an editor open only closes it.
                Close(modal, QDialogButtonBox::Ok);
                // Both halves matter: the editor is gone and the dialog is still up, so the Cancel
                // below is what ends it.
                closed = !dialog.IsCellEditing() && modal->isVisible();
            }
            Close(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(editing, c.editor != nullptr) << "column " << c.column;
        EXPECT_EQ(shown, c.editor != nullptr) << "column " << c.column;
        EXPECT_EQ(closed, c.editor != nullptr) << "column " << c.column;
        if (c.editor != nullptr) {
            // Opening an editor also selects its row. For the other columns the selection is left
            // unchecked.
            EXPECT_EQ(selected, 1);
        }
    }
}

TEST_F(ENFSpacingDlgTest, APressOpensTheEditorOfTheDistanceColumnUnderIt)
{
    const struct {
        const char* heading; // the column under the press
        const char* editor;  // none: no editor opens
    } cases[] = { { "labelDummy", nullptr },
                  { "labelPartName", nullptr },
                  { "labelAbbr", nullptr },
                  { "labelTopDistance", "widgetTopDistance" },
                  { "labelLineDistance", "widgetLineDistance" } };
    for (const auto& c : cases) {
        CENFSpacingDlg dialog;
        bool shown = false;
        bool editing = false;
        int selected = -1;
        bool closedByPress = false;
        Run(dialog, { [&](QWidget* modal) {
            QListWidget* list = Find<QListWidget>(modal, "listWidget");
            const QLabel* heading = Find<QLabel>(modal, c.heading);
            const QRect item = list->visualItemRect(list->item(2));
            // The x lies two pixels inside the heading's left edge and the y in the middle of the
            // third row, so the press follows the dialog's layout and not fixed coordinates.
            const QPoint at(heading->geometry().x() + 2, item.center().y());
            auto press = [&] {
                QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                // An item view gets its mouse events through its viewport. sendEvent delivers at
                // once and straight to that widget, so the state can be read on the next line and
                // an editor lying over the row does not catch the second press.
                QApplication::sendEvent(list->viewport(), &event);
            };
            press();
            editing = dialog.IsCellEditing();
            shown = c.editor != nullptr && Find<QWidget>(modal, c.editor)->isVisible();
            selected = list->currentRow();
            if (editing) {
                // A second press at the same spot has to close the editor and not open it anew.
                press();
                closedByPress = !dialog.IsCellEditing();
            }
            Close(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(editing, c.editor != nullptr) << c.heading;
        EXPECT_EQ(shown, c.editor != nullptr) << c.heading;
        EXPECT_EQ(closedByPress, c.editor != nullptr) << c.heading;
        if (c.editor != nullptr) {
            EXPECT_EQ(selected, 2) << c.heading;
        }
    }
}

TEST_F(ENFSpacingDlgTest, ResizingTheDialogClosesAnOpenEditor)
{
    CENFSpacingDlg dialog;
    bool before = false;
    // Starts with the value that fails, so a step that never ran cannot pass as a closed editor.
    bool after = true;
    Run(dialog, { [&](QWidget* modal) {
        dialog.BeginCellEdit(0, CENFSpacingDlg::kColumnBottom);
        before = dialog.IsCellEditing();
        // A visible widget gets its resize event within this call, so the editor's state can be
        // read right after it.
        modal->resize(modal->width() + 40, modal->height() + 20);
        after = dialog.IsCellEditing();
        Close(modal, QDialogButtonBox::Cancel);
    } });
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
}

TEST_F(ENFSpacingDlgTest, ATypedOrSteppedValueIsAppliedAtOnce)
{
    // Millimetres, so that a typed value times 360 gives the stored units.
    m_settings.SetOptionInt(CENFSpacingDlg::kSettingPageUnits, 1);
    int stepped = 0;
    int line = 0;
    int afterEmpty = 0;
    int afterMalformed = 0;
    std::string steppedText;
    CENFSpacingDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        dialog.BeginCellEdit(0, CENFSpacingDlg::kColumnTop);
        Type(modal, "lineEditTopDistance", "6.4");
        // One step adds 0.1 to the typed 6.4. The field then reads 6.5 and the row holds 6.5 * 360
        // = 2340 units.
        Find<QSpinBox>(modal, "spinBoxTopDistance")->stepUp();
        steppedText = Find<QLineEdit>(modal, "lineEditTopDistance")->text().toStdString();
        // Read while the dialog is open, because the Cancel at the end takes the edits back.
        stepped = Line()->GetRow(0)->GetSpaceAbove();
        // Moves straight from one open editor to another column of the same row, without closing
        // the first by hand.
        dialog.BeginCellEdit(0, CENFSpacingDlg::kColumnLine);
        // 0.05 mm times 360 is 18 units. The empty and the malformed text that follow must both
        // leave these 18 units in the score, with no zero and no leading 1 taken from "1x".
        Type(modal, "lineEditLineDistance", "0.05");
        line = Line()->GetRow(0)->GetLineSpacing();
        Type(modal, "lineEditLineDistance", "");
        afterEmpty = Line()->GetRow(0)->GetLineSpacing();
        Type(modal, "lineEditLineDistance", "1x");
        afterMalformed = Line()->GetRow(0)->GetLineSpacing();
        Close(modal, QDialogButtonBox::Cancel);
    } });
    EXPECT_EQ(steppedText, "6.5");
    EXPECT_EQ(stepped, static_cast<int>(std::trunc(6.5 * 360)));
    EXPECT_EQ(line, 18);
    EXPECT_EQ(afterEmpty, 18);
    EXPECT_EQ(afterMalformed, 18);
}

// Rows show distances rounded to one decimal, so writing shown text back would shift them: 1000
// units show as 2.8 mm, which reads back as 1008. Merely opening a row and then changing something
// else must not do that.
TEST_F(ENFSpacingDlgTest, AnOpenedRowKeepsItsExactDistancesUntilOneOfThemIsChanged)
{
    m_settings.SetOptionInt(CENFSpacingDlg::kSettingPageUnits, 1);
    const int above = Line()->GetRow(0)->GetSpaceAbove();
    const int below = Line()->GetRow(0)->GetSpaceBelow();
    const int lines = Line()->GetRow(0)->GetLineSpacing();
    int aboveAfter = 0;
    int belowAfter = 0;
    int linesAfter = 0;
    CENFSpacingDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        dialog.BeginCellEdit(0, CENFSpacingDlg::kColumnTop);
        // This field sets the distance of the whole line and not one of the row's three, so it
        // causes a real change while the row's editor is open.
        Type(modal, "lineEditSpacing", "7.5");
        aboveAfter = Line()->GetRow(0)->GetSpaceAbove();
        belowAfter = Line()->GetRow(0)->GetSpaceBelow();
        linesAfter = Line()->GetRow(0)->GetLineSpacing();
        Close(modal, QDialogButtonBox::Cancel);
    } });
    EXPECT_EQ(aboveAfter, above);
    EXPECT_EQ(belowAfter, below);
    EXPECT_EQ(linesAfter, lines);
}

TEST_F(ENFSpacingDlgTest, ACommaIsReadAsTheDecimalPointUnderAGermanLocale)
{
    m_settings.SetOptionInt(CENFSpacingDlg::kSettingPageUnits, 1);
    // A default-constructed QLocale is the current default, kept here to be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string, since a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    // Sets the C library's decimal point as well as Qt's. Where the system lacks this locale the
    // call returns null and changes nothing, and only Qt's locale is German.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    int applied = 0;
    CENFSpacingDlg dialog;
    const int result = Run(dialog, { [&](QWidget* modal) {
        dialog.BeginCellEdit(0, CENFSpacingDlg::kColumnTop);
        Type(modal, "lineEditTopDistance", "9,5");
        applied = Line()->GetRow(0)->GetSpaceAbove();
        // The first OK closes the open editor, the second ends the dialog and commits.
        Close(modal, QDialogButtonBox::Ok);
        Close(modal, QDialogButtonBox::Ok);
    } });
    // Both locales are process-wide, so they are put back before the checks and before any other
    // test runs.
    std::setlocale(LC_NUMERIC, numeric.c_str());
    QLocale::setDefault(previous);
    EXPECT_EQ(result, IDOK);
    // 9.5 * 360 = 3420 units; a reader that stopped at the comma would give 9 * 360 = 3240.
    EXPECT_EQ(applied, static_cast<int>(std::trunc(9.5 * 360)));
    EXPECT_EQ(history.GetUndoCount(), 1);
}

TEST_F(ENFSpacingDlgTest, OkCommitsOneStepAndCancelTakesTheOpenOneBack)
{
    m_settings.SetOptionInt(CENFSpacingDlg::kSettingPageUnits, 0);
    // Comparing the whole saved score also catches a leftover change in a place no getter here
    // looks at.
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    const int top = Line()->GetRow(1)->GetSpaceAbove();
    {
        CENFSpacingDlg dialog;
        // OK without an edit must not leave an empty step in the history.
        EXPECT_EQ(Run(dialog, { [&](QWidget* modal) { Close(modal, QDialogButtonBox::Ok); } }), IDOK);
    }
    EXPECT_EQ(history.GetUndoCount(), 0);
    {
        CENFSpacingDlg dialog;
        Run(dialog, { [&](QWidget* modal) {
            dialog.BeginCellEdit(1, CENFSpacingDlg::kColumnTop);
            // One change to the row and one to the line, so that Cancel has to take back both. It
            // does so with the editor still open, in a single click.
            Type(modal, "lineEditTopDistance", "20");
            Type(modal, "lineEditSpacing", "7.5");
            Close(modal, QDialogButtonBox::Cancel);
        } });
    }
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
    {
        CENFSpacingDlg dialog;
        Run(dialog, { [&](QWidget* modal) {
            dialog.BeginCellEdit(1, CENFSpacingDlg::kColumnTop);
            Type(modal, "lineEditTopDistance", "20");
            Close(modal, QDialogButtonBox::Ok);
            Close(modal, QDialogButtonBox::Ok);
        } });
    }
    ASSERT_EQ(history.GetUndoCount(), 1);
    m_view->Context().Refresh();
    // 20 tenths of an inch are two inches: 20 * 9144 / 10 = 18288 units.
    EXPECT_EQ(Line()->GetRow(1)->GetSpaceAbove(), static_cast<int>(std::trunc(20 * 9144 / 10.0)));
    // Makes sure that 20 was not the row's distance already, in which case the check above would
    // prove nothing.
    EXPECT_NE(Line()->GetRow(1)->GetSpaceAbove(), top);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

TEST_F(ENFSpacingDlgTest, CopyReachesTheFollowingOrAllSystemsAndTheTopOffsetOnlyThisLine)
{
    m_settings.SetOptionInt(CENFSpacingDlg::kSettingPageUnits, 1);
    const struct {
        int line;
        int target;
        bool otherLineChanged;
    } cases[] = {
        { 0, CENFSpacingDlg::kCopyToNext, true },
        { 1, CENFSpacingDlg::kCopyToNext, false },
        { 1, CENFSpacingDlg::kCopyToAll, true },
    };
    // In units these are 3420, 2700 and 1080.
    const int top = static_cast<int>(std::trunc(9.5 * 360));
    const int spacing = static_cast<int>(std::trunc(7.5 * 360));
    const int offset = static_cast<int>(std::trunc(3 * 360));
    for (const auto& c : cases) {
        const int other = 1 - c.line;
        // Showing the other line moves the context, so the line to be edited has to be shown again
        // before the dialog runs on it.
        const int otherTop = ShowLine(other)->GetRow(0)->GetSpaceAbove();
        const int otherSpacing = Line()->GetLineDistance();
        const int otherOffset = Line()->GetExtraDistance();
        ASSERT_NE(ShowLine(c.line), nullptr);
        // The count is taken per case, and one more is expected afterwards.
        const int steps = history.GetUndoCount();
        CENFSpacingDlg dialog;
        Run(dialog, { [&](QWidget* modal) {
            dialog.BeginCellEdit(0, CENFSpacingDlg::kColumnTop);
            Type(modal, "lineEditTopDistance", "9.5");
            Type(modal, "lineEditSpacing", "7.5");
            Type(modal, "lineEditTopOffset", "3");
            Find<QComboBox>(modal, "comboBoxCopySettings")->setCurrentIndex(c.target);
            // Copy commits the typed values and the copied ones together as one step, so the
            // Cancel that follows has nothing left to take back.
            Find<QPushButton>(modal, "btnCopySettings")->click();
            Close(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(history.GetUndoCount(), steps + 1) << "line " << c.line << " target " << c.target;
        CENFSystem* shown = ShowLine(c.line);
        EXPECT_EQ(shown->GetRow(0)->GetSpaceAbove(), top);
        EXPECT_EQ(shown->GetLineDistance(), spacing);
        EXPECT_EQ(shown->GetExtraDistance(), offset);
        CENFSystem* otherLine = ShowLine(other);
        EXPECT_EQ(otherLine->GetRow(0)->GetSpaceAbove(), c.otherLineChanged ? top : otherTop)
            << "line " << c.line << " target " << c.target;
        EXPECT_EQ(otherLine->GetLineDistance(), c.otherLineChanged ? spacing : otherSpacing);
        // The top offset stays with the edited line in every case, even where the other two values
        // were copied.
        EXPECT_EQ(otherLine->GetExtraDistance(), otherOffset);
        // Takes the single step back and lays the part out again, so that the next case starts
        // from the original distances.
        history.Undo();
        score.Relayout(part);
    }
}

TEST_F(ENFSpacingDlgTest, AMalformedValueIsReportedAndKeepsTheDialogOnItsLine)
{
    const struct {
        const char* what;
        const char* button; // none: OK
    } cases[] = { { "OK", nullptr }, { "Copy", "btnCopySettings" }, { "Next System", "btnNextSystem" } };
    for (const auto& c : cases) {
        CENFSpacingDlg dialog;
        bool reported = false;
        bool open = false;
        // The line is identified by its first column; the same column afterwards shows that the
        // dialog has not moved on.
        CSystem* lineShown = Line()->GetFirstColumn();
        CSystem* lineAfter = nullptr;
        const int result = Run(dialog, {
            [&](QWidget* modal) {
                // Typing the malformed text raises no message by itself; the button clicked next
                // does.
                Type(modal, "lineEditSpacing", "1x");
                if (c.button != nullptr)
                    Find<QPushButton>(modal, c.button)->click();
                else
                    Close(modal, QDialogButtonBox::Ok);
            },
            [&](QWidget* box) {
                auto* message = qobject_cast<QMessageBox*>(box);
                // ASSERT in a lambda returns from that step only, not from the test.
                ASSERT_NE(message, nullptr);
                reported = true;
                message->button(QMessageBox::Ok)->click();
            },
            [&](QWidget* modal) {
                open = modal->isVisible();
                lineAfter = Line()->GetFirstColumn();
                Close(modal, QDialogButtonBox::Cancel);
            },
        });
        EXPECT_TRUE(reported) << c.what;
        EXPECT_TRUE(open) << c.what;
        EXPECT_EQ(lineAfter, lineShown) << c.what;
        // The result comes from the Cancel in the third step, so the click with the malformed
        // value did not end the dialog.
        EXPECT_EQ(result, IDCANCEL) << c.what;
        EXPECT_EQ(history.GetUndoCount(), 0) << c.what;
    }
}

TEST_F(ENFSpacingDlgTest, MovingToTheNextLineCommitsAndCancelKeepsTheCommittedStep)
{
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    std::vector<BYTE> committed;
    CENFSpacingDlg dialog;
    Run(dialog, { [&](QWidget* modal) {
        Type(modal, "lineEditSpacing", "7.5");
        Find<QPushButton>(modal, "btnNextSystem")->click();
        // Taken right after the move, when the first edit is committed and the second not yet
        // typed. This is the state that Cancel has to come back to.
        committed = test::SavedScoreBytes(score);
        // This edit belongs to the second line and to a new transaction, the only one Cancel may
        // undo.
        Type(modal, "lineEditSpacing", "9.5");
        Close(modal, QDialogButtonBox::Cancel);
    } });
    EXPECT_EQ(history.GetUndoCount(), 1);
    EXPECT_NE(committed, before);
    EXPECT_EQ(test::SavedScoreBytes(score), committed);
}

} // namespace
} // namespace ov
