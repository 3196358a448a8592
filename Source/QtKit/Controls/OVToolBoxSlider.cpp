/*
 * Turns mouse input into a limited value and draws the thumb where that value lies. Create must
 * come first, as it connects the mouse messages, the action and the pictures. A press only marks
 * the slider and captures the mouse; the moves that follow go through ValueAtX to SetValue, which
 * limits, stores and reports, and the release triggers the action once more. ThumbLeft does the
 * reverse mapping for painting.
 */
#include "QtKit/Controls/OVToolBoxSlider.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "QtKit/Themes/Theme.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>

#include <algorithm>
#include <cstdint>

namespace ov {

IMPLEMENT_DYNAMIC(COVToolBoxSlider, CWnd)

BEGIN_MESSAGE_MAP(COVToolBoxSlider, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// Paint indexes of the thumb states.
constexpr int kToolBoxSliderThumbNormal = 0;
constexpr int kToolBoxSliderThumbHover = 1;
constexpr int kToolBoxSliderThumbDisabled = 2;
constexpr int kToolBoxSliderThumbPressed = 3;

// Applies the maximum first and the minimum last, so a reversed range gives the minimum, where
// std::clamp would be undefined.
int ToolBoxSliderClamp(std::int64_t value, int nMinimum, int nMaximum)
{
    return static_cast<int>(std::max<std::int64_t>(nMinimum, std::min<std::int64_t>(value, nMaximum)));
}

} // namespace

COVToolBoxSlider::COVToolBoxSlider(QWidget* pParent)
    : QWidget(pParent)
{
    setMouseTracking(true);
}

COVToolBoxSlider::~COVToolBoxSlider()
{
    // The window part lets go of the widget while it is still whole.
    DetachWidget();
}

BOOL COVToolBoxSlider::Create(int nID, const CSize& thumbSize, const CSize& widgetSize)
{
    m_nID = nID;
    // A second Create skips this block: the window part is attached once, while the id, action,
    // pictures and size are set anew.
    if (m_hWnd != this) {
        m_hWnd = this;
        SetControlWidget(this);
        SetOuterWidget(this);
        BindWidget();
        InstallMessageFilter({QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseMove,
                              QEvent::Leave});
    }
    ICommandActions* actions = AfxGetCommandActions();
    m_pAction = actions != nullptr ? actions->FindAction(static_cast<UINT>(nID)) : nullptr;

    const CTheme& theme = GetCurrentTheme();
    auto load = [&](CBitmap& bitmap, int nState) {
        const UINT bitmapId = theme.GetSliderBitmapId(nID, nState);
        if (bitmapId != 0)
            bitmap.LoadBitmap(bitmapId);
    };
    load(m_trackBitmaps[0], kSliderTrack);
    load(m_trackBitmaps[1], kSliderTrackDisabled);
    // The slots follow the paint indexes that paintEvent uses, not the order of the theme's
    // states.
    load(m_thumbBitmaps[kToolBoxSliderThumbNormal], kSliderThumb);
    load(m_thumbBitmaps[kToolBoxSliderThumbHover], kSliderThumbMouseOver);
    load(m_thumbBitmaps[kToolBoxSliderThumbPressed], kSliderThumbPressed);
    load(m_thumbBitmaps[kToolBoxSliderThumbDisabled], kSliderThumbDisabled);

    m_thumbSize = thumbSize;
    setFixedSize(widgetSize.cx, widgetSize.cy);
    return TRUE;
}

void COVToolBoxSlider::SetValue(int nValue, bool bSilent)
{
    // A listener or the action may call SetValue again from within the change; the flag stops that
    // from recursing.
    if (m_bBusy)
        return;
    m_bBusy = true;
    const int nNew = ToolBoxSliderClamp(nValue, m_nMinimum, m_nMaximum);
    if (nNew != m_nValue) {
        const int nOld = m_nValue;
        // Stored before the signal, so listeners calling GetValue already see the new value.
        m_nValue = nNew;
        if (!bSilent)
            emit ValueChanged(nOld, nNew);
        // Silent suppresses only the signal; the action is triggered either way.
        TriggerAction();
        InvalidateRect(nullptr);
    }
    m_bBusy = false;
}

void COVToolBoxSlider::SetRange(int nMinimum, int nMaximum)
{
    m_nMinimum = nMinimum;
    m_nMaximum = nMaximum;
}

int COVToolBoxSlider::ValueAtX(int x) const
{
    const std::int64_t travel = static_cast<std::int64_t>(width()) - m_thumbSize.cx;
    // Also keeps the division below from dividing by zero.
    if (travel <= 0)
        return m_nMinimum;
    const std::int64_t span = static_cast<std::int64_t>(m_nMaximum) - m_nMinimum;
    // With width 129, thumb 29 and range 0 to 100 the travel is 100: x 64 gives 64 - 14 = 50, and
    // x 0 gives -14, which SetValue then limits to 0.
    const std::int64_t candidate = m_nMinimum + span * (x - m_thumbSize.cx / 2) / travel;
    // Far outside the widget the candidate may leave the int span.
    return static_cast<int>(std::clamp<std::int64_t>(candidate, INT32_MIN, INT32_MAX));
}

int COVToolBoxSlider::ThumbLeft() const
{
    const std::int64_t span = static_cast<std::int64_t>(m_nMaximum) - m_nMinimum;
    // A range of a single value leaves nothing to divide by; the thumb rests at the left edge.
    if (span == 0)
        return 0;
    const std::int64_t travel = static_cast<std::int64_t>(width()) - m_thumbSize.cx;
    return static_cast<int>(travel * (static_cast<std::int64_t>(m_nValue) - m_nMinimum) / span);
}

void COVToolBoxSlider::TriggerAction()
{
    if (m_pAction != nullptr)
        m_pAction->trigger();
}

void COVToolBoxSlider::OnLButtonDown(UINT, CPoint)
{
    InvalidateRect(nullptr);
    m_bPressed = true;
    update();
    // The capture keeps the moves coming while the mouse is dragged outside the widget.
    SetCapture(this);
}

void COVToolBoxSlider::OnLButtonUp(UINT, CPoint)
{
    InvalidateRect(nullptr);
    ReleaseCapture();
    m_bPressed = false;
    // Triggered even when the value never changed, so a plain click without a drag runs the action
    // once.
    TriggerAction();
}

void COVToolBoxSlider::OnMouseMove(UINT nFlags, CPoint point)
{
    // Both tests are needed: the button may be held from a press that began elsewhere, and such a
    // move must not shift the value.
    const bool bDragged = (nFlags & MK_LBUTTON) != 0 && m_bPressed;
    if (bDragged)
        SetValue(ValueAtX(point.x), false);
    InvalidateRect(nullptr);
    const bool bWasHover = m_bHover;
    m_bHover = true;
    if (bDragged || !bWasHover)
        update();
}

void COVToolBoxSlider::OnMouseLeave()
{
    m_bHover = false;
    update();
    InvalidateRect(nullptr);
}

BOOL COVToolBoxSlider::OnSetCursor(CWnd*, UINT, UINT)
{
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return TRUE;
}

void COVToolBoxSlider::paintEvent(QPaintEvent*)
{
    int nThumb = kToolBoxSliderThumbNormal;
    if (m_bPressed)
        nThumb = kToolBoxSliderThumbPressed;
    else if (m_bHover)
        nThumb = kToolBoxSliderThumbHover;
    const bool bEnabled = isEnabled();
    // Tested last, so disabled overrides pressed and hover.
    if (!bEnabled)
        nThumb = kToolBoxSliderThumbDisabled;

    QPainter painter(this);
    if (const QPixmap* track = m_trackBitmaps[bEnabled ? 0 : 1].GetPixmap())
        painter.drawPixmap(QRect(0, 0, width(), height()), *track);
    if (const QPixmap* thumb = m_thumbBitmaps[static_cast<size_t>(nThumb)].GetPixmap()) {
        // Centres the thumb vertically: height 24 and thumb 20 leave 2 above it.
        const int top = (height() - m_thumbSize.cy) / 2;
        painter.drawPixmap(QRect(ThumbLeft(), top, m_thumbSize.cx, m_thumbSize.cy), *thumb);
    }
}

void COVMiniConsoleSlider::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Range 40 to 240 springs to 140; the sum is made in 64 bits because two large ends could
    // overflow an int. This comes before the base release, so listeners still find the slider
    // pressed, and a spring that changes the value triggers the action twice, here and in the
    // release.
    SetValue(static_cast<int>((static_cast<std::int64_t>(GetMinimum()) + GetMaximum()) / 2), false);
    COVToolBoxSlider::OnLButtonUp(nFlags, point);
}

} // namespace ov
