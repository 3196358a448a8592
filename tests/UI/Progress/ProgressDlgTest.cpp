/*
 * Checks the progress dialog's time texts and its timer tick without running a task. FormatTimes
 * is called directly with seconds and positions. The dialog is then created by hand and ticked
 * through OnTimer: setters change the shared state, and the widgets follow only at the next tick.
 * Cancel merely sets a flag, and it takes a tick after SetDone to hide the window.
 */
#include "UI/Progress/ProgressDlg.h"

#include "UI/Progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <vector>

namespace ov {
namespace {

using ProgressDlgTest = test::ProgressTestBase;

struct TimesCase {
    DWORD seconds;
    double position;
    const char* elapsed;
    const char* remaining;
    const char* total;
};

TEST_F(ProgressDlgTest, TimesAreEstimatedFromTheShownPosition)
{
    // At 90 s and a position of 0.25 the total is 90 / 0.25 = 360 s and 270 s remain. A position
    // of 0.01 is still too small for an estimate, and 2.0 counts as 1.0. Hours are not cut to two
    // digits.
    const std::vector<TimesCase> cases = {
        {10, 0.005, "00:00:10", "", ""},
        {10, 0.01, "00:00:10", "", ""},
        {90, 0.25, "00:01:30", "00:04:30", "00:06:00"},
        {0, 0.5, "00:00:00", "00:00:00", "00:00:00"},
        {3661, 1.0, "01:01:01", "00:00:00", "01:01:01"},
        {360000, 0.0, "100:00:00", "", ""},
        {100, 2.0, "00:01:40", "00:00:00", "00:01:40"},
    };
    for (const TimesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.position);
        CString elapsed, remaining, total;
        CProgressDlg::FormatTimes(c.seconds, c.position, elapsed, remaining, total);
        EXPECT_EQ(elapsed, c.elapsed);
        EXPECT_EQ(remaining, c.remaining);
        EXPECT_EQ(total, c.total);
    }
    // The texts are filled beforehand, because an untouched text and one set to empty would
    // otherwise look the same.
    CString elapsed, remaining = "00:04:30", total = "00:06:00";
    CProgressDlg::FormatTimes(95, 0.0, elapsed, remaining, total);
    EXPECT_EQ(remaining, "00:04:30") << "a position too small for an estimate keeps the texts";
    EXPECT_EQ(total, "00:06:00");
}

TEST_F(ProgressDlgTest, TheTickShowsTheSharedStateAndEndsOnceDone)
{
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.CreateFromId(CProgressDlg::IDD));
    QDialog* widget = dialog.GetDialogWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->objectName(), "CProgressDlg");
    EXPECT_EQ(widget->windowTitle(), "Please wait");
    auto* bar = widget->findChild<QProgressBar*>("progressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 1000);

    dialog.SetMessageText("Loading the score");
    dialog.SetShownPosition(0.4755);
    dialog.OnTimer(CProgressDlg::kTimerId);
    EXPECT_EQ(bar->value(), 475) << "truncated toward zero";
    EXPECT_EQ(widget->findChild<QLabel*>("messageLabel")->text(), "Loading the score");
    EXPECT_EQ(widget->findChild<QLabel*>("time1Label")->text().toStdString(), dialog.GetElapsedText().ToStdString());
    EXPECT_FALSE(dialog.GetElapsedText().IsEmpty());
    EXPECT_TRUE(widget->isVisible()) << "shown while the task runs";

    // 1.5 would be 1500 on a bar that ends at 1000, so the tick skips the bar and the last value
    // stays.
    dialog.SetShownPosition(1.5);
    dialog.OnTimer(CProgressDlg::kTimerId);
    EXPECT_EQ(bar->value(), 475) << "a position past the end leaves the bar";

    QPushButton* cancel = widget->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    cancel->click();
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(widget->isVisible()) << "Cancel alone does not close the dialog";

    dialog.SetDone();
    // The flag alone changes nothing on screen; this tick sees it and hides the dialog. The widget
    // itself lives on until DestroyWindow.
    dialog.OnTimer(CProgressDlg::kTimerId);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.GetDialogWidget(), nullptr);
}

} // namespace
} // namespace ov
