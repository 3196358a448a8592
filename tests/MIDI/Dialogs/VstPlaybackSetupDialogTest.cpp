// "VST Playback Setup" and the VST page: rows moved within bounds, whole
// records written by Add and OK, and the page's Add refusing what is no
// valid instrument with a message box.

#include "MIDI/Dialogs/VstPlaybackSetupDialog.h"

#include "MIDI/NativeSounds/Vst/VstPluginsManageWidget.h"
#include "MIDI/NativeSounds/Vst/VstTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::ModalDriver;
using test::VstPluginPath;

// Reads the list as the open dialog shows it, from top to bottom, so a test can compare the order
// on screen with the setting that OK writes. The dialog must hold a QListWidget with the object
// name "listWidget".
QStringList Rows(QWidget* modal)
{
    auto* list = modal->findChild<QListWidget*>("listWidget");
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    return rows;
}

// Finds the button by object name. click() runs the connected slots before it returns, and does
// nothing on a disabled button.
void Click(QWidget* modal, const char* name)
{
    modal->findChild<QPushButton*>(name)->click();
}

void SetRow(QWidget* modal, int row)
{
    modal->findChild<QListWidget*>("listWidget")->setCurrentRow(row);
}

class VstPlaybackSetupDialogTest : public testing::Test {
protected:
    std::string InUse() { return m_settings.Get().GetString(kVstPluginsInUseId).ToStdString(); }

    test::ScopedVstSettings m_settings;
};

TEST_F(VstPlaybackSetupDialogTest, MovesStayWithinTheListAndOkWritesTheRows)
{
    m_settings.SetInUse("A|a.so|3;B|b.so|2;C|c.so|2");
    CVstPlaybackSetupDialog dialog;
    // The handler is handed over before DoModal because that call does not return until the dialog
    // is closed, which the handler's last step does.
    ModalDriver driver({ [](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("VST Playback Setup"));
        const QStringList loaded = Rows(modal);
        EXPECT_EQ(loaded, QStringList({ "A|a.so|3", "B|b.so|2", "C|c.so|2" }));
        // Row 0 has nothing above it and row 2 nothing below it, so both clicks must leave the
        // order as loaded.
        SetRow(modal, 0);
        Click(modal, "btnMoveUp");
        SetRow(modal, 2);
        Click(modal, "btnMoveDown");
        EXPECT_EQ(Rows(modal), loaded);
        // Row 2 is still selected, so C trades places with B, giving A, C, B, and the selection
        // follows C to row 1. Removing row 0 then takes A away and leaves C, B.
        Click(modal, "btnMoveUp");
        EXPECT_EQ(modal->findChild<QListWidget*>("listWidget")->currentRow(), 1);
        SetRow(modal, 0);
        Click(modal, "btnRemove");
        EXPECT_EQ(Rows(modal), QStringList({ "C|c.so|2", "B|b.so|2" }));
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(InUse(), "C|c.so|2;B|b.so|2");
}

TEST_F(VstPlaybackSetupDialogTest, AddWritesTheWholeRecordAndCancelWritesNothing)
{
    m_settings.SetInUse("A|a.so|3");
    CVstPlaybackSetupDialog dialog;
    const QString chosen = QString::fromStdString(VstPluginPath("TestVstMono"));
    // The handlers run in turn: the first click on Add opens the file dialog that the second one
    // fills in, and the third meets the setup dialog again with the new row.
    ModalDriver driver({
        [](QWidget* modal) { Click(modal, "btnAdd"); },
        [&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            EXPECT_TRUE(files->nameFilters().contains(QStringLiteral("VST plugins (*.so)")));
            files->findChild<QLineEdit*>("fileNameEdit")->setText(chosen);
            // QFileDialog::accept is protected while QDialog::accept is public and virtual, so the
            // call through the base class still runs the file dialog's own version.
            static_cast<QDialog*>(files)->accept();
        },
        [&](QWidget* modal) {
            EXPECT_EQ(Rows(modal), QStringList({ "A|a.so|3", "Mono|" + chosen + "|2" }));
            modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(InUse(), "A|a.so|3");
}

TEST_F(VstPlaybackSetupDialogTest, ThePageAddsInstrumentsAndRefusesOthersWithAMessage)
{
    CVstPluginsManageWidget page;
    page.Load();
    page.AddPluginPath(CString(VstPluginPath("TestVstInstrument")));
    EXPECT_EQ(page.GetLibrary().GetCount(), 1);
    // Stays false if no message box opens, so a silent refusal fails the test as well.
    bool told = false;
    ModalDriver driver({ [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        told = box->text().contains("Only valid VST instrument plug-ins are accepted.");
        box->button(QMessageBox::Ok)->click();
    } });
    page.AddPluginPath(CString(VstPluginPath("TestVstEffect")));
    EXPECT_TRUE(told);
    EXPECT_EQ(page.GetLibrary().GetCount(), 1);

    // The entry is selected before Apply. The same plug-in is then expected with a trailing 3 in
    // the in-use setting and a trailing 2 in the library setting.
    page.GetLibraryView()->setCurrentIndex(page.GetLibrary().index(0));
    page.Apply();
    EXPECT_EQ(m_settings.Get().GetString(kVstPluginsInUseId).ToStdString(),
              "Test Instrument|" + VstPluginPath("TestVstInstrument") + "|3");
    EXPECT_EQ(m_settings.Get().GetString(kVstPluginsLibraryId).ToStdString(),
              "Test Instrument|" + VstPluginPath("TestVstInstrument") + "|2");
}

} // namespace
} // namespace ov
