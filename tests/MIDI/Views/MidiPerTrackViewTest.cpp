// The per-track view's clipboard edits: the shown track's marks only, all
// pastes to it, and Paste Special with the track fixed.

#include "MIDI/Views/MidiPerTrackView.h"

#include "MIDI/Views/MidiViewTestSupport.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::MidiViewWorld;

// Checks the edits that are confined to the one track the view shows, here track 1 unless a test
// changes it. Copy and cut take that track's marked notes, and a paste goes to the track shown
// when it runs, not to the one copied from. Each row of Notes() reads track, start, pitch,
// velocity and duration.
TEST(MidiPerTrackViewTest, CutTakesOnlyTheShownTracksMarksAndUndoesInOneStep)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120);
    w.AddNote(2, 0, 64, 120);
    const auto before = w.Notes();
    ASSERT_TRUE(w.view.PerTrack().CutSelection());
    ASSERT_EQ(w.Notes().size(), 1u);
    EXPECT_EQ(w.Notes()[0][0], 2) << "the other track's marked note stays";
    EXPECT_EQ(w.history.GetUndoCount(), 1);
    w.history.Undo();
    EXPECT_EQ(w.Notes(), before);
}

TEST(MidiPerTrackViewTest, PasteGoesToTheShownTrack)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120);
    ASSERT_TRUE(w.view.PerTrack().CopySelection());
    // Changed between copy and paste: the note from track 1 at tick 0 arrives on track 3 at tick
    // 480, with pitch 60, velocity 100 and duration 120 kept.
    w.view.track = w.m.part->GetTrack(3);
    ASSERT_TRUE(w.view.PerTrack().Paste(480));
    const auto notes = w.Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1], (std::vector<LONG>{ 3, 480, 60, 100, 120 }));
    EXPECT_EQ(w.history.GetUndoCount(), 1);
}

TEST(MidiPerTrackViewTest, PasteSpecialNeverMakesATrack)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120);
    ASSERT_TRUE(w.view.PerTrack().CopySelection());
    const int tracks = w.m.part->GetTrackCount();
    // The dialog answers with a new track, and the view must disregard it because its track is
    // fixed; the note still lands, as the count of 2 shows.
    w.dialogs.paste.choice = SMidiPasteRequest::kChoiceNewTrack;
    ASSERT_TRUE(w.view.PerTrack().PasteSpecial(480, nullptr));
    EXPECT_TRUE(w.dialogs.presetPaste.trackFixed);
    EXPECT_TRUE(w.dialogs.presetPaste.allToTrack);
    EXPECT_EQ(w.dialogs.presetPaste.trackIndex, 1);
    EXPECT_EQ(w.m.part->GetTrackCount(), tracks);
    EXPECT_EQ(w.Notes().size(), 2u);
    EXPECT_EQ(w.history.GetUndoCount(), 1);
}

TEST(MidiPerTrackViewTest, ScalingLeavesATrackThatIsNotEditableAlone)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120);
    w.dialogs.scale.velocityPercent = 50;
    // The note is marked and 50 % would change it, so the refusal can only come from this flag.
    // Once it is set again, velocity 100 becomes 50.
    w.m.part->GetTrack(1)->SetEditable(false);
    EXPECT_FALSE(w.view.PerTrack().ScaleVelocityDuration(nullptr));
    EXPECT_EQ(w.history.GetUndoCount(), 0);
    w.m.part->GetTrack(1)->SetEditable(true);
    EXPECT_TRUE(w.view.PerTrack().ScaleVelocityDuration(nullptr));
    EXPECT_EQ(w.Notes()[0][3], 50);
    EXPECT_EQ(w.history.GetUndoCount(), 1);
}

} // namespace
} // namespace ov
