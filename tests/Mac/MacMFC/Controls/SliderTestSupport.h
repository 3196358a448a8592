#pragma once

// The setting of the scroll-bar and slider tests: a recorder of the scroll
// actions a control reports, as a scroll handler would receive them, and the
// user actions both controls report alike.

#include "Mac/MacMFC/WinTypes.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSlider>

#include <vector>

namespace ov {
namespace test {

struct ScrollAction {
    UINT nCode;
    UINT nPos;
    const QObject* pControl;
};

class ScrollActionRecorder {
public:
    // Records every emission of the control's action signal (code,
    // position, control).
    template <typename Control, typename Signal>
    ScrollActionRecorder(Control* control, Signal signal)
    {
        QObject::connect(control, signal, &m_context, [this](UINT nCode, UINT nPos, QObject* pControl) {
            m_actions.push_back({nCode, nPos, pControl});
        });
    }

    const std::vector<ScrollAction>& Actions() const { return m_actions; }

private:
    QObject m_context;
    std::vector<ScrollAction> m_actions;
};

// A user's action on a slider at 50 in 0 to 100 with line 1 and page 10, and
// the code and position reported for it.
struct SliderActionCase {
    int action;
    UINT code;
    int position;
};

inline constexpr SliderActionCase kSliderActionCases[] = {
    {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN, 51}, {QAbstractSlider::SliderSingleStepSub, SB_LINEUP, 49},
    {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN, 60},   {QAbstractSlider::SliderPageStepSub, SB_PAGEUP, 40},
    {QAbstractSlider::SliderToMinimum, SB_TOP, 0},           {QAbstractSlider::SliderToMaximum, SB_BOTTOM, 100},
    {QAbstractSlider::SliderMove, SB_THUMBTRACK, 50},        {QAbstractSlider::SliderNoAction, SB_ENDSCROLL, 50},
};

// Sets the slider to 50 and lets the user's action run; returns what the
// control reported through the signal.
template <typename Control, typename Signal>
std::vector<ScrollAction> TriggerSliderAction(QAbstractSlider* slider, Control* control, Signal signal, int action)
{
    slider->setValue(50);
    const ScrollActionRecorder recorder(control, signal);
    slider->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
    return recorder.Actions();
}

// A key pressed on a slider at 50 in 0 to 100 whose controls and appearance
// are inverted or not, and the code and position reported for it.
struct SliderKeyCase {
    bool inverted;
    int key;
    UINT code;
    int position;
};

// Sets up the slider for the case and presses its key; returns what the
// control reported through the signal.
template <typename Control, typename Signal>
std::vector<ScrollAction> PressSliderKey(QAbstractSlider* slider, Control* control, Signal signal,
                                         const SliderKeyCase& entry)
{
    slider->setInvertedControls(entry.inverted);
    slider->setInvertedAppearance(entry.inverted);
    slider->setValue(50);
    const ScrollActionRecorder recorder(control, signal);
    QKeyEvent press(QEvent::KeyPress, entry.key, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &press);
    return recorder.Actions();
}

} // namespace test
} // namespace ov
