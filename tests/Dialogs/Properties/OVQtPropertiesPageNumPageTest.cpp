// The Page numbers page on the program's option set: a fresh profile's
// values, the first number's range, and the choices OK stores.

#include "Dialogs/Properties/OVQtPropertiesPageNumPage.h"

#include "Dialogs/SettingsPageFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QSpinBox>

namespace ov {
namespace page_num_page_test {

// Walks the Page numbers page in a single dialog run: it reads the fresh values first, then
// changes the controls, then presses OK and checks the options. The order matters because reading
// after the edits would return the test's own input. The three combos share their ids with their
// options, but the spin box does not.
class OVQtPropertiesPageNumPageTest : public test::SettingsPageTest {};

TEST_F(OVQtPropertiesPageNumPageTest, AFreshProfileShowsTheDefaultsAndOkStoresTheChoices)
{
    QStringList shown;
    int first = 0, maximum = 0;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        // The texts are collected in id order, which is the order
                                        // of the expected list: 8244, 8245, 8246.
                                        for (const UINT id : {8244u, 8245u, 8246u})
                                            shown << Control<QComboBox>(modal, id)->currentText();
                                        auto* spin = Control<QSpinBox>(modal, 8301);
                                        first = spin->value();
                                        maximum = spin->maximum();
                                        Control<QComboBox>(modal, 8244)->setCurrentIndex(1);
                                        // Moves from the fresh Middle to the fourth entry, Inside,
                                        // so the stored 3 can only come from this edit.
                                        Control<QComboBox>(modal, 8245)->setCurrentIndex(3);
                                        Control<QComboBox>(modal, 8246)->setCurrentIndex(1);
                                        spin->setValue(5);
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesPageNumPage::kPageId),
              IDOK);
    EXPECT_EQ(shown, QStringList({"None", "Middle", "Bottom"}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(maximum, 10000);
    EXPECT_EQ(Options().GetInt(8244), 1) << "Without first page";
    EXPECT_EQ(Options().GetInt(8245), 3) << "Inside";
    EXPECT_EQ(Options().GetInt(8246), 1) << "Bottom";
    // The spin box is control 8301 but its number is stored under 8300, so looking up the
    // control's id here would miss it.
    EXPECT_EQ(Options().GetInt(8300), 5);
}

} // namespace page_num_page_test
} // namespace ov
