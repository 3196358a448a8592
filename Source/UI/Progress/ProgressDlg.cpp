#include "UI/Progress/ProgressDlg.h"

#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiTime.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_ProgressDlg.h"

namespace ov {

namespace {

// Control ids of the form's widgets.
constexpr int kIdProgressBar = 2042;
constexpr int kIdElapsedText = 2049;
constexpr int kIdRemainingText = 2050;
constexpr int kIdTotalText = 2051;
constexpr int kIdMessageText = 2052;

// The bar's estimate and the remaining times need a position above this.
constexpr double kEstimateThreshold = 0.01;

DWORD CurrentTick()
{
    return static_cast<DWORD>(GetTickCount());
}

// The bar's value of a position, truncated toward zero; positions far past
// either end stay past that end of the bar's range.
int BarValue(double position)
{
    const double value = position * CProgressDlg::kBarRange;
    if (value > 2 * CProgressDlg::kBarRange)
        return 2 * CProgressDlg::kBarRange;
    if (!(value > -CProgressDlg::kBarRange))
        return -CProgressDlg::kBarRange;
    return static_cast<int>(value);
}

} // namespace

CProgressDlg::CProgressDlg()
    : CDialog(IDD, nullptr),
      m_dwStartTime(CurrentTick())
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CProgressDlg>(this);
        Ui::CProgressDlg* pForm = pDialog->GetFormAs<Ui::CProgressDlg>();
        SetControlID(pForm->progressBar, kIdProgressBar, 0);
        SetControlID(pForm->time1Label, kIdElapsedText, 0);
        SetControlID(pForm->time2Label, kIdRemainingText, 0);
        SetControlID(pForm->time3Label, kIdTotalText, 0);
        SetControlID(pForm->messageLabel, kIdMessageText, 0);
        return pDialog;
    });
}

CProgressDlg::~CProgressDlg() = default;

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kTimerId, kTimerPeriod);
    m_progress.SetRange(0, kBarRange);
    return TRUE;
}

void CProgressDlg::OnCancel()
{
    SetCancelled();
    if (CWnd* pButton = GetDlgItem(IDCANCEL))
        pButton->EnableWindow(FALSE);
}

void CProgressDlg::UpdateShownPosition() {}

void CProgressDlg::OnTimer(UINT_PTR)
{
    // The done flag is read before the position: a task sets it after its
    // last step, so the tick that ends the dialog shows where the task ended.
    const bool done = IsDone();
    UpdateShownPosition();
    const double shown = GetShownPosition();
    // Truncated toward zero; a position past the end leaves the bar as it was.
    m_progress.SetPos(BarValue(shown));
    const DWORD elapsedSeconds = (CurrentTick() - m_dwStartTime.load()) / 1000;
    FormatTimes(elapsedSeconds, shown, m_strElapsed, m_strRemaining, m_strTotal);
    m_strMessage = GetMessageText();
    UpdateData(FALSE);
    if (done)
        EndDialog(0);
    else
        ShowWindow(SW_SHOW);
}

BOOL CProgressDlg::DestroyWindow()
{
    KillTimer(kTimerId);
    return CDialog::DestroyWindow();
}

CString CProgressDlg::GetMessageText() const
{
    std::lock_guard<std::mutex> lock(m_messageLock);
    return CString(m_sharedMessage.c_str());
}

void CProgressDlg::SetMessageText(const CString& text)
{
    std::string copy(static_cast<LPCSTR>(text));
    std::lock_guard<std::mutex> lock(m_messageLock);
    m_sharedMessage.swap(copy);
}

void CProgressDlg::RestartClock()
{
    m_dwStartTime.store(CurrentTick());
}

CString CProgressDlg::FormatSeconds(DWORD seconds)
{
    CString text;
    text.Format("%02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

void CProgressDlg::FormatTimes(DWORD elapsedSeconds, double shownPosition, CString& elapsed, CString& remaining,
                               CString& total)
{
    elapsed = FormatSeconds(elapsedSeconds);
    if (!(shownPosition > kEstimateThreshold))
        return;
    const double estimate = elapsedSeconds / shownPosition;
    // A position far past its range cannot make an estimate below the
    // elapsed time wrap around.
    const DWORD totalSeconds = estimate >= elapsedSeconds ? static_cast<DWORD>(estimate) : elapsedSeconds;
    total = FormatSeconds(totalSeconds);
    remaining = FormatSeconds(totalSeconds - elapsedSeconds);
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdProgressBar, m_progress);
    DDX_Text(pDX, kIdElapsedText, m_strElapsed);
    DDX_Text(pDX, kIdRemainingText, m_strRemaining);
    DDX_Text(pDX, kIdTotalText, m_strTotal);
    DDX_Text(pDX, kIdMessageText, m_strMessage);
}

} // namespace ov
