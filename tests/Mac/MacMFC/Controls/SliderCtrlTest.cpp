/*
 * Tests CSliderCtrl, a kind of CScrollBar that works on a QSlider. User actions on the widget are
 * reported through the slider's own signal, while a value command sent to the control calls the
 * parent's horizontal or vertical scroll handler directly. The fixture's parent therefore records
 * those handler calls, and a separate recorder collects the signal. Changes made in code reach the
 * widget without either the widget or the control signalling them.
 */
#include "Mac/MacMFC/Controls/SliderCtrl.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/Controls/SliderTestSupport.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <gtest/gtest.h>

#include <QtWidgets/QSlider>

#include <iterator>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::ScrollActionRecorder;
using test::SliderActionCase;
using test::SliderKeyCase;
using test::SignalCounter;

constexpr UINT kSliderId = 920;
// Sent with WM_COMMAND, this id makes the slider pass its current value to the parent's scroll
// handler.
constexpr UINT kIdSliderValue = 11028;

// A parent window that records the scroll handlers it receives.
class CScrollRecordingWnd : public CWnd {
public:
    // One handler call; the flag tells which of the two handlers ran. The pointer is borrowed and
    // stays valid only while the slider lives.
    struct Call {
        bool vertical;
        UINT nCode;
        UINT nPos;
        CScrollBar* pScrollBar;
    };

    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override
    {
        m_calls.push_back({false, nSBCode, nPos, pScrollBar});
    }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override
    {
        m_calls.push_back({true, nSBCode, nPos, pScrollBar});
    }

    std::vector<Call> m_calls;
};

class SliderCtrlTest : public testing::Test {
protected:
    SliderCtrlTest() : m_form(std::make_unique<QWidget>()) {}

    // The parent wraps an existing form instead of creating a window, so sliders placed on that
    // form can be found through GetDlgItem.
    void SetUp() override { ASSERT_TRUE(m_parent.Attach(m_form.get())); }

    static CRect Bounds() { return CRect(10, 10, 210, 40); }

    // Declared before the parent so that it is destroyed after it; the form is still there while
    // the attached window goes away.
    std::unique_ptr<QWidget> m_form;
    CScrollRecordingWnd m_parent;
};

TEST_F(SliderCtrlTest, CreatedSliderFollowsTheTrackbarOrientation)
{
    // The last case adds an unrelated style bit, so the orientation has to come from the trackbar
    // bit and not from comparing the whole style.
    const struct {
        DWORD style;
        Qt::Orientation orientation;
    } cases[] = {{TBS_HORZ, Qt::Horizontal}, {TBS_VERT, Qt::Vertical}, {TBS_VERT | WS_VISIBLE, Qt::Vertical}};
    for (const auto& entry : cases) {
        CSliderCtrl slider;
        ASSERT_TRUE(slider.Create(entry.style, Bounds(), &m_parent, kSliderId));
        QSlider* widget = slider.GetSliderCtrlWidget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->orientation(), entry.orientation) << entry.style;
        // A new slider stands in the middle of 0 to 100, which the expected positions in the tests
        // below rely on.
        EXPECT_EQ(slider.GetPos(), 50);
        EXPECT_EQ(slider.GetRangeMin(), 0);
        EXPECT_EQ(slider.GetRangeMax(), 100);
        EXPECT_EQ(slider.GetKindTag(), kKindSlider);
        EXPECT_EQ(widget->geometry(), Bounds().ToQRect());
    }
}

TEST_F(SliderCtrlTest, UserActionsReportScrollCodes)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(TBS_HORZ, Bounds(), &m_parent, kSliderId));
    QSlider* widget = slider.GetSliderCtrlWidget();
    ASSERT_NE(widget, nullptr);
    // The shared table expects 60 and 40 for page steps from 50, which needs a page of 10.
    widget->setPageStep(10);
    // The table is copied so that one case can be added. Action 8 could be a thumb release on a
    // scroll bar, but here it must give SB_ENDSCROLL with the value still at 50.
    std::vector<SliderActionCase> cases(std::begin(test::kSliderActionCases), std::end(test::kSliderActionCases));
    // The thumb's release is a scroll bar's code only.
    cases.push_back({8, SB_ENDSCROLL, 50});
    for (const SliderActionCase& entry : cases) {
        const auto actions =
            test::TriggerSliderAction(widget, &slider, &CSliderCtrl::sliderActionTriggered, entry.action);
        ASSERT_EQ(actions.size(), 1u) << entry.action;
        EXPECT_EQ(actions[0].nCode, entry.code) << entry.action;
        EXPECT_EQ(actions[0].nPos, static_cast<UINT>(entry.position)) << entry.action;
        EXPECT_EQ(actions[0].pControl, &slider);
        EXPECT_EQ(slider.GetPos(), entry.position);
    }
}

TEST_F(SliderCtrlTest, InvertedControlsReportTheDirectionTheValueMoved)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(TBS_VERT, Bounds(), &m_parent, kSliderId));
    QSlider* widget = slider.GetSliderCtrlWidget();
    ASSERT_NE(widget, nullptr);
    widget->setPageStep(10);
    // The code follows the value, not the key's name: Up raises the value to 51 and so reports
    // SB_LINEDOWN. Inverted, the same key gives 49 and SB_LINEUP, while Home and End keep their
    // ends.
    const SliderKeyCase cases[] = {
        {false, Qt::Key_Up, SB_LINEDOWN, 51},     {false, Qt::Key_Down, SB_LINEUP, 49},
        {false, Qt::Key_PageUp, SB_PAGEDOWN, 60}, {true, Qt::Key_Up, SB_LINEUP, 49},
        {true, Qt::Key_Down, SB_LINEDOWN, 51},    {true, Qt::Key_PageUp, SB_PAGEUP, 40},
        {true, Qt::Key_Home, SB_TOP, 0},          {true, Qt::Key_End, SB_BOTTOM, 100},
    };
    for (const SliderKeyCase& entry : cases) {
        const auto actions = test::PressSliderKey(widget, &slider, &CSliderCtrl::sliderActionTriggered, entry);
        ASSERT_EQ(actions.size(), 1u) << entry.key << " inverted " << entry.inverted;
        EXPECT_EQ(actions[0].nCode, entry.code) << entry.key << " inverted " << entry.inverted;
        EXPECT_EQ(actions[0].nPos, static_cast<UINT>(entry.position));
        EXPECT_EQ(slider.GetPos(), entry.position);
    }
}

TEST_F(SliderCtrlTest, ChangesInCodeFireNoHandlerButUserChangesDo)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(TBS_HORZ, Bounds(), &m_parent, kSliderId));
    QSlider* widget = slider.GetSliderCtrlWidget();
    ASSERT_NE(widget, nullptr);
    const SignalCounter valueChanged(widget, &QAbstractSlider::valueChanged);
    const SignalCounter rangeChanged(widget, &QAbstractSlider::rangeChanged);
    ScrollActionRecorder recorder(&slider, &CSliderCtrl::sliderActionTriggered);

    // The range must grow before the position is set; in the initial 0 to 100, 200 would be held
    // at 100 and the later clamp would prove nothing.
    slider.SetRange(0, 255, TRUE);
    slider.SetPos(200);
    slider.SetRange(10, 100);  // clamps the value to 100
    EXPECT_EQ(slider.GetPos(), 100);
    EXPECT_EQ(slider.GetRangeMin(), 10);
    EXPECT_EQ(slider.GetRangeMax(), 100);
    EXPECT_EQ(valueChanged.Count(), 0);
    EXPECT_EQ(rangeChanged.Count(), 0);
    EXPECT_TRUE(recorder.Actions().empty());

    // One step down from the clamped 100 gives 99, with one value change and one report.
    widget->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(valueChanged.Count(), 1);
    ASSERT_EQ(recorder.Actions().size(), 1u);
    EXPECT_EQ(recorder.Actions()[0].nPos, 99u);
}

TEST_F(SliderCtrlTest, ValueCommandCallsTheParentsHandlerOfTheOrientation)
{
    for (const DWORD style : {TBS_HORZ, TBS_VERT}) {
        // The parent outlives both turns of the loop, so the first slider's call has to go before
        // the count of one is checked.
        m_parent.m_calls.clear();
        CSliderCtrl slider;
        ASSERT_TRUE(slider.Create(style, Bounds(), &m_parent, kSliderId));
        slider.SetPos(42);
        slider.SendMessage(WM_COMMAND, kIdSliderValue, 0);
        ASSERT_EQ(m_parent.m_calls.size(), 1u) << style;
        EXPECT_EQ(m_parent.m_calls[0].vertical, style == TBS_VERT);
        // A value command reports code 0 with the slider's position, here 42, whatever the
        // orientation.
        EXPECT_EQ(m_parent.m_calls[0].nCode, 0u);
        EXPECT_EQ(m_parent.m_calls[0].nPos, 42u);
        // The handler may use its argument as the slider's window.
        CWnd* pControl = m_parent.m_calls[0].pScrollBar;
        EXPECT_EQ(pControl, &slider);
        EXPECT_EQ(pControl->GetDlgCtrlID(), static_cast<int>(kSliderId));
    }
}

TEST_F(SliderCtrlTest, FormSliderKeepsItsOrientationAndReports)
{
    auto* formSlider = new QSlider(Qt::Horizontal, m_form.get());
    SetControlID(formSlider, 921, 0);
    auto* slider = dynamic_cast<CSliderCtrl*>(m_parent.GetDlgItem(921));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetSliderCtrlWidget(), formSlider);
    EXPECT_EQ(formSlider->orientation(), Qt::Horizontal);
    // Both signals are watched on the same object, because a slider inherits the scroll bar's
    // signal; a handler connected to that one would not hear it.
    ScrollActionRecorder sliderActions(slider, &CSliderCtrl::sliderActionTriggered);
    ScrollActionRecorder barActions(slider, &CScrollBar::scrollActionTriggered);
    formSlider->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_EQ(sliderActions.Actions().size(), 1u);
    EXPECT_EQ(sliderActions.Actions()[0].nCode, SB_BOTTOM);
    // A slider reports through its own signal only.
    EXPECT_TRUE(barActions.Actions().empty());
}

TEST_F(SliderCtrlTest, WithoutWidgetNothingHappensAndCreateExAddsTheStyle)
{
    CSliderCtrl slider;
    slider.SetRange(5, 10);
    slider.SetPos(7);
    // With no widget there is no value to pass on, so the parent's list must stay empty.
    slider.OnValueCommand();
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(slider.GetRangeMin(), 0);
    EXPECT_EQ(slider.GetRangeMax(), 0);
    EXPECT_TRUE(m_parent.m_calls.empty());
    // The earlier calls leave the object usable, and it can still be created afterwards.
    ASSERT_TRUE(slider.CreateEx(WS_EX_CLIENTEDGE, TBS_VERT, Bounds(), &m_parent, kSliderId));
    EXPECT_EQ(test::StoredExStyle(slider) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    EXPECT_TRUE(slider.IsKindOf(RUNTIME_CLASS(CScrollBar)));
}

} // namespace
} // namespace ov
