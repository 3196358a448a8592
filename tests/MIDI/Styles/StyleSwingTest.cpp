// The swing style on real MIDI notes of a score: consecutive eighths of one
// beam play 2:1, pairs never overlap, unbeamed eighths stay as notated, a
// rebuild gives the same notes; turning the style on twice adds it once
// and off takes it from every list.

#include "MIDI/Styles/StyleSwing.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/MidiPart.h"
#include "MIDI/MidiTrack.h"
#include "Score/Spans/BeamChunkData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

constexpr int kEighth = 5;

struct Played {
    LONG time;
    LONG duration;
    bool operator==(const Played& other) const { return time == other.time && duration == other.duration; }
};

std::ostream& operator<<(std::ostream& out, const Played& played)
{
    return out << "{" << played.time << ", " << played.duration << "}";
}

struct SwingScore {
    MidiScoreGrid score{ 1 };
    std::vector<CStemChunk*> stems;
    int m_column = 0x1000;

    CStemChunk* Eighth()
    {
        CStemChunk* stem = score.Chord(0, m_column, { MidiScoreGrid::kG4 }, kEighth);
        m_column += 0x1000;
        stems.push_back(stem);
        return stem;
    }
    // The stems from first to last (indices) under one beam.
    void Beam(int first, int last)
    {
        stems[static_cast<std::size_t>(first)]->BeamWithNext(score.direct);
        for (int index = first + 1; index <= last; ++index)
            stems[static_cast<std::size_t>(index)]->BeamWithPrevious(score.direct);
        ASSERT_NE(stems[static_cast<std::size_t>(first)]->GetBeam(), nullptr);
        ASSERT_EQ(stems[static_cast<std::size_t>(first)]->GetBeam()->GetStemCount(), last - first + 1);
    }
    std::vector<Played> Notes() const
    {
        std::vector<Played> played;
        for (const CStemChunk* stem : stems) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
            played.push_back(note != nullptr ? Played{ note->GetTime(), note->GetDuration() } : Played{ -1, -1 });
        }
        return played;
    }
    void SwingOn() { score.model.UpdateStyles(true, false, 5, 15); }
};

TEST(StyleSwingTest, BeamedEighthsPlayLongShort)
{
    struct Case {
        const char* name;
        int eighths;
        std::vector<Played> played;
    };
    const Case cases[] = {
        { "a pair", 2, { { 0, 80 }, { 80, 40 } } },
        { "three: the third as notated", 3, { { 0, 80 }, { 80, 40 }, { 120, 60 } } },
        { "four: two pairs", 4, { { 0, 80 }, { 80, 40 }, { 120, 80 }, { 200, 40 } } },
    };
    for (const Case& test : cases) {
        SwingScore swing;
        for (int index = 0; index < test.eighths; ++index)
            ASSERT_NE(swing.Eighth(), nullptr) << test.name;
        swing.Beam(0, test.eighths - 1);
        swing.SwingOn();
        EXPECT_EQ(swing.Notes(), test.played) << test.name;
        for (const CStemChunk* stem : swing.stems) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
            EXPECT_EQ(note->GetSecondDuration(), 60) << test.name << ": the notated length stays";
        }
    }
}

TEST(StyleSwingTest, UnbeamedEighthsStayAsNotated)
{
    SwingScore unbeamed;
    unbeamed.Eighth();
    unbeamed.Eighth();
    unbeamed.SwingOn();
    EXPECT_EQ(unbeamed.Notes(), (std::vector<Played>{ { 0, 60 }, { 60, 60 } }));
}

TEST(StyleSwingTest, RebuildingTheMeasureGivesTheSameNotes)
{
    SwingScore swing;
    for (int index = 0; index < 4; ++index)
        swing.Eighth();
    swing.Beam(0, 3);
    swing.SwingOn();
    const std::vector<Played> swung = swing.Notes();
    for (int pass = 0; pass < 3; ++pass) {
        swing.score.model.RefreshMeasure(*swing.score.Measure(0));
        EXPECT_EQ(swing.Notes(), swung) << pass;
        EXPECT_EQ(swing.score.NoteEventCount(0), 8) << pass;
    }
}

TEST(StyleSwingTest, OnTwiceAddsOnceAndOffTakesItFromEveryList)
{
    SwingScore swing;
    swing.Eighth();
    swing.Eighth();
    swing.Beam(0, 1);
    swing.SwingOn();
    swing.SwingOn();
    CMidi& model = swing.score.model;
    ASSERT_EQ(model.GetStyles().GetCount(), 1);
    const CMidiPart* part = model.GetPart(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetStyles().GetCount(), 1);
    const CMidiTrack* track = swing.score.MidiMeasure(0)->GetTrack();
    EXPECT_EQ(track->GetStyles().GetCount(), 1);
    EXPECT_EQ(swing.Notes(), (std::vector<Played>{ { 0, 80 }, { 80, 40 } }));

    model.UpdateStyles(false, false, 5, 15);
    EXPECT_EQ(model.GetStyles().GetCount(), 0);
    EXPECT_EQ(part->GetStyles().GetCount(), 0);
    EXPECT_EQ(track->GetStyles().GetCount(), 0);
    EXPECT_EQ(swing.Notes(), (std::vector<Played>{ { 0, 60 }, { 60, 60 } }));
}

} // namespace
} // namespace ov
