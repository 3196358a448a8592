// The Autosave page on the program's option set: the stored rule checks
// its radio button (none for the rules the page has no button for) and
// enables the boxes it uses; OK keeps every rule; the boxes take 1 to 100.

#include "Dialogs/Properties/OVQtPropertiesAutosavePage.h"

#include "Dialogs/SettingsPageFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

namespace ov {
namespace {

// Runs the Preferences dialog with the Autosave page open and compares what its controls show with
// what the option set holds afterwards. A test first stores its options where the defaults are not
// enough, then passes a callback that works on the open dialog and ends it with OK or Cancel. The
// callback copies control states into locals, and the expectations follow once the dialog has
// returned. Controls are found by number, and the radio button and number constants double as
// option ids for Options() and StoreInt.
constexpr UINT kRule = 112;
// The edit field has the option's own id and its spin box the next one: 116 and 117 for minutes,
// 118 and 119 for actions. The radio buttons are likewise 112 for minutes and 113 for actions.
constexpr UINT kMinutes = 116;
constexpr UINT kActions = 118;

class OVQtPropertiesAutosavePageTest : public test::SettingsPageTest {};

TEST_F(OVQtPropertiesAutosavePageTest, TheStoredRuleShowsAndSurvivesOk)
{
    // The rule number picks the button: 0 is minutes, 1 is actions. Each row expects at least one
    // true, so a callback that never ran would fail on the false starting values.
    const struct {
        int rule;
        bool minutesChecked, actionsChecked;
        bool minutesEnabled, actionsEnabled;
    } cases[] = {
        {0, true, false, true, false},
        {1, false, true, false, true},
        // The page has no button for these: neither is checked, all stay
        // enabled, and OK keeps the rule.
        {2, false, false, true, true},
        {3, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        StoreInt(kRule, c.rule);
        // The loop opens several dialogs in one test, so the owner used in the previous round is
        // dropped after the new rule is stored and before the next dialog opens.
        m_owner.reset();
        bool minutesChecked = false, actionsChecked = false;
        bool minutesEdit = false, minutesSpin = false, actionsEdit = false, actionsSpin = false;
        EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                            minutesChecked = Control<QRadioButton>(modal, kRule)->isChecked();
                                            actionsChecked = Control<QRadioButton>(modal, kRule + 1)->isChecked();
                                            minutesEdit = Control<QLineEdit>(modal, kMinutes)->isEnabled();
                                            minutesSpin = Control<QSpinBox>(modal, kMinutes + 1)->isEnabled();
                                            actionsEdit = Control<QLineEdit>(modal, kActions)->isEnabled();
                                            actionsSpin = Control<QSpinBox>(modal, kActions + 1)->isEnabled();
                                            // The click ends the dialog, so it comes after the
                                            // last control has been read.
                                            BoxButton(modal, QDialogButtonBox::Ok)->click();
                                        }},
                                        OVQtPropertiesAutosavePage::kPageId),
                  IDOK);
        EXPECT_EQ(minutesChecked, c.minutesChecked);
        EXPECT_EQ(actionsChecked, c.actionsChecked);
        EXPECT_EQ(minutesEdit, c.minutesEnabled);
        EXPECT_EQ(minutesSpin, c.minutesEnabled);
        EXPECT_EQ(actionsEdit, c.actionsEnabled);
        EXPECT_EQ(actionsSpin, c.actionsEnabled);
        // For rules 2 and 3 no button is checked, so a page that saved the checked button's number
        // regardless would change the rule here.
        EXPECT_EQ(Options().GetInt(kRule), c.rule);
    }
}

TEST_F(OVQtPropertiesAutosavePageTest, ChoosingActionsSwitchesTheBoxesAndCancelKeepsTheRule)
{
    // Both start as the opposite of what is expected, so the checks fail if the callback does not
    // run.
    bool minutesEnabled = true, actionsEnabled = false;
    QString minutesText, actionsText;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        // The texts are read before the switch; this test stores
                                        // nothing, so they are the defaults, 5 and 30.
                                        minutesText = Control<QLineEdit>(modal, kMinutes)->text();
                                        actionsText = Control<QLineEdit>(modal, kActions)->text();
                                        // In Qt, setChecked emits toggled but not clicked, so the
                                        // boxes must follow the button's state and not just a
                                        // mouse click.
                                        Control<QRadioButton>(modal, kRule + 1)->setChecked(true);
                                        minutesEnabled = Control<QSpinBox>(modal, kMinutes + 1)->isEnabled();
                                        actionsEnabled = Control<QSpinBox>(modal, kActions + 1)->isEnabled();
                                        BoxButton(modal, QDialogButtonBox::Cancel)->click();
                                    }},
                                    OVQtPropertiesAutosavePage::kPageId),
              IDCANCEL);
    EXPECT_EQ(minutesText, QStringLiteral("5"));
    EXPECT_EQ(actionsText, QStringLiteral("30"));
    EXPECT_FALSE(minutesEnabled);
    EXPECT_TRUE(actionsEnabled);
    // The rule is still 0 although the actions button was checked when the dialog closed.
    EXPECT_EQ(Options().GetInt(kRule), 0);
}

TEST_F(OVQtPropertiesAutosavePageTest, ANumberOutsideTheBoxRangeIsBroughtIntoIt)
{
    // One value lies just below the range and one far above it, so both ends are tried: 0 becomes
    // 1 and 500 becomes 100.
    StoreInt(kMinutes, 0);
    StoreInt(kActions, 500);
    QString minutes, actions;
    int spinMinimum = 0, spinMaximum = 0;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        minutes = Control<QLineEdit>(modal, kMinutes)->text();
                                        actions = Control<QLineEdit>(modal, kActions)->text();
                                        spinMinimum = Control<QSpinBox>(modal, kMinutes + 1)->minimum();
                                        spinMaximum = Control<QSpinBox>(modal, kMinutes + 1)->maximum();
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesAutosavePage::kPageId),
              IDOK);
    EXPECT_EQ(minutes, QStringLiteral("1"));
    EXPECT_EQ(actions, QStringLiteral("100"));
    EXPECT_EQ(spinMinimum, 1);
    EXPECT_EQ(spinMaximum, 100);
    // Nothing was typed, yet OK writes the corrected numbers back over the stored 0 and 500.
    EXPECT_EQ(Options().GetInt(kMinutes), 1);
    EXPECT_EQ(Options().GetInt(kActions), 100);
}

} // namespace
} // namespace ov
