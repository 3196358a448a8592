/*
 * Hosts a plug-in's editor in a tool dialog and keeps it running while the window is visible.
 * OpenVstEditorWindow makes the window, OpenEditor creates and sizes it and then opens the editor
 * in it, and showing or hiding starts or stops the timer whose ticks reach the editor as idle
 * calls. The window borrows the editor and closes it on destruction, so the editor must outlive
 * the window.
 */
#include "MIDI/Dialogs/VstEditorWnd.h"

#include "MIDI/NativeSounds/Vst/VstEditor.h"
#include "MIDI/NativeSounds/Vst/VstEditorWindow.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_VstEditorWnd.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

namespace ov {

namespace {

constexpr int kVstEmptyEditorWidth = 800;
constexpr int kVstEmptyEditorHeight = 400;

} // namespace

IMPLEMENT_DYNAMIC(CVstEditorWnd, CDialog)

BEGIN_MESSAGE_MAP(CVstEditorWnd, CDialog)
    ON_WM_CLOSE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CVstEditorWnd::CVstEditorWnd(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CVstEditorWnd>(this);
        dialog->setWindowTitle(QCoreApplication::translate("CVstEditorWnd", "Dialog"));
        dialog->setWindowFlag(Qt::Tool);
        return dialog;
    });
}

CVstEditorWnd::~CVstEditorWnd()
{
    if (m_pEditor != nullptr)
        m_pEditor->Close();
}

BOOL CVstEditorWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    InstallMessageFilter({ QEvent::Show, QEvent::Hide });
    return TRUE;
}

bool CVstEditorWnd::OpenEditor(CVstEditor* editor, const CRect& rect, CWnd* parent)
{
    if (editor == nullptr)
        return false;
    CRect area(rect);
    // Width and height fall back separately: a rectangle 0 wide and 300 high gives 800 x 300.
    if (area.right == area.left)
        area.right = area.left + kVstEmptyEditorWidth;
    if (area.bottom == area.top)
        area.bottom = area.top + kVstEmptyEditorHeight;
    if (!CreateFromId(IDD, parent))
        return false;
    ResizeClient(area.Width(), area.Height());
    // Stored before Open, so the destructor also closes an editor whose Open failed.
    m_pEditor = editor;
    return editor->Open(GetSafeHwnd());
}

void CVstEditorWnd::ResizeClient(int width, int height)
{
    // The widget is the client area; the frame is the window system's.
    if (QWidget* widget = GetSafeHwnd())
        widget->resize(width, height);
}

void CVstEditorWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        SetTimer(kIdleTimer, kIdleInterval);
    else
        KillTimer(kIdleTimer);
}

void CVstEditorWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kIdleTimer && m_pEditor != nullptr)
        m_pEditor->Idle();
}

void CVstEditorWnd::OnClose()
{
    // Replaces the base handling, so the window and its editor survive and can be shown again.
    ShowWindow(SW_HIDE);
}

std::unique_ptr<CWnd> OpenVstEditorWindow(CVstEditor* editor, const CRect& rect, const CString& title)
{
    auto window = std::make_unique<CVstEditorWnd>();
    CWinApp* app = AfxGetApp();
    // On failure the local pointer destroys the window, and with it closes an editor that was
    // already attached.
    if (!window->OpenEditor(editor, rect, app != nullptr ? app->m_pMainWnd : nullptr))
        return nullptr;
    window->SetWindowText(title);
    // The caller receives the window hidden and shows it when wanted.
    window->ShowWindow(SW_HIDE);
    return window;
}

} // namespace ov
