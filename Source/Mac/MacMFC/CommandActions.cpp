#include "Mac/MacMFC/CommandActions.h"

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

ICommandActions* AfxGetCommandActions()
{
    return g_commandActionsAccessor != nullptr ? g_commandActionsAccessor() : nullptr;
}

} // namespace ov
