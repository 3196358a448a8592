/*
 * Builds the start panel's form, ties its picture buttons to program commands and keeps the info
 * line in step with the mouse. The widget factory set up in the constructor fills the form from
 * one table and records each button's description, which eventFilter later looks up. OnInitDialog
 * records the window as the one on screen; a button click, CloseTaskWindow or the destructor
 * removes that record. The record is shared with the rest of the program, so it has to be cleared
 * before the window goes.
 */
#include "UI/TaskDlg.h"

#include "Mac/MacMFC/Collections/String.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Themes/ImageStyleSheets.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrame.h"

#include "ui_TaskDlg.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAction>

namespace ov {

IMPLEMENT_DYNAMIC(CTaskDlg, CDialog)

namespace {

// The close button's pictures: normal, pressed (and checked), hover (and
// disabled).
constexpr UINT kTaskCloseUp = 64245;
constexpr UINT kTaskCloseDown = 64246;
constexpr UINT kTaskCloseOver = 64247;

// The row of pictures of the command icons that the Task Window shows.
constexpr int kTaskIconVariant = 2;

// The button is a pointer to a form member, so the table can be constant and exist before any form
// does; the factory applies it to the form it has just made.
struct TTaskButton {
    COVToolBtn* Ui::CTaskDlg::*button;
    int nCommandID;
    UINT nDescriptionID;
};

const TTaskButton kTaskButtons[] = {
    {&Ui::CTaskDlg::btnOpenRecent, 63529, 63534},
    {&Ui::CTaskDlg::btnScanMusic, 32867, 63531},
    {&Ui::CTaskDlg::btnBrowseFiles, 32914, 63535},
    {&Ui::CTaskDlg::btnRecognition, 32863, 63532},
    {&Ui::CTaskDlg::btnImageEditor, 63528, 63533},
    {&Ui::CTaskDlg::btnNewScore, 57600, 63536},
    {&Ui::CTaskDlg::btnViewMidi, 63530, 63538},
};

// "Open at any time with " and the Task Window command's present shortcut.
QString TaskWindowInfoText()
{
    QString text = QCoreApplication::translate("CTaskDlg", "Open at any time with ");
    // Without a registered action the text ends after "with "; the shortcut is read once, when the
    // window is built.
    if (QAction* action = GetActionRegistry()->FindAction(ID_TASK_WINDOW))
        text += action->shortcut().toString(QKeySequence::NativeText);
    return text;
}

} // namespace

CTaskDlg::CTaskDlg(CWnd* pParentWnd) : CDialog(kTemplateId, pParentWnd)
{
    // The lambda is only stored here and makes the form when the dialog asks for its widget, so it
    // must not outlive this object.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CTaskDlg>(this);
        pDialog->setWindowFlag(Qt::FramelessWindowHint);
        Ui::CTaskDlg* pForm = pDialog->GetFormAs<Ui::CTaskDlg>();
        // Kept as a member because leaving a button has to bring this text back.
        m_infoText = TaskWindowInfoText();
        pForm->labelInfo->setText(m_infoText);
        // The keys are the buttons of one particular form, so entries from an earlier form must go
        // before new ones are added.
        m_descriptions.clear();
        for (const TTaskButton& entry : kTaskButtons)
            BindCommandButton(pForm->*entry.button, entry.nCommandID, entry.nDescriptionID);
        pForm->btnClose->setStyleSheet(
            ToolButtonImageStyleSheet(kTaskCloseUp, kTaskCloseDown, kTaskCloseOver, kTaskCloseOver));
        QObject::connect(pForm->btnClose, &QToolButton::clicked, [] { CloseTaskWindow(); });
        pForm->titleBarBackgroundWidget->load(QStringLiteral(":/icons/task_window/TaskWindowTitleBar.svg"));
        pForm->titleBarWidget->setAttribute(Qt::WA_StyledBackground);
        return pDialog;
    });
}

CTaskDlg::~CTaskDlg()
{
    // Compares first, so that destroying one window does not wipe the record of another.
    if (GetTaskWindowOnScreen() == this)
        SetTaskWindowOnScreen(nullptr);
}

CTaskDlg* CTaskDlg::GetOnScreen()
{
    // Only a Task Window records itself.
    return static_cast<CTaskDlg*>(GetTaskWindowOnScreen());
}

void CTaskDlg::BindCommandButton(COVToolBtn* button, int nCommandID, UINT nDescriptionID)
{
    button->SetVariant(kTaskIconVariant);
    button->Setup(nCommandID, false);
    // Qt sends HoverEnter and HoverLeave only to widgets with this attribute, and eventFilter
    // depends on both.
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
    m_descriptions[button] = nDescriptionID;
    // The button triggers its default action before it reports the click:
    // the command has run when the window ends.
    QObject::connect(button, &QToolButton::clicked, this, [this] {
        // The command may already have cleared the record through CloseTaskWindow; the record is
        // dropped before the dialog ends so that nobody finds a window that is closing.
        if (GetTaskWindowOnScreen() == this)
            SetTaskWindowOnScreen(nullptr);
        EndDialog(0);
    }, Qt::DirectConnection);
}

BOOL CTaskDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    if (!result)
        return result;
    // Set only after the base has succeeded, so a failed window is never recorded.
    SetTaskWindowOnScreen(this);
    return TRUE;
}

bool CTaskDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::HoverEnter) {
        const auto found = m_descriptions.find(watched);
        if (found != m_descriptions.end()) {
            CString description;
            description.LoadString(found->second);
            ShowInfo(description.ToQString());
            return true;
        }
    } else if (event->type() == QEvent::HoverLeave) {
        // Unlike a handled enter, the leave is not consumed and goes on to the base filter.
        ShowInfo(m_infoText);
    }
    return CDialog::eventFilter(watched, event);
}

void CTaskDlg::ShowInfo(const QString& text)
{
    // The cast gives null when there is no widget of this type, and the text is then dropped.
    auto* pDialog = qobject_cast<OVQtDialog*>(GetDialogWidget());
    if (pDialog != nullptr)
        pDialog->GetFormAs<Ui::CTaskDlg>()->labelInfo->setText(text);
}

} // namespace ov
