// The scrolling MIDI view's shared commands: their registry entries, the
// time-base switch and its state, the snap radio marks, synchronised
// scrolling and the selection dialog.

#include "MIDI/Views/MidiScrView.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Views/MidiViewCommands.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "UI/ActionRegistry.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::MidiViewWorld;

TEST(MidiScrViewTest, ShowActualPlaybackIsDisabledForAModelWithoutScore)
{
    // The world's own view is asked first and finds the command greyed and unmarked. A second view
    // hung on a document over a score grid gets it enabled, so the answer depends on the model and
    // not on the view.
    MidiViewWorld w;
    test::CRecordingCmdUI state = test::CommandState(33216);
    w.view.OnUpdateToggleActualPlayback(&state);
    EXPECT_FALSE(state.m_bEnabled);
    EXPECT_EQ(state.m_nCheck, 0);

    test::DocumentWindowsScope windows;
    test::MidiScoreGrid grid(1);
    test::CMidiViewTestDocument document(&grid.model);
    test::CTestMidiView view;
    document.AddView(&view);
    test::CRecordingCmdUI linked = test::CommandState(33216);
    view.OnUpdateToggleActualPlayback(&linked);
    EXPECT_TRUE(linked.m_bEnabled);
}

TEST(MidiScrViewTest, TogglingTwiceRefreshesTwiceAndEndsNotated)
{
    MidiViewWorld w;
    // The handler does not ask whether the command is enabled: this world's model has no score,
    // yet the mode still flips. Mode 0 carries the check mark, mode 1 does not.
    w.view.OnToggleActualPlayback();
    EXPECT_EQ(w.view.GetTimeMode(), 0);
    test::CRecordingCmdUI state = test::CommandState(33216);
    w.view.OnUpdateToggleActualPlayback(&state);
    EXPECT_EQ(state.m_nCheck, 1);
    w.view.OnToggleActualPlayback();
    EXPECT_EQ(w.view.GetTimeMode(), 1);
    // Each toggle sends one refresh with hint 0, so switching back has to redraw the views as
    // well.
    EXPECT_EQ(w.view.hints, (std::vector<int>{ 0, 0 }));
}

TEST(MidiScrViewTest, TheSnapRadioMarkFollowsTheModelAndIsEighthWithoutOne)
{
    // This view has no document and so no model to ask. The mark then falls on 22404, and the
    // other ids from 22401 to 22410 must come back unmarked.
    test::CTestMidiView alone;
    for (UINT id = 22401; id <= 22410; ++id) {
        test::CRecordingCmdUI state = test::CommandState(id);
        alone.OnUpdateSnap(&state);
        EXPECT_EQ(state.m_nCheck, id == 22404 ? 1 : 0) << id;
    }
    MidiViewWorld w;
    w.view.OnSnap(22409);
    EXPECT_EQ(w.m.model.GetSnap(), 22409);
    // A 4/4 measure is 480 ticks here and a quarter 120, so 15 ticks are an eighth of a quarter.
    EXPECT_EQ(w.m.model.GetSnapTicks(), 15);
    test::CRecordingCmdUI state = test::CommandState(22409);
    w.view.OnUpdateSnap(&state);
    EXPECT_EQ(state.m_nCheck, 1);
}

TEST(MidiScrViewTest, SynchronizeInvertsTheApplicationSetting)
{
    IPropertiesOwner settings;
    settings.BeginValueDefinitions(false);
    settings.DefineBool(midi_view_commands::kSynchronizeSetting, false, false);
    struct Scope {
        // The old owner is read before the pointer is replaced below. Because the scope is
        // declared after the settings, it is destroyed first, and the global pointer never
        // outlives the object it points to.
        IPropertiesOwner* previous = GetAppPropertiesOwner();
        ~Scope() { GetAppPropertiesOwner() = previous; }
    } scope;
    GetAppPropertiesOwner() = &settings;
    test::CTestMidiView view;
    view.OnSynchronize();
    test::CRecordingCmdUI state = test::CommandState(22400);
    view.OnUpdateSynchronize(&state);
    EXPECT_EQ(state.m_nCheck, 1);
    view.OnSynchronize();
    // The same state object is asked again with the mark of the first call still in it, so the
    // handler must write 0 and not merely leave the check alone.
    view.OnUpdateSynchronize(&state);
    EXPECT_EQ(state.m_nCheck, 0);
}

TEST(MidiScrViewTest, SelectRunsTheSelectionDialogOnTheModel)
{
    MidiViewWorld w;
    w.view.OnSelect();
    EXPECT_EQ(w.dialogs.selects, 1);
}

TEST(MidiScrViewTest, TheCommandsAreRegisteredForScrollingMidiViews)
{
    // A registry of the test's own holds nothing but this class's registrations, which is what
    // makes the count of one entry per id meaningful.
    CActionRegistry registry;
    CMidiScrView::RegisterCommands(registry);
    MidiViewWorld w;
    for (UINT id : { 33216u, 22400u, 22401u, 22404u, 22410u, 22458u }) {
        OVQtAction* action = registry.FindAction(id);
        // The two assertions stop the test before a null action or an empty entry list would be
        // used.
        ASSERT_NE(action, nullptr) << id;
        ASSERT_EQ(action->GetEntries().size(), 1u) << id;
        EXPECT_EQ(action->GetEntries()[0].m_nKind, kActionTargetView);
        EXPECT_TRUE(action->GetEntries()[0].m_test(&w.view)) << id;
    }
    // The handler receives just the view, so the entry itself must know which snap id it stands
    // for.
    registry.FindAction(22406)->GetEntries()[0].m_handler(&w.view);
    EXPECT_EQ(w.m.model.GetSnap(), 22406);
}

} // namespace
} // namespace ov
