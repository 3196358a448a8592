/*
 * Drives the rotation dialog through its real widgets and checks what ends up in its angle and
 * mode members. One test builds the dialog without running it; the others call DoModal, which
 * blocks, so their clicks and typing are handed beforehand to a ModalDriver as steps that act on
 * the open modal window. A driver therefore has to exist before DoModal is called.
 */
#include "ImageEditor/Editing/RotateDlg.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace ov {
namespace {

void Click(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    // Neither lookup is checked for null, so the dialog needs a button box that holds the
    // requested standard button.
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

TEST(RotateDlgTest, OpensWithFortyFiveDegreesAndExpand)
{
    CRotateDlg dialog;
    // Creates the widgets without a modal loop, so the initial state can be read straight away.
    ASSERT_TRUE(dialog.CreateFromId(CRotateDlg::IDD));
    QDialog* widget = dialog.GetDialogWidget();
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Rotate"));
    EXPECT_EQ(widget->findChild<QLineEdit*>()->text(), QStringLiteral("45.00"));
    EXPECT_TRUE(widget->findChild<QRadioButton*>(QStringLiteral("radioButtonExpand"))->isChecked());
    EXPECT_FALSE(widget->findChild<QRadioButton*>(QStringLiteral("radioButtonClip"))->isChecked());
}

TEST(RotateDlgTest, OkReturnsTheAngleAndTheMode)
{
    const struct {
        const char* text;
        bool clip;
        double angle;
        int mode;
    } cases[] = {
        { "45.00", true, 45.0, CRotateDlg::kModeClip },
        { "-12.5", false, -12.5, CRotateDlg::kModeExpand },
        // A comma is read as the decimal point.
        { "-12,5", false, -12.5, CRotateDlg::kModeExpand },
        { "", true, 0.0, CRotateDlg::kModeClip },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CRotateDlg dialog;
        test::ModalDriver driver({ [&c](QWidget* modal) {
            modal->findChild<QLineEdit*>()->setText(QLatin1String(c.text));
            // The expand cases leave the radio buttons alone and so rely on expand being the
            // initial choice.
            if (c.clip)
                modal->findChild<QRadioButton*>(QStringLiteral("radioButtonClip"))->setChecked(true);
            Click(modal, QDialogButtonBox::Ok);
        } });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_DOUBLE_EQ(dialog.m_dAngle, c.angle);
        EXPECT_EQ(dialog.m_nMode, c.mode);
    }
}

TEST(RotateDlgTest, ALetterKeepsTheDialogOpen)
{
    CRotateDlg dialog;
    QString message;
    bool stillOpen = false;
    // Three steps in the order the windows appear: OK on the bad text, the message box it raises,
    // then the dialog again. Without the last step's Cancel, DoModal would not return.
    test::ModalDriver driver({ [](QWidget* modal) {
                                  modal->findChild<QLineEdit*>()->setText(QStringLiteral("1x"));
                                  Click(modal, QDialogButtonBox::Ok);
                              },
                               test::AnswerMessageBox(&message),
                               [&stillOpen](QWidget* modal) {
                                   stillOpen = modal->isVisible();
                                   Click(modal, QDialogButtonBox::Cancel);
                               } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(message, QStringLiteral("Please enter an real value"));
    EXPECT_TRUE(stillOpen);
    // The rejected text never reaches the member, which keeps its initial value.
    EXPECT_DOUBLE_EQ(dialog.m_dAngle, 45.0);
}

} // namespace
} // namespace ov
