// The User Interface page on the program's option set: its defaults, and
// the language, which the dialog shows from the profile and stores on OK,
// announcing a change for the next start.

#include "Dialogs/Properties/OVQtPropertiesUIPage.h"

#include "Dialogs/SettingsPageFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <string>

namespace ov {
namespace {

using test::ModalDriver;

// Opens the settings dialog on an option set backed by the test profile and checks both what the
// page shows and what reaches the profile. Numbered controls are found by id, while the language
// box is found by its object name. Each step records the dialog's state and then closes it; the
// profile is read only after RunProgramPreferences has returned. A language change brings up a
// message box, which needs a step of its own after the dialog's.
class OVQtPropertiesUIPageTest : public test::SettingsPageTest {
protected:
    static QComboBox* LanguageBox(QWidget* modal)
    {
        return modal->findChild<QComboBox*>(QStringLiteral("comboBoxLanguage"));
    }
    static std::string StoredLanguage() { return App().GetProfileString("Language", "Language", "<none>").ToStdString(); }
};

TEST_F(OVQtPropertiesUIPageTest, AnEmptyProfileShowsTheDefaults)
{
    QString mode, pane, language;
    QStringList languages;
    std::map<UINT, bool> checks;
    RunProgramPreferences({[&](QWidget* modal) {
        mode = Control<QComboBox>(modal, 8372)->currentText();
        pane = Control<QComboBox>(modal, 8373)->currentText();
        for (int i = 0; i < LanguageBox(modal)->count(); ++i)
            languages << LanguageBox(modal)->itemText(i);
        language = LanguageBox(modal)->currentText();
        for (const UINT id : {83u, 8366u, 65u, 66u, 73u, 8377u, 67u, 8249u, 8250u, 530u})
            checks[id] = Control<QCheckBox>(modal, id)->isChecked();
        BoxButton(modal, QDialogButtonBox::Cancel)->click();
    }});
    EXPECT_EQ(mode, QStringLiteral("Vertical"));
    EXPECT_EQ(pane, QStringLiteral("View TIFF and ENF"));
    EXPECT_EQ(languages, (QStringList{"English", "Deutsch"}));
    EXPECT_EQ(language, QStringLiteral("English"));
    // Both maps are sorted by id, so the order in which the ids are listed does not matter.
    const std::map<UINT, bool> expected{{83, false},  {8366, false}, {65, false},  {66, false},  {73, true},
                                        {8377, false}, {67, true},   {8249, true}, {8250, true}, {530, true}};
    EXPECT_EQ(checks, expected);
}

TEST_F(OVQtPropertiesUIPageTest, OkStoresTheChosenLanguageAndAnnouncesAChange)
{
    // The empty string stands for a profile with no language chosen: the page then shows English,
    // but nothing equal to it is stored yet.
    const char* const storedNames[] = {"Deutsch", "", "English"};
    const char* const chosenNames[] = {"English", "Deutsch"};
    for (const char* stored : storedNames) {
        for (const char* chosen : chosenNames) {
            SCOPED_TRACE(std::string(stored) + " -> " + chosen);
            App().WriteProfileString("Language", "Language", stored);
            QString shown;
            QString message;
            std::vector<ModalDriver::Step> steps{[&](QWidget* modal) {
                shown = LanguageBox(modal)->currentText();
                LanguageBox(modal)->setCurrentText(QString::fromLatin1(chosen));
                BoxButton(modal, QDialogButtonBox::Ok)->click();
            }};
            // Compared with the stored text, not the shown one: "" to "English" leaves the box
            // untouched and still counts as a change, so it is written and announced.
            const bool changes = std::string(stored) != chosen;
            // The extra step is added only when a box is expected, since RunProgramPreferences
            // also checks that the driver did not stall.
            if (changes)
                steps.push_back(test::AnswerMessageBox(&message));
            EXPECT_EQ(RunProgramPreferences(std::move(steps)), IDOK);
            EXPECT_EQ(shown, QString::fromLatin1(*stored != '\0' ? stored : "English"));
            EXPECT_EQ(StoredLanguage(), chosen);
            EXPECT_EQ(message, changes ? QStringLiteral("The language change will take effect after restart.")
                                       : QString());
        }
    }
}

TEST_F(OVQtPropertiesUIPageTest, CancelWritesNoLanguage)
{
    // Replaces the "English" written by SetUp, so that a language wrongly stored by Cancel would
    // differ from the old one.
    App().WriteProfileString("Language", "Language", "Deutsch");
    RunProgramPreferences({[](QWidget* modal) {
        LanguageBox(modal)->setCurrentText(QStringLiteral("English"));
        BoxButton(modal, QDialogButtonBox::Cancel)->click();
    }});
    EXPECT_EQ(StoredLanguage(), "Deutsch");
}

} // namespace
} // namespace ov
