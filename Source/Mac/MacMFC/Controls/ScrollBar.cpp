/*
 * Presents a Qt slider or scroll bar as a Win32-style scroll bar. User actions arrive over the
 * connections made in ConnectSlider, are turned into SB_ codes and leave as scrollActionTriggered
 * with the new position. The setters work in the other direction and block the slider's signals
 * while they change it. The page size is also kept in this object, because SetScrollInfo shortens
 * the slider's range by it.
 */
#include "Mac/MacMFC/Controls/ScrollBar.h"

#include "Mac/MacMFC/App/OVQtSignalBlocker.h"
#include "Mac/MacMFC/Controls/ControlKitServices.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ov {

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

constexpr int kBarThickness = 15;
constexpr int kMinBarLength = 30;
constexpr int kCreatedPageSize = 100;
// The action number that stands for the release of the thumb.
constexpr int kThumbReleaseAction = 8;

int ClampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

} // namespace

// Adding steps raise the value and so map to the down codes, which Win32 also uses for right.
// bThumbRelease matters only for the release action, a number beyond Qt's own slider actions.
// Anything unknown ends the scroll.
UINT ScrollCodeOfSliderAction(int action, bool bThumbRelease)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    case kThumbReleaseAction:
        return bThumbRelease ? SB_THUMBPOSITION : SB_ENDSCROLL;
    default:
        return SB_ENDSCROLL;
    }
}

CScrollBar::CScrollBar()
{
    SetKindTag(kKindScrollBar);
}

CScrollBar::~CScrollBar()
{
    DestroyWindow();
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, CRect(rect), pParentWnd, nID);
}

BOOL CScrollBar::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR, UINT)
{
    // The thickness of the given rectangle is ignored and its length only has a lower limit. A
    // vertical bar asked for at (10, 10) to (50, 20) becomes (10, 10) to (25, 40).
    CRect barRect(rect);
    const bool vertical = (dwStyle & SBS_VERT) != 0;
    if (vertical) {
        barRect.right = barRect.left + kBarThickness;
        barRect.bottom = std::max(barRect.bottom, barRect.top + kMinBarLength);
    } else {
        barRect.bottom = barRect.top + kBarThickness;
        barRect.right = std::max(barRect.right, barRect.left + kMinBarLength);
    }
    auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, pParentWidget);
    bar->setGeometry(barRect.ToQRect());
    SetControlWidget(bar);
    // Until a page size is given, SetScrollInfo subtracts this one: a range up to 500 then ends at
    // 400.
    m_nPageSize = kCreatedPageSize;
    SetKindTag(kKindScrollBar);
    return TRUE;
}

void CScrollBar::ConnectWidget()
{
    ConnectSlider(GetSliderWidget());
    CWnd::ConnectWidget();
}

QAbstractSlider* CScrollBar::GetSliderWidget() const
{
    return qobject_cast<QAbstractSlider*>(m_hWnd.data());
}

QScrollBar* CScrollBar::GetScrollBarWidget() const
{
    return qobject_cast<QScrollBar*>(GetSliderWidget());
}

void CScrollBar::ConnectSlider(QAbstractSlider* slider)
{
    if (slider == nullptr)
        return;
    // Dropping the old connections first keeps a second call from reporting every action twice. A
    // null slider returns before this and leaves them in place.
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    m_connections.push_back(
        connect(slider, &QAbstractSlider::actionTriggered, this, &CScrollBar::sliderActionHandler));
    // The bar is the context, so that a wrapped widget outliving this object
    // never calls into it.
    m_connections.push_back(connect(
        slider, &QAbstractSlider::sliderReleased, this,
        [this, slider] {
            // Without tracking, the value lags behind the thumb during a drag. Bringing it up to
            // date before the signal makes GetScrollPos agree with the position reported.
            slider->setValue(slider->sliderPosition());
            emit scrollActionTriggered(SB_THUMBPOSITION, static_cast<UINT>(slider->sliderPosition()), this);
        },
        Qt::DirectConnection));
}

void CScrollBar::sliderActionHandler(int action)
{
    QAbstractSlider* slider = GetSliderWidget();
    if (slider == nullptr)
        return;
    // Qt emits actionTriggered when the slider position has moved but the value has not, so the
    // old value can be read only before the setValue below. For a single step of 1 from 10, this
    // stores 10, the value becomes 11, and SB_LINEDOWN goes out with 11.
    m_nPositionBeforeAction = slider->value();
    slider->setValue(slider->sliderPosition());
    // A receiver may destroy the bar.
    const QPointer<CScrollBar> self(this);
    m_bReportingAction = TRUE;
    // A negative position goes out as a large unsigned number; a receiver has to cast it back to
    // int.
    emit scrollActionTriggered(ScrollCodeOfSliderAction(action, true), static_cast<UINT>(slider->sliderPosition()),
                               this);
    // The pointer turns null when the bar is destroyed during the signal, and writing the flag
    // would then touch freed memory.
    if (self != nullptr)
        m_bReportingAction = FALSE;
}

int CScrollBar::GetScrollPos() const
{
    const QAbstractSlider* slider = GetSliderWidget();
    return slider != nullptr ? slider->value() : 0;
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    const QAbstractSlider* slider = GetSliderWidget();
    if (lpMinPos != nullptr)
        *lpMinPos = slider != nullptr ? slider->minimum() : 0;
    if (lpMaxPos != nullptr)
        *lpMaxPos = slider != nullptr ? slider->maximum() : 0;
}

int CScrollBar::SetScrollPos(int nPos, BOOL)
{
    QAbstractSlider* slider = GetSliderWidget();
    if (slider == nullptr)
        return 0;
    const int previous = slider->value();
    const OVQtSignalBlocker blocker(slider);
    // Qt limits the value to the slider's range, so the position reached can differ from nPos.
    // With signals blocked, listeners hear nothing of the move.
    slider->setValue(nPos);
    return previous;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL)
{
    QAbstractSlider* slider = GetSliderWidget();
    if (slider == nullptr)
        return;
    {
        const OVQtSignalBlocker blocker(slider);
        slider->setRange(nMinPos, nMaxPos);
    }
    RefreshScrollArea();
}

// The order of the steps matters: the range depends on the page size, and the position is limited
// by the new range. With page 10, range 0 to 100 and position 95, the maximum becomes 90 and so
// does the position. Without a slider the page size is still remembered and the result is TRUE.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL)
{
    if (lpScrollInfo == nullptr)
        return FALSE;
    QAbstractSlider* slider = GetSliderWidget();
    const OVQtSignalBlocker blocker(slider);
    if (lpScrollInfo->fMask & SIF_PAGE) {
        // nPage is unsigned, so it is capped before it becomes an int and cannot turn negative.
        m_nPageSize = static_cast<int>(std::min<UINT>(lpScrollInfo->nPage, INT_MAX));
        if (slider != nullptr)
            slider->setPageStep(m_nPageSize);
    }
    if (slider == nullptr)
        return TRUE;
    if (lpScrollInfo->fMask & SIF_LINESTEP)
        slider->setSingleStep(lpScrollInfo->nLineStep);
    if (lpScrollInfo->fMask & SIF_RANGE) {
        // The subtraction is done in 64 bits, since a very low nMax less the page could leave the
        // int range. A page longer than the range is harmless: 0 to 50 with page 80 gives -30, and
        // Qt raises the maximum to the minimum, 0.
        slider->setRange(lpScrollInfo->nMin,
                         ClampToInt(static_cast<std::int64_t>(lpScrollInfo->nMax) - m_nPageSize));
        RefreshScrollArea();
    }
    if (lpScrollInfo->fMask & SIF_POS)
        slider->setValue(lpScrollInfo->nPos);
    return TRUE;
}

void CScrollBar::SetSliderStyleSheet(UINT nGrooveId, UINT nHandleId, UINT nCheckedId, UINT nHoverId,
                                     UINT nDisabledId)
{
    QWidget* widget = GetSafeHwnd();
    if (widget == nullptr)
        return;
    // The groove and handle sheet is made for a QSlider. Any other widget, such as a QScrollBar,
    // loses the sheet it had and returns to its normal look.
    if (qobject_cast<QSlider*>(widget) != nullptr)
        widget->setStyleSheet(MakeSliderStyleSheet(nGrooveId, nHandleId, nCheckedId, nHoverId, nDisabledId));
    else
        widget->setStyleSheet(QString());
}

void CScrollBar::RefreshScrollArea()
{
    const QAbstractSlider* slider = GetSliderWidget();
    const QWidget* container = slider != nullptr ? slider->parentWidget() : nullptr;
    // QAbstractScrollArea puts each of its bars into a container widget, so the area is the bar's
    // grandparent. For a bar placed elsewhere the cast gives null and nothing is refreshed.
    auto* area = qobject_cast<QAbstractScrollArea*>(container != nullptr ? container->parentWidget() : nullptr);
    if (area == nullptr)
        return;
    // Setting a policy lays the area's bars out again, even an unchanged one.
    area->setVerticalScrollBarPolicy(area->verticalScrollBarPolicy());
    area->setHorizontalScrollBarPolicy(area->horizontalScrollBarPolicy());
}

} // namespace ov
