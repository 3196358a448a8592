/*
 * Lets a QSlider act as a scroll bar in the window framework. A user's action arrives from the
 * widget's actionTriggered, which ConnectWidget must first have connected, and sliderActionHandler
 * passes it on as a Win32 scroll code through sliderActionTriggered. The value command takes
 * another way, straight to the parent's scroll handlers. Position and range live in the widget
 * alone, so the getters have nothing to read before one is bound.
 */
#include "Mac/MacMFC/Controls/SliderCtrl.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ControlCreate.h"

#include <QtWidgets/QSlider>

namespace ov {

IMPLEMENT_DYNAMIC(CSliderCtrl, CScrollBar)

namespace {

constexpr UINT kIdSliderValue = 11028;
constexpr int kCreatedMinimum = 0;
constexpr int kCreatedMaximum = 100;
constexpr int kCreatedValue = 50;

} // namespace

BEGIN_MESSAGE_MAP(CSliderCtrl, CScrollBar)
    ON_COMMAND(kIdSliderValue, &CSliderCtrl::OnValueCommand)
END_MESSAGE_MAP()

CSliderCtrl::CSliderCtrl()
{
    SetKindTag(kKindSlider);
}

CSliderCtrl::~CSliderCtrl()
{
    // Virtual calls made from this body still resolve to CSliderCtrl; once the base destructors
    // run, they no longer do.
    DestroyWindow();
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("msctls_trackbar32", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CSliderCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControlEx(*this, dwExStyle, dwStyle, rect, pParentWnd, nID);
}

BOOL CSliderCtrl::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR, UINT)
{
    SetKindTag(kKindSlider);
    auto* slider = new QSlider((dwStyle & TBS_VERT) != 0 ? Qt::Vertical : Qt::Horizontal, pParentWidget);
    slider->setRange(kCreatedMinimum, kCreatedMaximum);
    slider->setValue(kCreatedValue);
    slider->setGeometry(rect.ToQRect());
    SetControlWidget(slider);
    return TRUE;
}

void CSliderCtrl::ConnectWidget()
{
    // The scroll bar's own connections stay unmade: a slider reports through
    // sliderActionTriggered only.
    if (QSlider* slider = GetSliderCtrlWidget()) {
        // Binding may happen more than once; without this a second call for the same slider would
        // report each action twice. Disconnecting a connection that was never made does nothing.
        QObject::disconnect(m_actionConnection);
        m_actionConnection =
            connect(slider, &QAbstractSlider::actionTriggered, this, &CSliderCtrl::sliderActionHandler);
    }
    CWnd::ConnectWidget();
}

QSlider* CSliderCtrl::GetSliderCtrlWidget() const
{
    return qobject_cast<QSlider*>(m_hWnd.data());
}

void CSliderCtrl::sliderActionHandler(int action)
{
    QSlider* slider = GetSliderCtrlWidget();
    if (slider == nullptr)
        return;
    // With value 50 and page step 10, a page step up arrives here with position 60 and value still
    // 50. After this line both are 60, so a receiver that calls GetPos sees the number it was
    // sent.
    slider->setValue(slider->sliderPosition());
    // A negative position wraps to a large unsigned number, so a receiver with a range below zero
    // must cast nPos back to int.
    emit sliderActionTriggered(ScrollCodeOfSliderAction(action, false), static_cast<UINT>(slider->sliderPosition()),
                               this);
}

int CSliderCtrl::GetPos() const
{
    const QSlider* slider = GetSliderCtrlWidget();
    return slider != nullptr ? slider->value() : 0;
}

int CSliderCtrl::GetRangeMin() const
{
    const QSlider* slider = GetSliderCtrlWidget();
    return slider != nullptr ? slider->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    const QSlider* slider = GetSliderCtrlWidget();
    return slider != nullptr ? slider->maximum() : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (QSlider* slider = GetSliderCtrlWidget()) {
        const OVQtSignalBlocker blocker(slider);
        slider->setValue(nPos);
    }
}

void CSliderCtrl::SetRange(int nMinPos, int nMaxPos, BOOL)
{
    QSlider* slider = GetSliderCtrlWidget();
    if (slider == nullptr)
        return;
    const OVQtSignalBlocker blocker(slider);
    // Each setter drags the other bound along when they would cross. Going from 0..100 to 200..300
    // passes through 200..200; a call with 10 and 5 ends at 5..5.
    slider->setMinimum(nMinPos);
    slider->setMaximum(nMaxPos);
}

void CSliderCtrl::OnValueCommand()
{
    const QSlider* slider = GetSliderCtrlWidget();
    CWnd* pParent = GetParent();
    if (slider == nullptr || pParent == nullptr)
        return;
    // The code sent below is the same whichever way the value moved, so the parent's handler must
    // go by nPos.
    const auto nPos = static_cast<UINT>(slider->value());
    if (slider->orientation() == Qt::Vertical)
        pParent->OnVScroll(SB_LINEUP, nPos, this);
    else
        pParent->OnHScroll(SB_LINEUP, nPos, this);
}

} // namespace ov
