// The Go To dialog run modally: the kind it opens on, the typed number
// clamped into the kind's range, the remembered kind across openings and the
// status bar's request.

#include "Dialogs/GotoDlg.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDialog>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <functional>
#include <string>

namespace ov {
namespace {

using test::ModalDriver;

// Drives CGotoDlg through real modal runs. Each test constructs a dialog, fills its ranges and
// numbers with Preset, and hands Run a step that works the open controls and closes the dialog
// with a button. The results are then read from the dialog's members and from the remembered kind.
// That kind and the application's flags outlive a single dialog, so SetUp resets both before each
// test.
class GotoDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With Part remembered and no score parts given, the dialog opens on Page, which the tests
        // of a first opening rely on.
        CGotoDlg::SetRememberedKind(CGotoDlg::kKindPart);
        AfxGetApp()->m_dwAppFlags &= ~kAppFlagGoToMask;
    }

    // Pages 1 to 5 on page 2, measures 3 to 40 on measure 7.
    static void Preset(CGotoDlg& dialog)
    {
        // The lower limit of Page is not set here. The dialog's own value gives the range "1 ...
        // 5".
        dialog.m_nMax[CGotoDlg::kKindPage] = 5;
        dialog.m_nNumber[CGotoDlg::kKindPage] = 2;
        dialog.m_nMin[CGotoDlg::kKindMeasure] = 3;
        dialog.m_nMax[CGotoDlg::kKindMeasure] = 40;
        dialog.m_nNumber[CGotoDlg::kKindMeasure] = 7;
    }

    // Runs the dialog; the step sees it open and ends it.
    static INT_PTR Run(CGotoDlg& dialog, const std::function<void(QDialog*)>& step)
    {
        // The driver must exist before DoModal, which returns only once the dialog is closed. A
        // step that clicks no closing button would leave it open.
        ModalDriver driver({[&](QWidget* modal) { step(qobject_cast<QDialog*>(modal)); }});
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(driver.Finished());
        return result;
    }
    static void Click(QDialog* modal, QDialogButtonBox::StandardButton button)
    {
        modal->findChild<QDialogButtonBox*>()->button(button)->click();
    }
    // The number's edit control holds the text as typed: the spin box does
    // not normalise it first.
    static void Type(CGotoDlg& dialog, const char* text)
    {
        auto* pEdit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CGotoDlg::kIdNumber)->GetSafeHwnd());
        ASSERT_NE(pEdit, nullptr);
        // With the edit's signals blocked, setText does not announce the change, so the raw text
        // stays until the dialog reads it.
        const QSignalBlocker blocker(pEdit);
        pEdit->setText(QString::fromUtf8(text));
    }
    static CString Text(CGotoDlg& dialog, int nID)
    {
        CString text;
        dialog.GetDlgItemText(nID, text);
        return text;
    }
};

TEST_F(GotoDlgTest, TheTypedNumberIsClampedIntoTheChosenKindsRange)
{
    // "999" falls to the upper limit 5 and "-4" rises to 1. "abc" has no number to read and ends
    // at the minimum 3, while "12abc" counts as its leading 12, which lies within 3 to 40.
    const struct {
        int nKind;
        const char* typed;
        int nNumber;
        const char* range;
    } cases[] = {
        {CGotoDlg::kKindPage, "999", 5, "1 ... 5"},        {CGotoDlg::kKindMeasure, "1", 3, "3 ... 40"},
        {CGotoDlg::kKindMeasure, "abc", 3, "3 ... 40"},    {CGotoDlg::kKindMeasure, "12abc", 12, "3 ... 40"},
        {CGotoDlg::kKindPage, "-4", 1, "1 ... 5"},
    };
    for (const auto& c : cases) {
        CGotoDlg dialog;
        Preset(dialog);
        CString range;
        const INT_PTR result = Run(dialog, [&](QDialog* modal) {
            // The radio buttons' ids follow the order of the kinds, so the kind is added to the
            // first id. The kind is chosen before typing, because a change of kind puts that
            // kind's number into the box.
            dialog.OnRadio(CGotoDlg::kIdRadioPart + c.nKind);
            // Read while the dialog is open, since the text belongs to its controls.
            range = Text(dialog, CGotoDlg::kIdRange);
            Type(dialog, c.typed);
            Click(modal, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(result, IDOK) << c.typed;
        EXPECT_EQ(CGotoDlg::GetRememberedKind(), c.nKind) << c.typed;
        EXPECT_EQ(dialog.m_nNumber[c.nKind], c.nNumber) << c.typed;
        EXPECT_STREQ(range, c.range) << c.typed;
    }
}

TEST_F(GotoDlgTest, OpensOnPageFirstAndOnTheKindLastChosenEvenWhenCancelled)
{
    {
        CGotoDlg dialog;
        Preset(dialog);
        Run(dialog, [&](QDialog* modal) {
            EXPECT_EQ(dialog.GetCheckedRadioButton(1056, 1058), 1057) << "the first opening shows Page";
            EXPECT_STREQ(Text(dialog, CGotoDlg::kIdNumber), "2");
            EXPECT_FALSE(dialog.GetDlgItem(1056)->IsWindowVisible()) << "score parts stay hidden";
            // Page's 2 is overtyped with 9. The change to Measure stores it within 1 to 5 and
            // shows Measure's 7, and the change back shows the stored 5.
            Type(dialog, "9");
            dialog.OnRadio(1058);
            EXPECT_STREQ(Text(dialog, CGotoDlg::kIdNumber), "7");
            dialog.OnRadio(1057);
            EXPECT_STREQ(Text(dialog, CGotoDlg::kIdNumber), "5") << "Page keeps its typed number, clamped";
            // Measure is the last kind chosen before Cancel, and it is the one expected to be
            // remembered.
            dialog.OnRadio(1058);
            Click(modal, QDialogButtonBox::Cancel);
        });
    }
    EXPECT_EQ(CGotoDlg::GetRememberedKind(), CGotoDlg::kKindMeasure);
    CGotoDlg again;
    Preset(again);
    const INT_PTR result = Run(again, [&](QDialog* modal) {
        EXPECT_EQ(again.GetCheckedRadioButton(1056, 1058), 1058) << "reopened on Measure";
        Click(modal, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(result, IDOK);
    // OK without typing leaves Measure's preset number 7 as it was.
    EXPECT_EQ(again.m_nNumber[CGotoDlg::kKindMeasure], 7);
}

TEST_F(GotoDlgTest, TheStatusBarsPageFieldOpensOnPageAndTheRequestIsTaken)
{
    // Measure is remembered on purpose, so that opening on Page can only come from the request.
    CGotoDlg::SetRememberedKind(CGotoDlg::kKindMeasure);
    AfxGetApp()->m_dwAppFlags |= AppFlagGoToRequest(2);
    CGotoDlg dialog;
    // The constructor has already taken the request and cleared its bits, before DoModal runs. A
    // request must therefore be set before the dialog is constructed.
    EXPECT_EQ(AfxGetApp()->m_dwAppFlags & kAppFlagGoToMask, 0u);
    Preset(dialog);
    Run(dialog, [&](QDialog* modal) {
        EXPECT_EQ(dialog.GetCheckedRadioButton(1056, 1058), 1057);
        Click(modal, QDialogButtonBox::Ok);
    });
    // The kind opened by request replaces the remembered Measure after OK.
    EXPECT_EQ(CGotoDlg::GetRememberedKind(), CGotoDlg::kKindPage);
}

TEST_F(GotoDlgTest, WithoutNewViewTheCheckBoxIsDisabledAndUnticked)
{
    CGotoDlg dialog;
    Preset(dialog);
    // Zero before opening means that no new view is offered. It must be set before Run, as the box
    // is enabled or disabled when the dialog opens.
    dialog.m_nNewView = 0;
    Run(dialog, [&](QDialog* modal) {
        EXPECT_FALSE(dialog.GetDlgItem(CGotoDlg::kIdNewView)->IsWindowEnabled());
        Click(modal, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(dialog.m_nNewView, 0);

    // This dialog keeps the m_nNewView it was constructed with, and the ticked box comes back as 1
    // after OK.
    CGotoDlg ticked;
    Preset(ticked);
    Run(ticked, [&](QDialog* modal) {
        ticked.CheckDlgButton(CGotoDlg::kIdNewView, 1);
        Click(modal, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(ticked.m_nNewView, 1);
}

} // namespace
} // namespace ov
