/*
 * Checks which choice the dialog reports once it ends by OK or by closing its window, and how its
 * form first looks. A driver made before DoModal holds a step, and that step works on the dialog's
 * widget while DoModal is still running. The result code and GetChoice are read from the dialog
 * object afterwards, when DoModal has returned.
 */
#include "UI/ImageAssociateNotFoundDlg.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace ov {
namespace {

// A step that checks the named radio button (none for an empty name), then
// presses OK, or closes the window when ok is false.
test::ModalDriver::Step Choose(const char* radio, bool ok)
{
    // Captures by value, since the step runs later, inside DoModal, when Choose has long returned.
    return [radio, ok](QWidget* modal) {
        if (*radio != '\0') {
            auto* button = modal->findChild<QRadioButton*>(radio);
            ASSERT_NE(button, nullptr);
            button->setChecked(true);
        }
        if (!ok) {
            modal->close();
            return;
        }
        auto* buttons = modal->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Ok)->click();
    };
}

TEST(ImageAssociateNotFoundDlgTest, OnlyOkTakesTheCheckedChoice)
{
    struct Case {
        const char* radio;
        bool ok;
        INT_PTR result;
        int choice;
    };
    // The last row checks the same button as the second but closes the window: the result is
    // IDCANCEL and the choice stays kIgnore, so a checked button counts only together with OK.
    const Case cases[] = {
        {"", true, IDOK, CImageAssociateNotFoundDlg::kIgnore},
        {"radioButtonSearch", true, IDOK, CImageAssociateNotFoundDlg::kSearch},
        {"radioButtonOpen", true, IDOK, CImageAssociateNotFoundDlg::kOpenAssociation},
        {"radioButtonSearch", false, IDCANCEL, CImageAssociateNotFoundDlg::kIgnore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        CImageAssociateNotFoundDlg dialog;
        EXPECT_EQ(dialog.GetChoice(), CImageAssociateNotFoundDlg::kIgnore);
        test::ModalDriver driver({Choose(c.radio, c.ok)});
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(dialog.GetChoice(), c.choice);
    }
}

TEST(ImageAssociateNotFoundDlgTest, TheFormIsOfItsSizeWithTheIgnoreChoiceChecked)
{
    CImageAssociateNotFoundDlg dialog;
    QString title;
    bool ignoreChecked = false;
    QSize size;
    test::ModalDriver driver({[&](QWidget* modal) {
        title = modal->windowTitle();
        size = modal->size();
        auto* ignore = modal->findChild<QRadioButton*>("radioButtonIgnore");
        // A missing button gives false here rather than a null dereference, so the window still
        // gets closed and the expectation after DoModal fails.
        ignoreChecked = ignore != nullptr && ignore->isChecked();
        modal->close();
    }});
    dialog.DoModal();
    EXPECT_EQ(title, "Associated Image File");
    EXPECT_TRUE(ignoreChecked);
    EXPECT_EQ(size, QSize(504, 290));
}

} // namespace
} // namespace ov
