// The SoundFont library dialog: Reset is stored at once, Add and Remove
// only by OK.

#include "MIDI/Dialogs/FluidSynthSoundfontsLibraryDlg.h"

#include "MIDI/NativeSounds/FluidSynthTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace ov {
namespace {

// The stored library starts with two paths, and the chosen file makes a third. Removing the first
// row therefore leaves a string that no other sequence of these steps gives.
class FluidSynthSoundfontsLibraryDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_chosen = m_folder.filePath("Strings.sf2");
        // An empty file is enough here. It gives the file dialog an existing path to accept, and
        // the temporary QFile closes it at the end of the statement.
        QFile(m_chosen).open(QIODevice::WriteOnly);
        m_settings.Get().SetString(kSoundfontLibraryId, "/fonts/A.sf2;/fonts/B.sf2");
    }
    std::string Library() { return m_settings.Get().GetString(kSoundfontLibraryId).ToStdString(); }
    static void Click(QWidget* modal, const char* button) { modal->findChild<QPushButton*>(button)->click(); }
    static void Box(QWidget* modal, QDialogButtonBox::StandardButton which)
    {
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
    }
    // Steps that add the chosen file and remove the first row.
    std::vector<test::ModalDriver::Step> AddAndRemove(QDialogButtonBox::StandardButton end)
    {
        // The click in the first step opens a file dialog, so the second step gets that dialog as
        // its modal. The third gets the library dialog again once the file dialog has been
        // accepted.
        return {
            [](QWidget* modal) { Click(modal, "btnAddSoundfont"); },
            [this](QWidget* modal) {
                auto* files = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(files, nullptr);
                EXPECT_TRUE(files->nameFilters().contains(QStringLiteral("Soundfont (*.sf2)")));
                files->findChild<QLineEdit*>("fileNameEdit")->setText(m_chosen);
                // QFileDialog declares accept() protected, so the call goes through QDialog, where
                // it is public.
                static_cast<QDialog*>(files)->accept();
            },
            [end](QWidget* modal) {
                auto* list = modal->findChild<QListWidget*>("listWidgetSoundfonts");
                // A, B and the added file make three rows. Row 0 is A, so B and the added file
                // remain, in that order.
                EXPECT_EQ(list->count(), 3);
                list->setCurrentRow(0);
                Click(modal, "btnRemoveSoundfont");
                Box(modal, end);
            },
        };
    }

    test::ScopedSynthesizerSettings m_settings;
    QTemporaryDir m_folder;
    QString m_chosen;
};

TEST_F(FluidSynthSoundfontsLibraryDlgTest, ResetIsStoredAtOnceAndSurvivesCancel)
{
    CFluidSynthSoundfontsLibraryDlg dialog;
    test::ModalDriver driver({ [](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Soundfonts Library"));
        Click(modal, "btnDefault");
        auto* list = modal->findChild<QListWidget*>("listWidgetSoundfonts");
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("FluidR3_GM.sf2"));
        Box(modal, QDialogButtonBox::Cancel);
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    // The expected text comes from a manager reset in the same way, so the test follows whatever
    // the built-in list holds.
    CFluidSynthSoundfontsManager builtIn(kSoundfontLibraryId);
    builtIn.ResetToBuiltIn();
    EXPECT_EQ(Library(), builtIn.Format());
}

TEST_F(FluidSynthSoundfontsLibraryDlgTest, AddAndRemoveAreStoredOnlyByOk)
{
    CFluidSynthSoundfontsLibraryDlg dialog;
    {
        test::ModalDriver driver(AddAndRemove(QDialogButtonBox::Cancel));
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
    }
    EXPECT_EQ(Library(), "/fonts/A.sf2;/fonts/B.sf2");
    {
        // The same dialog object runs again. Had the cancelled edits stayed in it, A would be gone
        // already and row 0 would be B, which the final string would show.
        test::ModalDriver driver(AddAndRemove(QDialogButtonBox::Ok));
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(Library(), "/fonts/B.sf2;" + m_chosen.toStdString());
}

} // namespace
} // namespace ov
