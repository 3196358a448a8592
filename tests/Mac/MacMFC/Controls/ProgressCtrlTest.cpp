/*
 * Checks that CProgressCtrl passes its range and position on to a QProgressBar without firing the
 * bar's change signal, and that its calls are harmless before a widget exists.
 */
#include "Mac/MacMFC/Controls/ProgressCtrl.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QProgressBar>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

class ProgressCtrlTest : public ControlTest {};

TEST_F(ProgressCtrlTest, RangeAndPositionReachTheBarSilently)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, Bounds(), &m_parent, 800));
    auto* bar = qobject_cast<QProgressBar*>(progress.GetSafeHwnd());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(progress.GetKindTag(), kKindProgressBar);
    const SignalCounter changed(bar, &QProgressBar::valueChanged);

    progress.SetRange(0, 1000);
    int lower = -1;
    int upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1000);
    const struct {
        int position;
        int shown;  // a position outside the range leaves the bar as it was
    } cases[] = {{250, 250}, {1000, 1000}, {1001, 1000}, {-1, 1000}, {0, 0}};
    for (const auto& entry : cases) {
        // The result is 1 whether or not the position is taken, so it tells neither the old
        // position nor success; only GetPos shows what happened.
        EXPECT_EQ(progress.SetPos(entry.position), 1);
        EXPECT_EQ(progress.GetPos(), entry.shown) << entry.position;
        EXPECT_EQ(bar->value(), entry.shown);
    }
    // The minimum is set first, then the maximum.
    progress.SetRange(50, 10);
    // Setting 50 first gives 50 to 1000; the maximum of 10 then pulls the minimum down with it, so
    // the range ends as 10 to 10.
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 10);
    EXPECT_EQ(upper, 10);
    EXPECT_EQ(changed.Count(), 0);
}

TEST_F(ProgressCtrlTest, WithoutWidgetNothingHappens)
{
    CProgressCtrl progress;
    progress.SetRange(0, 10);
    // Without a bar the position is not kept for later, so GetPos answers 0.
    EXPECT_EQ(progress.SetPos(5), 1);
    EXPECT_EQ(progress.GetPos(), 0);
    ASSERT_TRUE(progress.CreateEx(WS_EX_CLIENTEDGE, 0, Bounds(), &m_parent, 801));
    EXPECT_EQ(test::StoredExStyle(progress) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
}

} // namespace
} // namespace ov
