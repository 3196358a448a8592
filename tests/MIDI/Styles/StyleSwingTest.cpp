// The swing style on real MIDI notes of a score: consecutive eighths of one
// beam play 2:1, pairs never overlap, a pair with a tied note stays and the
// next eighth starts a new pair, a rest between two eighths of a beam does
// not part them, unbeamed eighths stay as notated, a rebuild gives the same
// notes, a pair across the barline plays the same after either measure is
// edited; turning the style on twice adds it once and off takes it from
// every list.

#include "MIDI/Styles/StyleSwing.h"

#include "MIDI/MidiScoreTestSupport.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;

// Duration code handed to Chord and to the rest insertion. The quarters of the barline test are
// passed as 4; an eighth lasts 60 ticks in the expected values.
constexpr int kEighth = 5;

// Start and length of one sounding note in ticks. Equality lets a test compare whole vectors, so a
// failure shows the full run of notes.
struct Played {
    LONG time;
    LONG duration;
    bool operator==(const Played& other) const { return time == other.time && duration == other.duration; }
};

// googletest finds this by argument-dependent lookup and uses it to print mismatches, so it has to
// stay in the namespace of Played.
std::ostream& operator<<(std::ostream& out, const Played& played)
{
    return out << "{" << played.time << ", " << played.duration << "}";
}

// Builds a score one column at a time and remembers its eighths in order, so that tests can name
// stems by index. The beam helpers work on those indices.
struct SwingScore {
    explicit SwingScore(int columns = 1) : score(columns) {}

    MidiScoreGrid score;
    std::vector<CStemChunk*> stems;
    // Position of the next event. Notes and rests both advance it by 0x1000, which keeps a rest in
    // its place between two notes.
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
        // The first stem opens the beam before the later ones join it from left to right. Beam(0,
        // 3) therefore has to end with 3 - 0 + 1 = 4 stems, which the last assertion checks.
        stems[static_cast<std::size_t>(first)]->BeamWithNext(score.direct);
        for (int index = first + 1; index <= last; ++index)
            stems[static_cast<std::size_t>(index)]->BeamWithPrevious(score.direct);
        ASSERT_NE(stems[static_cast<std::size_t>(first)]->GetBeam(), nullptr);
        ASSERT_EQ(stems[static_cast<std::size_t>(first)]->GetBeam()->GetStemCount(), last - first + 1);
    }
    // An eighth rest in a new column (not among the stems).
    void EighthRest()
    {
        auto* event = new CVerticalEventChunk(score.NewId());
        event->SetPositionDirect(m_column);
        m_column += 0x1000;
        EXPECT_TRUE(score.Measure(0)->AddChunk(*event));
        EXPECT_NE(CRestChunk::Insert(score.direct, *event, 0, kEighth), nullptr);
    }
    // The stem joins the beam of another (across a rest or a barline).
    void JoinBeam(int stem, int beamed)
    {
        // The stem to be joined goes in through the beam object itself, so it need not be next to
        // its partner in the same measure. The beam must already exist on the other stem.
        CBeamChunkData* beam = stems[static_cast<std::size_t>(beamed)]->GetBeam();
        ASSERT_NE(beam, nullptr);
        EXPECT_TRUE(beam->Associate(score.direct, *stems[static_cast<std::size_t>(stem)]));
        // Sorted after the association, so the order takes in the new stem; the barline test reads
        // its neighbour from the beam afterwards.
        beam->SortStems();
    }
    // A stem without a MIDI note gives {-1, -1}, which shows up as a mismatch instead of a null
    // access. The tests that use this keep their notes in one measure; the barline test reads
    // absolute times itself.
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

// A pair of eighths fills 120 ticks, split 80 and 40, so the second note starts at 80 instead of
// 60. With three notes the last finds no partner and keeps 120 and 60.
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
        // Swing changes the played length alone: a note that now sounds for 80 or 40 ticks still
        // reports 60 as its second duration.
        for (const CStemChunk* stem : swing.stems) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
            EXPECT_EQ(note->GetSecondDuration(), 60) << test.name << ": the notated length stays";
        }
    }
}

// The tied notes keep 0 and 60 with their full lengths. Pairing then resumes at the third note,
// whose pair fills 120 to 240 as 80 and 40.
TEST(StyleSwingTest, ATiedPairStaysAndTheNextEighthStartsANewPair)
{
    SwingScore swing;
    for (int index = 0; index < 4; ++index)
        swing.Eighth();
    swing.Beam(0, 3);
    CNoteChunk* tied = MidiScoreGrid::Head(swing.stems[0]);
    ASSERT_NE(tied->CreateTieTo(swing.score.direct, *MidiScoreGrid::Head(swing.stems[1]), false), nullptr);
    // The tie has to be present on the MIDI notes before the style runs, since the expected times
    // rest on it.
    ASSERT_NE(MidiScoreGrid::MidiNoteOf(*tied)->GetNextTie(), nullptr);
    swing.SwingOn();
    EXPECT_EQ(swing.Notes(), (std::vector<Played>{ { 0, 60 }, { 60, 60 }, { 120, 80 }, { 200, 40 } }));
}

// The rest fills 60 to 120, so the second eighth is notated at 120. Swing delays it by 20 ticks
// and shortens it to 40, and it still ends at 180.
TEST(StyleSwingTest, ARestBetweenTwoEighthsOfABeamDoesNotPartThem)
{
    SwingScore swing;
    swing.Eighth();
    swing.EighthRest();
    swing.Eighth();
    swing.stems[0]->BeamWithNext(swing.score.direct);
    swing.JoinBeam(1, 0);
    ASSERT_EQ(swing.stems[0]->GetBeam()->GetStemCount(), 2);
    swing.SwingOn();
    EXPECT_EQ(swing.Notes(), (std::vector<Played>{ { 0, 80 }, { 140, 40 } }));
}

// The measure is 480 ticks long. Three quarters and an eighth reach 420, where the pair starts: 80
// ticks to 500, then 40 to 540, where the unbeamed eighth keeps its 60.
TEST(StyleSwingTest, APairAcrossTheBarlinePlaysTheSameAfterEitherMeasureIsEdited)
{
    // Three quarters and two eighths, the second beamed with the first
    // eighth of the next measure; then an unbeamed eighth and three
    // quarters.
    SwingScore swing(2);
    // Collects just the three eighths under test. The columns are given by hand because they start
    // again at 0x1000 in the second measure.
    std::vector<CStemChunk*> stems;
    for (int index = 0; index < 3; ++index)
        swing.score.Chord(0, 0x1000 * (index + 1), { MidiScoreGrid::kG4 }, 4);
    swing.score.Chord(0, 0x4000, { MidiScoreGrid::kG4 }, kEighth);
    stems.push_back(swing.score.Chord(0, 0x5000, { MidiScoreGrid::kG4 }, kEighth));
    stems.push_back(swing.score.Chord(1, 0x1000, { MidiScoreGrid::kG4 }, kEighth));
    stems.push_back(swing.score.Chord(1, 0x2000, { MidiScoreGrid::kG4 }, kEighth));
    for (int index = 0; index < 3; ++index)
        swing.score.Chord(1, 0x1000 * (index + 3), { MidiScoreGrid::kG4 }, 4);
    ASSERT_NE(stems[0], nullptr);
    ASSERT_NE(stems[1], nullptr);
    stems[0]->BeamWithNext(swing.score.direct);
    // JoinBeam looks stems up in the fixture's own list, so the list must be filled before the
    // call.
    swing.stems = stems;
    swing.JoinBeam(1, 0);
    ASSERT_EQ(stems[0]->GetBeam()->GetStemCount(), 2);
    ASSERT_EQ(stems[0]->GetBeam()->GetPreviousStem(*stems[1]), stems[0]);
    // The long note runs from 420 past the barline at 480, hence absolute times and tied
    // durations. Notes are looked up again at each call, so no note pointer is kept across a
    // refresh.
    const auto played = [&stems] {
        std::vector<Played> notes;
        for (const CStemChunk* stem : stems) {
            const CMidiNote* note = MidiScoreGrid::MidiNoteOf(*MidiScoreGrid::Head(stem));
            notes.push_back({ note->GetAbsoluteTime(), note->GetTiedDuration(0) });
        }
        return notes;
    };
    swing.SwingOn();
    const std::vector<Played> fresh = played();
    EXPECT_EQ(fresh, (std::vector<Played>{ { 420, 80 }, { 500, 40 }, { 540, 60 } }));
    // The measures are refreshed one at a time, so the pair must come out right when just one of
    // its two halves is rebuilt.
    swing.score.model.RefreshMeasure(*swing.score.Measure(1));
    EXPECT_EQ(played(), fresh) << "the later measure edited";
    swing.score.model.RefreshMeasure(*swing.score.Measure(0));
    EXPECT_EQ(played(), fresh) << "the earlier measure edited";
}

TEST(StyleSwingTest, UnbeamedEighthsStayAsNotated)
{
    SwingScore unbeamed;
    unbeamed.Eighth();
    unbeamed.Eighth();
    unbeamed.SwingOn();
    EXPECT_EQ(unbeamed.Notes(), (std::vector<Played>{ { 0, 60 }, { 60, 60 } }));
}

// Swing must start from the notated lengths at each rebuild. Applied to notes already swung, it
// would move them further with every pass.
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
        // Four notes with two events each; a rebuild that left old events behind would raise the
        // count.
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

    // The part and track fetched earlier are read again, so the style has to leave these very
    // objects, and the notes return to 60 ticks each.
    model.UpdateStyles(false, false, 5, 15);
    EXPECT_EQ(model.GetStyles().GetCount(), 0);
    EXPECT_EQ(part->GetStyles().GetCount(), 0);
    EXPECT_EQ(track->GetStyles().GetCount(), 0);
    EXPECT_EQ(swing.Notes(), (std::vector<Played>{ { 0, 60 }, { 60, 60 } }));
}

} // namespace
} // namespace ov
