/*
 * Checks that the language on show in the settings dialog is written to the profile whichever way
 * the dialog is left. Each case stores a language, runs the dialog with a step that notes the
 * shown entry, picks another and leaves, and then reads the profile again. The profile belongs to
 * the application and is shared by the cases, so each one writes its own start value first.
 */
#include "UI/LanguageSettingsDlg.h"

#include "LanguageManager.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

namespace ov {
namespace {

enum class EExit { Ok, Close, Escape };

// Records the shown language, shows the other one and leaves the dialog.
test::ModalDriver::Step ShowAndLeave(const QString& shown, QString* before, EExit exit)
{
    // The step writes through before while DoModal runs, so the string it points to must outlive
    // that call.
    return [shown, before, exit](QWidget* modal) {
        auto* combo = modal->findChild<QComboBox*>("comboBox");
        ASSERT_NE(combo, nullptr);
        *before = combo->currentText();
        combo->setCurrentText(shown);
        switch (exit) {
        case EExit::Ok:
            modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
            break;
        case EExit::Close:
            modal->close();
            break;
        case EExit::Escape: {
            // Sent straight to the dialog's widget, so it doesn't depend on which widget has the
            // focus.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &press);
            break;
        }
        }
    };
}

TEST(LanguageSettingsDlgTest, EveryWayOutStoresTheShownLanguage)
{
    LanguageManager manager(*AfxGetApp());
    struct Case {
        const char* stored;
        const char* shownFirst;
        const char* chosen;
        EExit exit;
    };
    // In the last row the stored "english" is shown as "English", and leaving by Escape writes it
    // back in that spelling.
    const Case cases[] = {
        {"", "English", "Deutsch", EExit::Ok},
        {"Deutsch", "Deutsch", "English", EExit::Close},
        {"English", "English", "Deutsch", EExit::Escape},
        {"english", "English", "English", EExit::Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        AfxGetApp()->WriteProfileString("Language", "Language", c.stored);
        CLanguageSettingsDlg dialog(manager);
        QString before;
        test::ModalDriver driver({ShowAndLeave(c.chosen, &before, c.exit)});
        dialog.DoModal();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        EXPECT_EQ(before, c.shownFirst);
        EXPECT_EQ(AfxGetApp()->GetProfileString("Language", "Language", ""), CString(c.chosen));
    }
    // Puts a fixed language back, so that the last case's value doesn't carry over to later tests.
    AfxGetApp()->WriteProfileString("Language", "Language", "English");
}

} // namespace
} // namespace ov
