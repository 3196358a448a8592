// The scaling of marked notes: velocities rounded and kept within 0-127,
// tied durations rounded to at least a tick and scaled once per tie chain,
// unmarked notes and notes of tracks that are not editable untouched.

#include "MIDI/Dialogs/MidiVelocityDurationDialog.h"

#include "MIDI/Views/MidiViewTestSupport.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::MidiViewWorld;

TEST(MidiVelocityDurationDialogTest, ScalesVelocitiesAndDurationsAsTheTableSays)
{
    const struct {
        double velocityFactor;
        double durationFactor;
        int velocity;
        LONG duration;
        int scaledVelocity;
        LONG scaledDuration;
    } cases[] = {
        { 0.5, 1.0, 101, 120, 51, 120 }, { 0.5, 1.0, 1, 120, 1, 120 },   { 2.0, 1.0, 100, 120, 127, 120 },
        { 1.0, 0.5, 100, 121, 100, 61 }, { 1.0, 0.01, 100, 10, 100, 1 }, { 0.0, 1.0, 100, 120, 0, 120 },
        { 1.0, 2.0, 100, 300, 100, 600 },
    };
    for (const auto& c : cases) {
        MidiViewWorld w;
        w.AddNote(1, 0, 60, c.duration, c.velocity);
        w.recorder.Begin(44200);
        EXPECT_TRUE(CMidiVelocityDurationDialog::ScalePartNotes(w.recorder, *w.m.part, c.velocityFactor,
                                                                c.durationFactor));
        w.recorder.End();
        const auto notes = w.Notes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0][3], c.scaledVelocity) << c.velocityFactor << " x " << c.velocity;
        EXPECT_EQ(notes[0][4], c.scaledDuration) << c.durationFactor << " x " << c.duration;
    }
}

TEST(MidiVelocityDurationDialogTest, ATiedNoteIsScaledOnce)
{
    MidiViewWorld w;
    w.AddNote(1, 360, 60, 400);
    w.recorder.Begin(44200);
    CMidiVelocityDurationDialog::ScaleTrackNotes(w.recorder, *w.m.part->GetTrack(1), 0.5, 0.5);
    w.recorder.End();
    const auto notes = w.Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0][3], 50);
    EXPECT_EQ(notes[0][4], 200);
}

TEST(MidiVelocityDurationDialogTest, UnmarkedNotesAndTracksThatAreNotEditableStay)
{
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120, 100, false);
    w.AddNote(2, 0, 62, 120, 100);
    w.m.part->GetTrack(2)->SetEditable(false);
    w.AddNote(3, 0, 64, 120, 100);
    w.recorder.Begin(44200);
    CMidiVelocityDurationDialog::ScalePartNotes(w.recorder, *w.m.part, 0.5, 2.0);
    w.recorder.End();
    const auto notes = w.Notes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], (std::vector<LONG>{ 1, 0, 60, 100, 120 }));
    EXPECT_EQ(notes[1], (std::vector<LONG>{ 2, 0, 62, 100, 120 }));
    EXPECT_EQ(notes[2], (std::vector<LONG>{ 3, 0, 64, 50, 240 }));
}

TEST(MidiVelocityDurationDialogTest, FactorsOfOneRecordNothing)
{
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120);
    w.recorder.Begin(44200);
    EXPECT_TRUE(CMidiVelocityDurationDialog::ScalePartNotes(w.recorder, *w.m.part, 1.0, 1.0));
    w.recorder.End();
    EXPECT_EQ(w.history.GetUndoCount(), 0);
}

} // namespace
} // namespace ov
