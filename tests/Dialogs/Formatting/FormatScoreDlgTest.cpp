// The Format Score dialog: each step's box enables its fields, "Find
// Optimal" puts the optimal scale in the scale field, "Open Page Setup"
// posts the page-setup command to the main window and cancels, "Fit to
// page" ends with its own result; at OK only the ticked steps' fields are
// checked; lengths show with two decimals and the unit text.

#include "Dialogs/Formatting/FormatScoreDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Windows/TestWindows.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "QtKit/Controls/OVQtSpinBox.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// A main window while it lives.
class ScopedMainWnd {
public:
    // Makes its own window the module's main window, which is where the dialog's page-setup
    // command is sent.
    ScopedMainWnd() { AfxGetModuleState()->m_pMainWnd = &m_window; }
    // The pointer is cleared before m_window is destroyed, since members go after the destructor's
    // body. It is set to null and not to an earlier window, so these objects must not be nested.
    ~ScopedMainWnd() { AfxGetModuleState()->m_pMainWnd = nullptr; }

private:
    CWnd m_window;
};

// The fields and labels each step enables, by object name.
const std::vector<std::string> kMeasuresControls = { "spinBoxMeasures" };
const std::vector<std::string> kIndentControls = { "lineEditIndent", "labelIndent", "labelUnitIndent" };
const std::vector<std::string> kSpacingControls = { "lineEditOverStaff",      "labelOverStaff",
                                                    "labelUnitOverStaff",     "lineEditBelowStaff",
                                                    "labelBelowStaff",        "labelUnitBelowStaff",
                                                    "lineEditBetweenSystems", "labelBetweenSystems",
                                                    "labelUnitBetweenSystems" };
// The odd spelling of the button is its object name in the dialog; the lookup finds it only in
// exactly this form.
const std::vector<std::string> kScaleControls = { "spinBoxScale", "btnFingOptimal", "labelPercent" };

void TypeInto(QLineEdit* edit, const char* text)
{
    ASSERT_NE(edit, nullptr);
    // With the signals blocked the dialog hears nothing of the change, so the text counts only
    // when the dialog reads the field at OK. This also works on a disabled field.
    const QSignalBlocker blocker(edit);
    edit->setText(QString::fromLatin1(text));
}

QLineEdit* ScaleField(QWidget* modal)
{
    // The spin box shows its number in a separate edit, so the visible text is read from there.
    return ProgramDialogsFixture::Child<OVQtSpinBox>(modal, "spinBoxScale")->GetBuddyEdit();
}

// For dialogs that need a single step: that step must also end the dialog, with a button that
// closes it. The driver is set up first because DoModal blocks until then.
INT_PTR RunFormat(CFormatScoreDlg& dialog, const ModalDriver::Step& step)
{
    ModalDriver driver({ step });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    return result;
}

// Each box is tried alone against the controls of all steps, so a box that enabled another step's
// fields would fail too. The case without a box checks that every listed control starts disabled.
TEST(FormatScoreDlgTest, EachStepsBoxEnablesItsControls)
{
    const struct {
        const char* box;
        std::vector<std::string> controls;
    } cases[] = {
        { nullptr, {} },
        { "checkBoxNumOfMeasures", kMeasuresControls },
        { "checkBoxSetupIndents", kIndentControls },
        { "checkBoxSetupSpacing", kSpacingControls },
        { "checkBoxScaleScore", kScaleControls },
        { "checkBoxApplyPunctuation", {} },
    };
    // The union of the four groups; a control missing from the case's own group is expected to be
    // disabled.
    std::vector<std::string> all;
    for (const auto* group : { &kMeasuresControls, &kIndentControls, &kSpacingControls, &kScaleControls })
        all.insert(all.end(), group->begin(), group->end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box != nullptr ? c.box : "none");
        CFormatScoreDlg dialog;
        RunFormat(dialog, [&](QWidget* modal) {
            if (c.box != nullptr)
                ProgramDialogsFixture::Tick(modal, c.box);
            const std::set<std::string> enabled(c.controls.begin(), c.controls.end());
            for (const std::string& name : all) {
                auto* widget = ProgramDialogsFixture::Child<QWidget>(modal, name.c_str());
                ASSERT_NE(widget, nullptr);
                EXPECT_EQ(widget->isEnabled(), enabled.count(name) == 1) << name;
            }
            if (c.box != nullptr) {
                // Unticked again, the box's controls are disabled again.
                ProgramDialogsFixture::Tick(modal, c.box);
                for (const std::string& name : c.controls)
                    EXPECT_FALSE(ProgramDialogsFixture::Child<QWidget>(modal, name.c_str())->isEnabled()) << name;
                // Ticked a third time, so that the box is on again when OK stores its state for
                // the check after the dialog.
                ProgramDialogsFixture::Tick(modal, c.box);
            }
            ProgramDialogsFixture::Ok(modal);
        });
        // Only the measures case carries this control list, so it alone expects 1; the five others
        // expect 0.
        EXPECT_EQ(dialog.m_nSetMeasures, c.controls == kMeasuresControls ? 1 : 0);
    }
}

TEST(FormatScoreDlgTest, FindOptimalPutsTheOptimalScaleInTheField)
{
    CFormatScoreDlg dialog;
    // The caller supplies the optimal scale before the dialog opens; the button only carries it
    // into the field, and OK from there into m_nScale.
    dialog.m_nOptimalScale = 99;
    QString shown;
    EXPECT_EQ(RunFormat(dialog,
                  [&](QWidget* modal) {
                      // The box comes first, because the button is among the controls it enables.
                      ProgramDialogsFixture::Tick(modal, "checkBoxScaleScore");
                      ProgramDialogsFixture::Tick(modal, "btnFingOptimal");
                      shown = ScaleField(modal)->text();
                      ProgramDialogsFixture::Ok(modal);
                  }),
              IDOK);
    EXPECT_EQ(shown, "99");
    EXPECT_EQ(dialog.m_nScale, 99);
    EXPECT_EQ(dialog.m_nScaleScore, 1);
}

TEST(FormatScoreDlgTest, OpenPageSetupPostsTheCommandOnceAndCancels)
{
    // The main window has to be in place before the click, and it outlives the dialog declared
    // after it.
    const ScopedMainWnd main;
    test::CRecordingCommandActions actions;
    CFormatScoreDlg dialog;
    // The button ends the dialog by itself, so the step clicks nothing else and the result is
    // IDCANCEL.
    EXPECT_EQ(RunFormat(dialog, [](QWidget* modal) { ProgramDialogsFixture::Tick(modal, "btnOpenPageSetup"); }), IDCANCEL);
    // Looks for exactly one posting of this command and leaves room for other messages in the
    // record.
    EXPECT_EQ(std::count(actions.m_posted.begin(), actions.m_posted.end(), 32818u), 1);
}

TEST(FormatScoreDlgTest, FitToPageEndsWithTen)
{
    CFormatScoreDlg dialog;
    // Ten differs from IDOK and IDCANCEL, so a caller can tell this way out from both.
    EXPECT_EQ(RunFormat(dialog, [](QWidget* modal) { ProgramDialogsFixture::Tick(modal, "btnFitToPage"); }), 10);
}

// The same text "abc" is typed in both runs. Unticked, OK goes through and the indent stays 1.5;
// ticked, a message appears, the dialog stays open and the corrected 2.5 is stored.
TEST(FormatScoreDlgTest, OnlyTheTickedStepsFieldsAreCheckedAtOk)
{
    for (const bool ticked : { false, true }) {
        SCOPED_TRACE(ticked);
        CFormatScoreDlg dialog;
        dialog.m_dFirstIndent = 1.5;
        QString message;
        std::vector<ModalDriver::Step> steps = { [ticked](QWidget* modal) {
            if (ticked)
                ProgramDialogsFixture::Tick(modal, "checkBoxSetupIndents");
            TypeInto(ProgramDialogsFixture::Child<QLineEdit>(modal, "lineEditIndent"), "abc");
            ProgramDialogsFixture::Ok(modal);
        } };
        // The message box and the second try are expected only in the ticked run. Added to the
        // other run they would stay undone, and Finished() would be false.
        if (ticked) {
            steps.push_back(test::AnswerMessageBox(&message));
            steps.push_back([](QWidget* modal) {
                TypeInto(ProgramDialogsFixture::Child<QLineEdit>(modal, "lineEditIndent"), "2.5");
                ProgramDialogsFixture::Ok(modal);
            });
        }
        ModalDriver driver(steps);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        // Compared letter for letter, so the wording has to follow the dialog's text. In the
        // unticked run the string stays empty because no box was answered.
        EXPECT_EQ(message, ticked ? QStringLiteral("Please enter an real value") : QString());
        EXPECT_EQ(dialog.m_nSetIndents, ticked ? 1 : 0);
        EXPECT_EQ(dialog.m_dFirstIndent, ticked ? 2.5 : 1.5) << "an unticked step keeps the caller's value";
    }
}

TEST(FormatScoreDlgTest, LengthsShowTwoDecimalsAndTheUnitText)
{
    // Both values have three decimals, so the shown text is a rounding: 1.863 shows as 1.86, and
    // storing that text at OK would lose the 0.003.
    const struct {
        const char* unit;
        double indent;
        const char* shown;
    } cases[] = { { "cm", 1.863, "1.86" }, { "inches", 0.733, "0.73" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        CFormatScoreDlg dialog;
        dialog.m_strUnit = c.unit;
        dialog.m_dFirstIndent = c.indent;
        dialog.m_nMeasuresPerSystem = 4;
        QString indent;
        QString measures;
        std::vector<QString> units;
        RunFormat(dialog, [&](QWidget* modal) {
            indent = ProgramDialogsFixture::Child<QLineEdit>(modal, "lineEditIndent")->text();
            measures = ProgramDialogsFixture::Child<OVQtSpinBox>(modal, "spinBoxMeasures")->GetBuddyEdit()->text();
            for (const char* name :
                 { "labelUnitIndent", "labelUnitOverStaff", "labelUnitBelowStaff", "labelUnitBetweenSystems" })
                units.push_back(ProgramDialogsFixture::Child<QLabel>(modal, name)->text());
            // The step has to be ticked, since OK leaves an unticked step's value alone and the
            // last check would then hold for the wrong reason.
            ProgramDialogsFixture::Tick(modal, "checkBoxSetupIndents");
            ProgramDialogsFixture::Ok(modal);
        });
        EXPECT_EQ(indent, c.shown);
        EXPECT_EQ(measures, "4");
        // All four length labels carry the unit the caller gave.
        EXPECT_EQ(units, std::vector<QString>(4, QString::fromLatin1(c.unit)));
        EXPECT_DOUBLE_EQ(dialog.m_dFirstIndent, c.indent) << "an untouched field keeps its exact value";
    }
}

} // namespace
} // namespace ov
