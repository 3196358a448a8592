// The staff dialog: "All parts in all systems" and the visibility buttons,
// the scope a staff type sets until one is chosen, "Convert fingerings"
// for tablature-to-tablature changes only, the visibility warning's check
// box, and through the page view: a tuned tablature staff opening on
// "Custom TAB", a two-line percussion staff handing two lines to the
// percussion map, "Open Line/Staff Spacing" applying nothing, and the
// guitar-tablature command as one undo step.

#include "Dialogs/Notation/StaffPropDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// Tests of the bare dialog build a CStaffPropDlg and run it; those of the page view go through
// OpenLower and the second staff of the part.
class StaffPropDlgTest : public ProgramDialogsFixture {
protected:
    void SetUp() override
    {
        ProgramDialogsFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so the failure has to be
        // checked here before the context is used.
        if (HasFatalFailure())
            return;
        Context().SetIndexes(0, 0, 1);
        ASSERT_TRUE(Context().Refresh());
    }

    // Looked up anew at each call instead of being kept in a member.
    CStaff* Lower() const { return part->GetSystemManager()->GetStaff(1); }
    // The staff dialog of the lower staff, opened from the first line.
    void OpenLower(const std::vector<ModalDriver::Step>& steps, bool guitarTab = false)
    {
        const CStaffPositionRecord* record = part->GetPage(0)->GetSystem(0)->FindStaffPosition(Lower());
        // A failure here returns from OpenLower, not from the test that called it.
        ASSERT_NE(record, nullptr);
        // The steps are listed in the order the dialogs open; a nested dialog takes the next one.
        ModalDriver driver(steps);
        Context().StaffProperties(*record, guitarTab);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }

    // Looks the child up as a plain QWidget, so it serves buttons, radio buttons and check boxes
    // alike.
    static bool Enabled(QWidget* modal, const char* name) { return Child<QWidget>(modal, name)->isEnabled(); }
    // QAbstractButton is the common base of check boxes and radio buttons, so one helper reads
    // both.
    static bool Checked(QWidget* modal, const char* name) { return Child<QAbstractButton>(modal, name)->isChecked(); }
    static std::string TypeText(QWidget* modal) { return Child<QComboBox>(modal, "combo2")->currentText().toStdString(); }

    // A member, and GoogleTest builds a new fixture for each test, so the warning is on at the
    // start even after the test that turns it off.
    test::ScopedAppOptions options{ [](IPropertiesOwner& settings) {
        settings.DefineBool(CStaffPropDlg::kSettingVisibilityWarning, false, true);
    } };
};

TEST_F(StaffPropDlgTest, AllPartsInAllSystemsShowsTheStaff)
{
    CStaffPropDlg dialog;
    dialog.m_bRowShown = true;
    bool hideBefore = false;
    bool hideAfter = true;
    bool shown = false;
    ModalDriver driver({ [&](QWidget* modal) {
        // "check1" is ticked first to make the visibility choice available. Hiding is then chosen
        // before the scope changes, so the jump from radio1 to radio2 is the dialog's doing: with
        // all parts in all systems, radio1 is disabled and m_nShow ends as 1.
        Tick(modal, "check1");
        hideBefore = Enabled(modal, "radio1");
        Tick(modal, "radio1");
        Child<QComboBox>(modal, "applyto")->setCurrentIndex(0);
        hideAfter = Enabled(modal, "radio1");
        shown = Checked(modal, "radio2");
        Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(hideBefore);
    EXPECT_FALSE(hideAfter);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog.m_nShow, 1);
    EXPECT_EQ(dialog.m_nApplyTo, CStaffPropDlg::kAllParts);
}

TEST_F(StaffPropDlgTest, AStaffTypeSetsTheScopeUntilOneIsChosen)
{
    struct Case {
        bool chooseScope;
        int scopeAfterType;
    };
    // Both runs open on scope 3. Choosing a staff type alone moves the scope to 1; if scope 2 was
    // chosen beforehand, it survives the type change.
    for (const Case& c : { Case{ false, 1 }, Case{ true, 2 } }) {
        SCOPED_TRACE(c.chooseScope);
        CStaffPropDlg dialog;
        dialog.m_nApplyTo = 3;
        dialog.m_bApplyStaffType = TRUE;
        int scope = -1;
        ModalDriver driver({ [&](QWidget* modal) {
            // Must come before the type is chosen, as the point is whether an earlier choice
            // holds. Going from 3 to 2 is a real change, so the combo box emits its signal.
            if (c.chooseScope)
                Child<QComboBox>(modal, "applyto")->setCurrentIndex(2);
            Child<QComboBox>(modal, "combo2")->setCurrentIndex(7);
            scope = Child<QComboBox>(modal, "applyto")->currentIndex();
            Cancel(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(scope, c.scopeAfterType);
    }
}

TEST_F(StaffPropDlgTest, ConvertFingeringsOnlyFromTablatureToTablature)
{
    struct Case {
        int opened;
        int chosen;
        bool enabled;
    };
    // Rows 1 to 4 occur here as tablature types, 0 and 9 as others. 4 to 3 stays within tablature
    // and enables the box; 1 to 0 leaves it and 9 to 1 enters it, and both keep the box disabled.
    const Case cases[] = { { 1, 2, true }, { 4, 3, true }, { 1, 0, false }, { 0, 2, false }, { 9, 1, false } };
    for (const Case& c : cases) {
        // Packs both rows into one number for the failure message: 4 to 3 reads as 43.
        SCOPED_TRACE(c.opened * 10 + c.chosen);
        CStaffPropDlg dialog;
        dialog.m_nStaffType = c.opened;
        dialog.m_bApplyStaffType = TRUE;
        // Starts as the opposite of the expected value, so the step must really have run for the
        // check to pass.
        bool enabled = !c.enabled;
        bool percussionMap = true;
        ModalDriver driver({ [&](QWidget* modal) {
            Child<QComboBox>(modal, "combo2")->setCurrentIndex(c.chosen);
            enabled = Enabled(modal, "convertfingerings");
            percussionMap = Enabled(modal, "button1");
            Cancel(modal);
        } });
        dialog.DoModal();
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_FALSE(percussionMap) << "no percussion type chosen";
    }
}

TEST_F(StaffPropDlgTest, TheWarningsBoxTurnsTheWarningOffEvenOnNo)
{
    CStaffPropDlg dialog;
    dialog.m_bVisibility = TRUE;
    dialog.m_nShow = 0;
    bool stayedOpen = false;
    // Three steps for two windows: OK on the staff dialog raises the warning, the second step
    // answers it, and the third runs on the staff dialog again because "No" went back to it.
    ModalDriver driver({ [](QWidget* modal) { Ok(modal); },
                         [](QWidget* box) {
                             Child<QCheckBox>(box, "checkBox1")->click();
                             // The box's second button, "No".
                             Cancel(box);
                         },
                         [&](QWidget* modal) {
                             stayedOpen = modal->isVisible();
                             Cancel(modal);
                         } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(stayedOpen);
    // The box was ticked before "No", and the setting is stored although the hiding itself was
    // declined.
    EXPECT_FALSE(GetAppPropertiesOwner()->GetOptionBool(CStaffPropDlg::kSettingVisibilityWarning));
}

TEST_F(StaffPropDlgTest, CancellingTheTuningAfterALoadKeepsTheStaffDialogsTuning)
{
    CStaffPropDlg dialog;
    dialog.m_nStaffType = CStaffPropDlg::kCustomTabRow;
    dialog.m_bApplyStaffType = TRUE;
    dialog.m_tuning.stringCount = 4;
    dialog.m_tuning.notes[0] = 67;
    // The clicks nest: pressing "button5" blocks until the tuning dialog closes, and
    // "loadTemplate" blocks until the chooser closes. The chooser's OK therefore comes first, then
    // the tuning's Cancel, and the staff dialog's Ok last.
    ModalDriver driver({ [](QWidget* modal) {
                            Child<QPushButton>(modal, "button5")->click();
                            Ok(modal);
                        },
                         [](QWidget* tuning) {
                             Child<QPushButton>(tuning, "loadTemplate")->click();
                             Cancel(tuning);
                         },
                         [](QWidget* chooser) {
                             auto* combo = Child<QComboBox>(chooser, "templateCombo");
                             // The text has to match the template's name exactly, case included;
                             // findText gives -1 otherwise.
                             combo->setCurrentIndex(combo->findText("Open \"G\" 6-string"));
                             Ok(chooser);
                         } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    // The loaded template has six strings, so a count of 4 with the first note still 67 shows that
    // Cancel dropped it.
    EXPECT_EQ(dialog.m_tuning.stringCount, 4);
    EXPECT_EQ(dialog.m_tuning.notes[0], 67);
}

TEST_F(StaffPropDlgTest, ATunedTablatureStaffOpensOnCustomTab)
{
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    // The notes correspond to the names expected below when divided by 12: 67 is 5 times 12 plus
    // 7, G-5, and 52 is 4 times 12 plus 4, E-4.
    ASSERT_TRUE(Lower()->ConvertToTablature(direct, 4, { 67, 62, 57, 52 }, false, nullptr));
    part->Relayout();
    ASSERT_TRUE(Context().Refresh());
    std::string type;
    std::vector<std::string> strings;
    OpenLower({ [&](QWidget* modal) {
                   type = TypeText(modal);
                   // The tuning the dialog holds, shown by its own dialog.
                   Child<QPushButton>(modal, "button5")->setEnabled(true);
                   Child<QPushButton>(modal, "button5")->click();
                   Cancel(modal);
               },
                [&](QWidget* tuning) {
                    // Goes through the lists of up to 20 strings and keeps those not hidden, so
                    // the length of the result also checks the number of strings.
                    for (int string = 1; string <= 20; ++string) {
                        auto* list = Child<QComboBox>(tuning, ("cmbString" + std::to_string(string)).c_str());
                        if (!list->isHidden())
                            strings.push_back(list->currentText().toStdString());
                    }
                    Cancel(tuning);
                } });
    EXPECT_EQ(type, "Custom TAB");
    EXPECT_EQ(strings, (std::vector<std::string>{ "G-5", "D-5", "A-4", "E-4" })) << "highest string first";
}

TEST_F(StaffPropDlgTest, ATwoLinePercussionStaffHandsTwoLinesToTheMap)
{
    SStaffPropertiesRequest make;
    make.applyStaffType = true;
    make.typeChoice = SStaffPropertiesRequest::kChoicePercussion;
    make.typeLines = 2;
    test::FakeProgress progress(-1);
    // Applies the request directly instead of through the dialog, so that the dialog is first
    // opened on a staff that already has two percussion lines.
    Context().ApplyStaffPropertiesTask(progress, *Lower(), Context().GetStaffRow(), Context().GetSystemLine(), make,
                                       false);
    ASSERT_TRUE(Lower()->IsPercussion());
    ASSERT_TRUE(Context().Refresh());
    std::string type;
    int tab = -1;
    OpenLower({ [&](QWidget* modal) {
                   type = TypeText(modal);
                   Child<QPushButton>(modal, "button1")->click();
                   Cancel(modal);
               },
                [&](QWidget* map) {
                    // Tabs count from 0, so the expected 1 is the second tab, picked for the
                    // staff's two lines.
                    tab = Child<QTabWidget>(map, "tab1")->currentIndex();
                    Cancel(map);
                } });
    EXPECT_EQ(type, "2-line percussion");
    EXPECT_EQ(tab, 1);
}

TEST_F(StaffPropDlgTest, OpenLineStaffSpacingAppliesNothing)
{
    // The step has no Ok or Cancel: "openSpacing" closes the dialog itself. "check3" is ticked
    // first so that there is a change which must not be applied.
    OpenLower({ [](QWidget* modal) {
        Tick(modal, "check3");
        Child<QPushButton>(modal, "openSpacing")->click();
    } });
    EXPECT_EQ(history.GetUndoCount(), 0);
    // Asserted, since back() on an empty list is undefined.
    ASSERT_FALSE(view->postedCommands.empty());
    EXPECT_EQ(view->postedCommands.back(), 35025u);
}

TEST_F(StaffPropDlgTest, TheGuitarTabCommandMakesASixStringTablatureInOneStep)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    bool applyType = false;
    int row = -1;
    // The true passed to OpenLower makes the dialog open with "check4" ticked and type row 1, so a
    // bare Ok is enough to convert the staff.
    OpenLower({ [&](QWidget* modal) {
                   applyType = Checked(modal, "check4");
                   row = Child<QComboBox>(modal, "combo2")->currentIndex();
                   Ok(modal);
               } },
              true);
    EXPECT_TRUE(applyType);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(Lower()->IsTablature());
    // Six lines for six strings; after the undo the same parameter must read 5 again.
    EXPECT_EQ(Lower()->GetMeasure(0)->GetParam(CMeasure::kLineCount), 6);
    EXPECT_FALSE(part->GetSystemManager()->GetStaff(0)->IsTablature()) << "the clicked staff only";
    // Has to hold before the current step is used in the next check.
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44151u);
    history.Undo();
    part->Relayout();
    EXPECT_FALSE(Lower()->IsTablature());
    EXPECT_EQ(Lower()->GetMeasure(0)->GetParam(CMeasure::kLineCount), 5);
    EXPECT_EQ(test::SavedScoreBytes(score), saved) << "one step back to the saved bytes";
}

TEST_F(StaffPropDlgTest, AMapChangedOnAPercussionStaffIsOneStepBackToTheSavedBytes)
{
    // Preparation through this recorder adds nothing to the undo history, which is why the count
    // below can be exactly 1.
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    Lower()->ConvertToPercussion(direct, nullptr);
    // The system range is inclusive, hence the count less one for the last system.
    Lower()->SetLines(direct, 0, part->GetSystemManager()->GetSystemCount() - 1, 3, 0x8002, 2);
    part->Relayout();
    ASSERT_TRUE(Context().Refresh());
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    // The entry must be filled beforehand, or finding 0 after the click would prove nothing.
    ASSERT_EQ(Lower()->GetDrumMap().GetRow(2)[12], 49);
    OpenLower({ [](QWidget* modal) {
                   Child<QPushButton>(modal, "button1")->click();
                   Ok(modal);
               },
                [](QWidget* map) {
                    // Position 12, the hidden middle line of two.
                    QMouseEvent press(QEvent::MouseButtonPress, QPoint(250, 200), Qt::RightButton, Qt::RightButton,
                                      Qt::NoModifier);
                    // sendEvent delivers the press before it returns, so the map has changed by
                    // the time Ok closes it. The right button clears the entry: 49 becomes 0.
                    QApplication::sendEvent(Child<QWidget>(map, "drumStatic"), &press);
                    Ok(map);
                } });
    EXPECT_EQ(Lower()->GetDrumMap().GetRow(2)[12], 0);
    // Two dialogs were confirmed, the map inside the staff dialog, yet together they make one
    // step.
    ASSERT_EQ(history.GetUndoCount(), 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44151u);
    history.Undo();
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
