// The Add empty pages dialog: the presets shown in the spin boxes' edits,
// the spin ranges, and a number that is not an integer keeping it open.

#include "Dialogs/Formatting/AddEmptyPagesDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "QtKit/Controls/OVQtSpinBox.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// The number is shown in a separate edit that the spin box knows as its buddy, so the text is read
// from there. An unknown spin box name gives null.
QLineEdit* Edit(QWidget* modal, const char* spin)
{
    auto* box = ProgramDialogsFixture::Child<OVQtSpinBox>(modal, spin);
    return box != nullptr ? box->GetBuddyEdit() : nullptr;
}

// The dialog reads the number from the buddy edit; blocked, the spin box
// does not turn the text into its clamped value first.
void TypeIntoSpin(QWidget* modal, const char* spin, const char* text)
{
    QLineEdit* edit = Edit(modal, spin);
    ASSERT_NE(edit, nullptr);
    // Holds back the edit's signals until this function returns, so the text is still as typed
    // when OK reads it.
    const QSignalBlocker blocker(edit);
    edit->setText(QString::fromLatin1(text));
}

// The presets are set before DoModal() and must appear in the edits. Only the measures are
// retyped, so 4 becomes 7, while the untouched 5 must come back unchanged.
TEST(AddEmptyPagesDlgTest, ThePresetsAreShownAndReadBack)
{
    CAddEmptyPagesDlg dialog;
    dialog.m_nSystems = 5;
    dialog.m_nMeasuresPerSystem = 4;
    QString systems;
    QString measures;
    ModalDriver driver({ [&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "Add empty pages");
        systems = Edit(modal, "spinBoxNSystems")->text();
        measures = Edit(modal, "spinBoxNMeasures")->text();
        TypeIntoSpin(modal, "spinBoxNMeasures", "7");
        ProgramDialogsFixture::Ok(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(systems, "5");
    EXPECT_EQ(measures, "4");
    EXPECT_EQ(dialog.m_nSystems, 5);
    EXPECT_EQ(dialog.m_nMeasuresPerSystem, 7);
}

TEST(AddEmptyPagesDlgTest, TheSpinRangesAreOneToAHundredAndOneToTen)
{
    const struct {
        const char* spin;
        int minimum, maximum;
    } cases[] = { { "spinBoxNSystems", 1, 100 }, { "spinBoxNMeasures", 1, 10 } };
    CAddEmptyPagesDlg dialog;
    ModalDriver driver({ [&](QWidget* modal) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.spin);
            auto* box = ProgramDialogsFixture::Child<OVQtSpinBox>(modal, c.spin);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->minimum(), c.minimum);
            EXPECT_EQ(box->maximum(), c.maximum);
        }
        ProgramDialogsFixture::Cancel(modal);
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    // Both members start at 3 in a new dialog, and Cancel leaves them so.
    EXPECT_EQ(dialog.m_nSystems, 3);
    EXPECT_EQ(dialog.m_nMeasuresPerSystem, 3);
}

// One DoModal() call covers all three steps: OK with "2.5" brings up the message, and once that is
// answered the same dialog is still there to take "2".
TEST(AddEmptyPagesDlgTest, ANumberThatIsNotAnIntegerKeepsTheDialogOpen)
{
    CAddEmptyPagesDlg dialog;
    QString message;
    ModalDriver driver({ [](QWidget* modal) {
                            // 2.5 lies inside the allowed range of 1 to 100, so it is refused for
                            // not being an integer and not for its size.
                            TypeIntoSpin(modal, "spinBoxNSystems", "2.5");
                            ProgramDialogsFixture::Ok(modal);
                        },
                         test::AnswerMessageBox(&message),
                         [](QWidget* modal) {
                             TypeIntoSpin(modal, "spinBoxNSystems", "2");
                             ProgramDialogsFixture::Ok(modal);
                         } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(message, QStringLiteral("Please enter an integer"));
    EXPECT_EQ(dialog.m_nSystems, 2);
}

} // namespace
} // namespace ov
