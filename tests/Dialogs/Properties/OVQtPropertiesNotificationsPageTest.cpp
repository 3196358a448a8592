// The Notifications page on the program's option set: a fresh profile's
// values, an answer remembered by a question shown on the page, and what
// OK stores.

#include "Dialogs/Properties/OVQtPropertiesNotificationsPage.h"

#include "Dialogs/SettingsPageFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <map>

namespace ov {
namespace {

// Checks the Notifications page in both directions: options to controls on a fresh profile and
// after an option is set beforehand, and controls to options after OK. Control ids are used
// directly as option ids. The saved form is looked up separately through StoredInt, whose key is
// the id written in hexadecimal.
constexpr UINT kPendingChanges = 769;
constexpr UINT kMidiFormat = 1442;
// Only ids with a check box on the page belong here, since the test looks up a control for every
// entry.
constexpr UINT kChecks[] = {770, 80, 1061, 1063, 1443, 81};

class OVQtPropertiesNotificationsPageTest : public test::SettingsPageTest {};

TEST_F(OVQtPropertiesNotificationsPageTest, AFreshProfileAsksAndChecksEverything)
{
    QString pending, midi;
    QStringList pendingChoices;
    std::map<UINT, bool> checks;
    RunProgramPreferences({[&](QWidget* modal) {
                              auto* pendingBox = Control<QComboBox>(modal, kPendingChanges);
                              // The order of the entries matters as well as their text, because
                              // the index is what gets stored: 0 asks, 1 applies and 2 discards.
                              for (int i = 0; i < pendingBox->count(); ++i)
                                  pendingChoices << pendingBox->itemText(i);
                              pending = pendingBox->currentText();
                              midi = Control<QComboBox>(modal, kMidiFormat)->currentText();
                              for (const UINT id : kChecks)
                                  checks[id] = Control<QCheckBox>(modal, id)->isChecked();
                              BoxButton(modal, QDialogButtonBox::Cancel)->click();
                          }},
                          OVQtPropertiesNotificationsPage::kPageId);
    EXPECT_EQ(pendingChoices, (QStringList{"ask for applying changes", "apply changes", "discard changes"}));
    EXPECT_EQ(pending, QStringLiteral("ask for applying changes"));
    EXPECT_EQ(midi, QStringLiteral("with articulations (for playback)"));
    // Indexing the map creates a false entry for a missing id, so a step that never ran fails here
    // instead of passing unnoticed.
    for (const UINT id : kChecks)
        EXPECT_TRUE(checks[id]) << id;
}

TEST_F(OVQtPropertiesNotificationsPageTest, ARememberedAnswerShowsAndOkStoresTheChoices)
{
    // What the navigation question's "Apply" with its box checked stores.
    Options().SetInt(kPendingChanges, 1);
    QString shown;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        // Taken before the index is changed below; it proves that
                                        // the 1 set in the options reached the combo as its second
                                        // entry.
                                        shown = Control<QComboBox>(modal, kPendingChanges)->currentText();
                                        // Going back to index 0 replaces the remembered answer 1,
                                        // so the user is asked again.
                                        Control<QComboBox>(modal, kPendingChanges)->setCurrentIndex(0);
                                        Control<QComboBox>(modal, kMidiFormat)->setCurrentIndex(0);
                                        Control<QCheckBox>(modal, 770)->setChecked(false);
                                        Control<QCheckBox>(modal, 81)->setChecked(false);
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesNotificationsPage::kPageId),
              IDOK);
    EXPECT_EQ(shown, QStringLiteral("apply changes"));
    EXPECT_EQ(Options().GetInt(kPendingChanges), 0) << "the question comes back";
    EXPECT_EQ(Options().GetInt(kMidiFormat), 0);
    EXPECT_FALSE(Options().GetBool(770));
    EXPECT_FALSE(Options().GetBool(81));
    // 770 is 0x302, so this is the saved entry of the first check box cleared above. It shows that
    // OK writes the stored settings too, and not just the options in memory.
    EXPECT_EQ(StoredInt("302"), 0) << "saved under the id in hexadecimal";
    // OK must leave alone an option that has no control to read from; otherwise it could be stored
    // as false.
    EXPECT_TRUE(Options().GetBool(539)) << "the hint without a control keeps its value";
}

} // namespace
} // namespace ov
