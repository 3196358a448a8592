// CDialog's initialisation: the widget's id, the close event, the standard
// buttons, the Esc shortcut, the loading exchange and the size policies.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/DialogForm.h"
#include "Mac/MacMFC/Threads/WinThread.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"

#include <QtCore/QEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QShortcut>

namespace ov {

namespace {

// The standard buttons of a button box and the dialog ids they answer with.
struct StandardButtonId {
    QDialogButtonBox::StandardButton button;
    int nID;
};

constexpr StandardButtonId kStandardButtonIds[] = {
    {QDialogButtonBox::Ok, IDOK},         {QDialogButtonBox::Cancel, IDCANCEL},
    {QDialogButtonBox::Abort, IDABORT},   {QDialogButtonBox::Retry, IDRETRY},
    {QDialogButtonBox::Ignore, IDIGNORE}, {QDialogButtonBox::Yes, IDYES},
    {QDialogButtonBox::No, IDNO},         {QDialogButtonBox::Close, 8},
};

// The id of a Close button.
constexpr int kIdClose = 8;

// Qt's largest widget size (QWIDGETSIZE_MAX).
constexpr int kMaximumWidgetSize = 0xFFFFFF;

} // namespace

BOOL CDialog::OnInitDialog()
{
    // Refreshes the command states, which the dialog's buttons may show.
    if (CWinThread* pThread = AfxGetThread())
        pThread->OnIdle(0);
    const int nTemplateId =
        IS_INTRESOURCE(m_lpszTemplateName) ? static_cast<int>(reinterpret_cast<UINT_PTR>(m_lpszTemplateName)) : 0;
    SetDlgCtrlID(nTemplateId);
    SubscribeClose();
    BindButtonBox();
    ConnectButtons();
    AddEscapeShortcut();
    PrepareWidget();
    if (UpdateData(FALSE))
        return TRUE;
    EndDialog(-1);
    return FALSE;
}

void CDialog::SubscribeClose()
{
    InstallMessageFilter({QEvent::Close});
}

void CDialog::BindButtonBox()
{
    const auto* form = dynamic_cast<const IDialogForm*>(m_hWnd.data());
    QDialogButtonBox* box = form != nullptr ? form->GetFormButtonBox() : nullptr;
    if (box == nullptr)
        return;
    for (const StandardButtonId& entry : kStandardButtonIds) {
        if (QAbstractButton* button = box->button(entry.button))
            SetControlID(button, entry.nID, 0);
    }
}

void CDialog::ConnectButtons()
{
    if (m_hWnd == nullptr)
        return;
    for (const int nID : {IDOK, IDCANCEL, kIdClose}) {
        HWND found = nullptr;
        if (FindChildControl(m_hWnd, ControlID{nID, kKindPushButton}, &found) != FALSE)
            continue;
        auto* button = qobject_cast<QAbstractButton*>(found);
        if (button == nullptr)
            continue;
        // The dialog object is the context: the connection ends with it, and
        // with the button when the widget goes first.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, nID] {
            if (nID == IDOK)
                OnOK();
            else if (nID == IDCANCEL)
                OnCancel();
            else
                OnClose();
        });
    }
}

void CDialog::AddEscapeShortcut()
{
    QWidget* widget = m_hWnd;
    if (widget == nullptr)
        return;
    // Owned by the widget. Closing comes back as the close event, which
    // cancels the dialog.
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), widget, nullptr, nullptr,
                                   Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, widget, &QWidget::close);
}

void CDialog::SetSizePolicy(int nHorizontal, int nVertical)
{
    m_nHorizontalPolicy = nHorizontal;
    m_nVerticalPolicy = nVertical;
}

void CDialog::ApplySizePolicy()
{
    QWidget* widget = m_hWnd;
    if (widget == nullptr)
        return;
    widget->setMaximumSize(kMaximumWidgetSize, kMaximumWidgetSize);
    widget->adjustSize();
    const int width = widget->width();
    switch (m_nHorizontalPolicy) {
    case kSizeFixed: widget->setFixedWidth(width); break;
    case kSizeMinimum: widget->setMinimumWidth(width); break;
    case kSizeMaximum: widget->setMaximumWidth(width); break;
    default: break;
    }
    const int height = widget->height();
    switch (m_nVerticalPolicy) {
    case kSizeFixed: widget->setFixedHeight(height); break;
    case kSizeMinimum: widget->setMinimumHeight(height); break;
    case kSizeMaximum: widget->setMaximumHeight(height); break;
    default: break;
    }
}

} // namespace ov
