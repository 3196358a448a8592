// The form view base answers the same commands as the scrolling views; its
// "Show Actual Playback" is never disabled.

#include "MIDI/Views/MidiFormView.h"

#include "MIDI/Views/MidiViewTestSupport.h"
#include "UI/ActionRegistry.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// Puts a bare form view in a test document, calls its command handlers directly and reads the
// outcome from command states, the view and the scripted dialogs. The subclass keeps the hint of
// each update it receives, so a test can see what a handler broadcast. Registration is checked
// apart from that, by asking each action's first entry whether it takes a given view.
class CTestFormView : public CMidiFormView {
public:
    CTestFormView() : CMidiFormView(20779) {}
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int>(hint)); }
    std::vector<int> hints;
};

TEST(MidiFormViewTest, ShowActualPlaybackIsNeverDisabled)
{
    test::MidiViewWorld w;
    CTestFormView view;
    w.viewDocument.AddView(&view);
    test::CRecordingCmdUI state = test::CommandState(33216);
    // Set beforehand, because a handler that never disables may also leave the flag alone; only a
    // handler that clears it fails the check.
    state.m_bEnabled = true;
    view.OnUpdateToggleActualPlayback(&state);
    EXPECT_TRUE(state.m_bEnabled) << "a MIDI file's model, and still enabled";
    view.OnToggleActualPlayback();
    view.OnUpdateToggleActualPlayback(&state);
    EXPECT_EQ(state.m_nCheck, 1);
    view.OnToggleActualPlayback();
    EXPECT_EQ(view.GetTimeMode(), 1);
    EXPECT_EQ(view.hints, (std::vector<int>{ 0, 0 }));
}

TEST(MidiFormViewTest, SnapAndSelectReachTheModel)
{
    test::MidiViewWorld w;
    CTestFormView view;
    w.viewDocument.AddView(&view);
    view.OnSnap(22402);
    EXPECT_EQ(view.GetSnapTicks(), 480);
    test::CRecordingCmdUI state = test::CommandState(22402);
    view.OnUpdateSnap(&state);
    EXPECT_EQ(state.m_nCheck, 1);
    view.OnSelect();
    EXPECT_EQ(w.dialogs.selects, 1);
}

TEST(MidiFormViewTest, TheCommandsAreRegisteredForFormViews)
{
    CActionRegistry registry;
    CMidiFormView::RegisterCommands(registry);
    CTestFormView view;
    test::CTestMidiView scrolling;
    for (UINT id : { 33216u, 22400u, 22401u, 22410u, 22458u }) {
        OVQtAction* action = registry.FindAction(id);
        ASSERT_NE(action, nullptr) << id;
        // Both view bases answer the same ids, so the entry has to tell them apart by the view it
        // is given.
        EXPECT_TRUE(action->GetEntries()[0].m_test(&view)) << id;
        EXPECT_FALSE(action->GetEntries()[0].m_test(&scrolling)) << id;
    }
}

} // namespace
} // namespace ov
