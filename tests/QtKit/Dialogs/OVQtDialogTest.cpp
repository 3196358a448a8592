// Form bindings, form widgets and the Qt dialog under a dialog object's
// control.

#include "QtKit/Dialogs/OVQtDialog.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtFormWidget.h"
#include "ui_NameDialogForm.h"
#include "ui_PanelForm.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QShortcut>

#include <stdexcept>

namespace ov {
namespace {

using test::ModalDriver;

// The id joins the form to the data exchange: the factory gives it to the line edit and
// DoDataExchange looks the edit up by it, so both must use the same value.
constexpr int kIdName = 1200;

// A dialog object over the name form, built the usual way.
class CNameDialog : public CDialog {
public:
    CNameDialog() : CDialog(321)
    {
        // The Qt dialog is made by this factory and not in the constructor. The edit gets its
        // control id here, before the data exchange needs to find it.
        RegisterWidgetFactory([this](int) {
            OVQtDialog* dialog = OVQtCreateDialog<Ui::NameDialogForm>(this);
            SetControlID(dialog->GetFormAs<Ui::NameDialogForm>()->nameEdit, kIdName, 0);
            m_pDialog = dialog;
            return dialog;
        });
    }
    // The one call serves both directions: it fills the edit from m_name when the dialog opens and
    // reads the edit back into m_name on OK.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kIdName, m_name); }

    CString m_name;
    // A guarded pointer, which becomes null when the Qt dialog is destroyed. The Esc test relies
    // on that.
    QPointer<OVQtDialog> m_pDialog;
};

// The cast is unchecked. It holds for the modal widgets of CNameDialog, because its factory makes
// an OVQtDialog over this form.
QPushButton* Button(QWidget* modal, QDialogButtonBox::StandardButton which)
{
    return static_cast<OVQtDialog*>(modal)->GetFormAs<Ui::NameDialogForm>()->buttonBox->button(which);
}

TEST(OVQtDialogTest, TheFormIsBuiltOnTheDialogAndReachedThroughItsBinding)
{
    CNameDialog owner;
    OVQtDialog dialog(new OVQtDialogUIImpl<Ui::NameDialogForm>, nullptr, &owner);
    Ui::NameDialogForm* form = dialog.GetFormAs<Ui::NameDialogForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->nameEdit->window(), &dialog);
    EXPECT_EQ(dialog.GetUI()->GetForm(), form);
    EXPECT_EQ(dialog.GetFormButtonBox(), form->buttonBox);
    EXPECT_EQ(dialog.GetFormAs<Ui::PanelForm>(), nullptr) << "another form class is not this binding's";
    EXPECT_EQ(dialog.GetOwner(), &owner);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

TEST(OVQtDialogTest, AcceptAndRejectLeaveTheDialogToItsOwner)
{
    CNameDialog owner;
    OVQtDialog dialog(new OVQtDialogUIImpl<Ui::NameDialogForm>, nullptr, &owner);
    dialog.show();
    // Tries both ways in which a plain QDialog would close, the OK button of the box and a direct
    // reject. The dialog must stay visible after the two.
    dialog.GetFormButtonBox()->button(QDialogButtonBox::Ok)->click();
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible()) << "neither the button box nor Qt ends the dialog";
}

TEST(OVQtDialogTest, APanelFormBuildsOnItsWidget)
{
    OVQtFormWidget panel(new OVQtUIImpl<Ui::PanelForm>);
    Ui::PanelForm* form = panel.GetFormAs<Ui::PanelForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lineEdit->parentWidget(), &panel);
}

TEST(OVQtDialogTest, AFormOnTheWrongHostIsRefused)
{
    // A dialog form cannot be built on a plain widget; the binding goes.
    EXPECT_THROW(OVQtFormWidget(new OVQtUIImpl<Ui::NameDialogForm>), std::invalid_argument);
}

// Follows a name through the whole run: "Anna" goes from the member into the edit, the step
// replaces it with "Berta", and OK brings that back into the member.
TEST(OVQtDialogTest, TheOwnersButtonsEndTheModalRun)
{
    CNameDialog dialog;
    dialog.m_name = "Anna";
    QString shown;
    ModalDriver driver({[&](QWidget* modal) {
        auto* form = static_cast<OVQtDialog*>(modal)->GetFormAs<Ui::NameDialogForm>();
        shown = form->nameEdit->text();
        form->nameEdit->setText("Berta");
        Button(modal, QDialogButtonBox::Ok)->click();
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, QStringLiteral("Anna"));
    EXPECT_STREQ(dialog.m_name, "Berta");
    EXPECT_FALSE(driver.Stalled());
}

TEST(OVQtDialogTest, EscapeCancelsThroughTheOwner)
{
    CNameDialog dialog;
    ModalDriver driver({[&](QWidget* modal) {
        // The shortcut events are sent straight to the dialog's shortcuts, so the test does not
        // depend on the window being active, which real key handling would need.
        for (QShortcut* shortcut : modal->findChildren<QShortcut*>()) {
            QShortcutEvent event(shortcut->key(), shortcut->id());
            QCoreApplication::sendEvent(shortcut, &event);
        }
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(driver.Stalled());
    // A deferred delete waits for an event loop, and none runs after DoModal has returned. The
    // posted deletions are carried out here, so that the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.m_pDialog.isNull()) << "the Qt dialog is destroyed after the run";
}

} // namespace
} // namespace ov
