// The Systems page on the program's option set: a fresh profile's values,
// and the values OK saves starting a new document's settings.

#include "Dialogs/Properties/OVQtPropertiesSystemPage.h"

#include "Dialogs/SettingsPageFixture.h"
#include "Settings/DocumentSettings.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace ov {
namespace system_page_test {

// Checks the Systems page from the dialog through to a new document. The first test reads the
// fresh controls and cancels. The second saves three changes with OK, then defines the settings of
// a separate properties owner and expects the saved values there, so it covers the hand-over from
// program settings to document settings.
class OVQtPropertiesSystemPageTest : public test::SettingsPageTest {};

TEST_F(OVQtPropertiesSystemPageTest, AFreshProfileShowsTheDefaults)
{
    QStringList combos;
    QString start;
    std::vector<bool> checks;
    RunProgramPreferences({[&](QWidget* modal) {
                              // The order of ids decides the order of the expected texts, and 8254
                              // stands between 8243 and 8247 on purpose of that list.
                              for (const UINT id : {8240u, 8243u, 8254u, 8247u, 8248u})
                                  combos << Control<QComboBox>(modal, id)->currentText();
                              start = Control<QLineEdit>(modal, 8242)->text();
                              for (const UINT id : {8241u, 8251u, 8252u, 8253u, 8352u})
                                  checks.push_back(Control<QCheckBox>(modal, id)->isChecked());
                              BoxButton(modal, QDialogButtonBox::Cancel)->click();
                          }},
                          OVQtPropertiesSystemPage::kPageId);
    EXPECT_EQ(combos, QStringList({"Don't show", "Every measure", "in all systems.", "Show and Print", "Solid"}));
    EXPECT_EQ(start, QStringLiteral("1"));
    EXPECT_EQ(checks, std::vector<bool>(5, true));
}

TEST_F(OVQtPropertiesSystemPageTest, SavedValuesStartANewDocument)
{
    EXPECT_EQ(RunProgramPreferences({[](QWidget* modal) {
                                        Control<QComboBox>(modal, 8243)->setCurrentIndex(1);
                                        // The start number is typed as text and must come back as
                                        // the integer 5.
                                        Control<QLineEdit>(modal, 8242)->setText(QStringLiteral("5"));
                                        Control<QCheckBox>(modal, 8241)->setChecked(false);
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesSystemPage::kPageId),
              IDOK);
    // A separate owner that the dialog never touched, so the changed values can reach it only
    // through the definitions below.
    IPropertiesOwner document;
    // Definitions have to be begun on the owner before the document settings are defined in it.
    document.BeginOptionDefinitions(false);
    DefineDocumentSettings(document);
    EXPECT_EQ(document.GetOptionInt(8243), 1) << "Every staff";
    EXPECT_EQ(document.GetOptionInt(8242), 5);
    EXPECT_FALSE(document.GetOptionBool(8241));
    // Option 8240 was not edited, so saving the page must not disturb it; its fresh value is the
    // one shown as "Don't show" in the test above.
    EXPECT_EQ(document.GetOptionInt(8240), 5) << "untouched values keep their defaults";
}

} // namespace system_page_test
} // namespace ov
