// The graphical view base hearing the document's hints: highlights of played
// events, a refresh that keeps the hot event, synchronised scrolling, the
// play cursor after a position reset, a removed part and the repaints.

#include "MIDI/Views/MidiViewBaseFixture.h"

#include "MIDI/MidiHints.h"
#include "MIDI/Playback/PlayHighlight.h"
#include "MIDI/Views/SynchronizeHint.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// The same window, the view hearing the document's hints.
class MidiViewBaseUpdateTest : public MidiViewBaseFixture {};

// The view counts highlights per rectangle instead of keeping a flag, so an event lit twice needs
// two turn-offs before it goes dark: two on and one off leave 1.
TEST_F(MidiViewBaseUpdateTest, AHighlightTurnedOnTwiceAndOffOnceStaysLit)
{
    CMidiNote* note = world.AddNote(1, 120, 60, 200, 100, false);
    Show(world.m.part);
    TMidiEventPos position;
    position.event = note;
    CPlayHighlight on(position, true);
    CPlayHighlight off(position, false);
    view->OnUpdate(nullptr, 1, &on);
    view->OnUpdate(nullptr, 1, &on);
    view->OnUpdate(nullptr, 1, &off);
    CMidiRect* rect = note->GetViewRect(view);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetHighlightCount(), 1);
    // The first of these takes the count from 1 to 0; the second finds nothing left to turn off
    // and must leave 0, not -1.
    view->OnUpdate(nullptr, 1, &off);
    view->OnUpdate(nullptr, 1, &off);
    EXPECT_EQ(rect->GetHighlightCount(), 0);
}

TEST_F(MidiViewBaseUpdateTest, ARefreshKeepsTheHotEvent)
{
    CMidiNote* note = world.AddNote(2, 0, 60, 120, 100, false);
    Show(world.m.part);
    view->SetHot(note->GetViewRect(view));
    // Hint 0 makes the view build its rectangles anew, so the hot one has to be found again
    // through its event. The null check comes first because two null pointers would also compare
    // equal.
    view->OnUpdate(nullptr, 0, nullptr);
    ASSERT_NE(view->GetHotRect(), nullptr);
    EXPECT_EQ(view->GetHotRect(), note->GetViewRect(view)) << "the rebuilt rectangle";
    EXPECT_EQ(view->GetHotRect()->GetEvent(), note);
}

TEST_F(MidiViewBaseUpdateTest, SynchronisedScrollingFollowsOnlyTheSamePart)
{
    for (int i = 0; i < 20; ++i)
        world.m.part->AppendSystem(true);
    world.m.model.InsertNewPart(1);
    Show(world.m.part);
    // The first argument is the part's index: 1 is the part just inserted, 0 the one shown. The
    // foreign hint goes first, while the position is still 0, so that any scrolling it caused
    // would show.
    CSynchronizeHint other(1, 4800);
    view->OnUpdate(nullptr, 11, &other);
    EXPECT_EQ(view->GetScrollPosition().cx, 0);
    CSynchronizeHint same(0, 4800);
    view->OnUpdate(nullptr, 11, &same);
    EXPECT_EQ(view->GetScrollPosition().cx, 840);
}

TEST_F(MidiViewBaseUpdateTest, APositionResetOfAStoppedModelRemovesThePlayCursor)
{
    Show(world.m.part);
    view->ShowPlayTime(240, true, 0);
    EXPECT_EQ(view->GetPlayCursor(), 240);
    view->OnUpdate(nullptr, 13, nullptr);
    EXPECT_EQ(view->GetPlayCursor(), -1);
}

TEST_F(MidiViewBaseUpdateTest, APositionResetWhilePlayingKeepsThePlayCursor)
{
    Show(world.m.part);
    // The playing flag is all that differs between the two resets below: the same hint 13 keeps
    // the cursor at 240, then removes it, giving -1.
    CRecordingMidiPlayback playback;
    playback.playing = true;
    view->ShowPlayTime(240, true, 0);
    view->OnUpdate(nullptr, 13, nullptr);
    EXPECT_EQ(view->GetPlayCursor(), 240);
    playback.playing = false;
    view->OnUpdate(nullptr, 13, nullptr);
    EXPECT_EQ(view->GetPlayCursor(), -1);
}

TEST_F(MidiViewBaseUpdateTest, RemovingTheShownPartShowsTheNextOne)
{
    CMidiPart* second = world.m.model.InsertNewPart(1);
    Show(world.m.part);
    // The hint is sent while the part is still in the model, so the view must pass over it and not
    // simply take the first part it finds.
    CMidiPartRemoveHint removing(*world.m.part, world.m.part->GetId());
    view->OnUpdate(nullptr, 7, &removing);
    EXPECT_EQ(view->GetPart(), second);
}

} // namespace
} // namespace ov
