#pragma once

// The program's command actions as the framework sees them. The actions
// (one QAction per command id) and their registry belong to the application
// shell, which the framework may not include; the shell installs an accessor
// here while the program's static data is set up, and the framework reaches
// the registry through it (posting a command, finding a command's action).
// GUI thread only, except PostCommand, which any thread may call.
//
// The framework's classes that answer commands (the application, documents,
// frames) register their handler entries through RegisterCommand from their
// command-table functions, which the shell runs once when it builds the
// registry.

#include "Mac/MacMFC/WinTypes.h"

#include <functional>

class QAction;
class QObject;

namespace ov {

class CCmdUI;
class CObject;

// The kinds of target a handler entry works on, in the order entries are
// searched.
enum EActionTargetKind : int {
    kActionTargetView = 0,        // the active view of the active frame
    kActionTargetDocument = 1,    // the active document of the active frame
    kActionTargetChildFrame = 2,  // the active frame (the main window when no child is active)
    kActionTargetMainFrame = 3,   // the main window
    kActionTargetApplication = 4, // the application object
};

// Whether the candidate target is of the registering class; the handler and
// the state update run on a target that passed it.
using ActionTargetTest = std::function<bool(CObject*)>;
using ActionHandler = std::function<void(CObject*)>;
using ActionUpdateHandler = std::function<void(CObject*, CCmdUI*)>;

class ICommandActions;

// A class's command-table function: registers the class's handler entries.
// It runs while the registry is being built and must not ask for the
// program's registry itself.
using CommandTableFunction = void (*)(ICommandActions& actions);

class ICommandActions {
public:
    // The action of a command id, or null.
    virtual QAction* FindAction(UINT nID) = 0;
    // Triggers the action of a command id later, on the GUI thread's event
    // loop; nothing happens when there is none.
    virtual void PostCommand(UINT nID) = 0;
    // Re-evaluates enable, check and text of every command's action.
    virtual void UpdateAllActions() = 0;
    // Whether the action is one of the program's command actions (those of
    // the registry and the menus' own ones); its command id goes to nID
    // (-1 for a menu's own action). Other actions leave nID alone. The base
    // knows no command actions (false).
    virtual bool GetActionCommandID(const QAction* action, int& nID);
    // A new command action of a menu's own (a separator or an entry with a
    // callback): command id -1, no handler entries, owned by the parent.
    // The base makes a plain QAction.
    virtual QAction* CreateMenuAction(QObject* parent);
    // Adds a handler entry of the target kind (EActionTargetKind) to the
    // action of the id, creating the action when there is none; an entry
    // without update handler gets the shared default one. Returns the
    // action, or null when the entry is refused (no test or no handler).
    // The base keeps no entries (null).
    virtual QAction* RegisterCommand(UINT nID, int nKind, ActionTargetTest test, ActionHandler handler,
                                     ActionUpdateHandler updateHandler = {});

protected:
    ~ICommandActions() = default;
};

using CommandActionsAccessor = ICommandActions* (*)();

void AfxSetCommandActionsAccessor(CommandActionsAccessor accessor);
// The installed accessor (so a test can put it back after replacing it).
CommandActionsAccessor AfxGetCommandActionsAccessor();

// The program's command actions (the shell builds them on first use), or
// null when no accessor is installed.
ICommandActions* AfxGetCommandActions();

} // namespace ov
