/*
 * Checks how a command id leads to a handler: registering adds an entry to the id's single action,
 * and triggering that action takes the first entry whose kind has a target that passes the entry's
 * test. The targets come from a resolver that reads the fixture's map, so a case changes what is
 * active by changing the map. The handlers only write their names to a shared list, which shows
 * which ones ran and in what order. Later cases post commands through the event loop and look at
 * the program's own registry.
 */
#include "UI/ActionRegistry.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "QtKit/GlobalEventFilter.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <map>
#include <string>
#include <vector>

namespace ov {
namespace {

// The four classes are siblings directly under CObject, so an object of one fails the IsKindOf
// test for another.
class CTestView : public CObject {
    DECLARE_DYNAMIC(CTestView)
};
class COtherView : public CObject {
    DECLARE_DYNAMIC(COtherView)
};
class CTestDoc : public CObject {
    DECLARE_DYNAMIC(CTestDoc)
};
class CTestApp : public CObject {
    DECLARE_DYNAMIC(CTestApp)
};

IMPLEMENT_DYNAMIC(CTestView, CObject)
IMPLEMENT_DYNAMIC(COtherView, CObject)
IMPLEMENT_DYNAMIC(CTestDoc, CObject)
IMPLEMENT_DYNAMIC(CTestApp, CObject)

ActionTargetTest IsA(const CRuntimeClass* runtimeClass)
{
    // IsKindOf also accepts base classes, so a test made with CObject's runtime class passes for
    // each target used here. The test calls the target, which must therefore not be null.
    return [runtimeClass](CObject* target) { return target->IsKindOf(runtimeClass) != FALSE; };
}

constexpr UINT kCommand = 32771; // "Invert image\nInvert"
constexpr UINT kOtherCommand = 32776;

// A registry of its own with targets that a test sets per kind.
class ActionRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A kind missing from the map gives null, which stands for no target of that kind.
        OVQtAction::SetTargetResolver([this](int kind) {
            const auto found = m_targets.find(kind);
            return found != m_targets.end() ? found->second : nullptr;
        });
    }
    // The resolver is static and holds a pointer to this fixture, so it has to be cleared before
    // the fixture goes; a later lookup would read a destroyed map.
    void TearDown() override { OVQtAction::SetTargetResolver({}); }

    ActionHandler Record(const std::string& what)
    {
        // The handler ignores its target, so a case may also call it with null.
        return [this, what](CObject*) { m_calls.push_back(what); };
    }

    CActionRegistry m_registry;
    std::map<int, CObject*> m_targets;
    std::vector<std::string> m_calls;
    CTestView m_view;
    CTestDoc m_document;
    CTestApp m_application;
};

TEST_F(ActionRegistryTest, EntriesAreOrderedByKindWithTheLastRegisteredFirst)
{
    const struct {
        int kind;
        const char* name;
    } registrations[] = {
        {kActionTargetApplication, "app 1"}, {kActionTargetView, "view 1"}, {kActionTargetChildFrame, "frame"},
        {kActionTargetView, "view 2"},       {kActionTargetApplication, "app 2"},
        {kActionTargetDocument, "document"},
    };
    OVQtAction* action = nullptr;
    for (const auto& r : registrations) {
        OVQtAction* registered = m_registry.RegisterCommand(kCommand, r.kind, IsA(RUNTIME_CLASS(CObject)), Record(r.name));
        ASSERT_NE(registered, nullptr);
        if (action == nullptr)
            action = registered;
        EXPECT_EQ(registered, action) << "one action per command id";
    }
    // The handlers are called straight from the entries, past the targets and tests, so the list
    // of calls spells out the stored order.
    for (const CActionEntry& entry : action->GetEntries())
        entry.m_handler(nullptr);
    // View comes first, then document, child frame and application. Within a kind the newest
    // leads: view 2 was registered after view 1 and so stands before it.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"view 2", "view 1", "document", "frame", "app 2", "app 1"}));
}

TEST_F(ActionRegistryTest, ActionsAreFoundByIdInRegistrationOrder)
{
    OVQtAction* first = m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("a"));
    OVQtAction* second = m_registry.RegisterCommand(kOtherCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("b"));
    // This id already has an action, so the registration adds an entry to it and the list of
    // actions stays at two.
    m_registry.RegisterCommand(kCommand, kActionTargetDocument, IsA(RUNTIME_CLASS(CTestDoc)), Record("c"));
    EXPECT_EQ(m_registry.FindAction(kCommand), first);
    EXPECT_EQ(m_registry.FindAction(kOtherCommand), second);
    EXPECT_EQ(m_registry.FindAction(1), nullptr);
    EXPECT_EQ(m_registry.GetActions(), (std::vector<OVQtAction*>{first, second}));
    EXPECT_EQ(first->GetCommandID(), static_cast<int>(kCommand));
    // As the QObject parent, the registry deletes its actions when it is destroyed.
    EXPECT_EQ(first->parent(), &m_registry);
    // The tool tip is the part of the command's string after the newline.
    EXPECT_EQ(first->toolTip(), QStringLiteral("Invert"));
}

TEST_F(ActionRegistryTest, RegistrationWithoutHandlerOrTestIsRefused)
{
    EXPECT_EQ(m_registry.RegisterCommand(kCommand, kActionTargetView, {}, Record("a")), nullptr);
    EXPECT_EQ(m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), {}), nullptr);
    // A refused registration leaves no empty action behind either.
    EXPECT_EQ(m_registry.FindAction(kCommand), nullptr);
}

TEST_F(ActionRegistryTest, TriggerRunsTheFirstEntryWhoseTargetPassesItsTest)
{
    m_registry.RegisterCommand(kCommand, kActionTargetApplication, IsA(RUNTIME_CLASS(CTestApp)), Record("app"));
    m_registry.RegisterCommand(kCommand, kActionTargetDocument, IsA(RUNTIME_CLASS(CTestDoc)), Record("document"));
    m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(COtherView)), Record("other view"));
    // Registered after the other view entry, so it is tried before it.
    m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("view"));
    OVQtAction* action = m_registry.FindAction(kCommand);

    m_targets = {{kActionTargetView, &m_view}, {kActionTargetDocument, &m_document},
                 {kActionTargetApplication, &m_application}};
    // All three targets are there, so the view entry runs. Each erase then takes away the leading
    // target: the next trigger falls to the document, the one after to the application. With the
    // map empty the fourth trigger runs nothing, which leaves three calls.
    action->trigger();
    m_targets.erase(kActionTargetView);
    action->trigger();
    m_targets.erase(kActionTargetDocument);
    action->trigger();
    m_targets.clear();
    action->trigger();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"view", "document", "app"}));
}

TEST_F(ActionRegistryTest, EntryOfAnotherClassDoesNotRun)
{
    m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(COtherView)), Record("other view"));
    m_targets = {{kActionTargetView, &m_view}};
    // The kind has a target, but of the wrong class, so the entry is passed over.
    m_registry.FindAction(kCommand)->trigger();
    EXPECT_TRUE(m_calls.empty());

    COtherView otherView;
    m_targets = {{kActionTargetView, &otherView}};
    m_registry.FindAction(kCommand)->trigger();
    EXPECT_EQ(m_calls, std::vector<std::string>{"other view"});
}

TEST_F(ActionRegistryTest, StateFollowsWhetherAnEntryHasATarget)
{
    OVQtAction* action =
        m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("view"));
    OVQtAction* checked = m_registry.RegisterCommand(
        kOtherCommand, kActionTargetDocument, IsA(RUNTIME_CLASS(CTestDoc)), Record("document"),
        [](CObject*, CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); });

    // Without targets both actions turn disabled, and the second one's update handler sets no
    // check mark.
    m_registry.UpdateAllActions();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(checked->isEnabled());
    EXPECT_FALSE(checked->isChecked());

    m_targets = {{kActionTargetView, &m_view}, {kActionTargetDocument, &m_document}};
    m_registry.UpdateAllActions();
    EXPECT_TRUE(action->isEnabled()) << "the default update handler enables the command";
    // This handler only sets the check mark, so the enabling comes from having a target.
    EXPECT_TRUE(checked->isEnabled());
    EXPECT_TRUE(checked->isCheckable());
    EXPECT_TRUE(checked->isChecked());
}

TEST_F(ActionRegistryTest, InactiveRegistryChangesNoState)
{
    OVQtAction* action =
        m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("view"));
    m_registry.SetActive(false);
    // There is no view target, so an active registry would disable the action; it stays enabled
    // because the call passes over an inactive one. The same call disables it below.
    UpdateAllActions(&m_registry);
    EXPECT_TRUE(action->isEnabled());
    m_registry.SetActive(true);
    UpdateAllActions(&m_registry);
    EXPECT_FALSE(action->isEnabled());
}

TEST_F(ActionRegistryTest, TriggerRefreshesEveryActionAfterTheHandler)
{
    int updates = 0;
    m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("view"));
    OVQtAction* watched = m_registry.RegisterCommand(
        kOtherCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("other"),
        [&](CObject*, CCmdUI* pCmdUI) {
            ++updates;
            // One recorded call means that the triggered command's handler has already run.
            EXPECT_EQ(m_calls.size(), 1u) << "the refresh runs after the handler";
            pCmdUI->Enable(FALSE);
        });
    m_targets = {{kActionTargetView, &m_view}};
    m_registry.FindAction(kCommand)->trigger();
    EXPECT_EQ(updates, 1);
    // This action was not the one triggered, so its disabled state shows that the refresh went
    // beyond the command that ran.
    EXPECT_FALSE(watched->isEnabled());
}

class PostCommandTest : public ActionRegistryTest {
protected:
    void SetUp() override
    {
        ActionRegistryTest::SetUp();
        QCoreApplication::instance()->installEventFilter(&m_filter);
    }
    void TearDown() override
    {
        // Delivers what is still queued while the filter and the resolver are in place, so no
        // posted command is left over for a later case.
        QCoreApplication::processEvents();
        QCoreApplication::instance()->removeEventFilter(&m_filter);
        ActionRegistryTest::TearDown();
    }

private:
    GlobalEventFilter m_filter;
};

TEST_F(PostCommandTest, PostedCommandRunsLaterOnTheEventLoop)
{
    m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("view"));
    m_targets = {{kActionTargetView, &m_view}};
    m_registry.PostCommand(kCommand);
    EXPECT_TRUE(m_calls.empty()) << "a posted command runs only after the current event";
    QCoreApplication::processEvents();
    EXPECT_EQ(m_calls, std::vector<std::string>{"view"});
    // A second pass over the queue shows that one post runs the command once.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_calls.size(), 1u);
}

TEST_F(PostCommandTest, CommandWithoutActionIsIgnored)
{
    m_registry.PostCommand(4242);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(PostCommandTest, ActionDestroyedBeforeDeliveryRunsNothing)
{
    OVQtAction* action =
        m_registry.RegisterCommand(kCommand, kActionTargetView, IsA(RUNTIME_CLASS(CTestView)), Record("view"));
    m_targets = {{kActionTargetView, &m_view}};
    m_registry.PostCommand(kCommand);
    // The command is already queued here, so its delivery has to cope with an action that no
    // longer exists.
    delete action;
    EXPECT_EQ(m_registry.FindAction(kCommand), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_calls.empty());
}

TEST(ProgramRegistryTest, FrameworkReachesTheProgramRegistry)
{
    CActionRegistry* registry = GetActionRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(GetActionRegistry(), registry);
    // The cast matters for the comparison: the interface part of an object can have another
    // address than the object itself.
    EXPECT_EQ(AfxGetCommandActions(), static_cast<ICommandActions*>(registry));
}

TEST(ProgramRegistryTest, DefaultUpdateHandlerEnables)
{
    CTestCmdUI state;
    // Starts disabled, so that TRUE afterwards can only come from the handler.
    state.m_bEnabled = FALSE;
    GetDefaultUpdateHandler()(nullptr, &state);
    EXPECT_TRUE(state.m_bEnabled);
}

} // namespace
} // namespace ov
