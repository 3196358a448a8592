#pragma once

// The program's command actions as the framework sees them. The actions
// (one QAction per command id) and their registry belong to the application
// shell, which the framework may not include; the shell installs an accessor
// here while the program's static data is set up, and the framework reaches
// the registry through it (posting a command, finding a command's action).
// GUI thread only, except PostCommand, which any thread may call.

#include "Mac/MacMFC/WinTypes.h"

class QAction;
class QObject;

namespace ov {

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
