// The custom tablature dialog: a fresh tuning's six strings and template
// name, the name following the notes after the timer, rows shown and hidden
// by the count (hidden notes kept), a template loaded over more strings,
// and a tuning saved under a name with spaces.

#include "Dialogs/Templates/CustTabDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Dialogs/TemplateTestSupport.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;
using test::TemplateFilesFixture;

// Runs the tuning dialog modally and works its controls from ModalDriver steps, one step per
// window in the order the windows open. A click that opens a template window returns once that
// window's step has closed it, so the lines after the click see the outcome. The free helpers read
// the string boxes and the name label as plain text for comparison. What the dialog keeps is
// checked in its m_tuning after DoModal, and saved templates in the user's file, which the fixture
// removes around each test.
class CustTabDlgTest : public TemplateFilesFixture {};

QComboBox* StringList(QWidget* modal, int string)
{
    return ProgramDialogsFixture::Child<QComboBox>(modal, ("cmbString" + std::to_string(string)).c_str());
}

// The note names of the strings shown, string 1 first.
std::vector<std::string> StringsShown(QWidget* modal)
{
    std::vector<std::string> shown;
    for (int string = 1; string <= 20; ++string) {
        // isHidden tells whether the box itself was hidden, whatever the state of its parents, so
        // it follows the string count alone.
        if (!StringList(modal, string)->isHidden())
            shown.push_back(StringList(modal, string)->currentText().toStdString());
    }
    return shown;
}

std::string TuningName(QWidget* modal)
{
    return ProgramDialogsFixture::Child<QLabel>(modal, "name")->text().toStdString();
}

TEST_F(CustTabDlgTest, AFreshTuningItsNameAndTheTimer)
{
    CCustTabDlg dialog;
    std::vector<std::string> opened;
    std::string name;
    std::string beforeTimer;
    std::string afterTimer;
    std::vector<std::string> eight;
    ModalDriver driver({ [&](QWidget* modal) {
        opened = StringsShown(modal);
        name = TuningName(modal);
        // The list runs downwards from note 127, so note 77 is at index 50, shown as "F-6", one
        // above the "E-6" the string opened with.
        StringList(modal, 1)->setCurrentIndex(127 - 77);
        beforeTimer = TuningName(modal);
        // Called directly, so the test need not wait for the timer to run out.
        dialog.OnTimer(CCustTabDlg::kNameTimer);
        afterTimer = TuningName(modal);
        // Raising the count from 6 to 8 uncovers strings 7 and 8, which show "E-5" without having
        // been set.
        ProgramDialogsFixture::Child<QSpinBox>(modal, "numStringsUpdown")->setValue(8);
        eight = StringsShown(modal);
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(opened, (std::vector<std::string>{ "E-6", "B-5", "G-5", "D-5", "A-4", "E-4" }));
    EXPECT_EQ(name, "Standard 6-string");
    EXPECT_EQ(beforeTimer, "Standard 6-string") << "the name waits for the timer";
    // No template has F-6 on its first string, so the name becomes empty.
    EXPECT_EQ(afterTimer, "");
    EXPECT_EQ(eight, (std::vector<std::string>{ "F-6", "B-5", "G-5", "D-5", "A-4", "E-4", "E-5", "E-5" }));
    EXPECT_EQ(dialog.m_tuning.stringCount, 8);
    EXPECT_EQ(dialog.m_tuning.notes[0], 77);
}

TEST_F(CustTabDlgTest, ATemplateLoadedOverMoreStringsKeepsTheHiddenNotes)
{
    CCustTabDlg dialog;
    dialog.m_tuning.stringCount = 10;
    // String 9 is shown while the count is 10 and hidden once a six-string template is loaded.
    dialog.m_tuning.notes[8] = 40;
    std::vector<std::string> loaded;
    std::string name;
    ModalDriver driver({ [&](QWidget* modal) {
                            // The chooser's step runs inside this click, so the template is
                            // already in place when the next line reads the strings.
                            ProgramDialogsFixture::Child<QPushButton>(modal, "loadTemplate")->click();
                            loaded = StringsShown(modal);
                            name = TuningName(modal);
                            ProgramDialogsFixture::Cancel(modal);
                        },
                         [](QWidget* chooser) {
                             auto* combo = ProgramDialogsFixture::Child<QComboBox>(chooser, "templateCombo");
                             combo->setCurrentIndex(combo->findText("Open \"G\" 6-string"));
                             ProgramDialogsFixture::Ok(chooser);
                         } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(loaded, (std::vector<std::string>{ "D-6", "B-5", "G-5", "D-5", "G-4", "D-4" }));
    EXPECT_EQ(name, "Open \"G\" 6-string");
    EXPECT_EQ(dialog.m_tuning.notes[8], 40) << "a hidden string keeps its note";
}

TEST_F(CustTabDlgTest, SavingUnderANameWithSpaces)
{
    CCustTabDlg dialog;
    dialog.m_tuning.stringCount = 4;
    // Only the first four notes belong to the tuning; the sixteen values of 64 must not appear in
    // the saved line.
    dialog.m_tuning.notes = { 67, 62, 57, 52, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64 };
    std::vector<std::string> listed;
    ModalDriver driver({ [&](QWidget* modal) {
                            ProgramDialogsFixture::Child<QPushButton>(modal, "saveAsTemplate")->click();
                            // Reopening the list in the same dialog shows that the new template is
                            // offered at once, not just after a restart.
                            ProgramDialogsFixture::Child<QPushButton>(modal, "loadTemplate")->click();
                            ProgramDialogsFixture::Ok(modal);
                        },
                         [](QWidget* save) {
                             ProgramDialogsFixture::Child<QComboBox>(save, "newTemplateName")
                                 ->lineEdit()
                                 ->setText("My Tuning");
                             ProgramDialogsFixture::Ok(save);
                         },
                         [&](QWidget* chooser) {
                             auto* combo = ProgramDialogsFixture::Child<QComboBox>(chooser, "templateCombo");
                             for (int index = 0; index < combo->count(); ++index)
                                 listed.push_back(combo->itemText(index).toStdString());
                             ProgramDialogsFixture::Cancel(chooser);
                         } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Spaces separate the fields of a line, so the name's own space is stored as an underscore.
    // The file holds this template alone, although the chooser lists 17.
    EXPECT_EQ(ReadUserFile(kTabTemplatesFileName), QByteArray("My_Tuning 4 67 62 57 52\n"));
    // Stops the test on a wrong count, as listed[8] would otherwise read past the end of a short
    // list.
    ASSERT_EQ(listed.size(), 17u);
    EXPECT_EQ(listed[8], "My Tuning");
}

} // namespace
} // namespace ov
