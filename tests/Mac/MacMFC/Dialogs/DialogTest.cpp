// CDialog's runs: the modal loop under the dialog object's control, its
// standard buttons, Esc and close, the initial and the confirming data
// exchange, size policies, modeless creation and message handling.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include "Mac/MacMFC/Dialogs/CommonDialog.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Dialogs/TestDialogs.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QShortcut>

namespace ov {
namespace {

using test::CExchangeDialog;
using test::ModalDriver;

// The dialog object behind a modal widget.
CDialog* DialogOf(QWidget* modal)
{
    // The cast gives null when the widget's window object is not a CDialog. The steps below use
    // the result at once, so pass only the widget of a running dialog object.
    return dynamic_cast<CDialog*>(CWnd::FromWidget(modal));
}

// The cast is unchecked: modal must be a CExchangeFormDialog. A step that may meet a message box
// has to tell the two apart first.
QPushButton* BoxButton(QWidget* modal, QDialogButtonBox::StandardButton which)
{
    return static_cast<test::CExchangeFormDialog*>(modal)->m_ui.buttonBox->button(which);
}

void RunDeferredDeletes()
{
    // A null receiver covers the pending deletions of all objects. Naming the DeferredDelete type
    // delivers them here, without going back to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(DialogTest, ADialogClassWithoutFactoryIsReportedAndCancelled)
{
    CDialog plain(305);
    QString text;
    ModalDriver driver({[&](QWidget* modal) {
        // A failed ASSERT leaves only this lambda, not the test. The window would then stay up
        // until the driver's stall handler closes it, which the check of Stalled() reports.
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->close();
    }});
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    EXPECT_EQ(text, QStringLiteral("Not implemented yet. "));
    EXPECT_FALSE(driver.Stalled());
}

// One way to end a running dialog. The name becomes the last part of the test's name, so it must
// be unique and free of spaces; end runs inside the modal loop, and result is what DoModal must
// then return.
struct EndingCase {
    const char* name;
    std::function<void(QWidget* modal)> end;
    INT_PTR result;
};

class DialogEndingTest : public testing::TestWithParam<EndingCase> {};

TEST_P(DialogEndingTest, OnlyTheDialogObjectEndsTheDialog)
{
    // The initial exchange puts 3 into the edit and the step overwrites it with 41. Afterwards 41
    // proves that a saving exchange ran, and 3 that none did.
    int value = 3;
    CExchangeDialog dialog([&](CDataExchange* pDX) { DDX_Text(pDX, test::kIdIntEdit, value); });
    ModalDriver driver({[&](QWidget* modal) {
        // Qt's own ending does nothing: the dialog is still running after it.
        static_cast<QDialog*>(modal)->accept();
        static_cast<QDialog*>(modal)->reject();
        EXPECT_TRUE(modal->isVisible());
        static_cast<test::CExchangeFormDialog*>(modal)->m_ui.intEdit->setText("41");
        GetParam().end(modal);
    }});
    EXPECT_EQ(dialog.DoModal(), GetParam().result);
    EXPECT_TRUE(driver.Finished());
    // The stall handler also closes the window, which could yield the expected IDCANCEL. This
    // check tells such a forced end from the one under test.
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(value, GetParam().result == IDOK ? 41 : 3) << "only OK saves the controls";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DialogEndingTest,
    testing::Values(
        EndingCase{"OkButton", [](QWidget* m) { BoxButton(m, QDialogButtonBox::Ok)->click(); }, IDOK},
        EndingCase{"CancelButton", [](QWidget* m) { BoxButton(m, QDialogButtonBox::Cancel)->click(); }, IDCANCEL},
        EndingCase{"CloseButton", [](QWidget* m) { BoxButton(m, QDialogButtonBox::Close)->click(); }, IDCANCEL},
        EndingCase{"WindowClose", [](QWidget* m) { m->close(); }, IDCANCEL},
        EndingCase{"EscapeShortcut",
                   [](QWidget* m) {
                       // The shortcut is looked up among the widget's descendants. If none has the
                       // Esc key, nothing is sent and the dialog runs on until it stalls.
                       for (QShortcut* shortcut : m->findChildren<QShortcut*>()) {
                           if (shortcut->key() != QKeySequence(Qt::Key_Escape))
                               continue;
                           // The event goes straight to the shortcut, which makes it fire without
                           // a key press, so the outcome does not depend on which window is active
                           // or has the focus.
                           QShortcutEvent event(shortcut->key(), shortcut->id());
                           QCoreApplication::sendEvent(shortcut, &event);
                       }
                   },
                   IDCANCEL},
        EndingCase{"EndDialog", [](QWidget* m) { DialogOf(m)->EndDialog(7); }, 7}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// Three steps follow the modal stack: form, message box, form again. The driver skips a widget it
// has just handled, so the form gets its second step only because the message box was on top in
// between.
TEST(DialogTest, FailedValidationKeepsTheDialogOpenAndReports)
{
    int value = 5;
    CExchangeDialog dialog([&](CDataExchange* pDX) { DDX_Text(pDX, test::kIdIntEdit, value); });
    QString message;
    bool focused = false;
    bool openAfterFailure = false;
    ModalDriver driver({
        [&](QWidget* modal) {
            auto* form = static_cast<test::CExchangeFormDialog*>(modal);
            form->m_ui.intEdit->setText("12a");
            // The click starts the saving exchange, where "12a" is refused. The message box is
            // answered by the next step, possibly while this click has not yet returned.
            BoxButton(modal, QDialogButtonBox::Ok)->click();
        },
        test::AnswerMessageBox(&message),
        [&](QWidget* modal) {
            auto* form = static_cast<test::CExchangeFormDialog*>(modal);
            openAfterFailure = form->isVisible();
            // Read before the text is corrected and OK clicked again, because the form is gone
            // once DoModal returns.
            focused = form->focusWidget() == form->m_ui.intEdit;
            form->m_ui.intEdit->setText("12");
            BoxButton(modal, QDialogButtonBox::Ok)->click();
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(message, QStringLiteral("Please enter an integer"));
    EXPECT_TRUE(openAfterFailure);
    EXPECT_TRUE(focused) << "the offending control gets the focus";
    EXPECT_EQ(value, 12);
}

TEST(DialogTest, AFailingInitialExchangeEndsTheDialogUnshown)
{
    CExchangeDialog dialog([](CDataExchange* pDX) {
        // Fails only in the loading direction, which is the exchange that runs while the dialog
        // initialises.
        if (!pDX->m_bSaveAndValidate)
            pDX->Fail();
    });
    bool shown = false;
    ModalDriver driver({[&](QWidget* modal) {
        shown = true;
        modal->close();
    }});
    EXPECT_EQ(dialog.DoModal(), -1);
    // The driver looks at the modal stack from queued calls. Running them now gives it the chance
    // to notice a window that was left up after DoModal returned.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown) << "a dialog ended while it initialised must not run";
}

// Runs one dialog object twice. The first run leaves text in a control that no exchange saves, and
// the second reads the same control of its own widget.
TEST(DialogTest, EachRunBuildsAFreshWidget)
{
    CExchangeDialog dialog;
    QString seen;
    ModalDriver driver({
        [&](QWidget* modal) {
            static_cast<test::CExchangeFormDialog*>(modal)->m_ui.textEdit->setText("not exchanged");
            modal->close();
        },
        [&](QWidget* modal) {
            seen = static_cast<test::CExchangeFormDialog*>(modal)->m_ui.textEdit->text();
            modal->close();
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the widget is destroyed after the run";
    // Carries out a deletion that was only scheduled, so the second run does not start with the
    // first widget still waiting to be deleted.
    RunDeferredDeletes();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The factory counts its calls: one widget for each of the two runs.
    EXPECT_EQ(dialog.m_nBuilt, 2);
    EXPECT_TRUE(seen.isEmpty()) << "state not saved through data exchange is lost";
    EXPECT_FALSE(driver.Stalled());
}

// The form's constructor gives no ids to the buttons of its button box, so the ids read here must
// have been set by the dialog object before the step ran.
TEST(DialogTest, InitialisationGivesTheStandardButtonsTheirIds)
{
    CExchangeDialog dialog;
    std::vector<ControlID> ids;
    int widgetId = 0;
    ModalDriver driver({[&](QWidget* modal) {
        for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Close}) {
            ControlID value;
            GetControlIDProperty(BoxButton(modal, which), &value);
            ids.push_back(value);
        }
        widgetId = DialogOf(modal)->GetDlgCtrlID();
        modal->close();
    }});
    dialog.DoModal();
    const std::vector<ControlID> expected = {
        {IDOK, kKindPushButton}, {IDCANCEL, kKindPushButton}, {8, kKindPushButton}};
    EXPECT_EQ(ids, expected);
    // This is the number passed to the CDialog constructor, not the id from GetDialogId, which
    // differs for each dialog with a factory.
    EXPECT_EQ(widgetId, 4711) << "the dialog window carries its template id";
}

// A fixed width means that minimum and maximum both equal the current width. A minimum height sets
// only the lower bound: 0xFFFFFF is Qt's largest widget size, so the height may still grow.
TEST(DialogTest, SizePoliciesFixTheWidthAndBoundTheHeight)
{
    CExchangeDialog dialog;
    dialog.SetSizePolicy(CDialog::kSizeFixed, CDialog::kSizeMinimum);
    ModalDriver driver({[&](QWidget* modal) {
        EXPECT_EQ(modal->minimumWidth(), modal->width());
        EXPECT_EQ(modal->maximumWidth(), modal->width());
        EXPECT_EQ(modal->minimumHeight(), modal->height());
        EXPECT_EQ(modal->maximumHeight(), 0xFFFFFF);
        modal->close();
    }});
    dialog.DoModal();
    EXPECT_TRUE(driver.Finished());
}

TEST(DialogTest, ModelessCreationInitialisesWithoutShowing)
{
    int value = 17;
    CExchangeDialog dialog([&](CDataExchange* pDX) { DDX_Text(pDX, test::kIdIntEdit, value); });
    // No modal loop runs in this test, hence no driver: Create builds the widget and loads the
    // controls before it returns.
    ASSERT_TRUE(dialog.Create(MAKEINTRESOURCE(4711)));
    EXPECT_FALSE(dialog.GetDialogWidget()->isVisible());
    EXPECT_EQ(dialog.Form().intEdit->text(), QStringLiteral("17"));
    EXPECT_FALSE(dialog.Create(MAKEINTRESOURCE(4711))) << "a dialog has one widget at a time";
    dialog.Form().intEdit->setText("18");
    // Called directly, OnOK still saves the controls and records the result, so 18 reaches value
    // and GetModalResult gives IDOK.
    dialog.OnOK();
    EXPECT_EQ(value, 18);
    EXPECT_EQ(dialog.GetModalResult(), IDOK);
}

TEST(DialogTest, CommonDialogOkValidatesButStaysOpen)
{
    class CTestCommonDialog : public CCommonDialog {
    public:
        explicit CTestCommonDialog(int& value) : CCommonDialog(4712, nullptr), m_value(value)
        {
            // The exchange form is reused, so the button and edit lookups of the other tests work
            // here too.
            RegisterWidgetFactory([](int) { return new test::CExchangeFormDialog(nullptr); });
        }
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, test::kIdIntEdit, m_value); }
        int& m_value;
    };
    int value = 1;
    CTestCommonDialog dialog(value);
    bool openAfterOk = false;
    ModalDriver driver({[&](QWidget* modal) {
        static_cast<test::CExchangeFormDialog*>(modal)->m_ui.intEdit->setText("9");
        BoxButton(modal, QDialogButtonBox::Ok)->click();
        // Must be read before the Cancel click, which may end the dialog.
        openAfterOk = modal->isVisible();
        BoxButton(modal, QDialogButtonBox::Cancel)->click();
        // Ends the run even if Cancel leaves the dialog open; the test makes no claim about Cancel
        // itself.
        if (modal->isVisible())
            DialogOf(modal)->EndDialog(IDCANCEL);
    }});
    dialog.DoModal();
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(value, 9) << "its OK saved the data";
}

TEST(DialogTest, EscapeInAMultiLineEditIsKeptFromTheDialog)
{
    CExchangeDialog dialog;
    ASSERT_TRUE(dialog.Create(MAKEINTRESOURCE(4711)));
    QLineEdit* edit = dialog.Form().textEdit;
    // 0x1B is the key code of Esc. The same message is passed three times, and only the state of
    // the edit and of the Cancel button changes in between.
    MSG escape{edit, WM_KEYDOWN, 0x1B, 0};
    EXPECT_FALSE(dialog.PreTranslateMessage(&escape)) << "a single-line edit lets Esc cancel";
    // With this style bit set the edit counts as multi-line, and the result turns to true: the
    // message is consumed and goes no further.
    SetWindowLongA(edit, GWL_STYLE, 0x0004);
    EXPECT_TRUE(dialog.PreTranslateMessage(&escape));
    dialog.Form().buttonBox->button(QDialogButtonBox::Cancel)->setEnabled(false);
    EXPECT_FALSE(dialog.PreTranslateMessage(&escape)) << "unless Cancel is disabled";
    MSG letter{edit, WM_KEYDOWN, 'A', 0};
    EXPECT_FALSE(dialog.PreTranslateMessage(&letter));
}

// A parent window that answers two commands.
class CCommandParent : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    // The two counters show which handler ran, so a command that was wrongly passed on is noticed
    // as well as one that was lost.
    void OnRouted() { ++m_nRouted; }
    void OnLocal() { ++m_nLocal; }
    int m_nRouted = 0;
    int m_nLocal = 0;
};

// Both ids have a handler in the parent. When 0x7001 does not arrive, the cause is therefore the
// dialog's routing and not a missing entry.
BEGIN_MESSAGE_MAP(CCommandParent, CWnd)
    ON_COMMAND(0x8001, &CCommandParent::OnRouted)
    ON_COMMAND(0x7001, &CCommandParent::OnLocal)
END_MESSAGE_MAP()

TEST(DialogTest, UnhandledProgramCommandsGoOnToTheParent)
{
    CCommandParent parent;
    class CChildDialog : public CDialog {
    public:
        // The class adds no message map entries, so neither command is handled by the dialog
        // itself.
        explicit CChildDialog(CWnd* pParent) : CDialog(4713, pParent) {}
    } dialog(&parent);
    EXPECT_TRUE(dialog.OnCmdMsg(0x8001, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(parent.m_nRouted, 1);
    EXPECT_FALSE(dialog.OnCmdMsg(0x7001, CN_COMMAND, nullptr, nullptr)) << "ids without bit 0x8000 stay";
    EXPECT_EQ(parent.m_nLocal, 0);
    // The id 0x8001 was routed above, so only the notification code 5 can be the reason for the
    // refusal.
    EXPECT_FALSE(dialog.OnCmdMsg(0x8001, 5, nullptr, nullptr)) << "only commands and update requests";
}

TEST(DialogTest, HelpIdsFollowTheDialogId)
{
    CExchangeDialog dialog;
    // The help id is the dialog id plus 0x20000; an id of 5 would give 0x20005.
    EXPECT_EQ(dialog.SendMessage(WM_HELPHITTEST), 0x20000 + dialog.GetDialogId());
    EXPECT_EQ(dialog.OnCommandHelp(0, 0), TRUE);
    // Id 0 stands for no help: the hit test gives plain 0 instead of 0x20000, and the help command
    // reports that it was not handled.
    CDialog zero(0u);
    EXPECT_EQ(zero.OnHelpHitTest(0, 0), 0);
    EXPECT_EQ(zero.OnCommandHelp(0, 0), FALSE);
}

} // namespace
} // namespace ov
