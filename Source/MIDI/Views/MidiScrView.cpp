/*
 * Connects the shared view commands to the scrolling MIDI views. Registration stores a target test
 * and handlers for each command; a handler calls a virtual method on the view, so a subclass can
 * change the response. The default methods only forward to the shared command functions or to the
 * scroll view's synchronisation.
 */
#include "MIDI/Views/MidiScrView.h"

#include "MIDI/Views/MidiViewCommands.h"
#include "Mac/MacMFC/Input/CommandActions.h"

namespace ov {

using namespace midi_view_commands;

IMPLEMENT_DYNCREATE(CMidiScrView, CScrView)

void CMidiScrView::RegisterCommands(ICommandActions& actions)
{
    // The view lambda casts without a check, so a handler must run only on a target that has
    // passed isView.
    const ActionTargetTest isView = [](CObject* pTarget) { return dynamic_cast<CMidiScrView*>(pTarget) != nullptr; };
    auto view = [](CObject* pTarget) { return static_cast<CMidiScrView*>(pTarget); };
    actions.RegisterCommand(
        kToggleActualPlayback, kActionTargetView, isView,
        [view](CObject* pTarget) { view(pTarget)->OnToggleActualPlayback(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateToggleActualPlayback(pCmdUI); });
    for (UINT nID = kFirstSnap; nID <= kLastSnap; ++nID) {
        // The id is captured by value, so each registered handler keeps its own snap command after
        // the loop moves on.
        actions.RegisterCommand(
            nID, kActionTargetView, isView, [view, nID](CObject* pTarget) { view(pTarget)->OnSnap(nID); },
            [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateSnap(pCmdUI); });
    }
    actions.RegisterCommand(
        kSynchronize, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnSynchronize(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateSynchronize(pCmdUI); });
    actions.RegisterCommand(kSelect, kActionTargetView, isView,
                            [view](CObject* pTarget) { view(pTarget)->OnSelect(); });
}

void CMidiScrView::OnToggleActualPlayback()
{
    ToggleActualPlayback(*this);
}

void CMidiScrView::OnUpdateToggleActualPlayback(CCmdUI* pCmdUI)
{
    UpdateToggleActualPlayback(*this, pCmdUI, true);
}

void CMidiScrView::OnSnap(UINT nID)
{
    Snap(*this, nID);
}

void CMidiScrView::OnUpdateSnap(CCmdUI* pCmdUI)
{
    UpdateSnap(*this, pCmdUI);
}

void CMidiScrView::OnSynchronize()
{
    Synchronize();
}

void CMidiScrView::OnUpdateSynchronize(CCmdUI* pCmdUI)
{
    UpdateSynchronize(pCmdUI);
}

void CMidiScrView::OnSelect()
{
    Select(*this);
}

} // namespace ov
