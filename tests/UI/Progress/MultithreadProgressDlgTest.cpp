/*
 * Checks the progress dialog that combines several workers into one bar. The first tests place the
 * workers by hand and read the combined position; the later ones call Run, where the job has its
 * own thread while the test's thread runs the dialog and its ticks. Finished units and worker
 * positions flow from the job's side to the dialog, and a cancel flows the other way. Jobs wait on
 * flags set from the test's thread, so the dialog must really be shown for them to end.
 */
#include "UI/Progress/MultithreadProgressDlg.h"

#include "UI/ActionRegistry.h"
#include "UI/Progress/ProgressInterface.h"

#include "UI/Progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace ov {
namespace {

using MultithreadProgressDlgTest = test::ProgressTestBase;

// For dialogs that are never run: their positions are set directly by the test.
int NoJob(CMultithreadProgressDlg*, void*)
{
    return 1;
}

// Moves a worker object to the position by opening a range of 4 steps.
void PlaceWorker(CProgressInterface* worker, int quarters)
{
    // Ranges nest, so one left open by an earlier call would shrink this one to a part of a step.
    // The reset makes the position exactly a quarter for each step.
    worker->Reset();
    worker->PushRange(4);
    worker->Step(quarters);
}

TEST_F(MultithreadProgressDlgTest, TheCombinedPositionCountsUnitsAndWorkers)
{
    CMultithreadProgressDlg dialog(4, 10, NoJob, nullptr);
    ASSERT_EQ(dialog.GetWorkerCount(), 4);
    dialog.SetFinishedUnits(3);
    PlaceWorker(dialog.GetWorker(0), 2);
    PlaceWorker(dialog.GetWorker(1), 1);
    PlaceWorker(dialog.GetWorker(2), 0);
    PlaceWorker(dialog.GetWorker(3), 4);
    // Three finished units and the workers' 0.5, 0.25, 0 and 1 make 4.75 of 10 units.
    EXPECT_DOUBLE_EQ(dialog.GetPosition(), 0.475);

    ASSERT_TRUE(dialog.CreateFromId(CProgressDlg::IDD));
    dialog.OnTimer(CProgressDlg::kTimerId);
    EXPECT_EQ(dialog.GetDialogWidget()->findChild<QProgressBar*>()->value(), 475);

    // A second phase: one unit, worker 0's position alone.
    dialog.SetFinishedUnits(0);
    dialog.SetTotalUnits(1);
    // Starting the clock again also takes the shown position back to 0. Within one phase the bar
    // never moves back, so a new phase needs this call.
    dialog.RestartClock();
    EXPECT_DOUBLE_EQ(dialog.GetShownPosition(), 0.0);
    for (int i = 1; i < 4; ++i)
        dialog.ResetWorker(i);
    dialog.ResetWorker(0);
    dialog.GetWorker(0)->PushRange(8);
    dialog.GetWorker(0)->Step(3);
    // Worker 0 is at 3 of 8 steps of the only unit. The other workers must have been reset, since
    // whatever they still held would be added.
    EXPECT_DOUBLE_EQ(dialog.GetPosition(), 0.375);
    dialog.OnTimer(CProgressDlg::kTimerId);
    EXPECT_DOUBLE_EQ(dialog.GetShownPosition(), 0.375);

    dialog.SetTotalUnits(0);
    EXPECT_DOUBLE_EQ(dialog.GetPosition(), 0.0) << "no units divide nothing";
    dialog.SetDone();
    EXPECT_DOUBLE_EQ(dialog.GetPosition(), 1.0) << "and are all done once the job is";
    dialog.DestroyWindow();
}

TEST_F(MultithreadProgressDlgTest, AWorkerCountBelowOneMakesOneWorker)
{
    for (int count : {0, -3}) {
        CMultithreadProgressDlg dialog(count, 1, NoJob, nullptr);
        EXPECT_EQ(dialog.GetWorkerCount(), 1);
        EXPECT_NE(dialog.GetWorker(0), nullptr);
        EXPECT_EQ(dialog.GetWorker(1), nullptr);
    }
}

TEST_F(MultithreadProgressDlgTest, CancelReachesEveryWorker)
{
    CMultithreadProgressDlg dialog(3, 5, NoJob, nullptr);
    // The workers' flags and the dialog's own are both set by this call, so a job may look at
    // either.
    dialog.CancelAll();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(dialog.GetWorker(i)->IsCancelled()) << i;
    EXPECT_TRUE(dialog.IsCancelled());
}

// The job of the concurrent run: four workers take units from a shared
// counter, step through each in a range of its own and count it finished.
struct SharedUnits {
    static constexpr int kUnits = 12;
    static constexpr int kSteps = 20;
    // Guards the counter below, which all workers share.
    std::mutex lock;
    int next = 0;
    std::thread::id guiThread;
    // Starts as true so that the check for false also fails if the job never ran.
    bool jobOnGuiThread = true;
    // The workers start once the dialog is on screen: on a busy machine the
    // whole job could otherwise end before the first tick.
    std::atomic<bool> dialogShown{false};
};

int StepUnitsOnFourWorkers(CMultithreadProgressDlg* dialog, void* context)
{
    auto* units = static_cast<SharedUnits*>(context);
    units->jobOnGuiThread = std::this_thread::get_id() == units->guiThread;
    dialog->SetMessageId(1176);
    // Waits without a time limit: whoever runs this job has to set dialogShown from the event
    // loop, or the job does not end.
    while (!units->dialogShown.load())
        std::this_thread::yield();
    std::vector<std::thread> workers;
    for (int i = 0; i < dialog->GetWorkerCount(); ++i) {
        workers.emplace_back([dialog, units, i] {
            CProgressInterface* progress = dialog->GetWorker(i);
            progress->Reset();
            for (;;) {
                {
                    std::lock_guard<std::mutex> take(units->lock);
                    // The check and the taking of a unit happen under one lock, so no two workers
                    // get the last unit. A cancel is noticed only between units.
                    if (units->next == SharedUnits::kUnits || progress->IsCancelled())
                        return;
                    ++units->next;
                }
                progress->PushRange(SharedUnits::kSteps);
                for (int step = 0; step < SharedUnits::kSteps; ++step) {
                    progress->Step(1);
                    std::this_thread::yield();
                }
                // Closing the range puts the worker back to 0 before its unit is counted. For a
                // moment the plain sum is up to one unit, here a twelfth, too low, and the shown
                // position must not follow it down.
                progress->PopRange();
                dialog->AddFinishedUnit();
            }
        });
    }
    // The workers use the dialog and the shared units, so the job may not return before they have
    // all ended.
    for (std::thread& worker : workers)
        worker.join();
    return 1;
}

TEST_F(MultithreadProgressDlgTest, FourWorkersSteppingTogetherNeverMoveTheBarBack)
{
    // The inline switch is on to show that this dialog ignores it: the job must still get its own
    // thread, and the dialog must still appear.
    test::InlineProgressScope inlineRuns(true);
    SharedUnits units;
    units.guiThread = std::this_thread::get_id();
    CMultithreadProgressDlg dialog(4, SharedUnits::kUnits, StepUnitsOnFourWorkers, &units);

    // Ticks far more often than the dialog's own timer while the job runs.
    std::vector<double> shown;
    bool sawDialog = false;
    QTimer ticks;
    // An interval of 0 fires on each pass of the event loop, which gives the workers' momentary
    // dips the best chance to show.
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (dialog.GetDialogWidget() == nullptr || dialog.IsDone())
            return;
        sawDialog = true;
        units.dialogShown.store(true);
        dialog.OnTimer(CProgressDlg::kTimerId);
        shown.push_back(dialog.GetShownPosition());
    });
    ticks.start();
    EXPECT_EQ(dialog.Run(), 1);
    ticks.stop();

    EXPECT_FALSE(units.jobOnGuiThread);
    EXPECT_TRUE(sawDialog) << "shown although tasks run inline";
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_LE(shown[i - 1], shown[i]) << "tick " << i;
    EXPECT_EQ(dialog.GetFinishedUnits(), SharedUnits::kUnits);
    EXPECT_DOUBLE_EQ(dialog.GetPosition(), 1.0);
    EXPECT_DOUBLE_EQ(dialog.GetShownPosition(), 1.0) << "the last tick showed the end";
    EXPECT_TRUE(GetActionRegistry()->IsActive());
}

TEST_F(MultithreadProgressDlgTest, PressingCancelStopsTheJobAndItsWorkers)
{
    // Returns 0 when each worker has seen the cancel and 2 when one has not, so the result of Run
    // tells the two apart.
    auto job = [](CMultithreadProgressDlg* dialog, void*) {
        while (!dialog->IsCancelled())
            std::this_thread::yield();
        for (int i = 0; i < dialog->GetWorkerCount(); ++i) {
            if (!dialog->GetWorker(i)->IsCancelled())
                return 2;
        }
        return 0;
    };
    CMultithreadProgressDlg dialog(2, 1, job, nullptr);
    bool enabledAfterPress = true;
    const test::OnFirstModal pressCancel([&](QWidget* modal) {
        QPushButton* cancel = modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
        cancel->click();
        enabledAfterPress = cancel->isEnabled();
    });
    EXPECT_EQ(dialog.Run(), 0) << "every worker saw the cancel";
    EXPECT_TRUE(pressCancel.Ran());
    EXPECT_FALSE(enabledAfterPress);
}

} // namespace
} // namespace ov
