// The Units & zoom page on the program's option set: the calibration
// length keeps its physical size when the unit changes, numbers are read
// with a point or a comma, also when the environment's language writes
// numbers with a comma.

#include "Dialogs/Properties/OVQtPropertiesDisplayPage.h"

#include "Dialogs/GermanDesktop.h"
#include "Dialogs/SettingsPageFixture.h"
#include "Resources/Properties/PropertyItem_double.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>

namespace ov {
namespace {

// Drives the Units & zoom page through the Preferences dialog and checks both the text of the
// length field and the number stored after OK. The fixture's helpers open the dialog, change the
// unit or type a length, and press OK; the tests then read the result through Options().
// Conversion works on lengths shown with two decimals, so the expected numbers carry that
// rounding. One test repeats the steps under a German locale, and the last one measures the
// calibration line.
constexpr UINT kUnits = 48;
constexpr UINT kLength = 49;

using test::GermanDesktop;

class OVQtPropertiesDisplayPageTest : public test::SettingsPageTest {
protected:
    // Opens the page, switches the unit to cm and back, recording the
    // length shown after each switch, and ends with OK.
    void SwitchUnitsBackAndForth(QString* inCentimetres, QString* backInInches)
    {
        // The unit starts at index 0, inches, so selecting index 1 is a real change;
        // setCurrentIndex emits no change signal when the index stays the same.
        EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                            auto* units = Control<QComboBox>(modal, kUnits);
                                            units->setCurrentIndex(1);
                                            *inCentimetres = Control<QLineEdit>(modal, kLength)->text();
                                            units->setCurrentIndex(0);
                                            *backInInches = Control<QLineEdit>(modal, kLength)->text();
                                            BoxButton(modal, QDialogButtonBox::Ok)->click();
                                        }},
                                        OVQtPropertiesDisplayPage::kPageId),
                  IDOK);
    }

    // No page id is given here, so the length field must be reachable in the dialog as it opens
    // without one.
    void TypeLengthAndSave(const char* text)
    {
        EXPECT_EQ(RunProgramPreferences({[text](QWidget* modal) {
                      Control<QLineEdit>(modal, kLength)->setText(QString::fromLatin1(text));
                      BoxButton(modal, QDialogButtonBox::Ok)->click();
                  }}),
                  IDOK);
    }
};

TEST_F(OVQtPropertiesDisplayPageTest, TheLengthKeepsItsSizeWhenTheUnitChanges)
{
    QString centimetres;
    QString inches;
    SwitchUnitsBackAndForth(&centimetres, &inches);
    // 4.3 inches times 2.54 is 10.922, shown as 10.92. Going back, 10.92 / 2.54 is about 4.2992,
    // shown as 4.30.
    EXPECT_EQ(centimetres, QStringLiteral("10.92"));
    EXPECT_EQ(inches, QStringLiteral("4.30"));
    EXPECT_EQ(Options().GetInt(kUnits), 0);
    // The stored number is 4.3 and not 4.2992, so switching there and back does not let the length
    // drift.
    EXPECT_DOUBLE_EQ(Options().GetDouble(kLength), 4.3);
}

TEST_F(OVQtPropertiesDisplayPageTest, CentimetresAreStoredWithTheConvertedLength)
{
    EXPECT_EQ(RunProgramPreferences({[](QWidget* modal) {
                  Control<QComboBox>(modal, kUnits)->setCurrentIndex(1);
                  BoxButton(modal, QDialogButtonBox::Ok)->click();
              }}),
              IDOK);
    EXPECT_EQ(Options().GetInt(kUnits), 1);
    // The length is stored as shown, rounded to 10.92, and not as the exact product 10.922.
    EXPECT_DOUBLE_EQ(Options().GetDouble(kLength), 10.92);
}

TEST_F(OVQtPropertiesDisplayPageTest, ACommaIsTheDecimalPoint)
{
    // A parser that stopped at the comma would store 2, and one that took it for a thousands
    // separator would store 25.
    TypeLengthAndSave("2,5");
    EXPECT_DOUBLE_EQ(Options().GetDouble(kLength), 2.5);
    TypeLengthAndSave("3.75");
    EXPECT_DOUBLE_EQ(Options().GetDouble(kLength), 3.75);
}

TEST_F(OVQtPropertiesDisplayPageTest, AGermanDesktopReadsAndWritesTheSame)
{
    // Created before the first dialog and kept until the test ends, so both dialogs run while it
    // exists.
    const GermanDesktop german;
    // Without the locale the steps below would not try a decimal comma at all, so the test is
    // skipped instead of passing.
    if (!german.Available())
        GTEST_SKIP() << "de_DE.UTF-8 is not generated (scripts/install-deps generates it)";
    QString centimetres;
    QString inches;
    SwitchUnitsBackAndForth(&centimetres, &inches);
    EXPECT_EQ(centimetres, QStringLiteral("10.92"));
    EXPECT_EQ(inches, QStringLiteral("4.30"));

    QString shown;
    // Sets the number directly in the option item, so no text parsing is involved before the page
    // formats it. The static_cast is unchecked and relies on the length option being a double
    // item.
    static_cast<CPropertyItem_double&>(*Options().FindItem(kLength)).m_current = 10.92;
    EXPECT_EQ(RunProgramPreferences({[&shown](QWidget* modal) {
                  shown = Control<QLineEdit>(modal, kLength)->text();
                  Control<QLineEdit>(modal, kLength)->setText(QStringLiteral("2,5"));
                  BoxButton(modal, QDialogButtonBox::Ok)->click();
              }}),
              IDOK);
    // Reading accepts a comma but writing does not use one: a number formatted by the German
    // locale would show as 10,92.
    EXPECT_EQ(shown, QStringLiteral("10.92")) << "written with a point";
    EXPECT_DOUBLE_EQ(Options().GetDouble(kLength), 2.5);
}

TEST_F(OVQtPropertiesDisplayPageTest, TheCalibrationLineIs440PixelsLong)
{
    int width = 0;
    RunProgramPreferences({[&width](QWidget* modal) {
                              // The dialog is made much wider than the line, so a line that
                              // stretched with its layout would not measure 440.
                              modal->resize(1200, 700);
                              auto* line = modal->findChild<QFrame*>(QStringLiteral("lineCalibration"));
                              ASSERT_NE(line, nullptr);
                              width = line->width();
                              BoxButton(modal, QDialogButtonBox::Cancel)->click();
                          }},
                          OVQtPropertiesDisplayPage::kPageId);
    EXPECT_EQ(width, 440);
}

} // namespace
} // namespace ov
