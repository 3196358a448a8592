/*
 * Checks the object through which a task reports its progress: nested ranges, messages,
 * cancelling, and the result of Run. The range tests make their calls on the test's own thread and
 * never start the task. The others call Run, which shows a modal dialog while the task runs on
 * another thread, or calls the task directly when the inline switch is on. Semaphores let a task
 * wait until the test has seen or clicked the dialog, since the dialog closes as soon as the task
 * ends.
 */
#include "UI/Progress/ProgressInterface.h"

#include "Mac/MacMFC/Collections/String.h"
#include "UI/ActionRegistry.h"

#include "UI/Progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QSemaphore>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <stdexcept>
#include <thread>
#include <vector>

namespace ov {
namespace {

// A bound on the task's wait for its dialog to be looked at.
constexpr int kLookBoundMilliseconds = 30000;

using ProgressInterfaceTest = test::ProgressTestBase;

// One progress call and the positions after it.
struct RangeCall {
    enum Kind { kPush, kStep, kSetStep, kPop, kMessage };
    Kind kind;
    // Used by push, step and set step only; the other calls carry 0.
    int argument;
    double position;
    // What the dialog shows, which may differ from the position: closing a range moves the
    // position back but leaves this as it was.
    double shown;
};

void Apply(CProgressInterface& progress, const RangeCall& call)
{
    switch (call.kind) {
    case RangeCall::kPush:
        progress.PushRange(call.argument);
        break;
    case RangeCall::kStep:
        EXPECT_DOUBLE_EQ(progress.Step(call.argument), call.position) << "Step gives the new position";
        break;
    case RangeCall::kSetStep:
        EXPECT_DOUBLE_EQ(progress.SetStep(call.argument), call.position) << "SetStep gives the new position";
        break;
    case RangeCall::kPop:
        progress.PopRange();
        break;
    case RangeCall::kMessage:
        progress.SetMessage("Working");
        break;
    }
}

void RunCalls(const std::vector<RangeCall>& calls)
{
    // The task is a placeholder, as Run is never called here.
    CProgressInterface progress([](CProgressInterface*) { return true; });
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "call " << i);
        Apply(progress, calls[i]);
        EXPECT_DOUBLE_EQ(progress.GetPosition(), calls[i].position);
        EXPECT_DOUBLE_EQ(progress.GetDialog().GetShownPosition(), calls[i].shown);
    }
}

TEST_F(ProgressInterfaceTest, NestedRangesDivideTheStepTheyAreOpenedIn)
{
    // Each outer step is worth 0.25, so a step of the inner range of two is worth 0.125 and leads
    // to 0.375. Closing that range returns to 0.25, where it was opened, and the next outer step
    // gives 0.5. Three more steps give 1.25: the position is not limited to 1.
    RunCalls({
        {RangeCall::kPush, 4, 0.0, 0.0},
        {RangeCall::kStep, 1, 0.25, 0.25},
        {RangeCall::kPush, 2, 0.25, 0.25},
        {RangeCall::kStep, 1, 0.375, 0.375},
        {RangeCall::kPop, 0, 0.25, 0.375},
        {RangeCall::kStep, 1, 0.5, 0.5},
        {RangeCall::kStep, 3, 1.25, 1.25},
    });
}

TEST_F(ProgressInterfaceTest, SetStepAndMessagesPlaceThePosition)
{
    // SetStep counts from the start of the range, so 3 of 4 is 0.75 and 0 goes back to the start.
    // The message at the end brings the shown position, left at 0.125 by the closed range, down to
    // the real one.
    RunCalls({
        {RangeCall::kPush, 4, 0.0, 0.0},
        {RangeCall::kSetStep, 3, 0.75, 0.75},
        {RangeCall::kSetStep, 0, 0.0, 0.0},
        {RangeCall::kPush, 2, 0.0, 0.0},
        {RangeCall::kStep, 1, 0.125, 0.125},
        {RangeCall::kPop, 0, 0.0, 0.125},
        {RangeCall::kMessage, 0, 0.0, 0.0},
    });
}

TEST_F(ProgressInterfaceTest, RangesOfNoStepsHaveNoWidth)
{
    // A range of 0 or -3 steps is accepted and has no width, and neither has a range opened inside
    // it. It still has to be closed like any other: after the two pops the next outer step leads
    // from 0.5 to 1.0.
    RunCalls({
        {RangeCall::kPush, 2, 0.0, 0.0},
        {RangeCall::kStep, 1, 0.5, 0.5},
        {RangeCall::kPush, 0, 0.5, 0.5},
        {RangeCall::kStep, 3, 0.5, 0.5},
        {RangeCall::kPush, 4, 0.5, 0.5},
        {RangeCall::kStep, 1, 0.5, 0.5},
        {RangeCall::kPop, 0, 0.5, 0.5},
        {RangeCall::kPop, 0, 0.5, 0.5},
        {RangeCall::kStep, 1, 1.0, 1.0},
        {RangeCall::kPush, -3, 1.0, 1.0},
        {RangeCall::kStep, 1, 1.0, 1.0},
    });
}

TEST_F(ProgressInterfaceTest, ResetDropsRangesAndMessage)
{
    CProgressInterface progress([](CProgressInterface*) { return true; });
    progress.PushRange(4);
    progress.Step(3);
    progress.PushRange(2);
    progress.SetMessage("Saving");
    // The cancel comes before the reset to show that the reset keeps it, so a task that calls
    // Reset first cannot lose a cancel.
    progress.Cancel();
    progress.Reset();
    EXPECT_DOUBLE_EQ(progress.GetPosition(), 0.0);
    EXPECT_EQ(progress.GetDialog().GetMessageText(), "");
    EXPECT_TRUE(progress.IsCancelled()) << "the cancel flag is not the range state";
    // Outside all ranges there is a single step that spans the whole bar. Had one of the two
    // ranges stayed open, this step would give less than 1.0.
    EXPECT_DOUBLE_EQ(progress.Step(1), 1.0) << "the top level again";
    progress.PopRange();
    EXPECT_DOUBLE_EQ(progress.GetPosition(), 1.0) << "no range left to close";
}

TEST_F(ProgressInterfaceTest, MessageIdsLoadTheirStrings)
{
    CProgressInterface progress([](CProgressInterface*) { return true; });
    progress.SetMessageId(1176);
    CString expected;
    expected.LoadString(1176);
    // If the string could not be loaded, two empty texts would compare as equal below.
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(progress.GetDialog().GetMessageText(), expected);
}

TEST_F(ProgressInterfaceTest, CancelStopsTheTaskAndIsToldFromFailure)
{
    bool buttonEnabledAfterPress = true;
    QString title;
    // The task runs until it is told it is cancelled, looking again each
    // time the test has pressed Cancel (bounded, so a press that cancels
    // nothing fails the case instead of hanging it).
    QSemaphore pressed;
    CProgressInterface cancelled([&pressed](CProgressInterface* progress) {
        progress->PushRange(1000);
        progress->Step(1);
        // The flag is looked at first, so a cancelled task does not wait again. A press that did
        // not cancel leads to one more step and then to a wait that runs out after 30 seconds.
        while (!progress->IsCancelled() && pressed.tryAcquire(1, kLookBoundMilliseconds))
            progress->Step(1);
        progress->PopRange();
        return false;
    });
    {
        // The surrounding block ends this object before the runs further down, which are not to be
        // cancelled.
        const test::OnFirstModal pressCancel([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            // A failed assertion leaves only this callback. The semaphore is then not released,
            // and the task ends through its time limit.
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            QPushButton* cancel = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
            cancel->click();
            buttonEnabledAfterPress = cancel->isEnabled();
            // Released only after the click, so the task looks at the flag when it has had its
            // chance to be set.
            pressed.release();
        });
        EXPECT_EQ(cancelled.Run(), 0);
        EXPECT_TRUE(pressCancel.Ran());
    }
    EXPECT_TRUE(cancelled.IsCancelled());
    EXPECT_EQ(title, "Please wait");
    EXPECT_FALSE(buttonEnabledAfterPress) << "Cancel disables itself";

    CProgressInterface failed([](CProgressInterface*) { return false; });
    EXPECT_EQ(failed.Run(), 0);
    // Run gives 0 for a failed task as well as for a cancelled one; the caller has to ask
    // IsCancelled to tell them apart.
    EXPECT_FALSE(failed.IsCancelled());

    int context = 7;
    CProgressInterface succeeded(
        [](CProgressInterface* progress, void* pContext) {
            progress->Step(1);
            // The answer is 7, yet Run must give 1: the task's number is reduced to success or
            // failure.
            return *static_cast<int*>(pContext);
        },
        &context);
    succeeded.m_nThirdArgument = 3;
    EXPECT_EQ(succeeded.Run(), 1) << "a non-zero answer of a task function is success";
    EXPECT_FALSE(succeeded.IsCancelled());
    EXPECT_DOUBLE_EQ(succeeded.GetPosition(), 1.0);
}

// The error lines of the progress category while it lives.
class ProgressErrors {
public:
    // The old lines are cleared before the handler goes in, so none from an earlier object are
    // counted.
    ProgressErrors() { s_lines.clear(), m_previous = qInstallMessageHandler(Record); }
    ~ProgressErrors() { qInstallMessageHandler(m_previous); }
    const QStringList& Lines() const { return s_lines; }

private:
    // Qt takes a plain function as its handler, so the lines have to be static and only one such
    // object may live at a time. Messages that do not match are dropped, not passed to the
    // previous handler.
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtCriticalMsg && context.category != nullptr && QLatin1String(context.category) == "ov.ui.progress")
            s_lines.append(text);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

TEST_F(ProgressInterfaceTest, AThrowingTaskFailsAndCommandRefreshesComeBack)
{
    const ProgressErrors errors;
    CActionRegistry* registry = GetActionRegistry();
    // The refreshes must be on beforehand, or finding them off during the run and on afterwards
    // would prove nothing.
    ASSERT_TRUE(registry->IsActive());
    bool activeWhileRunning = true;
    // The task's end ends the dialog at once: the task throws once the
    // dialog has been looked at.
    QSemaphore looked;
    // The callback runs while the dialog is open, and the task throws only after the release, so
    // the registry is read in the middle of the run.
    const test::OnFirstModal look([&](QWidget*) {
        activeWhileRunning = registry->IsActive();
        looked.release();
    });
    CProgressInterface progress([&looked](CProgressInterface* pProgress) -> bool {
        pProgress->Step(1);
        // Bounded: a dialog never shown fails the case instead of hanging it.
        looked.tryAcquire(1, kLookBoundMilliseconds);
        throw std::runtime_error("the file went away");
    });
    EXPECT_EQ(progress.Run(), 0);
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_TRUE(look.Ran());
    EXPECT_FALSE(activeWhileRunning) << "no command-state refresh while the task runs";
    // The exception does not leave Run: it becomes one critical log line with its text, and the
    // result is 0 as for any failed task.
    ASSERT_EQ(errors.Lines().size(), 1);
    EXPECT_TRUE(errors.Lines()[0].contains("the file went away")) << errors.Lines()[0].toStdString();
    EXPECT_TRUE(registry->IsActive());
}

TEST_F(ProgressInterfaceTest, InlineRunsShowNoDialog)
{
    const test::InlineProgressScope inlineRuns(true);
    const std::thread::id caller = std::this_thread::get_id();
    bool onCaller = false;
    bool modalWhileRunning = true;
    CProgressInterface progress([&](CProgressInterface* pProgress) {
        onCaller = std::this_thread::get_id() == caller;
        modalWhileRunning = QApplication::activeModalWidget() != nullptr;
        pProgress->PushRange(2);
        pProgress->Step(2);
        pProgress->PopRange();
        // Success depends on the member set below, so a result of 1 also shows that the task was
        // handed this very object.
        return pProgress->m_pFirstArgument != nullptr;
    });
    progress.m_pFirstArgument = &progress;
    EXPECT_EQ(progress.Run(), 1);
    EXPECT_TRUE(onCaller);
    EXPECT_FALSE(modalWhileRunning);
    // No widget was made, yet the dialog object still counts as done, so code that asks IsDone
    // works for inline runs too.
    EXPECT_EQ(progress.GetDialog().GetDialogWidget(), nullptr);
    EXPECT_TRUE(progress.GetDialog().IsDone());
    EXPECT_TRUE(GetActionRegistry()->IsActive());
}

} // namespace
} // namespace ov
