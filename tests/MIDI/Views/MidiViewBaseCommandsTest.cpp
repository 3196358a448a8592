// The graphical view base's commands: undo and redo, file settings, the
// shuttle switch and the zoom tool.

#include "MIDI/Views/MidiViewBaseFixture.h"

#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// The same window, the view answering its commands.
class MidiViewBaseCommandsTest : public MidiViewBaseFixture {};

TEST_F(MidiViewBaseCommandsTest, UndoAndRedoStepTheHistoryAndRefresh)
{
    CMidiNote* note = world.AddNote(1, 0, 60, 120, 100, false);
    Show(world.m.part);
    // The change has to lie between Begin and End to become a step of the history. The velocity
    // goes from 100 to 40, and these two values tell undo and redo apart below.
    world.recorder.Begin(44000);
    note->SetVelocity(world.recorder, 40);
    world.recorder.End();
    auto state = test::CommandState(CMidiViewBase::kUndoCommand);
    view->OnUpdateEditUndo(&state);
    EXPECT_TRUE(state.m_bEnabled);
    // One state object serves both commands. It arrives enabled from the undo query, so the redo
    // query has to switch it off actively.
    view->OnUpdateEditRedo(&state);
    EXPECT_FALSE(state.m_bEnabled);
    view->OnEditUndo();
    EXPECT_EQ(note->GetVelocity(), 100);
    view->OnUpdateEditRedo(&state);
    EXPECT_TRUE(state.m_bEnabled);
    view->OnEditRedo();
    EXPECT_EQ(note->GetVelocity(), 40);
    EXPECT_NE(note->GetViewRect(view), nullptr) << "the rectangles were rebuilt";
}

TEST_F(MidiViewBaseCommandsTest, FileSettingsGoToTheTrackOfRowMinusOne)
{
    Show(world.m.part);
    // The key is the dialog's answer. The test view maps row -1 to track 2, so the edit has a
    // measure to land on and leaves one step.
    world.dialogs.fileSettings.key = 3;
    view->OnFileSettings();
    EXPECT_EQ(world.history.GetUndoCount(), 1);
    view->SetPart(nullptr);
    view->OnFileSettings();
    EXPECT_EQ(world.history.GetUndoCount(), 1) << "no part, no dialog";
}

TEST_F(MidiViewBaseCommandsTest, ShuttleOffRemovesThePlayCursor)
{
    Show(world.m.part);
    view->OnShuttle();
    auto state = test::CommandState(CMidiViewBase::kShuttleCommand);
    view->OnUpdateShuttle(&state);
    EXPECT_EQ(state.m_nCheck, 1);
    // A play cursor is put on the view first, so that switching the shuttle off has something to
    // remove; -1 means that there is none.
    view->ShowPlayTime(240, true, 0);
    // The shuttle mode is static in the view class, so this second call also leaves it off for the
    // cases that follow.
    view->OnShuttle();
    EXPECT_EQ(view->GetPlayCursor(), -1);
    view->OnUpdateShuttle(&state);
    EXPECT_EQ(state.m_nCheck, 0);
}

TEST_F(MidiViewBaseCommandsTest, TheZoomToolSavesTheModeAndGivesItBack)
{
    Show(world.m.part);
    CPaletteManager& tools = GetPaletteManager();
    // The palette manager is shared by the whole process. Its flags are kept here and written back
    // with a full mask at the end.
    const DWORD before = tools.GetModeFlags();
    // The first argument selects the bits to change and the second gives their values, so modes
    // outside the exclusive group stay as they were.
    tools.SetModeFlags(kExclusiveModeMask, kModeInsert);
    // With no remembered combination nothing is saved: Properties follows.
    const bool saves = !tools.GetRecentCombinations().empty();
    auto state = test::CommandState(CMidiViewBase::kZoomToolCommand);
    view->OnZoomTool();
    EXPECT_EQ(tools.GetModeFlags() & kExclusiveModeMask, kModeZoom);
    view->OnUpdateZoomTool(&state);
    EXPECT_EQ(state.m_nCheck, 1);
    view->OnZoomTool();
    // Switching the tool off returns to Insert if a combination was saved on the way in, otherwise
    // to Properties. The expectation follows whichever state earlier cases left in the palette.
    EXPECT_EQ(tools.GetModeFlags() & kExclusiveModeMask, saves ? kModeInsert : kModeProperties);
    view->OnUpdateZoomTool(&state);
    EXPECT_EQ(state.m_nCheck, 0);
    tools.SetModeFlags(0xFFFFFFFF, before);
}

} // namespace
} // namespace ov
