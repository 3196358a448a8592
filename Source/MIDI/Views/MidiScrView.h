#pragma once

// CMidiScrView: the scrolling MIDI view, the scroll view base with the
// CMidiView interface, base of the graphical MIDI views and the karaoke
// view. It answers the view commands all scrolling MIDI views share: the
// time-base switch, the snap grid, synchronised scrolling and the
// selection dialog. A new view shows the notated values (time mode 1).
// GUI thread only.

#include "MIDI/Views/MidiView.h"
#include "UI/ScrView.h"

namespace ov {

class CCmdUI;
class ICommandActions;

class CMidiScrView : public CScrView, public CMidiView {
    DECLARE_DYNCREATE(CMidiScrView)

public:
    CMidiScrView() = default;

    // The class's entries in the action registry, for active views that
    // are CMidiScrViews.
    static void RegisterCommands(ICommandActions& actions);

    void Update(CView* sender, LPARAM hint, CObject* hintObject) override { OnUpdate(sender, hint, hintObject); }
    CView* GetMidiWindow() const override { return const_cast<CMidiScrView*>(this); }

    virtual void OnToggleActualPlayback();
    // Disabled unless the document's model mirrors a score.
    virtual void OnUpdateToggleActualPlayback(CCmdUI* pCmdUI);
    virtual void OnSnap(UINT nID);
    virtual void OnUpdateSnap(CCmdUI* pCmdUI);
    virtual void OnSynchronize();
    virtual void OnUpdateSynchronize(CCmdUI* pCmdUI);
    virtual void OnSelect();
};

} // namespace ov
