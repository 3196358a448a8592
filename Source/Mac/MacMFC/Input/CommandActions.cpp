/*
 * Holds the process-wide accessor that leads to the command registry, and the default answers of
 * ICommandActions for registries that do not override them. AfxGetCommandActions calls the
 * accessor on each request and caches nothing, so a replaced accessor takes effect at once.
 */
#include "Mac/MacMFC/Input/CommandActions.h"

#include <QtWidgets/QAction>

namespace ov {

namespace {

// Constant-initialised, so an accessor installed during static
// initialisation of another file is never overwritten.
CommandActionsAccessor g_commandActionsAccessor = nullptr;

} // namespace

void AfxSetCommandActionsAccessor(CommandActionsAccessor accessor)
{
    g_commandActionsAccessor = accessor;
}

CommandActionsAccessor AfxGetCommandActionsAccessor()
{
    return g_commandActionsAccessor;
}

bool ICommandActions::GetActionCommandID(const QAction*, int&)
{
    return false;
}

QAction* ICommandActions::CreateMenuAction(QObject* parent)
{
    return new QAction(parent);
}

QAction* ICommandActions::RegisterCommand(UINT, int, ActionTargetTest, ActionHandler, ActionUpdateHandler)
{
    return nullptr;
}

ICommandActions* AfxGetCommandActions()
{
    return g_commandActionsAccessor != nullptr ? g_commandActionsAccessor() : nullptr;
}

} // namespace ov
