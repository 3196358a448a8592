// The per-part view's clipboard edits and scaling: each one undoable step
// that gives back the model (and the notation of a score part), nothing
// recorded for what changes nothing, the Paste Special presets.

#include "MIDI/Views/MidiPerPartView.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "Score/Chunks/Notes/NoteChunk.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::MidiViewWorld;

// Puts every clipboard and scaling edit of the per-part view through the same sequence: save the
// state, edit, see a change and exactly one undo step, undo, and find the saved state again. The
// parameter picks the edit, and the sequence runs once on a MIDI-only part and once on a score
// part with notation. Dialogs are answered from values scripted beforehand, so these must be set
// before the edit runs. The plain tests cover edits that record nothing and what Paste Special
// presets or adds.
enum class EEdit { Cut, Delete, Paste, PasteSpecial, Scale };

class MidiPerPartViewEditTest : public testing::TestWithParam<EEdit> {};

// Maps the parameter to a call and passes its success on. Both pastes go to tick 480, clear of the
// copied notes, the last of which ends at 120 + 240 = 360. The final return is reached only by a
// value outside the enumeration.
bool RunEdit(test::CTestMidiView& view, EEdit edit)
{
    CMidiPerPartView& perPart = view.PerPart();
    switch (edit) {
    case EEdit::Cut:
        return perPart.CutSelection();
    case EEdit::Delete:
        return perPart.DeleteSelection();
    case EEdit::Paste:
        return perPart.Paste(480);
    case EEdit::PasteSpecial:
        return perPart.PasteSpecial(480, 1, nullptr);
    case EEdit::Scale:
        return perPart.ScaleVelocityDuration(nullptr);
    }
    return false;
}

TEST_P(MidiPerPartViewEditTest, IsOneUndoStepOfAMidiOnlyPart)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120, 100);
    w.AddNote(2, 120, 64, 240, 80);
    // Copied for every edit, since the two pastes need a filled clipboard. The count of 0 makes
    // the later count of 1 belong to the edit alone.
    ASSERT_TRUE(w.view.PerPart().CopySelection());
    EXPECT_EQ(w.history.GetUndoCount(), 0) << "a copy is no step";
    // Only scaling and Paste Special use these answers. Without the 50 % the scaling would run at
    // 100 %, change nothing and record no step.
    w.dialogs.scale.velocityPercent = 50;
    w.dialogs.paste.trackIndex = 1;
    const auto before = w.Notes();

    ASSERT_TRUE(RunEdit(w.view, GetParam()));
    EXPECT_NE(w.Notes(), before);
    EXPECT_EQ(w.history.GetUndoCount(), 1);
    // A recording left open by the edit would show here as a depth above 0.
    EXPECT_EQ(w.recorder.GetDepth(), 0);
    EXPECT_FALSE(w.view.hints.empty()) << "the views refresh";
    w.history.Undo();
    EXPECT_EQ(w.Notes(), before);
}

TEST_P(MidiPerPartViewEditTest, IsOneUndoStepThatGivesBackTheNotation)
{
    test::ClipboardScope clipboard;
    test::DocumentWindowsScope windows;
    test::MidiScoreGrid s(2);
    // The score's recorder, model and dialogs are connected by hand here; the view gets the model
    // through its document and the part directly.
    s.midiDocument.recorder = &s.recorder;
    s.document.midi = &s.model;
    test::CScriptedMidiDialogs dialogs;
    dialogs.scale.durationPercent = 200;
    dialogs.paste.trackIndex = 1;
    s.midiDocument.dialogs = &dialogs;
    test::CMidiViewTestDocument document(&s.model);
    test::CTestMidiView view;
    document.AddView(&view);
    view.part = s.model.GetPart(0);
    CNoteChunk* head = test::MidiScoreGrid::Head(s.Chord(0, 0x1000, { test::MidiScoreGrid::kG4 }));
    ASSERT_NE(head, nullptr);
    // The copy takes marked notes, so the MIDI note that belongs to the chord's head is marked
    // first.
    s.MidiNoteFor(*head, 0, 0, 120)->Mark();
    ASSERT_TRUE(view.PerPart().CopySelection());
    // The whole score is compared as saved bytes, so a leftover in either the notation or the MIDI
    // data makes the last check fail.
    const std::vector<BYTE> before = s.Save();

    ASSERT_TRUE(RunEdit(view, GetParam()));
    EXPECT_NE(s.Save(), before);
    EXPECT_EQ(s.history.GetUndoCount(), 1);
    ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(s.Save(), before) << "one undo gives the notation back";
}

// A new edit needs an entry here as well as a case in the dispatcher; without the entry it is
// simply not run.
INSTANTIATE_TEST_SUITE_P(Edits, MidiPerPartViewEditTest,
                         testing::Values(EEdit::Cut, EEdit::Delete, EEdit::Paste, EEdit::PasteSpecial, EEdit::Scale));

TEST(MidiPerPartViewTest, WhatChangesNothingRecordsNothing)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120);
    EXPECT_FALSE(w.view.PerPart().Paste(0)) << "an empty clipboard";
    EXPECT_FALSE(w.view.PerPart().ScaleVelocityDuration(nullptr)) << "100 % and 100 %";
    w.dialogs.scale.velocityPercent = 50;
    w.dialogs.answer = false;
    EXPECT_FALSE(w.view.PerPart().ScaleVelocityDuration(nullptr)) << "cancelled";
    // True does not mean that something was pasted: the undo count below is still 0.
    EXPECT_TRUE(w.view.PerPart().PasteSpecial(0, 1, nullptr)) << "a cancelled dialog";
    EXPECT_EQ(w.history.GetUndoCount(), 0);
    EXPECT_EQ(w.recorder.GetDepth(), 0);
    w.view.part = nullptr;
    EXPECT_FALSE(w.view.PerPart().CopySelection());
    EXPECT_FALSE(w.view.PerPart().CutSelection());
}

TEST(MidiPerPartViewTest, PasteSpecialPresetsTheTickAndClampsTheTrack)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    w.dialogs.answer = false;
    // The preset is kept within -1 to 4: 9 becomes 4 and -3 becomes -1. It is captured although
    // the dialog is cancelled, so the model stays the same from case to case.
    const struct {
        int given;
        int preset;
    } cases[] = { { 2, 2 }, { 9, 4 }, { 4, 4 }, { -3, -1 } };
    for (const auto& c : cases) {
        w.view.PerPart().PasteSpecial(360, c.given, nullptr);
        EXPECT_EQ(w.dialogs.presetPaste.trackIndex, c.preset) << c.given;
        EXPECT_EQ(w.dialogs.presetPaste.start, 360);
        EXPECT_FALSE(w.dialogs.presetPaste.allToTrack) << "Start from track:";
        EXPECT_FALSE(w.dialogs.presetPaste.trackFixed);
    }
}

TEST(MidiPerPartViewTest, PasteSpecialsNewTrackChoiceAddsATrack)
{
    test::ClipboardScope clipboard;
    MidiViewWorld w;
    w.AddNote(1, 0, 60, 120);
    ASSERT_TRUE(w.view.PerPart().CopySelection());
    const int tracks = w.m.part->GetTrackCount();
    w.dialogs.paste.choice = SMidiPasteRequest::kChoiceNewTrack;
    w.dialogs.paste.trackIndex = 1;
    ASSERT_TRUE(w.view.PerPart().PasteSpecial(0, 1, nullptr));
    EXPECT_EQ(w.m.part->GetTrackCount(), tracks + 1);
    // One undo takes back the new track together with the notes pasted into it.
    w.history.Undo();
    EXPECT_EQ(w.m.part->GetTrackCount(), tracks);
}

} // namespace
} // namespace ov
