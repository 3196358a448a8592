// The arpeggio group on real MIDI notes: the chord's distinct pitches start
// a step of the spread apart, upwards or downwards, every note keeping its
// end; a chord not struck together is not rolled.

#include "MIDI/NoteGroups/MidiArpeggio.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "Score/Chunks/ArpeggioChunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

struct Played {
    LONG time;
    LONG duration;
    bool operator==(const Played& other) const { return time == other.time && duration == other.duration; }
};

std::vector<Played> PlayedHeads(const CStemChunk& stem)
{
    std::vector<Played> played;
    for (int index = 0; index < stem.GetNoteCount(); ++index) {
        const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(&stem, index));
        played.push_back(note != nullptr ? Played{ note->GetTime(), note->GetDuration() } : Played{ -1, -1 });
    }
    return played;
}

TEST(MidiArpeggioTest, RollsTheChordUpOrDown)
{
    struct Case {
        const char* name;
        int type;
        std::vector<Played> played; // E4, G4, B4
    };
    // A quarter chord at spread 32: 30 ticks over three pitches.
    const Case cases[] = {
        { "upwards", 0, { { 0, 120 }, { 10, 110 }, { 20, 100 } } },
        { "downwards", 1, { { 20, 100 }, { 10, 110 }, { 0, 120 } } },
    };
    for (const Case& test : cases) {
        MidiScoreGrid score(1);
        CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kE4, MidiScoreGrid::kG4, MidiScoreGrid::kB4 });
        ASSERT_NE(stem, nullptr);
        CArpeggioChunk* arpeggio = CArpeggioChunk::InsertArpeggio(score.direct, *stem->GetVerticalEvent(), test.type);
        ASSERT_NE(arpeggio, nullptr) << test.name;
        ASSERT_EQ(arpeggio->GetSpread(), 32) << test.name;
        auto* group = dynamic_cast<CMidiArpeggio*>(arpeggio->GetMidiObject());
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(group->GetMembers().size(), 3u) << test.name;
        EXPECT_EQ(PlayedHeads(*stem), test.played) << test.name;
        for (int index = 0; index < 3; ++index) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, index));
            EXPECT_EQ(note->GetSecondTime(), 0) << test.name;
            EXPECT_EQ(note->GetSecondDuration(), 120) << test.name;
        }
        // Processed again from the notation: the same roll.
        score.model.RefreshMeasure(*score.Measure(0));
        EXPECT_EQ(PlayedHeads(*stem), test.played) << test.name;
    }
}

TEST(MidiArpeggioTest, AChordNotStruckTogetherIsNotRolled)
{
    MidiScoreGrid score(1);
    CStemChunk* stem = score.Chord(0, 0x1000, { MidiScoreGrid::kE4, MidiScoreGrid::kG4, MidiScoreGrid::kB4 });
    ASSERT_NE(stem, nullptr);
    CArpeggioChunk* arpeggio = CArpeggioChunk::InsertArpeggio(score.direct, *stem->GetVerticalEvent(), 0);
    ASSERT_NE(arpeggio, nullptr);
    auto* group = dynamic_cast<CMidiArpeggio*>(arpeggio->GetMidiObject());
    ASSERT_NE(group, nullptr);
    // As restored from the notation, with the lowest note held from earlier.
    std::vector<CMidiNote*> notes;
    for (int index = 0; index < 3; ++index) {
        notes.push_back(MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem, index)));
        notes.back()->SetTimes(0, 0);
        notes.back()->SetDurations(120, 120);
    }
    notes[0]->SetTimes(5, 5);
    group->Apply(*score.MidiMeasure(0));
    EXPECT_EQ(notes[0]->GetTime(), 5);
    EXPECT_EQ(notes[1]->GetTime(), 0);
    EXPECT_EQ(notes[2]->GetTime(), 0);
}

} // namespace
} // namespace ov
