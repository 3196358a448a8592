// The template choosers: the names listed in byte order, OK untouched
// choosing the first, Cancel choosing nothing, an empty store an empty
// name, and the caller's load steps copying the chosen template.

#include "Dialogs/Templates/LoadTemplateDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Dialogs/TemplateTestSupport.h"
#include "Dialogs/Templates/DrumSetTemplateDialogs.h"
#include "Dialogs/Templates/TabTemplateDialogs.h"

#include <QtWidgets/QComboBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;
using test::TemplateFilesFixture;

// Checks the dialogs that pick a stored tuning or drum set, and the helper functions that run them
// and copy the choice to the caller. Each dialog blocks while a driver script reads its combo box
// or presses a button. The stores are files that the tests write or remove before a chooser opens.
class LoadTemplateDlgTest : public TemplateFilesFixture {};

std::vector<std::string> ChooserNames(QWidget* modal)
{
    std::vector<std::string> names;
    auto* combo = ProgramDialogsFixture::Child<QComboBox>(modal, "templateCombo");
    for (int index = 0; index < combo->count(); ++index)
        names.push_back(combo->itemText(index).toStdString());
    return names;
}

TEST_F(LoadTemplateDlgTest, TuningsInByteOrderAndTheFirstByDefault)
{
    std::vector<std::string> listed;
    std::string windowTitle;
    CCustTabLoadTemplateDlg dialog;
    // The script leaves the combo box alone, so the name handed back is the one selected at
    // opening.
    ModalDriver driver({ [&](QWidget* modal) {
        listed = ChooserNames(modal);
        windowTitle = modal->windowTitle().toStdString();
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(windowTitle, "Select template to load");
    ASSERT_EQ(listed.size(), 16u);
    // "C6 6", "C6 8" and "C6/" differ at the third or fourth byte: a space (0x20) sorts before a
    // slash (0x2F), and 6 before 8.
    EXPECT_EQ(listed[1], "C6 8-string lap");
    EXPECT_EQ(listed[2], "C6/Am7 6-string lap") << "a space before a slash";
    EXPECT_EQ(dialog.m_strName, CString("C6 6-string lap"));
    EXPECT_EQ(dialog.GetTemplates().size(), 16u);
}

TEST_F(LoadTemplateDlgTest, TheCallersLoadSteps)
{
    STabTemplate chosen;
    {
        ModalDriver driver({ [](QWidget* modal) {
            // Entry 4 is not the default choice, so the copied tuning must come from the
            // selection.
            ProgramDialogsFixture::Child<QComboBox>(modal, "templateCombo")->setCurrentIndex(4);
            ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_TRUE(ChooseTabTemplate(nullptr, chosen));
    }
    EXPECT_EQ(chosen.fileName, CString("DADGAD"));
    EXPECT_EQ(chosen.notes, (std::vector<int>{ 74, 69, 67, 62, 57, 50 }));
    {
        // Starts without notes, so anything written to it despite Cancel would show.
        STabTemplate untouched;
        ModalDriver driver({ [](QWidget* modal) { ProgramDialogsFixture::Cancel(modal); } });
        EXPECT_FALSE(ChooseTabTemplate(nullptr, untouched));
        EXPECT_TRUE(untouched.notes.empty());
    }
    // An empty drum-set store lists nothing and hands back no name.
    WriteUserFile(kDrumSetTemplatesFileName, "0\n5\n25\n");
    CDrumSetLoadTemplateDlg empty;
    // The placeholder entry makes an empty list afterwards prove that the script ran and found no
    // names.
    std::vector<std::string> listed{ "?" };
    {
        ModalDriver driver({ [&](QWidget* modal) {
            listed = ChooserNames(modal);
            ProgramDialogsFixture::Ok(modal);
        } });
        EXPECT_EQ(empty.DoModal(), IDOK);
    }
    EXPECT_TRUE(listed.empty());
    EXPECT_TRUE(empty.m_strName.IsEmpty());
    // A missing store offers "<default>" with the default map.
    Remove();
    CDrumMap map = CDrumMap();
    // The map is edited before the choice and must equal a fresh one after it, so loading replaces
    // what the caller's map held.
    map.SetKey(5, CDrumMap::kFirstPosition, 0);
    ModalDriver driver({ [](QWidget* modal) { ProgramDialogsFixture::Ok(modal); } });
    EXPECT_TRUE(ChooseDrumSetTemplate(nullptr, map));
    EXPECT_TRUE(map.Equals(CDrumMap()));
}

} // namespace
} // namespace ov
