#pragma once

// The program's command actions as the framework sees them. The actions
// (one QAction per command id) and their registry belong to the application
// shell, which the framework may not include; the shell installs an accessor
// here while the program's static data is set up, and the framework reaches
// the registry through it (posting a command, finding a command's action).
// GUI thread only, except PostCommand, which any thread may call.

#include "Mac/MacMFC/WinTypes.h"

class QAction;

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

protected:
    ~ICommandActions() = default;
};

using CommandActionsAccessor = ICommandActions* (*)();

void AfxSetCommandActionsAccessor(CommandActionsAccessor accessor);

// The program's command actions (the shell builds them on first use), or
// null when no accessor is installed.
ICommandActions* AfxGetCommandActions();

} // namespace ov
