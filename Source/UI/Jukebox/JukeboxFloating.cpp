/*
 * Runs the now-playing window and links it to the jukebox. GetInstance and g_pFloating keep it
 * single: the constructor sets the pointer, and OnCancel or the destructor clears it. Once shown,
 * the window listens to the jukebox, whose notifications refresh the titles and the loading text.
 * Key and mouse events arrive through the filter installed in OnInitDialog and drive the pause and
 * the dragging.
 */
#include "UI/Jukebox/JukeboxFloating.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_JukeboxFloating.h"

#include <QtCore/QEvent>
#include <QtWidgets/QPushButton>

namespace ov {

namespace {

// The title shown where there is no file.
constexpr const char* kNoTitle = "----";
constexpr UINT kIdPauseText = 24615;
constexpr UINT kIdResumeText = 57355;

CJukeboxFloating* g_pFloating = nullptr;

// The playlist entry's file name, or the no-title mark outside the list.
CString TitleAt(const CJukebox& jukebox, UINT index)
{
    return index < jukebox.GetPlaylist().size() ? jukebox.GetFileName(index) : CString(kNoTitle);
}

} // namespace

// CJukeboxButton sends its space presses to the parent as WM_KEYDOWN; this entry leads that
// message to OnKeyDown.
BEGIN_MESSAGE_MAP(CJukeboxFloating, CDialog)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CJukeboxFloating* CJukeboxFloating::GetInstance(bool create, CWnd* pParentWnd)
{
    if (g_pFloating != nullptr || !create)
        return g_pFloating;
    auto* floating = new CJukeboxFloating(pParentWnd);
    // The constructor has already set g_pFloating. Deleting the failed bar clears it again through
    // the destructor, so a later call can try anew.
    if (!floating->CreateFromId(IDD, pParentWnd)) {
        delete floating;
        return nullptr;
    }
    return floating;
}

CJukeboxFloating::CJukeboxFloating(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_strCurrent(kNoTitle), m_strNext(kNoTitle)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CJukeboxFloating>(this);
        Ui::CJukeboxFloating* pForm = pDialog->GetFormAs<Ui::CJukeboxFloating>();
        SetControlID(pForm->current, kIdCurrent, 0);
        SetControlID(pForm->next, kIdNext, 0);
        SetControlID(pForm->loadingStatic, kIdLoading, 0);
        SetControlID(pForm->pause, kIdPause, 0);
        // The box is no form button box to the dialog, so its Close button
        // keeps the Cancel id and closes the bar through OnCancel.
        SetControlID(pForm->closeBox->button(QDialogButtonBox::Close), IDCANCEL, 0);
        QObject::connect(pForm->pause, &QAbstractButton::clicked, this, [this] { TogglePause(); });
        return pDialog;
    });
    g_pFloating = this;
}

CJukeboxFloating::~CJukeboxFloating()
{
    // Deletion is deferred after a close, so a new bar may have registered itself by then; the old
    // one must not clear that pointer.
    if (g_pFloating == this)
        g_pFloating = nullptr;
}

void CJukeboxFloating::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdCurrent, m_strCurrent);
    DDX_Text(pDX, kIdNext, m_strNext);
    DDX_Control(pDX, kIdLoading, m_loading);
    // Attaching the buttons to CJukeboxButton members is what gives them their handling of the
    // space key.
    DDX_Control(pDX, kIdPause, m_pauseButton);
    DDX_Control(pDX, IDCANCEL, m_closeButton);
}

BOOL CJukeboxFloating::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Set while the bar is still hidden, because changing a window flag in Qt hides a visible
    // widget.
    if (QDialog* widget = GetDialogWidget())
        widget->setWindowFlag(Qt::Tool);
    InstallMessageFilter({QEvent::KeyPress, QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                          QEvent::Show, QEvent::Hide});
    return TRUE;
}

void CJukeboxFloating::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    CJukebox* jukebox = CJukebox::GetInstance(false);
    // A bar shown again while the jukebox plays is not added a second time.
    if (bShow && jukebox != nullptr && !CJukebox::IsPlaying())
        jukebox->AddListener(this);
}

void CJukeboxFloating::OnCancel()
{
    // Leaving the jukebox comes first, so that its notifications do not reach a bar being taken
    // down.
    if (CJukebox* jukebox = CJukebox::GetInstance(false))
        jukebox->RemoveListener(this);
    // The command finds no bar any more: it runs the jukebox dialog.
    if (g_pFloating == this)
        g_pFloating = nullptr;
    // Posted rather than sent, so the command runs after this handler has returned and the window
    // is destroyed.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, kIdJukeboxCommand, 0);
    CDialog::OnCancel();
    DestroyWindow();
    // The close comes from inside the widget's own event handling.
    deleteLater();
}

void CJukeboxFloating::RefreshTitles()
{
    const CJukebox* jukebox = CJukebox::GetInstance(false);
    if (jukebox == nullptr) {
        m_strCurrent = kNoTitle;
        m_strNext = kNoTitle;
        return;
    }
    const UINT current = jukebox->GetCurrentIndex();
    m_strCurrent = TitleAt(*jukebox, current);
    // With three files and current index 2, the next index 3 lies outside the list and shows
    // "----".
    m_strNext = TitleAt(*jukebox, current + 1);
}

void CJukeboxFloating::OnTitlesChanged()
{
    RefreshTitles();
    UpdateData(FALSE);
}

void CJukeboxFloating::OnLoadingStarted()
{
    m_loading.ShowWindow(SW_SHOW);
}

void CJukeboxFloating::OnLoadingFinished()
{
    m_loading.ShowWindow(SW_HIDE);
}

void CJukeboxFloating::TogglePause()
{
    CJukebox* jukebox = CJukebox::GetInstance(false);
    if (jukebox == nullptr)
        return;
    // True means the jukebox was running until this request, so the button now has to offer
    // Resume.
    const bool wasRunning = jukebox->RequestTogglePause();
    CString text;
    text.LoadString(wasRunning ? kIdResumeText : kIdPauseText);
    m_pauseButton.SetWindowText(text);
}

void CJukeboxFloating::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == CJukeboxButton::kSpaceKey)
        TogglePause();
    else
        Default();
}

void CJukeboxFloating::OnLButtonDown(UINT, CPoint point)
{
    if (GetCapture() != nullptr) {
        Default();
        return;
    }
    // Screen coordinates are needed because client coordinates shift with the window as it is
    // dragged.
    ClientToScreen(&point);
    m_dragPoint = point;
    SetCapture(this);
}

// Moves the bar by the cursor's way since the last event: with its left edge at 100 and the cursor
// going from 400 to 410, the edge goes to 110. Storing the new point makes the next event add only
// the further distance.
void CJukeboxFloating::OnMouseMove(UINT, CPoint point)
{
    if (GetCapture() != this) {
        Default();
        return;
    }
    ClientToScreen(&point);
    CRect rect;
    GetWindowRect(&rect);
    MoveWindow(rect.left + point.x - m_dragPoint.x, rect.top + point.y - m_dragPoint.y, rect.Width(),
               rect.Height());
    m_dragPoint = point;
}

void CJukeboxFloating::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() != this) {
        Default();
        return;
    }
    // Holding the capture is the sole mark of a drag in progress, so releasing it ends the drag.
    ReleaseCapture();
}

} // namespace ov
