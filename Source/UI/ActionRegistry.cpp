/*
 * Keeps the command actions and connects them to their handlers. Registration finds or creates the
 * action of an id and adds an entry to it; shortcuts and posted commands later trigger that same
 * action, and each trigger refreshes the state of all actions. The list holds guarded pointers,
 * because the actions belong to a QObject parent and may be destroyed before the registry.
 * GetActionRegistry builds the shared registry on first use, commands first and default keys after
 * them.
 */
#include "UI/ActionRegistry.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "QtKit/Shortcut.h"
#include "QtKit/TaskEvent.h"
#include "UI/CommandTables.h"
#include "UI/DefaultShortcuts.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

#include <utility>

namespace ov {

namespace {

// Only this function's address is handed over during static initialisation; the registry itself is
// built when the framework first calls it.
ICommandActions* CommandActionsOfProgram()
{
    return GetActionRegistry();
}

// The framework reaches the registry through this accessor (it may not
// include the shell); installed while the library's static data is set up.
[[maybe_unused]] const bool g_accessorInstalled =
    (AfxSetCommandActionsAccessor(&CommandActionsOfProgram), true);

} // namespace

// The parent decides how long the actions live; without one they live as long as the registry.
CActionRegistry::CActionRegistry(QObject* actionParent)
    : m_actionParent(actionParent != nullptr ? actionParent : this)
{
}

OVQtAction* CActionRegistry::FindAction(UINT nID)
{
    // Entries of destroyed actions stay in the list as null and are skipped. Registering such an
    // id again appends a new action at the end.
    for (const QPointer<OVQtAction>& action : m_actions) {
        if (action != nullptr && action->GetCommandID() == static_cast<int>(nID))
            return action;
    }
    return nullptr;
}

void CActionRegistry::PostCommand(UINT nID)
{
    OVQtAction* action = FindAction(nID);
    if (action == nullptr)
        return;
    // The action may be destroyed between posting and running, so the task holds a guarded pointer
    // and then does nothing.
    QPointer<OVQtAction> weakAction(action);
    PostTask([weakAction] {
        if (weakAction != nullptr)
            weakAction->trigger();
    });
}

OVQtAction* CActionRegistry::RegisterCommand(UINT nID, int nKind, ActionTargetTest test, ActionHandler handler,
                                             ActionUpdateHandler updateHandler)
{
    // Tested before the lookup, so a refused entry leaves no empty action behind.
    if (!test || !handler)
        return nullptr;
    OVQtAction* action = FindAction(nID);
    if (action == nullptr) {
        action = new OVQtAction(m_actionParent, static_cast<int>(nID));
        // Connected only on creation: an action with three entries still causes one refresh per
        // trigger, not three.
        connect(action, &QAction::triggered, this, &CActionRegistry::UpdateAllActions);
        m_actions.emplace_back(action);
    }
    if (!updateHandler)
        updateHandler = GetDefaultUpdateHandler();
    action->AddEntry(CActionEntry{nKind, std::move(test), std::move(handler), std::move(updateHandler)});
    return action;
}

QShortcut* CActionRegistry::ShortcutToAction(UINT nID, const QKeySequence& keys)
{
    OVQtAction* action = FindAction(nID);
    // The cast gives null both when there is no main window and when it is not a QWidget.
    auto* pMainWindow = dynamic_cast<QWidget*>(AfxGetMainWnd());
    if (action == nullptr || pMainWindow == nullptr)
        return nullptr;
    // The shortcut belongs to the main window and can outlive the action, so it must not hold a
    // plain pointer.
    QPointer<OVQtAction> weakAction(action);
    return AddShortcut(
        keys, pMainWindow,
        [weakAction] {
            if (weakAction != nullptr)
                weakAction->trigger();
        },
        Qt::ApplicationShortcut);
}

void CActionRegistry::UpdateAllActions()
{
    if (!m_bActive)
        return;
    // Guarded copies: an update handler may destroy or add actions.
    const std::vector<QPointer<OVQtAction>> actions = m_actions;
    for (const QPointer<OVQtAction>& action : actions) {
        // Tested at each step, since an earlier handler may have destroyed this action. Actions
        // added during the loop wait for the next refresh.
        if (action != nullptr)
            action->UpdateState();
    }
}

bool CActionRegistry::GetActionCommandID(const QAction* action, int& nID)
{
    // Null and actions of other classes both fail the cast; nID is then left untouched.
    const auto* commandAction = qobject_cast<const OVQtAction*>(action);
    if (commandAction == nullptr)
        return false;
    nID = commandAction->GetCommandID();
    return true;
}

QAction* CActionRegistry::CreateMenuAction(QObject* parent)
{
    // Not entered in the list, so FindAction and UpdateAllActions do not see it; its parent owns
    // it.
    return new OVQtAction(parent);
}

std::vector<OVQtAction*> CActionRegistry::GetActions() const
{
    std::vector<OVQtAction*> actions;
    for (const QPointer<OVQtAction>& action : m_actions) {
        if (action != nullptr)
            actions.push_back(action);
    }
    return actions;
}

CActionRegistry* GetActionRegistry()
{
    // Kept to the end of the process; its actions go with their parent.
    static CActionRegistry* const s_registry = [] {
        auto* registry = new CActionRegistry();
        // The order matters: ShortcutToAction gives no shortcut for an id without an action. Code
        // run by these two calls must use the registry passed to it, because calling
        // GetActionRegistry here would re-enter the initialisation of s_registry.
        RunCommandTables(*registry);
        AssignDefaultShortcuts(*registry);
        return registry;
    }();
    return s_registry;
}

void UpdateAllActions(CActionRegistry* registry)
{
    if (registry != nullptr)
        registry->UpdateAllActions();
}

const ActionUpdateHandler& GetDefaultUpdateHandler()
{
    // One shared handler, made on first use; RegisterCommand copies it into each entry that lacks
    // its own.
    static const ActionUpdateHandler s_defaultUpdateHandler = [](CObject*, CCmdUI* pCmdUI) {
        pCmdUI->Enable(TRUE);
    };
    return s_defaultUpdateHandler;
}

} // namespace ov
