// The drum set dialog: the tab of the staff's line count, edits kept across
// tabs and dropped by Cancel, "Default" and a loaded template reaching the
// rows of the tabs shown since, "Save as template" storing the staff's
// rows, and the Percussion Map command giving the map and the first
// staff's line count to every percussion staff of the part, one undo step
// each.

#include "Dialogs/Templates/DrumSetDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Dialogs/ScopedDataFolder.h"
#include "Score/Pagging/ScoreContextCommandTable.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"
#include "QtKit/FolderPaths.h"

#include <QtCore/QFile>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// Tests the drum set dialog alone and then through the score command that opens it. A dialog gets
// its line count in m_nLines and its map in m_result before DoModal; the driver's steps then
// switch tabs, click in the grid or open a template window, and m_result is checked after OK. Tabs
// count from 0 and map rows from 1, so the tab at index 4 edits row 5, the one for five lines. The
// last test uses the score of the base fixture and also checks undo.
class DrumSetDlgTest : public ProgramDialogsFixture {
protected:
    // The templates go before the base set-up and again after the base tear-down, so each test
    // starts without a templates file.
    void SetUp() override
    {
        RemoveTemplates();
        ProgramDialogsFixture::SetUp();
    }
    void TearDown() override
    {
        ProgramDialogsFixture::TearDown();
        RemoveTemplates();
    }
    static void RemoveTemplates() { QFile::remove(GetUserDataFolder(kDrumSetTemplatesFileName).ToQString()); }

    // Being a member, it redirects the data folder before SetUp runs and restores it after
    // TearDown, so both calls of RemoveTemplates work in the temporary folder.
    test::ScopedDataFolder m_dataFolder;

    static QTabWidget* Tabs(QWidget* modal) { return Child<QTabWidget>(modal, "tab1"); }
    static std::string Label(QWidget* modal) { return Child<QLabel>(modal, "templateName")->text().toStdString(); }
    // Sends the press straight to the grid's frame, with the point in the frame's own coordinates.
    // The tests rely on a right click setting the position under it to 0.
    static void RightClick(QWidget* modal, QPoint point)
    {
        QWidget* frame = Child<QWidget>(modal, "drumStatic");
        QMouseEvent press(QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &press);
    }

    // A map whose rows are all empty.
    static CDrumMap EmptyMap()
    {
        CDrumMap map;
        // A newly made CDrumMap is not empty, it holds the default keys, so each row has to be
        // overwritten.
        for (int row = 1; row <= CDrumMap::kRows; ++row)
            map.SetRow(row, {});
        return map;
    }
};

// Position 4 of the five-line row holds key 35.
const QPoint kPosition4(250, 320);

TEST_F(DrumSetDlgTest, ATwoLineStaffOpensOnTwoLines)
{
    CDrumSetDlg dialog;
    dialog.m_nLines = 2;
    int tab = -1;
    std::string page;
    std::string label;
    ModalDriver driver({ [&](QWidget* modal) {
        tab = Tabs(modal)->currentIndex();
        page = Child<QWidget>(modal, "drumStatic")->parentWidget()->objectName().toStdString();
        label = Label(modal);
        Cancel(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(page, "tab2Lines") << "the grid moves into the current page";
    EXPECT_EQ(dialog.GetGrid().GetLineCount(), 2);
    // With no templates file the table holds just "<default>", whose map equals the one the dialog
    // starts with.
    EXPECT_EQ(label, "<default>");
}

TEST_F(DrumSetDlgTest, EditsSurviveTabSwitchesAndCancelDropsThem)
{
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok);
        CDrumSetDlg dialog;
        dialog.m_nLines = 5;
        int afterSwitch = -1;
        std::string labelAfterEdit;
        ModalDriver driver({ [&](QWidget* modal) {
            RightClick(modal, kPosition4);
            labelAfterEdit = Label(modal);
            // Leaving for another tab first makes the return to index 4 a real switch, so the grid
            // has to reload row 5 from the dialog's working map.
            Tabs(modal)->setCurrentIndex(0);
            Tabs(modal)->setCurrentIndex(4);
            afterSwitch = dialog.GetGrid().GetRow()[4];
            if (ok)
                Ok(modal);
            else
                Cancel(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(afterSwitch, 0);
        EXPECT_EQ(labelAfterEdit, "") << "no template equals the edited map";
        if (ok) {
            EXPECT_EQ(dialog.m_result.GetRow(5)[4], 0);
        }
    }
}

TEST_F(DrumSetDlgTest, DefaultOrALoadedTemplateReachesTheTabsShownSince)
{
    CDrumMap loaded;
    for (int row = 1; row <= CDrumMap::kRows; ++row) {
        auto entries = loaded.GetRow(row);
        // One changed entry in each row makes every row of this map differ from the empty one.
        entries[0] = 77;
        loaded.SetRow(row, entries);
    }
    CDrumSetTemplateMap table;
    table["Rock Kit"] = SDrumSetTemplate{ "Rock_Kit", loaded };
    // Equal to the map that "Default" sets, so the label can find a name for it in the first case.
    table["Standard"] = SDrumSetTemplate{ "Standard", CDrumMap() };
    WriteDrumSetTemplates(table);

    struct Case {
        const char* button;
        CDrumMap expected;
        const char* label;
    };
    // The chooser lists "Rock Kit", but after loading the label shows the stored spelling with its
    // underscore.
    const Case cases[] = { { "pushButton1", CDrumMap(), "Standard" }, { "pushButton2", loaded, "Rock_Kit" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CDrumSetDlg dialog;
        // Starting from empty rows shows which ones the button's map has reached.
        dialog.m_result = EmptyMap();
        dialog.m_nLines = 1;
        std::string label;
        std::vector<ModalDriver::Step> steps{ [&](QWidget* modal) {
            Child<QPushButton>(modal, c.button)->click();
            label = Label(modal);
            Tabs(modal)->setCurrentIndex(2);
            Ok(modal);
        } };
        // Only loading opens a second window; "Default" acts at once and needs no further step.
        if (std::string(c.button) == "pushButton2") {
            steps.emplace_back([](QWidget* chooser) {
                auto* combo = Child<QComboBox>(chooser, "templateCombo");
                combo->setCurrentIndex(combo->findText("Rock Kit"));
                Ok(chooser);
            });
        }
        ModalDriver driver(steps);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(label, c.label);
        for (int row = 1; row <= CDrumMap::kRows; ++row) {
            SCOPED_TRACE(row);
            // Row 1 was on screen at the click and row 3 was opened after it (tab index 2). Rows
            // 2, 4 and 5 were not shown and stay empty.
            const bool shown = row == 1 || row == 3;
            EXPECT_EQ(dialog.m_result.GetRow(row), shown ? c.expected.GetRow(row) : EmptyMap().GetRow(row));
        }
    }
}

TEST_F(DrumSetDlgTest, SavingRightAfterOpeningStoresTheStaffsRows)
{
    CDrumMap staff;
    // Row 2 is not on screen in a dialog opened for five lines, so this change reaches the
    // template only if saving takes the whole map.
    auto two = staff.GetRow(2);
    two[0] = 77;
    staff.SetRow(2, two);
    auto five = staff.GetRow(5);
    five[0] = 0;
    staff.SetRow(5, five);
    CDrumSetDlg dialog;
    dialog.m_result = staff;
    dialog.m_nLines = 5;
    std::string opened;
    std::string saved;
    ModalDriver driver({ [&](QWidget* modal) {
                            opened = Label(modal);
                            Child<QPushButton>(modal, "pushButton3")->click();
                            saved = Label(modal);
                            Ok(modal);
                        },
                         [](QWidget* save) {
                             Child<QComboBox>(save, "newTemplateName")->lineEdit()->setText("Staff Set");
                             Ok(save);
                         } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The staff's map equals no template yet, so the label is empty until the save gives it a
    // name.
    EXPECT_EQ(opened, "");
    EXPECT_EQ(saved, "Staff Set");
    CDrumSetTemplateMap table;
    LoadDrumSetTemplates(table);
    // Checked before the lookups below, because operator[] would add an empty template under a
    // missing name.
    ASSERT_EQ(table.count("Staff Set"), 1u);
    EXPECT_EQ(std::string(table["Staff Set"].storedName), "Staff_Set");
    EXPECT_TRUE(table["Staff Set"].map.Equals(staff));
}

TEST_F(DrumSetDlgTest, TheCommandGivesTheMapToEveryPercussionStaff)
{
    const SScoreContextCommand* command = FindScoreContextCommand(22446);
    ASSERT_NE(command, nullptr);
    ASSERT_NE(command->enabled, nullptr);
    EXPECT_FALSE(command->enabled(Context())) << "no percussion staff";

    CSystemManager* grid = part->GetSystemManager();
    CStaff* upper = grid->GetStaff(0);
    CStaff* lower = grid->GetStaff(1);
    // The preparation goes through a recorder of its own and leaves no undo steps, so the count of
    // 2 further down comes from the command alone.
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    upper->ConvertToPercussion(direct, nullptr);
    // Gives the upper staff three lines in every system while the lower one keeps five, so the
    // command has a difference to even out.
    upper->SetLines(direct, 0, grid->GetSystemCount() - 1, 3, 0x8002, 0);
    lower->ConvertToPercussion(direct, nullptr);
    part->Relayout();
    // The context is set and refreshed after the conversion, so that the command sees the
    // percussion staves.
    Context().SetIndexes(0, 0, 0);
    ASSERT_TRUE(Context().Refresh());
    ASSERT_EQ(lower->GetMeasure(0)->GetParam(CMeasure::kLineCount), 5);
    // Taken after the staves were prepared: the undo steps must lead back to this state, not to
    // the untouched score.
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const CDrumMap before = upper->GetDrumMap();
    ASSERT_TRUE(command->enabled(Context()));

    int tab = -1;
    Drive(
        [&](QWidget* modal) {
            tab = Tabs(modal)->currentIndex();
            // Position 12, the middle line of three.
            RightClick(modal, QPoint(250, 200));
            Ok(modal);
        },
        [&] {
            command->run(Context());
            return 0;
        });
    // Index 2 is the tab for three lines, so the dialog took its count from the upper staff.
    EXPECT_EQ(tab, 2);
    for (CStaff* staff : { upper, lower }) {
        EXPECT_EQ(staff->GetDrumMap().GetRow(3)[12], 0);
        // The edit was made in row 3; row 5 must come through unchanged on both staves.
        EXPECT_EQ(staff->GetDrumMap().GetRow(5), before.GetRow(5));
        EXPECT_EQ(staff->GetMeasure(0)->GetParam(CMeasure::kLineCount), 3);
    }
    // One step for each of the two percussion staves, so it takes two undos to restore the score.
    ASSERT_EQ(history.GetUndoCount(), 2);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44151u);
    history.Undo();
    history.Undo();
    // The saved bytes were also taken after a relayout, so both sides of the comparison are in the
    // same state.
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
