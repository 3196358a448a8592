#pragma once

// CMidiFormView: the base of the MIDI views laid out from a designer form
// (the event list), a form view with the CMidiView interface. It answers
// the same four view commands as the scrolling MIDI views; its "Show
// Actual Playback" is never disabled. A new view shows the notated values.
// GUI thread only.

#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/Document/FormView.h"

namespace ov {

class CCmdUI;
class ICommandActions;

class CMidiFormView : public CFormView, public CMidiView {
    DECLARE_DYNAMIC(CMidiFormView)

public:
    // The class's entries in the action registry, for active views that
    // are CMidiFormViews.
    static void RegisterCommands(ICommandActions& actions);

    void Update(CView* sender, LPARAM hint, CObject* hintObject) override { OnUpdate(sender, hint, hintObject); }
    CView* GetMidiWindow() const override { return const_cast<CMidiFormView*>(this); }

    virtual void OnToggleActualPlayback();
    virtual void OnUpdateToggleActualPlayback(CCmdUI* pCmdUI);
    virtual void OnSnap(UINT nID);
    virtual void OnUpdateSnap(CCmdUI* pCmdUI);
    virtual void OnSynchronize();
    virtual void OnUpdateSynchronize(CCmdUI* pCmdUI);
    virtual void OnSelect();

protected:
    // The form's resource id (the event list's 20779).
    explicit CMidiFormView(UINT nIDTemplate);
};

} // namespace ov
