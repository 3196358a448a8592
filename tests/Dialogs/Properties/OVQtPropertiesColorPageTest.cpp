// The Color settings page on the program's option set: the default
// swatches, a colour chosen in the colour dialog shown at once, discarded
// by Cancel and stored as 0x00BBGGRR by OK.

#include "Dialogs/Properties/OVQtPropertiesColorPage.h"

#include "Dialogs/SettingsPageFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFrame>

namespace ov {
namespace {

constexpr UINT kSecondVoice = 1555;
constexpr UINT kImageBackground = 1561;
constexpr UINT kPrintColours = 1539;
constexpr UINT kSwatch = 0x4000;

class OVQtPropertiesColorPageTest : public test::SettingsPageTest {
protected:
    static QString SwatchColour(QWidget* modal, UINT id)
    {
        return Control<QFrame>(modal, id + kSwatch)->palette().color(QPalette::Window).name();
    }

    // Chooses a blue-green for the second voice and ends the Properties
    // dialog with the button; the swatch's colour right after the choice.
    QString ChooseSecondVoiceColour(QDialogButtonBox::StandardButton end, int* result)
    {
        QString shown;
        *result = RunProgramPreferences({
            [](QWidget* modal) { Control<QPushButton>(modal, kSecondVoice)->click(); },
            [](QWidget* modal) {
                auto* colours = qobject_cast<QColorDialog*>(modal);
                ASSERT_NE(colours, nullptr);
                colours->setCurrentColor(QColor(0x10, 0x80, 0xF0));
                static_cast<QDialog*>(colours)->accept();
            },
            [&shown, end](QWidget* modal) {
                shown = SwatchColour(modal, kSecondVoice);
                BoxButton(modal, end)->click();
            },
        });
        return shown;
    }
};

TEST_F(OVQtPropertiesColorPageTest, AFreshProfileShowsTheDefaultColours)
{
    QString secondVoice, imageBackground;
    bool print = true;
    RunProgramPreferences({[&](QWidget* modal) {
                              secondVoice = SwatchColour(modal, kSecondVoice);
                              imageBackground = SwatchColour(modal, kImageBackground);
                              print = Control<QCheckBox>(modal, kPrintColours)->isChecked();
                              BoxButton(modal, QDialogButtonBox::Cancel)->click();
                          }},
                          OVQtPropertiesColorPage::kPageId);
    EXPECT_EQ(secondVoice, QStringLiteral("#cc0000"));
    EXPECT_EQ(imageBackground, QStringLiteral("#ffffc0"));
    EXPECT_FALSE(print);
}

TEST_F(OVQtPropertiesColorPageTest, AChosenColourShowsAtOnceAndOnlyOkStoresIt)
{
    int result = 0;
    EXPECT_EQ(ChooseSecondVoiceColour(QDialogButtonBox::Cancel, &result), QStringLiteral("#1080f0"));
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Options().GetDword(kSecondVoice), 0x0000CCu) << "Cancel discards it";

    EXPECT_EQ(ChooseSecondVoiceColour(QDialogButtonBox::Ok, &result), QStringLiteral("#1080f0"));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Options().GetDword(kSecondVoice), 0xF08010u) << "0x00BBGGRR";
    EXPECT_EQ(static_cast<DWORD>(StoredInt("613")), 0xF08010u) << "saved in the profile";
}

} // namespace
} // namespace ov
