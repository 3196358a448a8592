// The stem ornaments on real MIDI notes: the highest head cut short and
// followed by generated notes chained to it, reused when applied again,
// deleted with the group; a note the ornament does not fit plays plain
// with its tie chain whole; only the ornament that joined first plays.

#include "MIDI/NoteGroups/MidiMordent.h"
#include "MIDI/NoteGroups/MidiTremolo.h"
#include "MIDI/NoteGroups/MidiTurn.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/Durations/ArticulationSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using S = CArticulationSet;
using test::MidiScoreGrid;

// One sounding note of a chain, compared by time, duration and pitch together, so a whole chain
// can be checked against a literal list in a single expectation.
struct ChainNote {
    LONG time;
    LONG duration;
    int pitch;
    bool operator==(const ChainNote& other) const
    {
        return time == other.time && duration == other.duration && pitch == other.pitch;
    }
};

// The note and the notes generated behind it.
std::vector<ChainNote> GeneratedChain(const CMidiNote& note)
{
    std::vector<ChainNote> played;
    // The bound of 64 ends the walk even if the links ran in a circle. The longest chain expected
    // in these tests is 8, so a runaway chain fails the comparison instead of hanging the test.
    for (const CMidiNote* piece = &note; piece != nullptr && played.size() < 64; piece = piece->GetNextPiece())
        played.push_back({ piece->GetTime(), piece->GetDuration(), piece->GetPitch() });
    return played;
}

// A quarter (120 ticks at 0) with a head on G4 (67), given the ornament.
CStemChunk* OrnamentedQuarter(MidiScoreGrid& score, S::EByte ornament, int value, int code = 4)
{
    // The heads are indexed from the lowest: Head(stem, 0) is E4 (64) and Head(stem, 1) is G4
    // (67), the one the ornament acts on.
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kE4, MidiScoreGrid::kG4 }, code);
    if (stem == nullptr)
        return nullptr;
    // The record is copied, changed in one byte and applied as a whole, so the stem's other
    // articulations keep their values.
    CArticulationSet record = stem->GetArticulations();
    record[ornament] = static_cast<signed char>(value);
    stem->ApplyArticulations(record);
    return stem;
}

TEST(MidiOrnamentApplyTest, OrnamentsGenerateTheirNotes)
{
    // The list in played starts with the written note itself, cut short, and goes on with the
    // generated ones. Its size is therefore one more than the number of notes the group adds.
    struct Case {
        const char* name;
        S::EByte ornament;
        int value;
        std::vector<ChainNote> played;
    };
    // The auxiliaries of G4 under the treble clef without a key: A4 (69)
    // above, F4 (65) below.
    const Case cases[] = {
        { "mordent", S::kMordent, -1, { { 0, 15, 67 }, { 15, 15, 69 }, { 30, 90, 67 } } },
        { "inverted mordent", S::kInvertedMordent, -1, { { 0, 15, 67 }, { 15, 15, 65 }, { 30, 90, 67 } } },
        { "turn", S::kTurn, -1, { { 0, 24, 67 }, { 24, 24, 65 }, { 48, 24, 67 }, { 72, 24, 69 }, { 96, 24, 67 } } },
        { "tremolo of three strokes",
          S::kTremolo,
          3,
          { { 0, 10, 67 },
            { 15, 10, 67 },
            { 30, 10, 67 },
            { 45, 10, 67 },
            { 60, 10, 67 },
            { 75, 10, 67 },
            { 90, 10, 67 },
            { 105, 10, 67 } } },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        CStemChunk* stem = OrnamentedQuarter(score, test.ornament, test.value);
        ASSERT_NE(stem, nullptr) << test.name;
        const CMidiNote* highest = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, 1));
        const CMidiNote* lowest = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, 0));
        ASSERT_NE(highest, nullptr) << test.name;
        EXPECT_EQ(GeneratedChain(*highest), test.played) << test.name;
        EXPECT_EQ(GeneratedChain(*lowest), (std::vector<ChainNote>{ { 0, 120, 64 } })) << test.name << ": lower heads plain";
        // Only the played duration is cut. The second duration keeps the written 120 ticks, which
        // leaves the full length at hand when the measure is processed again or the ornament is
        // cleared.
        EXPECT_EQ(highest->GetSecondDuration(), 120) << test.name;
        const auto* group = dynamic_cast<const CMidiArticulationNoteAddingGroup*>(stem->GetArticulationGroups()[0]);
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(group->GetAddedNotes().Get().size(), test.played.size() - 1) << test.name;
        const int events = score.NoteEventCount(0);
        // A note counts as two events, its start and its note-off, and the plain E4 adds one note
        // to the chain. The mordent gives 2 * (3 + 1) = 8 events, the tremolo 2 * (8 + 1) = 18.
        EXPECT_EQ(events, 2 * (static_cast<int>(test.played.size()) + 1)) << test.name;

        // Processed again from the notation: the same notes, reused.
        const LONG reusedId = group->GetAddedNotes().Get().front()->GetId();
        score.model.RefreshMeasure(*score.Measure(0));
        EXPECT_EQ(GeneratedChain(*highest), test.played) << test.name;
        // The id is compared and not the address, because a note deleted and made anew could land
        // at the same address.
        EXPECT_EQ(group->GetAddedNotes().Get().front()->GetId(), reusedId) << test.name;
        EXPECT_EQ(score.NoteEventCount(0), events) << test.name;

        // The ornament cleared: its notes go.
        CArticulationSet record = stem->GetArticulations();
        // Applying the record rebuilds the stem's groups, so the group pointer taken above must
        // not be read from here on.
        record[test.ornament] = 0;
        stem->ApplyArticulations(record);
        EXPECT_EQ(GeneratedChain(*highest), (std::vector<ChainNote>{ { 0, 120, 67 } })) << test.name;
        EXPECT_EQ(score.NoteEventCount(0), 4) << test.name;
    }
}

TEST(MidiOrnamentApplyTest, ANoteTooShortPlaysPlainWithItsTieChainWhole)
{
    struct Case {
        const char* name;
        S::EByte ornament;
        int value;
        LONG length;
    };
    // One stroke at 120 ticks to the quarter repeats every 120 / 2 = 60 ticks. Neither 60 nor 100
    // ticks holds a second full step, so no repeat fits and the note has to stay whole.
    const Case cases[] = {
        { "mordent on 7 ticks", S::kMordent, -1, 7 },
        { "turn on 4 ticks", S::kTurn, 1, 4 },
        { "one stroke on 60 ticks", S::kTremolo, 1, 60 },
        { "one stroke on 100 ticks", S::kTremolo, 1, 100 },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(2);
        CStemChunk* stem = OrnamentedQuarter(score, test.ornament, test.value);
        ASSERT_NE(stem, nullptr) << test.name;
        CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, 1));
        ASSERT_NE(note, nullptr) << test.name;
        // The note as restored, tied on into the next measure.
        note->SetTimes(480 - test.length, 480 - test.length);
        // The ornament has already played on the 120-tick quarter and cut this note, so its
        // lengths are set anew. With the start at 480 - length the note ends on the barline: 7
        // ticks run from 473 to 480.
        note->SetDurations(test.length, test.length);
        auto* piece = new CMidiNote(score.model.NewId(), *note);
        score.MidiMeasure(1)->AddEvent(*piece);
        piece->SetDurations(60, 60);
        ASSERT_TRUE(note->SetNextTie(piece));

        auto* group = dynamic_cast<CMidiArticulationNoteAddingGroup*>(stem->GetArticulationGroups()[0]);
        ASSERT_NE(group, nullptr) << test.name;
        // Apply is called directly, so the group meets the times, lengths and tie set by hand
        // above. It also has to drop the notes it generated for the longer quarter, which the
        // missing next piece confirms below.
        group->Apply(*score.MidiMeasure(0));
        EXPECT_EQ(note->GetDuration(), test.length) << test.name;
        EXPECT_EQ(note->GetNextTie(), piece) << test.name << ": the chain stays whole";
        EXPECT_EQ(note->GetNextPiece(), nullptr) << test.name;
        EXPECT_EQ(score.CountNoteOffs(), 2) << test.name << ": the lower head's and one at the chain's end";
        EXPECT_NE(piece->GetEndEvent(), nullptr) << test.name;
    }
}

TEST(MidiOrnamentApplyTest, ATiedOrnamentedNoteHandsItsPieceToTheLastNote)
{
    MidiScoreGrid score(2);
    CStemChunk* stem = OrnamentedQuarter(score, S::kMordent, -1);
    ASSERT_NE(stem, nullptr);
    CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, 1));
    note->SetTimes(360, 360);
    // Building the stem already cut this note to the mordent's first 15 ticks. The full length is
    // put back so that the ornament divides 120 ticks again, now ending at the barline.
    note->SetDurations(120, 120);
    auto* piece = new CMidiNote(score.model.NewId(), *note);
    score.MidiMeasure(1)->AddEvent(*piece);
    // The copy took over the start at 360, but as a continuation it has to begin at the start of
    // its own measure.
    piece->SetTimes(0, 0);
    ASSERT_TRUE(note->SetNextTie(piece));
    auto* group = dynamic_cast<CMidiArticulationNoteAddingGroup*>(stem->GetArticulationGroups()[0]);
    group->Apply(*score.MidiMeasure(0));
    const std::vector<ChainNote> chain = GeneratedChain(*note);
    // Three notes mean that two were added, so taking back() of the added notes below is valid.
    ASSERT_EQ(chain.size(), 3u);
    const CMidiNote* last = group->GetAddedNotes().Get().back();
    // The head now stops after 15 ticks, and the last generated note is the one that reaches the
    // barline. The tie must move there, or the held sound would break off before the next measure.
    EXPECT_EQ(last->GetNextTie(), piece);
    EXPECT_EQ(note->GetNextTie(), nullptr);
}

TEST(MidiOrnamentApplyTest, OnlyTheOrnamentThatJoinedFirstPlays)
{
    MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kG4 });
    ASSERT_NE(stem, nullptr);
    CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
    ASSERT_NE(note, nullptr);
    CArticulationSet record = stem->GetArticulations();
    record[S::kTremolo] = 3;
    record[S::kTurn] = -1;
    stem->ApplyArticulations(record);
    // Both groups exist and stay attached to the stem. Joining second only keeps the turn from
    // playing.
    ASSERT_EQ(stem->GetArticulationGroups().size(), 2u);
    // The tremolo joined the note first: the turn does not play.
    EXPECT_EQ(GeneratedChain(*note).size(), 8u);
    EXPECT_EQ(score.NoteEventCount(0), 16);
}

} // namespace
} // namespace ov
