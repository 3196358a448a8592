/*
 * Exercises a slider with a thumb that maps mouse positions to a value range, reports changes
 * through a signal and triggers the action belonging to its command id. The mouse handlers are
 * called directly, in the order press, move, release; a move without the button only sets the
 * hover state. Value changes are clamped to the range, and a silent change skips the signal but
 * not the action. A variant that returns to the middle on release is checked last.
 */
#include "QtKit/Controls/OVToolBoxSlider.h"

#include "Mac/MacMFC/Input/FakeCommandActions.h"

#include <QtWidgets/QAction>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

using TSliderChange = std::pair<int, int>;

// Records the changes a slider reports, in order.
void SliderChanges(COVToolBoxSlider& slider, std::vector<TSliderChange>& changes)
{
    QObject::connect(&slider, &COVToolBoxSlider::ValueChanged,
                     [&changes](int oldValue, int newValue) { changes.emplace_back(oldValue, newValue); });
}

// Counts the triggers of an action.
void CountTriggers(QAction* action, int& count)
{
    QObject::connect(action, &QAction::triggered, [&count] { ++count; });
}

// One drag: the range, the x the mouse is moved to and the value that must result.
struct TSliderDrag {
    int nMinimum;
    int nMaximum;
    int x;
    int nExpected;
};

TEST(OVToolBoxSlider, NewSliderSitsInTheMiddle)
{
    COVToolBoxSlider slider;
    ASSERT_TRUE(slider.Create(1175, CSize(29, 20), CSize(120, 26)));
    EXPECT_EQ(slider.size(), QSize(120, 26));
    EXPECT_EQ(slider.GetValue(), 50);
    EXPECT_EQ(slider.GetMinimum(), 0);
    EXPECT_EQ(slider.GetMaximum(), 100);
    EXPECT_EQ(slider.GetId(), 1175);
    // The travel is 120 - 29 = 91 pixels, and half of it, cut to whole pixels, puts the thumb at
    // 45.
    EXPECT_EQ(slider.ThumbLeft(), (120 - 29) / 2);
    // Qt sends moves without a pressed button only to widgets with mouse tracking, and hovering
    // depends on them.
    EXPECT_TRUE(slider.hasMouseTracking());
}

TEST(OVToolBoxSlider, DraggingMapsTheMouseToTheRange)
{
    // A 120-pixel slider with a 29-pixel thumb: the travel is 91 pixels from
    // x = 14 (half a thumb) on.
    const TSliderDrag drags[] = {
        {0, 100, 14, 0},
        {0, 100, -50, 0},
        {0, 100, 500, 100},
        {0, 100, 105, 100},
        {0, 100, 59, 49},
        {0, 100, 60, 50},
        {0, 2000000000, 14, 0},
        {0, 2000000000, 60, 1010989010},
        {0, 2000000000, 105, 2000000000},
        {-1000000000, 1000000000, 60, 10989010},
    };
    // The value is (x - 14) * range / 91, cut to a whole number, plus the minimum. At x = 59 that
    // is 45 * 100 / 91 = 49, at x = 60 it is 50. With a range of 2000000000, 46 pixels give a
    // product of 92000000000, which does not fit 32 bits, so the calculation needs a wider type.
    // Positions beyond either end are clamped.
    for (const TSliderDrag& drag : drags) {
        COVToolBoxSlider slider;
        slider.Create(1175, CSize(29, 20), CSize(120, 26));
        slider.SetRange(drag.nMinimum, drag.nMaximum);
        slider.OnLButtonDown(MK_LBUTTON, CPoint(60, 10));
        slider.OnMouseMove(MK_LBUTTON, CPoint(drag.x, 10));
        EXPECT_EQ(slider.GetValue(), drag.nExpected) << drag.nMaximum << " at x = " << drag.x;
    }
}

TEST(OVToolBoxSlider, NoTravelAndNoRangeDivideByNothing)
{
    // Thumb and slider are equally wide, so the travel is 14 - 14 = 0 and cannot be divided by.
    COVToolBoxSlider narrow;
    narrow.Create(64712, CSize(14, 14), CSize(14, 14));
    narrow.OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    narrow.OnMouseMove(MK_LBUTTON, CPoint(13, 5));
    EXPECT_EQ(narrow.GetValue(), 0) << "no travel: the minimum";

    COVToolBoxSlider empty;
    empty.Create(64712, CSize(14, 14), CSize(180, 14));
    // With equal bounds the range is 0, which the thumb position must not divide by either.
    empty.SetRange(7, 7);
    EXPECT_EQ(empty.ThumbLeft(), 0);
    empty.OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    empty.OnMouseMove(MK_LBUTTON, CPoint(170, 5));
    EXPECT_EQ(empty.GetValue(), 7);
}

TEST(OVToolBoxSlider, MovingWithoutButtonOnlyHovers)
{
    COVToolBoxSlider slider;
    slider.Create(1175, CSize(29, 20), CSize(120, 26));
    std::vector<TSliderChange> changes;
    SliderChanges(slider, changes);
    slider.OnMouseMove(0, CPoint(100, 10));
    EXPECT_TRUE(slider.IsHover());
    EXPECT_EQ(slider.GetValue(), 50);
    slider.OnMouseLeave();
    EXPECT_FALSE(slider.IsHover());
    EXPECT_TRUE(changes.empty());
}

TEST(OVToolBoxSlider, SetValueClampsAndReportsChanges)
{
    FakeCommandActions actions;
    int triggered = 0;
    CountTriggers(actions.Add(1175), triggered);
    COVToolBoxSlider slider;
    slider.Create(1175, CSize(29, 20), CSize(120, 26));
    std::vector<TSliderChange> changes;
    SliderChanges(slider, changes);

    // 250 is clamped to 100, which gives one report and one trigger. Setting 100 again does
    // nothing. The silent -3 becomes 0 and only triggers, so the counts end at one report and two
    // triggers.
    slider.SetValue(250, false);
    slider.SetValue(100, false);
    slider.SetValue(-3, true);
    EXPECT_EQ(slider.GetValue(), 0);
    EXPECT_EQ(changes, (std::vector<TSliderChange>{{50, 100}}))
        << "the same value emits nothing, the silent change neither";
    EXPECT_EQ(triggered, 2) << "a silent change still triggers the action";
}

TEST(OVToolBoxSlider, SetRangeLeavesTheValueAlone)
{
    COVToolBoxSlider slider;
    // The value may lie outside a new range for a while; the next SetValue clamps it, here from 50
    // to 60.
    slider.SetRange(60, 80);
    EXPECT_EQ(slider.GetValue(), 50);
    slider.SetValue(50, false);
    EXPECT_EQ(slider.GetValue(), 60);
}

TEST(OVToolBoxSlider, ReleaseEndsThePressAndTriggers)
{
    FakeCommandActions actions;
    int triggered = 0;
    CountTriggers(actions.Add(64712), triggered);
    COVToolBoxSlider slider;
    slider.Create(64712, CSize(14, 14), CSize(180, 14));
    slider.OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    EXPECT_TRUE(slider.IsPressed());
    // Capture keeps the mouse events coming to the slider when a drag leaves it, so it has to be
    // given back on release.
    EXPECT_EQ(CWnd::GetCapture(), &slider);
    slider.OnLButtonUp(0, CPoint(5, 5));
    EXPECT_FALSE(slider.IsPressed());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(triggered, 1);
}

TEST(OVMiniConsoleSlider, SpringsBackToTheMiddleOnRelease)
{
    COVMiniConsoleSlider slider;
    slider.Create(1175, CSize(29, 20), CSize(120, 26));
    std::vector<TSliderChange> changes;
    SliderChanges(slider, changes);
    // Set silently, so that the list holds only what the mouse causes.
    slider.SetValue(80, true);
    slider.OnLButtonDown(MK_LBUTTON, CPoint(80, 10));
    slider.OnLButtonUp(0, CPoint(80, 10));
    EXPECT_EQ(slider.GetValue(), 50);
    // By the drag formula x = 80 would give 72. The single entry shows that the press alone moves
    // nothing and that the return to 50 is reported.
    EXPECT_EQ(changes, (std::vector<TSliderChange>{{80, 50}}));
}

} // namespace
} // namespace ov
