// The save dialog: the names of the store listed, a blank name keeping the
// dialog open, the name trimmed; the caller's save steps writing the
// template under it (a listed name replaced, spaces stored as "_").

#include "Dialogs/Templates/SaveTemplateDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Dialogs/TemplateTestSupport.h"
#include "Dialogs/Templates/DrumSetTemplateDialogs.h"
#include "Dialogs/Templates/TabTemplateDialogs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;
using test::TemplateFilesFixture;

// Drives the save dialog through its combo box, first on its own and then through SaveTabTemplate
// and SaveDrumSetTemplate, which open it for their callers. The steps type into the combo box's
// line edit with TypeTemplateName and press OK or Cancel. What was saved is then checked from
// outside: the tab templates as the bytes of the user's file, the drum sets by loading the table
// again.
class SaveTemplateDlgTest : public TemplateFilesFixture {};

void TypeTemplateName(QWidget* modal, const char* text)
{
    ProgramDialogsFixture::Child<QComboBox>(modal, "newTemplateName")->lineEdit()->setText(text);
}

TEST_F(SaveTemplateDlgTest, ABlankNameKeepsTheDialogOpenAndANameIsTrimmed)
{
    CCustTabSaveTemplateDlg dialog;
    int listed = 0;
    bool stillOpen = false;
    ModalDriver driver({ [&](QWidget* modal) {
        // Counted before anything is typed: the 16 expected below are the names offered at the
        // start.
        listed = ProgramDialogsFixture::Child<QComboBox>(modal, "newTemplateName")->count();
        TypeTemplateName(modal, "   ");
        ProgramDialogsFixture::Ok(modal);
        // The step goes on after OK, so the dialog's visibility tells whether the blank name was
        // refused. The second OK, with " x ", is the one that ends the modal call.
        stillOpen = modal->isVisible();
        TypeTemplateName(modal, " x ");
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(listed, 16);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog.m_strName, CString("x"));
}

TEST_F(SaveTemplateDlgTest, TheCallersSaveSteps)
{
    CString name;
    {
        // The inner block ends this driver's life before the next one is set up for the cancelled
        // save.
        ModalDriver driver({ [](QWidget* modal) {
            TypeTemplateName(modal, "My Tuning");
            ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_TRUE(SaveTabTemplate(nullptr, { 67, 62, 57, 52 }, &name));
    }
    EXPECT_EQ(name, CString("My Tuning"));
    // The record holds the name, the number of notes and the notes: four notes give "4 67 62 57
    // 52".
    EXPECT_EQ(ReadUserFile(kTabTemplatesFileName), QByteArray("My_Tuning 4 67 62 57 52\n"));
    {
        ModalDriver driver({ [](QWidget* modal) { ProgramDialogsFixture::Cancel(modal); } });
        // The note 1 would show up in the file if a cancelled save still wrote; the bytes compared
        // below are those of the first save.
        EXPECT_FALSE(SaveTabTemplate(nullptr, { 1 }));
    }
    EXPECT_EQ(ReadUserFile(kTabTemplatesFileName), QByteArray("My_Tuning 4 67 62 57 52\n"));

    // Drum sets: the first save writes "<default>" too; saving under a
    // listed name replaces it, and the next chooser lists it once.
    CDrumMap map;
    map.SetKey(5, CDrumMap::kFirstPosition + 3, 42);
    // Round 0 is offered "<default>" alone and saves "rock kit"; round 1 is offered both and saves
    // the same name again. The table therefore ends with 2 entries, not 3.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> listed;
        ModalDriver driver({ [&](QWidget* modal) {
            auto* combo = ProgramDialogsFixture::Child<QComboBox>(modal, "newTemplateName");
            for (int index = 0; index < combo->count(); ++index)
                listed.push_back(combo->itemText(index).toStdString());
            TypeTemplateName(modal, "rock kit");
            ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_TRUE(SaveDrumSetTemplate(nullptr, map));
        EXPECT_EQ(listed, round == 0 ? std::vector<std::string>{ "<default>" }
                                     : (std::vector<std::string>{ "<default>", "rock kit" }));
    }
    CDrumSetTemplateMap table;
    LoadDrumSetTemplates(table);
    ASSERT_EQ(table.size(), 2u);
    // The table is looked up by the name with its space, while the entry keeps the stored form
    // with an underscore.
    EXPECT_EQ(table.at("rock kit").storedName, CString("rock_kit"));
    EXPECT_TRUE(table.at("rock kit").map.Equals(map));
}

} // namespace
} // namespace ov
