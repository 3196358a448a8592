// The Part Name dialog: the name comes back after OK and not after Cancel,
// and the line edit takes 64 characters, no more.

#include "Dialogs/PartNameDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"

#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

TEST(PartNameDlgTest, SixtyFourCharactersAndNoMore)
{
    // Exactly as long as the line edit allows; the second case adds one character to it.
    const std::string full(64, 'x');
    const struct {
        const char* name;
        std::string typed;
        bool ok;
        std::string result;
    } cases[] = {
        { "exactly 64", full, true, full },
        { "a 65th refused", full + "y", true, full },
        { "cancel keeps the preset", "Violin", false, "preset" },
    };
    // Each case runs a new dialog with the same preset, so no name is carried over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPartNameDlg dialog;
        dialog.m_strName = "preset";
        int maxLength = 0;
        ModalDriver driver({ [&](QWidget* modal) {
            auto* edit = ProgramDialogsFixture::Child<QLineEdit>(modal, "lineEdit");
            maxLength = edit->maxLength();
            // The selection makes the insertion replace "preset". Otherwise its six characters
            // would stay and leave room for 58 of the 64. The line edit cuts what goes beyond its
            // maximum length, so of the 65 characters the final "y" is lost.
            edit->selectAll();
            edit->insert(QString::fromStdString(c.typed));
            if (c.ok)
                ProgramDialogsFixture::Ok(modal);
            else
                ProgramDialogsFixture::Cancel(modal);
        } });
        EXPECT_EQ(dialog.DoModal(), c.ok ? IDOK : IDCANCEL);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(maxLength, 64);
        // After Cancel the member still holds "preset", although the edit showed "Violin".
        EXPECT_EQ(dialog.m_strName.ToStdString(), c.result);
    }
}

} // namespace
} // namespace ov
