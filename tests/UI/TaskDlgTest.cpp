/*
 * Drives the task window through real modal runs. A case hands a ModalDriver a step that receives
 * the open window, then starts the modal run, which returns once the step has closed the window or
 * clicked a button that ends it. Steps leave their findings in captured locals, checked after the
 * run. The first fixture puts counting handlers behind the window's commands, and its static sets
 * steer and record them. The second fixture starts the window from a real main frame's command
 * instead.
 */
#include "UI/TaskDlg.h"

#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrame.h"
#include "UI/OVQtAction.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "UI/Frames/MainFrameFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QHoverEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <map>
#include <set>
#include <vector>

namespace ov {
namespace {

// Has no behaviour of its own: only the address of the one instance matters, because the handlers
// accept a target by comparing it with &s_target.
class CTaskTarget : public CObject {
    DECLARE_DYNAMIC(CTaskTarget)
};
IMPLEMENT_DYNAMIC(CTaskTarget, CObject)

// The commands of the Task Window's buttons, by button.
const std::map<QString, UINT> kButtonCommands = {
    {"btnOpenRecent", 63529}, {"btnScanMusic", 32867}, {"btnBrowseFiles", 32914}, {"btnRecognition", 32863},
    {"btnImageEditor", 63528}, {"btnNewScore", 57600}, {"btnViewMidi", 63530},
};

// Fake handlers of the buttons' commands on a view target of the test's
// own: they count their runs and enable their command unless it is listed
// as disabled. Registered once in the program's registry; they answer only
// while a case resolves the view to its target.
class TaskDlgTest : public testing::Test {
protected:
    // Runs once for the suite, while the handlers stay in the registry across cases. They
    // therefore touch static members only, never a fixture object, which lives for a single case.
    static void SetUpTestSuite()
    {
        for (const auto& [name, nID] : kButtonCommands) {
            // A lambda cannot capture a structured binding in C++17, so the number is copied into
            // a named constant that each handler then holds by value.
            const UINT command = nID;
            GetActionRegistry()->RegisterCommand(
                command, kActionTargetView, [](CObject* target) { return target == &s_target; },
                [command](CObject*) {
                    ++s_runs[command];
                    // The window is still open while its command runs.
                    s_openWhileRunning = CTaskDlg::GetOnScreen() != nullptr;
                },
                [command](CObject*, CCmdUI* pCmdUI) { pCmdUI->Enable(s_disabled.count(command) == 0); });
        }
    }
    // The order matters: the sets are emptied and the resolver is set before the update, so that
    // the enabled states a former case left behind are worked out again from an empty s_disabled.
    void SetUp() override
    {
        s_runs.clear();
        s_disabled.clear();
        OVQtAction::SetTargetResolver([](int kind) -> CObject* {
            return kind == kActionTargetView ? &s_target : nullptr;
        });
        UpdateAllActions(GetActionRegistry());
    }
    void TearDown() override { OVQtAction::SetTargetResolver({}); }

    static QString InfoLine(QWidget* modal) { return modal->findChild<QLabel*>("labelInfo")->text(); }

    static inline CTaskTarget s_target;
    static inline std::map<UINT, int> s_runs;
    static inline std::set<UINT> s_disabled;
    // SetUp does not reset this one, so a case that reads it must set it to false first.
    static inline bool s_openWhileRunning = false;
};

// Comparing the whole map proves more than a count would. For btnScanMusic it must be {32867: 1}:
// a second run would give 2, and another button's command would add an entry.
TEST_F(TaskDlgTest, EachButtonRunsItsCommandOnceWhileOpenThenEndsWithZero)
{
    for (const auto& [name, nID] : kButtonCommands) {
        SCOPED_TRACE(name.toStdString());
        s_runs.clear();
        s_openWhileRunning = false;
        CTaskDlg dialog;
        bool enabled = false;
        // ASSERT_NE returns from this lambda only, not from the test, so the outcome has to be
        // checked again after DoModal.
        test::ModalDriver driver({[&enabled, name = name](QWidget* modal) {
            auto* button = modal->findChild<COVToolBtn*>(name);
            ASSERT_NE(button, nullptr);
            enabled = button->isEnabled();
            button->click();
        }});
        // Zero tells a window ended by a command button from a cancelled one, for which the other
        // cases expect IDCANCEL.
        EXPECT_EQ(dialog.DoModal(), 0);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        EXPECT_TRUE(enabled);
        EXPECT_EQ(s_runs, (std::map<UINT, int>{{nID, 1}}));
        EXPECT_TRUE(s_openWhileRunning);
        EXPECT_EQ(CTaskDlg::GetOnScreen(), nullptr);
    }
}

TEST_F(TaskDlgTest, ButtonsShowTheLargeIconsOfTheirCommandsWithoutText)
{
    CTaskDlg dialog;
    test::ModalDriver driver({[](QWidget* modal) {
        EXPECT_TRUE(modal->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(modal->windowTitle(), "Orvella Task Window");
        for (const auto& [name, nID] : kButtonCommands) {
            auto* button = modal->findChild<COVToolBtn*>(name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetCommandID(), static_cast<int>(nID));
            EXPECT_EQ(button->GetVariant(), 2);
            EXPECT_EQ(button->size(), QSize(70, 70));
            EXPECT_TRUE(button->text().isEmpty());
        }
        CloseTaskWindow();
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
}

TEST_F(TaskDlgTest, ADisabledCommandsButtonDoesNothingAndTheWindowStays)
{
    // 63529 is the command of btnOpenRecent in the table above.
    s_disabled = {63529};
    // SetUp has already updated the actions with nothing disabled, so the new entry reaches the
    // button only through another update.
    UpdateAllActions(GetActionRegistry());
    CTaskDlg dialog;
    // Both flags start at the value that fails the checks below, so a step that never ran cannot
    // pass for a good result.
    bool enabled = true;
    bool stayed = false;
    test::ModalDriver driver({[&](QWidget* modal) {
        auto* button = modal->findChild<COVToolBtn*>("btnOpenRecent");
        enabled = button->isEnabled();
        button->click();
        // A close that was merely queued by the click would take effect here, before the window is
        // checked for having stayed.
        QApplication::processEvents();
        stayed = modal->isVisible() && CTaskDlg::GetOnScreen() == &dialog;
        modal->findChild<COVToolBtn*>("btnClose")->click();
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "the close button cancels";
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(s_runs.empty());
    EXPECT_EQ(CTaskDlg::GetOnScreen(), nullptr);
}

TEST_F(TaskDlgTest, HoverShowsEachButtonsDescriptionAndLeavingTheInfoLine)
{
    QAction* taskCommand = GetActionRegistry()->FindAction(ID_TASK_WINDOW);
    ASSERT_NE(taskCommand, nullptr);
    // The action belongs to the registry and outlives this case, so its shortcut is saved here and
    // put back once the window has closed.
    const QKeySequence saved = taskCommand->shortcut();
    taskCommand->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    const QString info = "Open at any time with " + QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W).toString(
                                                        QKeySequence::NativeText);
    std::vector<QString> shown;
    CTaskDlg dialog;
    test::ModalDriver driver({[&shown](QWidget* modal) {
        shown.push_back(InfoLine(modal));
        // No leave event is sent between the three buttons, so each enter must replace the former
        // button's description by itself.
        for (const char* name : {"btnScanMusic", "btnNewScore", "btnViewMidi"}) {
            // The second point is the old position: (-1, -1) lies outside the button, so the
            // pointer comes in from there. The leave event below swaps the two.
            QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
            QApplication::sendEvent(modal->findChild<COVToolBtn*>(name), &enter);
            shown.push_back(InfoLine(modal));
        }
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
        QApplication::sendEvent(modal->findChild<COVToolBtn*>("btnViewMidi"), &leave);
        shown.push_back(InfoLine(modal));
        CloseTaskWindow();
    }});
    dialog.DoModal();
    taskCommand->setShortcut(saved);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.GetInfoText(), info);
    // Five entries in the order of the step: the line before any hover, one description for each
    // of the three buttons, and the line again after the leave.
    EXPECT_EQ(shown, (std::vector<QString>{info, "Scan Score", "New Score", "Open MIDI file", info}));
}

TEST_F(TaskDlgTest, WithoutAShortcutTheInfoLineEndsAfterItsWords)
{
    QAction* taskCommand = GetActionRegistry()->FindAction(ID_TASK_WINDOW);
    ASSERT_NE(taskCommand, nullptr);
    const QKeySequence saved = taskCommand->shortcut();
    taskCommand->setShortcut(QKeySequence());
    QString shown;
    CTaskDlg dialog;
    test::ModalDriver driver({[&shown](QWidget* modal) {
        shown = InfoLine(modal);
        CloseTaskWindow();
    }});
    dialog.DoModal();
    taskCommand->setShortcut(saved);
    // The blank before the missing shortcut stays, so the text ends in a space.
    EXPECT_EQ(shown, "Open at any time with ");
}

TEST_F(TaskDlgTest, CloseTaskWindowCancelsTheWindowOnScreenAndOtherwiseDoesNothing)
{
    // With no window open the call must simply return; the same is tried again after the window
    // has closed.
    CloseTaskWindow();
    EXPECT_EQ(CTaskDlg::GetOnScreen(), nullptr);
    CTaskDlg dialog;
    CTaskDlg* onScreen = nullptr;
    test::ModalDriver driver({[&onScreen](QWidget*) {
        onScreen = CTaskDlg::GetOnScreen();
        CloseTaskWindow();
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(onScreen, &dialog);
    EXPECT_EQ(CTaskDlg::GetOnScreen(), nullptr);
    CloseTaskWindow();
    EXPECT_TRUE(s_runs.empty());
}

class TaskWindowCommandTest : public MainFrameFixture {};

TEST_F(TaskWindowCommandTest, TheMainFramesTaskWindowCommandRunsTheWindow)
{
    QAction* taskCommand = GetActionRegistry()->FindAction(ID_TASK_WINDOW);
    ASSERT_NE(taskCommand, nullptr);
    QString title;
    // The driver has to exist before trigger(), because the modal window opens and closes inside
    // that call.
    test::ModalDriver driver({[&title](QWidget* modal) {
        // The title is taken only if the modal window is the task window; any other leaves it
        // empty, and the comparison below fails.
        if (CTaskDlg::GetOnScreen() != nullptr)
            title = modal->windowTitle();
        CloseTaskWindow();
    }});
    taskCommand->trigger();
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(title, "Orvella Task Window");
    EXPECT_EQ(CTaskDlg::GetOnScreen(), nullptr);
}

} // namespace
} // namespace ov
