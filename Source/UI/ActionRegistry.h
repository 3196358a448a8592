#pragma once

// CActionRegistry: the program's one list of command actions, one
// OVQtAction per command id in the order the ids were first registered. The
// classes that answer commands register handler entries here; menus, tool
// bars, shortcuts and posted commands trigger the actions. GUI thread only,
// except PostCommand, which any thread may call.

#include "Mac/MacMFC/Input/CommandActions.h"
#include "UI/OVQtAction.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <vector>

class QKeySequence;
class QShortcut;

namespace ov {

class CActionRegistry : public QObject, public ICommandActions {
    Q_OBJECT
public:
    // The actions made by the registry become children of actionParent (the
    // main window's widget), or of the registry itself when there is none.
    explicit CActionRegistry(QObject* actionParent = nullptr);

    // The first registered action with the id, or null (also once the action
    // has been destroyed with its parent).
    OVQtAction* FindAction(UINT nID) override;

    // Posts a task event that triggers the action of the id later on the GUI
    // thread; nothing when there is no action. Callable from any thread.
    void PostCommand(UINT nID) override;

    // Adds a handler entry to the action of the id, creating the action (and
    // connecting its trigger to the state refresh) when there is none. An
    // entry without update handler gets the shared default one. An entry
    // without handler or target test is refused (null is returned).
    OVQtAction* RegisterCommand(UINT nID, int nKind, ActionTargetTest test, ActionHandler handler,
                                ActionUpdateHandler updateHandler = {}) override;

    // A shortcut on the main window, working while any window of the
    // program is active, that triggers the action of the id; it goes with
    // the main window. Null, and no shortcut, without action or main window.
    QShortcut* ShortcutToAction(UINT nID, const QKeySequence& keys);

    // Runs every action's state update, in list order, while the registry is
    // active.
    void UpdateAllActions() override;

    // An OVQtAction is a command action; its id goes to nID.
    bool GetActionCommandID(const QAction* action, int& nID) override;
    // A new OVQtAction with command id -1 under the parent.
    QAction* CreateMenuAction(QObject* parent) override;

    bool IsActive() const { return m_bActive; }
    // Switched off while a progress task runs, so no state refresh happens.
    void SetActive(bool bActive) { m_bActive = bActive; }

    QObject* GetActionParent() const { return m_actionParent; }
    std::vector<OVQtAction*> GetActions() const;

private:
    QObject* m_actionParent;
    std::vector<QPointer<OVQtAction>> m_actions;
    bool m_bActive = true;
};

// The program's registry, made on the first call and kept to the end of the
// process; the first call runs every class's command-table function
// (RunCommandTables), then gives the program its default keys
// (AssignDefaultShortcuts). Never fails.
CActionRegistry* GetActionRegistry();

// Runs every action's state update of the registry (nothing for null).
void UpdateAllActions(CActionRegistry* registry);

// The update handler of entries registered without one: enables the command.
const ActionUpdateHandler& GetDefaultUpdateHandler();

} // namespace ov
