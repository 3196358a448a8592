/*
 * Keeps an integer position in a QSpinBox and, once SetBuddy has named a window, in that window's
 * text as well. The text leads on reading: GetPos parses it back into the spin box. SetPos goes
 * the other way and writes both. Positions and ranges set here are silent, whereas the step
 * commands act on the spin box alone and let its signals run.
 */
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ControlCreate.h"
#include "Mac/MacMFC/Controls/ControlKitServices.h"

#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace ov {

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BEGIN_MESSAGE_MAP(CSpinButtonCtrl, CWnd)
    ON_COMMAND(ID_SPIN_STEP_UP, &CSpinButtonCtrl::OnStepUp)
    ON_COMMAND(ID_SPIN_STEP_DOWN, &CSpinButtonCtrl::OnStepDown)
END_MESSAGE_MAP()

namespace {

// The text as atoi reads it (leading blanks, a sign, digits), held within
// the 32-bit range.
int ReadDecimal(const CString& text)
{
    // strtoll stops at the first character that is no digit and saturates on overflow, so the
    // clamp sees a usable number: "12ab" gives 12, an empty text 0, and "99999999999" ends as
    // 2147483647.
    const long long number = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

} // namespace

CSpinButtonCtrl::CSpinButtonCtrl()
{
    SetKindTag(kKindSpin);
}

CSpinButtonCtrl::~CSpinButtonCtrl()
{
    // Cleared first so that nothing reached while the window goes down can still find the buddy
    // through GetBuddy.
    m_hBuddyWidget = nullptr;
    DestroyWindow();
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("msctls_updown32", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CSpinButtonCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlEx(*this, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD, LPCSTR, UINT)
{
    SetKindTag(kKindSpin);
    auto* spinBox = new QSpinBox(pParentWidget);
    spinBox->setRange(0, 100);
    spinBox->setSingleStep(1);
    spinBox->setValue(0);
    spinBox->setGeometry(rect.ToQRect());
    SetControlWidget(spinBox);
    return TRUE;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    CWnd* pPrevious = GetBuddy();
    m_hBuddyWidget = pWndBuddy != nullptr ? pWndBuddy->GetSafeHwnd() : nullptr;
    return pPrevious;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return m_hBuddyWidget != nullptr ? FromWidget(m_hBuddyWidget) : nullptr;
}

int CSpinButtonCtrl::GetPos() const
{
    QSpinBox* spinBox = GetSpinBox();
    if (spinBox == nullptr)
        return 0;
    const CWnd* pBuddy = GetBuddy();
    if (pBuddy == nullptr)
        return spinBox->value();
    CString text;
    pBuddy->GetWindowText(text);
    const OVQtSignalBlocker blocker(spinBox);
    // This getter changes the widget although the method is const. The text itself is left alone:
    // with the range 0 to 100 and the text "150" the result is 100 while the buddy still shows
    // 150.
    spinBox->setValue(ReadDecimal(text));
    return spinBox->value();
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    QSpinBox* spinBox = GetSpinBox();
    if (spinBox == nullptr)
        return 0;
    const int nOld = spinBox->value();
    // A position outside the range shows as the value the spin box keeps.
    const int nValue = std::clamp(nPos, spinBox->minimum(), spinBox->maximum());
    CWnd* pBuddy = GetBuddy();
    CString text;
    text.Format("%d", nValue);
    if (pBuddy != nullptr) {
        CString shown;
        pBuddy->GetWindowText(shown);
        // Both must match before the work is skipped. If the value is 5 but the user has typed
        // "7", SetPos(5) still has to put "5" back into the buddy.
        if (nValue == nOld && shown == text)
            return nOld;
    }
    {
        // The block ends the signal blocking before the buddy's text is set, so whatever that text
        // change sets off finds the spin box with its signals working again.
        const OVQtSignalBlocker blocker(spinBox);
        spinBox->setValue(nValue);
    }
    if (pBuddy != nullptr)
        pBuddy->SetWindowText(text);
    return nOld;
}

void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const
{
    const QSpinBox* spinBox = GetSpinBox();
    nLower = spinBox != nullptr ? spinBox->minimum() : 0;
    nUpper = spinBox != nullptr ? spinBox->maximum() : 0;
}

void CSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    // The casts keep the low 16 bits: 40000 becomes -25536, so SetRange(0, 40000) arrives as an
    // inverted range. Larger bounds need SetRange32.
    SetRange32(static_cast<short>(nLower), static_cast<short>(nUpper));
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    QSpinBox* spinBox = GetSpinBox();
    if (spinBox == nullptr)
        return;
    const OVQtSignalBlocker blocker(spinBox);
    // Equal bounds count as the right way round. Bounds of 10 and -10 take the second branch and,
    // if the spin box can be inverted, are stored as -10..10, which is also what GetRange then
    // returns.
    if (nUpper >= nLower)
        spinBox->setRange(nLower, nUpper);
    else if (AfxInvertSpinBox(spinBox))
        spinBox->setRange(nUpper, nLower);
}

void CSpinButtonCtrl::OnStepUp()
{
    StepBy(1);
}

void CSpinButtonCtrl::OnStepDown()
{
    StepBy(-1);
}

QSpinBox* CSpinButtonCtrl::GetSpinBox() const
{
    return qobject_cast<QSpinBox*>(m_hWnd.data());
}

void CSpinButtonCtrl::StepBy(int nSteps)
{
    QSpinBox* spinBox = GetSpinBox();
    // No blocker here, unlike SetPos: a step stands for a user's click, so valueChanged must reach
    // the connections.
    if (spinBox != nullptr && GetParent() != nullptr)
        spinBox->stepBy(nSteps);
}

} // namespace ov
