// The colour, font and print dialogs in the MFC calling convention.

#include "Mac/MacMFC/Dialogs/ColorDialog.h"
#include "Mac/MacMFC/Dialogs/FontDialog.h"
#include "Mac/MacMFC/Dialogs/PrintDialog.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace ov {
namespace {

using test::ModalDriver;

// A colour value given to the dialog and the colour its Qt dialog should start with.
struct ColorCase {
    COLORREF initial;
    QColor shown;
};

// Red is the lowest byte, so 0x00804020 shows red 0x20, green 0x40 and blue 0x80. The top byte
// holds 255 minus the alpha: 0x7F is 127, which gives an alpha of 128. It has to survive the way
// back as well.
TEST(ColorDialogTest, ColoursTravelAsWindowsColourValues)
{
    const ColorCase cases[] = {
        {0x000000FF, QColor(255, 0, 0, 255)},
        {0x00804020, QColor(0x20, 0x40, 0x80, 255)},
        {0x7F00FF00, QColor(0, 255, 0, 128)},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.initial);
        CColorDialog dialog(c.initial);
        QColor shown;
        // DoModal does not return until the dialog closes, so the driver that will answer it has
        // to exist before the call.
        ModalDriver driver({[&](QWidget* modal) {
            shown = static_cast<QColorDialog*>(modal)->currentColor();
            static_cast<QDialog*>(modal)->accept();
        }});
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(dialog.GetColor(), c.initial) << "accepted unchanged, the value comes back";
    }
}

TEST(ColorDialogTest, ACancelledDialogAnswersCancel)
{
    CColorDialog dialog(0x00FF0000);
    ModalDriver driver({[](QWidget* modal) {
        // A new colour is picked before the rejection, so the dialog is left by cancelling with a
        // change pending.
        static_cast<QColorDialog*>(modal)->setCurrentColor(Qt::green);
        static_cast<QDialog*>(modal)->reject();
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

LOGFONT MakeLogFont(const char* face, LONG height)
{
    LOGFONT record{};
    // A negative height in a LOGFONT gives the character height, a positive one the cell height.
    record.lfHeight = height;
    record.lfWeight = 400;
    // The record starts zeroed and the copy stops one byte short of the array, so even a face name
    // that is too long stays terminated.
    std::strncpy(record.lfFaceName, face, sizeof(record.lfFaceName) - 1);
    return record;
}

TEST(FontDialogTest, TheChosenFontGoesToTheCallersRecord)
{
    LOGFONT caller = MakeLogFont("DejaVu Sans", -20);
    // The dialog keeps the caller's pointer rather than a copy, so the record must live until
    // DoModal has returned.
    CFontDialog dialog(&caller);
    EXPECT_EQ(dialog.m_cf.lpLogFont, &caller);
    EXPECT_EQ(dialog.m_cf.Flags & (CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK), CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK);
    EXPECT_EQ(dialog.m_cf.lStructSize, 104u);
    EXPECT_STREQ(dialog.GetRuntimeClass()->m_lpszClassName, "CFontDialog");
    QString startFamily;
    ModalDriver driver({[&](QWidget* modal) {
        auto* fonts = static_cast<QFontDialog*>(modal);
        startFamily = fonts->currentFont().family();
        // Family and weight both differ from the initial font; bold has to come back as weight 700
        // instead of 400.
        QFont chosen("Liberation Serif");
        chosen.setBold(true);
        chosen.setPointSize(14);
        fonts->setCurrentFont(chosen);
        fonts->accept();
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(startFamily, QStringLiteral("DejaVu Sans"));
    EXPECT_STREQ(caller.lfFaceName, "Liberation Serif");
    EXPECT_EQ(caller.lfWeight, 700);
    EXPECT_STREQ(dialog.m_lf.lfFaceName, "DejaVu Sans") << "the dialog's own copy is the initial font";
}

TEST(FontDialogTest, WithoutInitialFontTheDialogsOwnRecordTakesIt)
{
    CFontDialog dialog;
    // With no record from the caller, the pointer leads to the dialog's own m_lf, which then
    // receives the choice.
    EXPECT_EQ(dialog.m_cf.lpLogFont, &dialog.m_lf);
    ModalDriver driver({[](QWidget* modal) {
        static_cast<QFontDialog*>(modal)->setCurrentFont(QFont("Liberation Sans"));
        static_cast<QFontDialog*>(modal)->accept();
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_lf.lfFaceName, "Liberation Sans");
}

TEST(FontDialogTest, ClosingTheRunningDialogCancelsIt)
{
    LOGFONT caller = MakeLogFont("DejaVu Sans", -12);
    CFontDialog dialog(&caller);
    // The close request comes from inside the running modal loop, and DoModal must then answer as
    // for a cancel.
    ModalDriver driver({[](QWidget*) { EXPECT_TRUE(CFontDialog::CloseRunning()); }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(caller.lfFaceName, "DejaVu Sans") << "a cancelled dialog leaves the record alone";
    EXPECT_TRUE(CFontDialog::CloseRunning()) << "nothing running: nothing to close";
}

TEST(PrintDialogTest, ThePrintDialogKeepsItsRecordAndShowsNothing)
{
    CPrintDialog print(FALSE, 0x200);
    // No driver is needed, because DoModal returns 0 at once without showing a dialog.
    EXPECT_EQ(print.DoModal(), 0);
    EXPECT_EQ(print.GetDialogId(), 28680);
    EXPECT_EQ(print.m_pd.lStructSize, 120u);
    // The 0x200 passed in does not turn up in the record; a dialog that is not for setup has
    // PD_RETURNDC beside the two hook flags.
    EXPECT_EQ(print.m_pd.Flags, PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_RETURNDC);
    EXPECT_STREQ(print.GetRuntimeClass()->m_lpszClassName, "CPrintDialog");

    CPrintDialog setup(TRUE, 0x14000C);
    EXPECT_EQ(setup.GetDialogId(), 28681);
    // The setup dialog keeps the flags it was given and adds the hooks and PD_PRINTSETUP, but not
    // PD_RETURNDC.
    EXPECT_EQ(setup.m_pd.Flags, 0x14000Cu | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_PRINTSETUP);

    // The caller owns the returned dialog. It refers to the record inside print, so print has to
    // outlive it; being declared later, attached is destroyed first.
    const std::unique_ptr<CPrintDialog> attached(print.AttachOnSetup());
    EXPECT_EQ(&attached->GetPrintRecord(), &print.m_pd) << "the setup dialog shares the record";
    EXPECT_EQ(attached->GetDialogId(), 28681);
    print.SendMessage(WM_COMMAND, 1024);
}

} // namespace
} // namespace ov
