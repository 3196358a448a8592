// The staccato and tenuto group on real MIDI notes: the stem's percentages
// of each head's length, at least one tick, none with the no-play bit; a
// note tied on keeps its length; a tenuto note crossing its barline gets a
// tied piece the group owns, and in the track's last measure ends there.

#include "MIDI/NoteGroups/MidiStaccatoTenuto.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/Durations/ArticulationSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using S = CArticulationSet;
using test::MidiScoreGrid;

// A stem of the code in column 0 with two heads, given the articulation.
CStemChunk* ArticulatedChord(MidiScoreGrid& score, int code, S::EByte mark, S::EByte percentByte, int percent)
{
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kE4, MidiScoreGrid::kG4 }, code);
    if (stem == nullptr)
        return nullptr;
    CArticulationSet record = stem->GetArticulations();
    // The mark and its percentage sit in separate bytes of the record, and both are needed: the
    // mark calls for the group, the other byte tells how far it changes the length.
    record[mark] = 1;
    // The no-play bit 0x80 makes the value too large for a signed char: 0x80 | 50 is 178 and is
    // stored as -78. The bit pattern survives the cast, so the bit and the percentage can both
    // still be read from the byte.
    record[percentByte] = static_cast<signed char>(percent);
    stem->ApplyArticulations(record);
    return stem;
}

TEST(MidiStaccatoTenutoTest, ShortensOrLengthensEveryHead)
{
    // Staccato plays the percentage itself, tenuto adds it to the full length: 50 % of 120 is 60,
    // while 30 % more is 120 + 36 = 156. Staccato at 0 % would leave nothing, so it is held at one
    // tick. With the no-play bit the written 120 ticks stay.
    struct Case {
        const char* name;
        S::EByte mark;
        S::EByte percentByte;
        int percent;
        int played;
    };
    // A quarter of 120 ticks in the first of two measures.
    const Case cases[] = {
        { "staccato 50 %", S::kStaccato, S::kStaccatoLength, 50, 60 },
        { "staccato 0 %", S::kStaccato, S::kStaccatoLength, 0, 1 },
        { "staccato, no-play bit", S::kStaccato, S::kStaccatoLength, 0x80 | 50, 120 },
        { "tenuto 30 %", S::kTenuto, S::kTenutoLength, 30, 156 },
        { "tenuto 0 %", S::kTenuto, S::kTenutoLength, 0, 120 },
        { "tenuto, no-play bit", S::kTenuto, S::kTenutoLength, 0x80 | 30, 120 },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(2);
        CStemChunk* stem = ArticulatedChord(score, 4, test.mark, test.percentByte, test.percent);
        ASSERT_NE(stem, nullptr) << test.name;
        // The group is made even when the no-play bit is set; it just leaves the lengths alone.
        ASSERT_EQ(stem->GetArticulationGroups().size(), 1u) << test.name;
        const auto* group = dynamic_cast<const CMidiStaccatoTenuto*>(stem->GetArticulationGroups()[0]);
        ASSERT_NE(group, nullptr) << test.name;
        // One class serves both marks, and only the kind tells them apart.
        EXPECT_EQ(group->GetKind(), test.mark == S::kStaccato ? 8 : 9) << test.name;
        // Unlike the stem ornaments, which act on the highest head alone, this group changes both
        // heads.
        for (int index = 0; index < 2; ++index) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, index));
            ASSERT_NE(note, nullptr) << test.name;
            EXPECT_EQ(note->GetDuration(), test.played) << test.name << " " << index;
            EXPECT_EQ(note->GetSecondDuration(), 120) << test.name << ": the notated length stays";
        }
        // Even the longest case, 156 ticks from the start of the measure, ends well before the
        // barline at 480, so no tied piece is needed.
        EXPECT_TRUE(group->GetAddedNotes().IsEmpty()) << test.name;
    }
}

TEST(MidiStaccatoTenutoTest, ATenutoAtTheBarlineTiesOnOrEndsWithTheTrack)
{
    // A whole note (480 ticks) at 30 %: 624 ticks.
    for (const int columns : { 1, 2 }) {
        // With one column the measure is the track's last and nothing can follow it; with two
        // there is a next measure to take the rest.
        MidiScoreGrid score(columns);
        CStemChunk* stem = ArticulatedChord(score, 2, S::kTenuto, S::kTenutoLength, 30);
        ASSERT_NE(stem, nullptr);
        const auto* group = dynamic_cast<const CMidiStaccatoTenuto*>(stem->GetArticulationGroups()[0]);
        ASSERT_NE(group, nullptr);
        for (int index = 0; index < 2; ++index) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, index));
            ASSERT_NE(note, nullptr);
            // The note itself never passes its barline: of the 624 ticks it keeps 480, whether or
            // not the rest is played.
            EXPECT_EQ(note->GetDuration(), 480) << columns;
            EXPECT_EQ(note->GetSecondDuration(), 480) << columns;
            const CMidiNote* piece = note->GetNextTie();
            if (columns == 1) {
                EXPECT_EQ(piece, nullptr) << "the last measure of the track ends the note";
                continue;
            }
            ASSERT_NE(piece, nullptr) << "an inner measure ties the rest on";
            EXPECT_EQ(piece->GetMeasure(), score.MidiMeasure(1));
            // The rest of the lengthened note: 624 - 480 = 144 ticks.
            EXPECT_EQ(piece->GetDuration(), 144);
            EXPECT_EQ(piece->GetGeneratingGroup(), group) << "the group owns the piece";
        }
        // One piece for each of the two heads, or none where the track ends.
        EXPECT_EQ(group->GetAddedNotes().Get().size(), columns == 1 ? 0u : 2u);
        // A tied chain sounds as one note, so its note-off comes after the last piece and the head
        // in front has none of its own.
        EXPECT_EQ(score.CountNoteOffs(), 2) << "one note-off for each chain";
    }
}

TEST(MidiStaccatoTenutoTest, ANoteTiedOnKeepsItsLength)
{
    MidiScoreGrid score(2);
    CStemChunk* stem = ArticulatedChord(score, 4, S::kStaccato, S::kStaccatoLength, 50);
    ASSERT_NE(stem, nullptr);
    auto* group = dynamic_cast<CMidiStaccatoTenuto*>(stem->GetArticulationGroups()[0]);
    ASSERT_NE(group, nullptr);
    CMidiNote* tied = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, 1));
    CMidiNote* free = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, 0));
    ASSERT_NE(tied, nullptr);
    // The staccato was already applied when the stem was built and both heads were halved. They go
    // back to 120 so that the direct Apply below starts from equal, full lengths.
    tied->SetDurations(120, 120);
    free->SetDurations(120, 120);
    auto* piece = new CMidiNote(score.model.NewId(), *tied);
    score.MidiMeasure(1)->AddEvent(*piece);
    ASSERT_TRUE(tied->SetNextTie(piece));

    group->Apply(*score.MidiMeasure(0));
    EXPECT_EQ(tied->GetDuration(), 120);
    // The untied head is the control: its 60 ticks show that Apply did run and that the tie alone
    // kept the other at 120.
    EXPECT_EQ(free->GetDuration(), 60);
}

TEST(MidiStaccatoTenutoTest, ProcessingTheMeasureAgainGivesTheSameNotes)
{
    MidiScoreGrid score(2);
    CStemChunk* stem = ArticulatedChord(score, 2, S::kTenuto, S::kTenutoLength, 30);
    ASSERT_NE(stem, nullptr);
    const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
    ASSERT_NE(note, nullptr);
    // Repeated passes have to start from the written length and replace the earlier pieces.
    // Otherwise the 30 % would pile up, or the second measure would gain two more pieces with each
    // pass.
    for (int pass = 0; pass < 3; ++pass) {
        score.model.RefreshMeasure(*score.Measure(0));
        EXPECT_EQ(note->GetDuration(), 480) << pass;
        ASSERT_NE(note->GetNextTie(), nullptr) << pass;
        EXPECT_EQ(note->GetNextTie()->GetDuration(), 144) << pass;
        // Just the starts of the two heads: their note-offs have moved to the next measure along
        // with the tied pieces.
        EXPECT_EQ(score.NoteEventCount(0), 2) << pass;
        EXPECT_EQ(score.NoteEventCount(1), 4) << pass << ": two pieces and the chains' note-offs";
    }
}

TEST(MidiStaccatoTenutoTest, AStemDeletedTakesItsGroupAndTiedPiecesAlong)
{
    // Both ways of removing a stem are tried: detaching it directly, and deleting its event
    // through the recorder so that the history can bring it back.
    for (const bool undo : { false, true }) {
        MidiScoreGrid score(2);
        CStemChunk* stem = ArticulatedChord(score, 2, S::kTenuto, S::kTenutoLength, 30);
        ASSERT_NE(stem, nullptr);
        ASSERT_EQ(score.MidiMeasure(0)->GetNoteGroups().size(), 1u);
        ASSERT_EQ(score.NoteEventCount(1), 4);
        if (undo) {
            // Begin and End enclose the deletion, making it the step that Undo and Redo work on
            // below.
            score.recorder.Begin(0);
            EXPECT_TRUE(stem->GetVerticalEvent()->Delete(score.recorder));
            score.recorder.End();
        } else
            stem->DetachFromEvent(true);
        EXPECT_TRUE(score.MidiMeasure(0)->GetNoteGroups().empty());
        EXPECT_EQ(score.NoteEventCount(0), 0);
        EXPECT_EQ(score.NoteEventCount(1), 0) << "the tied pieces went with the group";
        // The direct way recorded nothing, so there is no step to undo.
        if (!undo)
            continue;
        ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
        // The four events are the two pieces and two note-offs from before, so Undo restores the
        // group's effect in the next measure and not just the stem.
        EXPECT_EQ(score.NoteEventCount(1), 4) << "undone: the tenuto ties on again";
        ASSERT_EQ(score.history.Redo(), COperationHistory::EStepResult::Done);
        EXPECT_EQ(score.NoteEventCount(1), 0);
    }
}

} // namespace
} // namespace ov
