// The Score symbols page on the program's option set: a fresh profile's
// values, the octave size's range, and the choices OK stores.

#include "Dialogs/Properties/OVQtPropertiesScorePage.h"

#include "Dialogs/SettingsPageFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QSpinBox>

namespace ov {
namespace score_page_test {

// Runs the Score symbols page once: the step records the fresh values and the limits of the size
// box, changes the angle and the size, and presses OK. The checks then compare what was shown and
// what the options now hold. The angle is stored as a combo index under the control's own id,
// while the size is stored under a different id from its spin box.
class OVQtPropertiesScorePageTest : public test::SettingsPageTest {};

TEST_F(OVQtPropertiesScorePageTest, AFreshProfileShowsTheDefaultsAndOkStoresTheChoices)
{
    QString angle;
    QStringList angles;
    // Both start as the opposite of the expected value, so they are right only if the step really
    // read the boxes.
    bool inside = true, overlap = false;
    int size = 0, minimum = 0, maximum = 0;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        auto* angleCombo = Control<QComboBox>(modal, 8208);
                                        angle = angleCombo->currentText();
                                        // The full list fixes the order of the entries, which
                                        // gives the stored index its meaning: 3 is None.
                                        for (int i = 0; i < angleCombo->count(); ++i)
                                            angles << angleCombo->itemText(i);
                                        inside = Control<QCheckBox>(modal, 8209)->isChecked();
                                        overlap = Control<QCheckBox>(modal, 8225)->isChecked();
                                        auto* spin = Control<QSpinBox>(modal, 8215);
                                        size = spin->value();
                                        minimum = spin->minimum();
                                        maximum = spin->maximum();
                                        angleCombo->setCurrentIndex(3);
                                        // 200 lies inside the range of 10 to 300, so the box takes
                                        // it unclamped and the stored number is exactly the one
                                        // entered.
                                        spin->setValue(200);
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesScorePage::kPageId),
              IDOK);
    EXPECT_EQ(angle, QStringLiteral("Flat"));
    EXPECT_EQ(angles, QStringList({"Flat", "Beamed", "Round", "None"}));
    EXPECT_FALSE(inside);
    EXPECT_TRUE(overlap);
    EXPECT_EQ(size, 100);
    EXPECT_EQ(minimum, 10);
    EXPECT_EQ(maximum, 300);
    EXPECT_EQ(Options().GetInt(8208), 3) << "None";
    // Entered in control 8215, stored as option 8214.
    EXPECT_EQ(Options().GetInt(8214), 200);
}

} // namespace score_page_test
} // namespace ov
