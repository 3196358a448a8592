// The New score dialog offscreen: the system types it shows with their
// counts and spacings, the type remembered in value 224 at every change,
// the new-part mode, "Tempo..." through the dialogs seam and "Page
// Setup..." copying its list back on OK only.

#include "Dialogs/Templates/NewEmfDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Dialogs/ScopedDataFolder.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScopedAppOptions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;
using test::ScopedAppOptions;

// Runs the dialog for real and works its widgets from inside the modal loop. ScopedAppOptions, set
// up ahead of the dialog in each test, takes DefineLastType, which gives the remembered type a
// definition that LastType can read back. A step lambda finds widgets by object name, copies what
// they show into locals of the test and closes the dialog; those locals and the dialog's own
// members are compared once the modal call has returned. RunNewScoreDialog serves the runs that
// need a single step, while the page setup test builds its own driver with three.
void DefineLastType(IPropertiesOwner& settings)
{
    settings.BeginValueDefinitions(false);
    settings.DefineInt(CNewEmfDlg::kLastSystemTypeValue, false, 0);
}

int LastType()
{
    return GetAppPropertiesOwner()->GetInt(CNewEmfDlg::kLastSystemTypeValue);
}

QComboBox* TypeList(QWidget* modal)
{
    return modal->findChild<QComboBox*>("systemTypeComboBox");
}

QString SettingText(QWidget* modal, const char* name)
{
    auto* spin = modal->findChild<OVQtSpinBox*>(name);
    return spin != nullptr ? spin->GetBuddyEdit()->text() : QString("<none>");
}

// What the six settings show: staves, systems, measures, staff spacing,
// system spacing, line spacing.
std::vector<int> SettingValues(QWidget* modal)
{
    std::vector<int> values;
    for (const char* name : { "stavesPerSystemSpinBox", "numOfSystemsSpinBox", "measuresInSystemSpinBox",
                              "staffSpacingSpinBox", "systemSpacingSpinBox", "lineSpacingSpinBox" })
        values.push_back(SettingText(modal, name).toInt());
    return values;
}

// The driver has to exist before the modal call, because that call returns only after the step has
// closed the dialog. A step must therefore end with Ok or Cancel. The two checks on the driver
// make a run fail when its step was not completed, even if the caller ignores the result.
INT_PTR RunNewScoreDialog(CNewEmfDlg& dialog, const std::function<void(QWidget*)>& step, bool forPart = false)
{
    ModalDriver driver({ step });
    const INT_PTR result = forPart ? dialog.DoModalForPart(nullptr) : dialog.DoModal();
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    return result;
}

struct TypeCase {
    const char* name;
    // With -1 the step leaves the list alone, so the row shows what the dialog picks from the
    // remembered type.
    int item; // -1: the first state
    // In the order of SettingValues; the first entry is also the staff count expected in the
    // dialog's parameters and staff setup.
    std::vector<int> settings;
};

class NewEmfDlgTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(NewEmfDlgTypeTest, ShowsTheTypesCountsAndSpacings)
{
    ScopedAppOptions options(DefineLastType);
    CNewEmfDlg dialog;
    std::vector<int> shown;
    std::vector<bool> enabled;
    EXPECT_EQ(RunNewScoreDialog(dialog,
                  [&](QWidget* modal) {
                      // Changing the index from code emits the combo box's change signal as a
                      // user's choice does, so the settings read next already belong to the new
                      // type.
                      if (GetParam().item >= 0)
                          TypeList(modal)->setCurrentIndex(GetParam().item);
                      shown = SettingValues(modal);
                      // Six spin boxes and the clef check box make the seven false values expected
                      // below. The vectors are compared with their length, so a spin box added or
                      // lost fails the test as well.
                      for (auto* spin : modal->findChildren<OVQtSpinBox*>())
                          enabled.push_back(spin->isEnabled());
                      enabled.push_back(modal->findChild<QCheckBox*>("insertClefsCheckBox")->isEnabled());
                      ProgramDialogsFixture::Ok(modal);
                  }),
              IDOK);
    EXPECT_EQ(shown, GetParam().settings);
    EXPECT_EQ(enabled, std::vector<bool>(7, false)) << "the settings only show the type";
    EXPECT_EQ(dialog.m_params.staffCount, GetParam().settings[0]);
    EXPECT_EQ(dialog.GetStaffSetup().size(), static_cast<std::size_t>(GetParam().settings[0]));
    // An untouched list counts as type 0: std::max(0, -1) is 0, while item 15 stays 15. The same
    // number is expected in the remembered value on the next line.
    EXPECT_EQ(dialog.m_params.templateIndex, std::max(0, GetParam().item));
    EXPECT_EQ(LastType(), std::max(0, GetParam().item));
}

// The row's name becomes the end of the test's name, where googletest wants unique names without
// spaces or punctuation, hence "SoloPiano".
INSTANTIATE_TEST_SUITE_P(
    Types, NewEmfDlgTypeTest,
    testing::Values(TypeCase{ "FirstOpenIsTheSoloPart", -1, { 1, 8, 4, 490, 490, 47 } },
                    TypeCase{ "Piano", 1, { 2, 4, 4, 316, 392, 43 } },
                    TypeCase{ "SoloPiano", 3, { 3, 3, 4, 162, 180, 36 } },
                    TypeCase{ "Orchestra", 15, { 16, 1, 6, 216, 216, 40 } }),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST(NewEmfDlgTest, TheListShowsTheTypesWithoutTheirCodes)
{
    ScopedAppOptions options(DefineLastType);
    CNewEmfDlg dialog;
    QStringList items;
    QString title;
    RunNewScoreDialog(dialog, [&](QWidget* modal) {
        for (int item = 0; item < TypeList(modal)->count(); ++item)
            items << TypeList(modal)->itemText(item);
        title = modal->windowTitle();
        ProgramDialogsFixture::Cancel(modal);
    });
    // An ASSERT, since the lookups below go up to index 17 and would run past the end of a shorter
    // list.
    ASSERT_EQ(items.size(), 18);
    EXPECT_EQ(items.at(0), "Solo / Part");
    EXPECT_EQ(items.at(5), "Guitar and TAB");
    EXPECT_EQ(items.at(16), "Drum");
    EXPECT_EQ(items.at(17), "Custom");
    EXPECT_EQ(title, "New Orvella Document");
}

TEST(NewEmfDlgTest, AChoiceIsRememberedAtOnceAndReopensAsItself)
{
    ScopedAppOptions options(DefineLastType);
    CNewEmfDlg first;
    EXPECT_EQ(RunNewScoreDialog(first,
                  [](QWidget* modal) {
                      // Item 15 is the orchestra. The step then cancels, so the 15 found
                      // afterwards cannot have been written by OK.
                      TypeList(modal)->setCurrentIndex(15);
                      ProgramDialogsFixture::Cancel(modal);
                  }),
              IDCANCEL);
    EXPECT_EQ(LastType(), 15) << "written when chosen, kept when cancelled";

    // A new dialog object shares only the remembered value with the first one, so opening on the
    // orchestra shows that the value was read back.
    CNewEmfDlg second;
    QString shown;
    RunNewScoreDialog(second, [&](QWidget* modal) {
        shown = TypeList(modal)->currentText();
        ProgramDialogsFixture::Ok(modal);
    });
    EXPECT_EQ(shown, "Orchestra");
    EXPECT_EQ(second.m_params.templateIndex, 15);

    // The list has 18 entries, 0 to 17, so 40 selects none of them. This is the state left by a
    // stored number that the list does not cover, and the dialog has to fall back to entry 0.
    GetAppPropertiesOwner()->SetInt(CNewEmfDlg::kLastSystemTypeValue, 40);
    CNewEmfDlg third;
    RunNewScoreDialog(third, [&](QWidget* modal) {
        shown = TypeList(modal)->currentText();
        ProgramDialogsFixture::Ok(modal);
    });
    EXPECT_EQ(shown, "Solo / Part") << "a type past the list opens as the first";
}

TEST(NewEmfDlgTest, ANewPartOffersTheSoloPartAndThePiano)
{
    ScopedAppOptions options(DefineLastType);
    CNewEmfDlg dialog;
    // Set before the dialog runs, because the title edit is disabled in this mode and can only
    // show what the caller passed in.
    dialog.m_params.title = "Sonata";
    QStringList items;
    QString title;
    QString label;
    std::vector<bool> enabled;
    QString shownTitle;
    EXPECT_EQ(RunNewScoreDialog(
                  dialog,
                  [&](QWidget* modal) {
                      for (int item = 0; item < TypeList(modal)->count(); ++item)
                          items << TypeList(modal)->itemText(item);
                      title = modal->windowTitle();
                      label = modal->findChild<QLabel*>("labelSystemType")->text();
                      // Looked up as plain QWidget, since two line edits and a push button share
                      // only that base here.
                      for (const char* name : { "titleLineEdit", "composerLineEdit", "tempoPushButton" })
                          enabled.push_back(modal->findChild<QWidget*>(name)->isEnabled());
                      shownTitle = modal->findChild<QLineEdit*>("titleLineEdit")->text();
                      // The piano has index 1 in this short list and in the full one, so the
                      // number remembered from a new part means the same type to a new score. Its
                      // two staves are what the staff setup is checked for at the end.
                      TypeList(modal)->setCurrentIndex(1);
                      ProgramDialogsFixture::Ok(modal);
                  },
                  true),
              IDOK);
    EXPECT_EQ(items, (QStringList{ "Solo / Part", "Piano" }));
    EXPECT_EQ(title, "New Part Settings");
    EXPECT_EQ(label, "System Type in Part");
    EXPECT_EQ(enabled, (std::vector<bool>{ false, false, false }));
    EXPECT_EQ(shownTitle, "Sonata");
    EXPECT_EQ(dialog.m_params.templateIndex, 1);
    EXPECT_EQ(LastType(), 1);
    EXPECT_EQ(dialog.GetStaffSetup().size(), 2u);
}

// Answers the Tempo dialog with a dotted quarter at 72, or cancels it.
class ScriptedTempo : public IScoreDialogs {
public:
    explicit ScriptedTempo(bool ok) : m_ok(ok) {}
    // Fills in the request even when it reports a cancel. The caller must therefore go by the
    // return value: if it copied the request regardless, the cancelled round would show 72 and a
    // dot.
    bool Tempo(CWnd*, STempoRequest& request) override
    {
        request.beatUnit = 4;
        request.dots = 1;
        request.beatsPerMinute = 72;
        return m_ok;
    }

private:
    bool m_ok;
};

TEST(NewEmfDlgTest, TempoTakesTheTempoDialogsAnswerUnlessCancelled)
{
    ScopedAppOptions options(DefineLastType);
    for (const bool ok : { true, false }) {
        SCOPED_TRACE(ok);
        ScriptedTempo tempo(ok);
        CNewEmfDlg dialog;
        // Must be set before the dialog runs, as the step clicks "Tempo..." while it is open. The
        // scripted object is declared ahead of the dialog and so outlives it.
        dialog.SetScoreDialogs(&tempo);
        RunNewScoreDialog(dialog, [](QWidget* modal) {
            modal->findChild<QPushButton*>("tempoPushButton")->click();
            ProgramDialogsFixture::Ok(modal);
        });
        // The unit is 4 in both rounds, so the dot and the beats tell the rounds apart: dotted at
        // 72 after OK, undotted at 120 after a cancel.
        EXPECT_EQ(dialog.m_params.tempoUnit, 4);
        EXPECT_EQ(dialog.m_params.tempoDotted, ok);
        EXPECT_EQ(dialog.m_params.beatsPerMinute, ok ? 72 : 120);
    }
}

TEST(NewEmfDlgTest, PageSetupCopiesItsListBackOnOkOnly)
{
    ScopedAppOptions options(DefineLastType);
    test::ScopedDataFolder folder;
    for (const bool ok : { true, false }) {
        SCOPED_TRACE(ok);
        CNewEmfDlg dialog;
        // Three steps for two dialogs: the first opens the page setup, the second works in the
        // setup itself, and the third gets the New score dialog again and closes it with OK. The
        // outer OK is the same in both rounds, so only the inner answer can change the paper.
        ModalDriver driver({ [](QWidget* modal) { modal->findChild<QPushButton*>("pageSetupPushButton")->click(); },
                             [ok](QWidget* setup) {
                                 auto* paper = setup->findChild<QComboBox*>("comboBoxTypes");
                                 // Ends the step before a missing combo box is dereferenced.
                                 ASSERT_NE(paper, nullptr);
                                 paper->setCurrentIndex(paper->findText("A4 (210 x 297 mm)"));
                                 if (ok)
                                     ProgramDialogsFixture::Ok(setup);
                                 else
                                     ProgramDialogsFixture::Cancel(setup);
                             },
                             [](QWidget* modal) { ProgramDialogsFixture::Ok(modal); } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        // After a cancel the paper is compared with that of a freshly built list, so the test does
        // not depend on which paper is the default.
        EXPECT_EQ(dialog.m_templates.GetPaperKind(), ok ? CPageTemplate::kA4 : CPageTemplateList().GetPaperKind());
    }
}

} // namespace
} // namespace ov
