#pragma once

// A view's command entry: the handler (and update handler, if any) of one
// command id, run on the view of the given class that is the target.
// Shared by the MIDI views that register plain member handlers.

#include "Mac/MacMFC/Input/CommandActions.h"

namespace ov {

template <class View>
void RegisterViewCommand(ICommandActions& actions, UINT nID, void (View::*handler)(), void (View::*update)(CCmdUI*))
{
    const ActionTargetTest isView = [](CObject* pTarget) { return dynamic_cast<View*>(pTarget) != nullptr; };
    const auto view = [](CObject* pTarget) { return static_cast<View*>(pTarget); };
    const ActionHandler run = [view, handler](CObject* pTarget) { (view(pTarget)->*handler)(); };
    if (update != nullptr)
        actions.RegisterCommand(nID, kActionTargetView, isView, run,
                                [view, update](CObject* pTarget, CCmdUI* pCmdUI) { (view(pTarget)->*update)(pCmdUI); });
    else
        actions.RegisterCommand(nID, kActionTargetView, isView, run);
}

} // namespace ov
