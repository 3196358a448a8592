/*
 * Tests CScrollBar both as a control that creates its own QScrollBar and as a wrapper round a
 * slider widget already on a form. User actions are played on the Qt widget, and a recorder on the
 * control's signal collects the scroll code and position reported for them. Changes made through
 * the control are read back from the widget and must report nothing. Most tests start from
 * CreateBar, whose value, range and steps are the basis of the expected numbers. The remaining
 * tests cover a control without a widget, a widget that outlives its control, and the mapping from
 * slider actions to codes.
 */
#include "Mac/MacMFC/Controls/ScrollBar.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"
#include "Mac/MacMFC/Controls/SliderTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

#include <climits>

namespace ov {
namespace {

using test::ControlTest;
using test::ScrollActionRecorder;
using test::SliderKeyCase;
using test::SignalCounter;

constexpr UINT kBarId = 900;

SCROLLINFO MakeScrollInfo(UINT mask, int min, int max, UINT page, int pos, int line)
{
    // The 0 between position and line is the track position, which the tests leave unset.
    return SCROLLINFO{static_cast<UINT>(sizeof(SCROLLINFO)), mask, min, max, page, pos, 0, line};
}

class ScrollBarTest : public ControlTest {
protected:
    // A created horizontal bar with range 0 to 100, value 50, line 1, page 10.
    QScrollBar* CreateBar()
    {
        // A fatal assertion can't be used in a function that returns a value, so a failure is
        // recorded here and callers must check the result for null.
        EXPECT_TRUE(m_bar.Create(WS_VISIBLE, Bounds(), &m_parent, kBarId));
        QScrollBar* widget = m_bar.GetScrollBarWidget();
        if (widget == nullptr)
            return nullptr;
        widget->setRange(0, 100);
        widget->setSingleStep(1);
        // Create leaves the page at 100, which would carry a page step from 50 to the end of the
        // range; with 10 it reaches the 60 and 40 that the shared action table expects.
        widget->setPageStep(10);
        widget->setValue(50);
        return widget;
    }

    CScrollBar m_bar;
};

TEST_F(ScrollBarTest, CreateGivesABarOfFixedThicknessAndPage100)
{
    // The rectangle gives only the position and the length along the bar. The thickness is 15
    // whatever the rectangle says, and the length is at least 30: a width of 5 becomes 30, a width
    // of 200 stays.
    const struct {
        DWORD style;
        CRect rect;
        Qt::Orientation orientation;
        QRect geometry;
    } cases[] = {
        {SBS_HORZ, CRect(10, 20, 210, 120), Qt::Horizontal, QRect(10, 20, 200, 15)},
        {SBS_HORZ, CRect(10, 20, 15, 25), Qt::Horizontal, QRect(10, 20, 30, 15)},
        {SBS_VERT, CRect(10, 20, 210, 120), Qt::Vertical, QRect(10, 20, 15, 100)},
        {SBS_VERT, CRect(10, 20, 15, 25), Qt::Vertical, QRect(10, 20, 15, 30)},
    };
    for (const auto& entry : cases) {
        CScrollBar bar;
        ASSERT_TRUE(bar.Create(entry.style, entry.rect, &m_parent, kBarId));
        QScrollBar* widget = bar.GetScrollBarWidget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->orientation(), entry.orientation) << entry.style;
        EXPECT_EQ(widget->geometry(), entry.geometry) << entry.style;
        EXPECT_EQ(bar.GetPageSize(), 100);
        EXPECT_EQ(bar.GetKindTag(), kKindScrollBar);
        EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(kBarId));
        // The parent must find the very object that was created, not another wrapper for the same
        // widget.
        EXPECT_EQ(m_parent.FindChild(kBarId), &bar);
    }
}

TEST_F(ScrollBarTest, UserActionsReportTheirScrollCodeWithTheNewPosition)
{
    QScrollBar* widget = CreateBar();
    ASSERT_NE(widget, nullptr);
    int valueSeenByHandler = -1;
    // The value has moved when the handler runs.
    QObject::connect(&m_bar, &CScrollBar::scrollActionTriggered, widget,
                     [&](UINT, UINT, CScrollBar*) { valueSeenByHandler = m_bar.GetScrollPos(); });
    for (const test::SliderActionCase& entry : test::kSliderActionCases) {
        const auto actions =
            test::TriggerSliderAction(widget, &m_bar, &CScrollBar::scrollActionTriggered, entry.action);
        // Exactly one report is due even when the value stays at 50, as it does for SliderMove and
        // SliderNoAction.
        ASSERT_EQ(actions.size(), 1u) << entry.action;
        EXPECT_EQ(actions[0].nCode, entry.code) << entry.action;
        EXPECT_EQ(actions[0].nPos, static_cast<UINT>(entry.position)) << entry.action;
        EXPECT_EQ(actions[0].pControl, &m_bar);
        EXPECT_EQ(valueSeenByHandler, entry.position) << entry.action;
        EXPECT_EQ(widget->value(), entry.position);
    }
}

TEST_F(ScrollBarTest, ScrollCodesFollowTheDirectionOfInvertedControls)
{
    // Keys step by the slider's controls: with inverted controls the same key
    // moves the other way, and the reported code says which way it went.
    QScrollBar* widget = CreateBar();
    ASSERT_NE(widget, nullptr);
    // Home and End lead to fixed ends of the range, so End still gives 100 with inverted controls,
    // whereas Right changes from 51 to 49.
    const SliderKeyCase cases[] = {
        {false, Qt::Key_Right, SB_LINEDOWN, 51}, {false, Qt::Key_Left, SB_LINEUP, 49},
        {true, Qt::Key_Right, SB_LINEUP, 49},    {true, Qt::Key_Left, SB_LINEDOWN, 51},
        {false, Qt::Key_Home, SB_TOP, 0},        {true, Qt::Key_End, SB_BOTTOM, 100},
    };
    for (const SliderKeyCase& entry : cases) {
        const auto actions = test::PressSliderKey(widget, &m_bar, &CScrollBar::scrollActionTriggered, entry);
        ASSERT_EQ(actions.size(), 1u) << entry.key << " inverted " << entry.inverted;
        EXPECT_EQ(actions[0].nCode, entry.code) << entry.key << " inverted " << entry.inverted;
        EXPECT_EQ(actions[0].nPos, static_cast<UINT>(entry.position));
        EXPECT_EQ(widget->value(), entry.position);
    }
}

TEST_F(ScrollBarTest, ThumbDragReportsTrackingThenThePositionOnRelease)
{
    QScrollBar* widget = CreateBar();
    ASSERT_NE(widget, nullptr);
    for (const bool tracking : {true, false}) {
        widget->setTracking(tracking);
        widget->setValue(50);
        ScrollActionRecorder recorder(&m_bar, &CScrollBar::scrollActionTriggered);
        // Holding the slider down makes the position changes count as a drag. With tracking the
        // value follows at once, so 30 and 20 are both reported; without it the value stays at 50
        // until the release sets 20.
        widget->setSliderDown(true);
        widget->setSliderPosition(30);
        widget->setSliderPosition(20);
        widget->setSliderDown(false);
        std::vector<UINT> codes;
        std::vector<UINT> positions;
        // Codes and positions are gathered in order, since the release has to come after the last
        // tracking report.
        for (const auto& action : recorder.Actions()) {
            codes.push_back(action.nCode);
            positions.push_back(action.nPos);
        }
        if (tracking) {
            EXPECT_EQ(codes, (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION}));
            EXPECT_EQ(positions, (std::vector<UINT>{30, 20, 20}));
        } else {
            // Without tracking only the release reports, with the value set.
            EXPECT_EQ(codes, (std::vector<UINT>{SB_THUMBPOSITION}));
            EXPECT_EQ(positions, (std::vector<UINT>{20}));
        }
        EXPECT_EQ(widget->value(), 20);
    }
}

TEST_F(ScrollBarTest, ValuesSetInCodeFireNoHandlerButUserActionsDo)
{
    QScrollBar* widget = CreateBar();
    ASSERT_NE(widget, nullptr);
    const SignalCounter valueChanged(widget, &QAbstractSlider::valueChanged);
    const SignalCounter rangeChanged(widget, &QAbstractSlider::rangeChanged);
    ScrollActionRecorder recorder(&m_bar, &CScrollBar::scrollActionTriggered);

    m_bar.SetScrollPos(10);
    m_bar.SetScrollRange(0, 5);  // clamps the value to 5
    // The page of 100 lowers the maximum to 900, and 300 lies within that, so the position is
    // taken as given.
    SCROLLINFO info = MakeScrollInfo(SIF_PAGE | SIF_RANGE | SIF_POS | SIF_LINESTEP, 0, 1000, 100, 300, 7);
    EXPECT_TRUE(m_bar.SetScrollInfo(&info));
    EXPECT_EQ(widget->value(), 300);
    EXPECT_EQ(valueChanged.Count(), 0);
    EXPECT_EQ(rangeChanged.Count(), 0);
    EXPECT_TRUE(recorder.Actions().empty());
    // The silence above must not come from signals left blocked, or the user's next action would
    // go unreported.
    EXPECT_FALSE(widget->signalsBlocked());

    // The line step of 7 set through the structure is what moves the value from 300 to 307.
    widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(valueChanged.Count(), 1);
    ASSERT_EQ(recorder.Actions().size(), 1u);
    EXPECT_EQ(recorder.Actions()[0].nPos, 307u);
}

TEST_F(ScrollBarTest, SetScrollPosReturnsThePreviousPosition)
{
    QScrollBar* widget = CreateBar();
    ASSERT_NE(widget, nullptr);
    // The cases build on each other: each previous position is the value the case before left. 500
    // is held at 100, so the next call returns 100 and not 500.
    const struct {
        int position;
        int previous;
        int value;  // the slider keeps the value in its range
    } cases[] = {{30, 50, 30}, {70, 30, 70}, {500, 70, 100}, {-5, 100, 0}, {0, 0, 0}};
    for (const auto& entry : cases) {
        EXPECT_EQ(m_bar.SetScrollPos(entry.position), entry.previous) << entry.position;
        EXPECT_EQ(m_bar.GetScrollPos(), entry.value) << entry.position;
    }
}

TEST_F(ScrollBarTest, ScrollInfoAppliesPageLineRangeAndPositionInOrder)
{
    QScrollBar* widget = CreateBar();
    ASSERT_NE(widget, nullptr);
    // The rows run in order on one bar, and whatever a mask leaves out keeps its state from the
    // rows before. The first stores page 100 and turns 1000 into 900; the second brings only a
    // range, and 500 becomes 400 by that page. In the third, 210 less 50 gives 160, which holds
    // the requested 200 at 160. SIF_ALL does not include the line step, so the 0 given there
    // leaves it at 1.
    const struct {
        UINT mask;
        int min;
        int max;
        UINT page;
        int pos;
        int line;
        // expected slider state
        int minimum;
        int maximum;
        int pageStep;
        int singleStep;
        int value;
    } cases[] = {
        // The page is subtracted from the maximum.
        {SIF_PAGE | SIF_RANGE, 0, 1000, 100, 0, 0, 0, 900, 100, 1, 50},
        // A range alone uses the stored page.
        {SIF_RANGE, 0, 500, 0, 0, 0, 0, 400, 100, 1, 50},
        // The page comes first, so the position sees the new range.
        {SIF_ALL, 10, 210, 50, 200, 0, 10, 160, 50, 1, 160},
        {SIF_LINESTEP | SIF_POS, 0, 0, 0, 20, 7, 10, 160, 50, 7, 20},
        // The track position is not used.
        {SIF_TRACKPOS, 0, 0, 0, 0, 0, 10, 160, 50, 7, 20},
        // A page larger than the range leaves nothing to scroll.
        {SIF_PAGE | SIF_RANGE, 0, 40, 100, 0, 0, 0, 0, 100, 7, 0},
        // Extreme values are held at the integer limits.
        {SIF_PAGE | SIF_RANGE, INT_MIN, INT_MIN, 0x80000000u, 0, 0, INT_MIN, INT_MIN, INT_MAX, 7, INT_MIN},
    };
    for (const auto& entry : cases) {
        SCROLLINFO info = MakeScrollInfo(entry.mask, entry.min, entry.max, entry.page, entry.pos, entry.line);
        EXPECT_TRUE(m_bar.SetScrollInfo(&info));
        EXPECT_EQ(widget->minimum(), entry.minimum) << entry.mask << " " << entry.max;
        EXPECT_EQ(widget->maximum(), entry.maximum) << entry.mask << " " << entry.max;
        EXPECT_EQ(widget->pageStep(), entry.pageStep) << entry.mask << " " << entry.max;
        EXPECT_EQ(widget->singleStep(), entry.singleStep) << entry.mask << " " << entry.max;
        EXPECT_EQ(widget->value(), entry.value) << entry.mask << " " << entry.max;
    }
    // A null structure is the one input refused here; the masks above all succeed, even the one
    // that changes nothing.
    EXPECT_FALSE(m_bar.SetScrollInfo(nullptr));
}

TEST_F(ScrollBarTest, SetScrollRangeTakesTheRangeAsGiven)
{
    QScrollBar* widget = CreateBar();
    ASSERT_NE(widget, nullptr);
    // No page is subtracted here, unlike in SetScrollInfo: 300 goes in and 300 comes back. The
    // value 50 lies inside the new range and stays.
    m_bar.SetScrollRange(-20, 300);
    int minimum = 1;
    int maximum = 1;
    m_bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, -20);
    EXPECT_EQ(maximum, 300);
    // Either output may be left out.
    m_bar.GetScrollRange(nullptr, &maximum);
    m_bar.GetScrollRange(&minimum, nullptr);
    EXPECT_EQ(m_bar.GetScrollPos(), 50);
}

TEST_F(ScrollBarTest, WithoutWidgetEveryOperationAnswersNeutrally)
{
    CScrollBar bar;
    // Starting at 1 shows that GetScrollRange writes zeros to its outputs and does not just leave
    // them alone.
    int minimum = 1;
    int maximum = 1;
    bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 0);
    EXPECT_EQ(bar.GetScrollPos(), 0);
    EXPECT_EQ(bar.SetScrollPos(5), 0);
    bar.SetScrollRange(0, 10);
    SCROLLINFO info = MakeScrollInfo(SIF_ALL, 0, 10, 4, 3, 0);
    EXPECT_TRUE(bar.SetScrollInfo(&info));
    // The page is kept in the control itself, so it is remembered although there is no widget to
    // receive it.
    EXPECT_EQ(bar.GetPageSize(), 4);
    EXPECT_EQ(bar.GetSliderWidget(), nullptr);
    EXPECT_EQ(bar.GetKindTag(), kKindScrollBar);
}

TEST_F(ScrollBarTest, FormBarsAndSlidersOfKindScrlAreWrappedAndReport)
{
    // The form's slider-based scroll bar is a QSlider carrying the kind of a
    // scroll bar; a plain QScrollBar gets that kind from its class.
    auto* formBar = new QScrollBar(Qt::Vertical, m_form.get());
    auto* formSlider = new QSlider(Qt::Horizontal, m_form.get());
    // Kind 0 leaves the choice of wrapper to the widget's class. The slider needs the explicit
    // kind, because a QSlider without it is wrapped as a CSliderCtrl.
    SetControlID(formBar, 910, 0);
    SetControlID(formSlider, 911, kKindScrollBar);
    for (QAbstractSlider* widget : {static_cast<QAbstractSlider*>(formBar), static_cast<QAbstractSlider*>(formSlider)}) {
        auto* bar = dynamic_cast<CScrollBar*>(m_parent.GetDlgItem(widget == formBar ? 910 : 911));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetSliderWidget(), widget);
        // GetSliderWidget answers for both widgets, while GetScrollBarWidget is null when the
        // widget is a QSlider. Code that handles wrapped form controls must allow for that.
        EXPECT_EQ(bar->GetScrollBarWidget() != nullptr, widget == formBar);
        widget->setRange(0, 10);
        widget->setValue(5);
        ScrollActionRecorder recorder(bar, &CScrollBar::scrollActionTriggered);
        widget->triggerAction(QAbstractSlider::SliderToMaximum);
        ASSERT_EQ(recorder.Actions().size(), 1u);
        EXPECT_EQ(recorder.Actions()[0].nCode, SB_BOTTOM);
        EXPECT_EQ(recorder.Actions()[0].nPos, 10u);
        // The previous position is 10 because the user's action had already moved the value to the
        // maximum.
        EXPECT_EQ(bar->SetScrollPos(2), 10);
    }
}

TEST_F(ScrollBarTest, OnlyASliderTakesTheSliderStyleSheet)
{
    auto* formSlider = new QSlider(Qt::Vertical, m_form.get());
    SetControlID(formSlider, 913, kKindScrollBar);
    auto* sliderBar = dynamic_cast<CScrollBar*>(m_parent.GetDlgItem(913));
    ASSERT_NE(sliderBar, nullptr);
    sliderBar->SetSliderStyleSheet(0, 0, 0, 0, 0);
    EXPECT_EQ(formSlider->styleSheet(),
              QStringLiteral("QSlider::groove:horizontal { image: url() top center no-repeat;  }\n"
                             "QSlider::add-page:horizontal { width: 0px; }\n"
                             "QSlider::sub-page:horizontal { width: 0px; }\n"));

    QScrollBar* widget = CreateBar();
    ASSERT_NE(widget, nullptr);
    // A sheet is set first because a new widget has none; otherwise the check could not tell
    // clearing from doing nothing. On a scroll bar the call removes the sheet and writes no slider
    // rules.
    widget->setStyleSheet(QStringLiteral("QScrollBar { background: red; }"));
    m_bar.SetSliderStyleSheet(0, 0, 0, 0, 0);
    EXPECT_EQ(widget->styleSheet(), QString());
}

TEST_F(ScrollBarTest, AWrappedWidgetOutlivingItsBarCallsNothingAfterward)
{
    auto* formBar = new QScrollBar(Qt::Horizontal, m_form.get());
    SetControlID(formBar, 912, 0);
    ASSERT_NE(dynamic_cast<CScrollBar*>(m_parent.GetDlgItem(912)), nullptr);
    // Releasing the children deletes the bar GetDlgItem made.
    m_parent.ReleaseChildren();
    // The form still owns the widget. A drag, a release and a page step go through the ways a bar
    // gets its reports, and none may reach the deleted object.
    formBar->setSliderDown(true);
    formBar->setSliderPosition(40);
    formBar->setSliderDown(false);
    formBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The drag left 40 and the page step adds Qt's default of 10, so the widget goes on working
    // alone.
    EXPECT_EQ(formBar->value(), 50);
}

TEST_F(ScrollBarTest, ScrollCodeTableCoversTheThumbRelease)
{
    // Qt's own actions end at 7, SliderMove. The extra value 8 means the thumb's release only if
    // the caller allows it, and otherwise falls back to SB_ENDSCROLL like the unknown values 9 and
    // -1.
    const struct {
        int action;
        bool thumbRelease;
        UINT code;
    } cases[] = {
        {8, true, SB_THUMBPOSITION}, {8, false, SB_ENDSCROLL}, {0, true, SB_ENDSCROLL},
        {9, true, SB_ENDSCROLL},     {-1, true, SB_ENDSCROLL}, {7, false, SB_THUMBTRACK},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ScrollCodeOfSliderAction(entry.action, entry.thumbRelease), entry.code) << entry.action;
}

} // namespace
} // namespace ov
