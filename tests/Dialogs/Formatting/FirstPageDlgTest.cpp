// The Header dialog: a first character typed into an empty field ticks its
// box and emptying it again leaves the box ticked; the font dialog changes
// a text's font and colour only when accepted, the colour dialog its
// colour only.

#include "Dialogs/Formatting/FirstPageDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Mac/MacMFC/Dialogs/ColorDialog.h"
#include "Mac/MacMFC/Dialogs/FontDialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// A COLORREF keeps red in its lowest byte and blue in its third, the reverse of the usual RRGGBB
// notation, so 0x0000FF is red.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

LOGFONT Font(const char* face, LONG height)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    // The struct starts zeroed and one byte less than the array is copied, so the name stays
    // terminated even when it is cut.
    std::strncpy(font.lfFaceName, face, sizeof(font.lfFaceName) - 1);
    return font;
}

// Ends a chooser the Header dialog opened as the user would.
void Close(QDialog* chooser, bool accept)
{
    // Uses QDialog's own slots, so no chooser button has to be found by name.
    if (accept)
        chooser->accept();
    else
        chooser->reject();
}

TEST(FirstPageDlgTest, TheFirstCharacterTicksTheFieldsBoxAndEmptyingKeepsIt)
{
    CFirstPageDlg dialog;
    dialog.m_strTitle = "Sonata";
    // The title has text but an unticked box, so the test can tell whether replacing that text
    // ticks it.
    dialog.m_nShowTitle = 0;
    bool tickedAfterTyping = false;
    bool tickedAfterEmptying = false;
    // Starts as true, the failing value, so a step that did not run cannot pass.
    bool titleTicked = true;
    ModalDriver driver({ [&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "Header");
        auto* composer = ProgramDialogsFixture::Child<QLineEdit>(modal, "lineEditComposer");
        auto* box = ProgramDialogsFixture::Child<QCheckBox>(modal, "checkBoxComposer");
        ASSERT_FALSE(box->isChecked());
        // From empty to one character is the change that ticks the box; the later "Bach" and the
        // clear leave it as it is.
        composer->setText("B");
        tickedAfterTyping = box->isChecked();
        composer->setText("Bach");
        composer->clear();
        tickedAfterEmptying = box->isChecked();
        // A longer text put into a field at once is no first character.
        ProgramDialogsFixture::Child<QLineEdit>(modal, "lineEditTitle")->setText("Partita");
        titleTicked = ProgramDialogsFixture::Child<QCheckBox>(modal, "checkBoxTitle")->isChecked();
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(tickedAfterTyping);
    EXPECT_TRUE(tickedAfterEmptying);
    EXPECT_FALSE(titleTicked);
    EXPECT_EQ(dialog.m_nShowComposer, 1);
    EXPECT_EQ(dialog.m_nShowTitle, 0);
    // Nothing in this test sets this member, so the 1 comes from the dialog itself.
    EXPECT_EQ(dialog.m_nShowPartName, 1);
    EXPECT_EQ(dialog.m_strTitle, "Partita");
    // The box and the text are kept apart: the composer ends ticked with an empty text.
    EXPECT_TRUE(dialog.m_strComposer.IsEmpty());
}

TEST(FirstPageDlgTest, TheFontDialogChangesFontAndColourOnlyWhenAccepted)
{
    for (const bool accept : { false, true }) {
        SCOPED_TRACE(accept);
        CFirstPageDlg dialog;
        // A negative height in a LOGFONT asks for the character height and not the cell height.
        dialog.m_titleFont = Font("DejaVu Sans", -20);
        dialog.m_titleColor = kRed;
        // The button opens the chooser as a second modal window, which the next step handles; the
        // last step is back on the Header dialog.
        ModalDriver driver({ [](QWidget* modal) { ProgramDialogsFixture::Tick(modal, "btnTitleFont"); },
                             [accept](QWidget* modal) {
                                 auto* chooser = qobject_cast<CFontDialog*>(modal);
                                 ASSERT_NE(chooser, nullptr);
                                 EXPECT_EQ(chooser->m_cf.rgbColors, kRed);
                                 // Masked before the comparison, so the chooser may carry further
                                 // flags.
                                 EXPECT_EQ(chooser->m_cf.Flags & 0x40101u, 0x40101u);
                                 QFont chosen("DejaVu Serif");
                                 chosen.setPointSize(30);
                                 chooser->setCurrentFont(chosen);
                                 // The colour travels in the chooser's m_cf and not in the QFont.
                                 // It is changed in both runs, so the rejected run shows that the
                                 // change is dropped.
                                 chooser->m_cf.rgbColors = kBlue;
                                 Close(chooser, accept);
                             },
                             [](QWidget* modal) { ProgramDialogsFixture::Ok(modal); } });
        // The Header dialog itself ends with OK in both runs, so a kept font or colour can only be
        // due to the rejected chooser.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(std::string(dialog.m_titleFont.lfFaceName), accept ? "DejaVu Serif" : "DejaVu Sans");
        EXPECT_EQ(dialog.m_titleColor, accept ? kBlue : kRed);
        // The composer's font stays empty, so the title's button has touched the title alone.
        EXPECT_EQ(std::string(dialog.m_composerFont.lfFaceName), "");
    }
}

TEST(FirstPageDlgTest, TheColourDialogChangesTheComposersColour)
{
    for (const bool accept : { false, true }) {
        SCOPED_TRACE(accept);
        CFirstPageDlg dialog;
        dialog.m_composerColor = kRed;
        ModalDriver driver({ [](QWidget* modal) { ProgramDialogsFixture::Tick(modal, "btnComposerColor"); },
                             [accept](QWidget* modal) {
                                 auto* chooser = qobject_cast<QColorDialog*>(modal);
                                 ASSERT_NE(chooser, nullptr);
                                 // The red COLORREF has to arrive as red in Qt's order. The blue
                                 // chosen below makes the way back, from QColor(0, 0, 255) to
                                 // 0xFF0000; swapped bytes would fail either check.
                                 EXPECT_EQ(chooser->currentColor(), QColor(255, 0, 0));
                                 chooser->setCurrentColor(QColor(0, 0, 255));
                                 Close(chooser, accept);
                             },
                             [](QWidget* modal) { ProgramDialogsFixture::Ok(modal); } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(dialog.m_composerColor, accept ? kBlue : kRed);
        // The title's colour was not set here and must not follow the composer's.
        EXPECT_EQ(dialog.m_titleColor, 0u);
    }
}

} // namespace
} // namespace ov
