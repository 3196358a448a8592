/*
 * Connects the view commands of the form-based MIDI views to the application's action registry. An
 * entry first tests whether the target is such a view, then calls a virtual handler on it, so a
 * derived view can override the behaviour without registering again. The handlers keep no state of
 * their own and hand the work to the shared functions of midi_view_commands.
 */
#include "MIDI/Views/MidiFormView.h"

#include "MIDI/Views/MidiViewCommands.h"
#include "Mac/MacMFC/Input/CommandActions.h"

namespace ov {

using namespace midi_view_commands;

IMPLEMENT_DYNAMIC(CMidiFormView, CFormView)

CMidiFormView::CMidiFormView(UINT nIDTemplate) : CFormView(nIDTemplate) {}

void CMidiFormView::RegisterCommands(ICommandActions& actions)
{
    const ActionTargetTest isView = [](CObject* pTarget) { return dynamic_cast<CMidiFormView*>(pTarget) != nullptr; };
    // The unchecked cast relies on isView having accepted the same target first.
    auto view = [](CObject* pTarget) { return static_cast<CMidiFormView*>(pTarget); };
    actions.RegisterCommand(
        kToggleActualPlayback, kActionTargetView, isView,
        [view](CObject* pTarget) { view(pTarget)->OnToggleActualPlayback(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateToggleActualPlayback(pCmdUI); });
    for (UINT nID = kFirstSnap; nID <= kLastSnap; ++nID) {
        // The id is captured by value, so each handler keeps its own snap command after the loop
        // has moved on. The update handler needs no id, as it gets the command through pCmdUI.
        actions.RegisterCommand(
            nID, kActionTargetView, isView, [view, nID](CObject* pTarget) { view(pTarget)->OnSnap(nID); },
            [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateSnap(pCmdUI); });
    }
    actions.RegisterCommand(
        kSynchronize, kActionTargetView, isView, [view](CObject* pTarget) { view(pTarget)->OnSynchronize(); },
        [view](CObject* pTarget, CCmdUI* pCmdUI) { view(pTarget)->OnUpdateSynchronize(pCmdUI); });
    // Select is registered without an update handler, unlike the other commands here.
    actions.RegisterCommand(kSelect, kActionTargetView, isView,
                            [view](CObject* pTarget) { view(pTarget)->OnSelect(); });
}

void CMidiFormView::OnToggleActualPlayback()
{
    ToggleActualPlayback(*this);
}

void CMidiFormView::OnUpdateToggleActualPlayback(CCmdUI* pCmdUI)
{
    UpdateToggleActualPlayback(*this, pCmdUI, false);
}

void CMidiFormView::OnSnap(UINT nID)
{
    Snap(*this, nID);
}

void CMidiFormView::OnUpdateSnap(CCmdUI* pCmdUI)
{
    UpdateSnap(*this, pCmdUI);
}

void CMidiFormView::OnSynchronize()
{
    Synchronize();
}

void CMidiFormView::OnUpdateSynchronize(CCmdUI* pCmdUI)
{
    UpdateSynchronize(pCmdUI);
}

void CMidiFormView::OnSelect()
{
    Select(*this);
}

} // namespace ov
