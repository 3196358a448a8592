/*
 * Presents a QProgressBar as a window object. Range and position live in the widget alone: each
 * accessor casts the window's widget anew, and without a progress bar the setters change nothing
 * and the getters give 0.
 */
#include "Mac/MacMFC/Controls/ProgressCtrl.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ControlCreate.h"

#include <QtWidgets/QProgressBar>

namespace ov {

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {

// qobject_cast passes null through, so a missing widget and one of another class both come back as
// null.
QProgressBar* AsProgressBar(QWidget* widget)
{
    return qobject_cast<QProgressBar*>(widget);
}

} // namespace

CProgressCtrl::CProgressCtrl()
{
    SetKindTag(kKindProgressBar);
}

CProgressCtrl::~CProgressCtrl()
{
    DestroyWindow();
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("msctls_progress32", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CProgressCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlEx(*this, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

BOOL CProgressCtrl::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD, LPCSTR, UINT)
{
    auto* progressBar = new QProgressBar(pParentWidget);
    progressBar->setGeometry(rect.ToQRect());
    SetControlWidget(progressBar);
    SetKindTag(kKindProgressBar);
    return TRUE;
}

void CProgressCtrl::SetRange(int nLower, int nUpper)
{
    QProgressBar* progressBar = AsProgressBar(m_hWnd);
    if (progressBar == nullptr)
        return;
    const OVQtSignalBlocker blocker(progressBar);
    // Setting a minimum above the old maximum raises that maximum along with it, so the range is
    // valid between the two calls. Going from 0-100 to 200-300 passes through 200-200. Qt resets
    // the bar if its value no longer fits the range.
    progressBar->setMinimum(nLower);
    progressBar->setMaximum(nUpper);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    const QProgressBar* progressBar = AsProgressBar(m_hWnd);
    nLower = progressBar != nullptr ? progressBar->minimum() : 0;
    nUpper = progressBar != nullptr ? progressBar->maximum() : 0;
}

// The result is a fixed 1, even without a widget; it is not the previous position. Code that needs
// the old one must call GetPos first.
int CProgressCtrl::SetPos(int nPos)
{
    if (QProgressBar* progressBar = AsProgressBar(m_hWnd)) {
        const OVQtSignalBlocker blocker(progressBar);
        progressBar->setValue(nPos);
    }
    return 1;
}

int CProgressCtrl::GetPos() const
{
    const QProgressBar* progressBar = AsProgressBar(m_hWnd);
    return progressBar != nullptr ? progressBar->value() : 0;
}

} // namespace ov
