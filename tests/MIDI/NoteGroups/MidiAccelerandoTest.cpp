// The accelerando group on a score: a staircase of tempo events at tenths
// of its span, from the start to the end percentage of the tempo in force,
// the tempo before the span back at the last step, each system making the
// steps inside it; none for a span under ten ticks or equal percentages;
// the events go with the group.

#include "MIDI/NoteGroups/MidiAccelerando.h"

#include "MIDI/NoteGroups/MidiTempoGroupTestSupport.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::MidiScoreGrid;
using test::PlayedTempo;

// A column of four quarters spans 480 ticks, which makes a quarter 120 ticks.
constexpr int kRampQuarter = 4;
// By the same measure a sixty-fourth is 480 / 64 = 7.5 ticks, less than the ten that a staircase
// of ten steps needs.
constexpr int kRampSixtyFourth = 8;

// A score whose tempo in force is 100, so that the percentages of a span and the tempos it
// produces are the same numbers.
struct AccelerandoScore {
    // Notes of the code filling each column in turn, four a column.
    AccelerandoScore(int columns, int notes, int code) : score(columns)
    {
        // Four notes lie at 0x1000 to 0x4000 in each column.
        for (int column = 0; column < columns; ++column) {
            for (int index = 0; index < notes; ++index)
                score.Chord(column, 0x1000 * (index + 1), { MidiScoreGrid::kG4 }, code);
        }
        score.model.SetQuarterTempo(100);
    }
    CAccelerandoChunkData* Span(int lastColumn, int startPercent, int endPercent)
    {
        // The span begins at 0x0800, before the first note, and ends at 0x7000, behind the last
        // one at 0x4000, so it covers its columns whole. The result can be null, which the tests
        // check before they use it.
        CAccelerandoChunkData* span = CreateAccelerandoSpan(score.direct, *score.Measure(0), 0x0800,
                                                            *score.Measure(lastColumn), 0x7000,
                                                            CAccelerandoChunkData::kAccelerando);
        if (span != nullptr)
            span->SetStartEndPercent(score.direct, startPercent, endPercent);
        return span;
    }

    MidiScoreGrid score;
};

TEST(MidiAccelerandoTest, StepsAtTenthsOfTheSpan)
{
    struct Case {
        const char* name;
        int columns;
        int start;
        int end;
        std::vector<PlayedTempo> tempos;
    };
    // The span is cut into tenths. Step k from 1 to 9 has the start percentage plus k ninths of
    // the difference, with the fraction of that difference dropped. From 100 to 150, step 1 adds
    // 5.55, giving 105, and step 9 reaches 150. Falling from 100 to 50, step 1 takes 5 away and
    // gives 95, not 94. The tenth event, at the end of the span, brings 100 back. No event stands
    // at tick 0.
    const Case cases[] = {
        { "100 to 150 % over 480 ticks from 100",
          1,
          100,
          150,
          { { 48, 105 }, { 96, 111 }, { 144, 116 }, { 192, 122 }, { 240, 127 }, { 288, 133 }, { 336, 138 },
            { 384, 144 }, { 432, 150 }, { 480, 100 } } },
        { "ritardando 100 to 50 %",
          1,
          100,
          50,
          { { 48, 95 }, { 96, 89 }, { 144, 84 }, { 192, 78 }, { 240, 73 }, { 288, 67 }, { 336, 62 }, { 384, 56 },
            { 432, 50 }, { 480, 100 } } },
        // Each system makes the steps inside it; a step at the first
        // system's end stays there.
        { "over two systems",
          2,
          100,
          200,
          { { 96, 111 }, { 192, 122 }, { 288, 133 }, { 384, 144 }, { 480, 155 }, { 576, 166 }, { 672, 177 },
            { 768, 188 }, { 864, 200 }, { 960, 100 } } },
    };
    for (const Case& test : cases) {
        AccelerandoScore accelerando(test.columns, 4, kRampQuarter);
        CAccelerandoChunkData* span = accelerando.Span(test.columns - 1, test.start, test.end);
        ASSERT_NE(span, nullptr) << test.name;
        auto* group = dynamic_cast<CMidiAccelerando*>(span->GetMidiObject());
        ASSERT_NE(group, nullptr) << test.name;
        EXPECT_EQ(accelerando.score.model.GetNoteGroupKind(*group), 1);
        LONG from = 0;
        LONG to = 0;
        ASSERT_TRUE(CMidiAccelerando::GetSpanTicks(*span, from, to)) << test.name;
        EXPECT_EQ(from, 0) << test.name;
        // The range is in ticks from the first column's start to the last column's end, 960 for
        // two columns, which puts the steps of that case 96 ticks apart.
        EXPECT_EQ(to, 480 * test.columns) << test.name;
        EXPECT_EQ(test::GeneratedTempos(accelerando.score), test.tempos) << test.name;
        EXPECT_EQ(group->GetAddedEvents().Get().size(), test.tempos.size()) << test.name;

        // Only the first measure is made anew. A refresh that added its steps again would show as
        // doubled events, and one that cleared too much would lose the steps of the second system.
        accelerando.score.model.RefreshMeasure(*accelerando.score.Measure(0));
        EXPECT_EQ(test::GeneratedTempos(accelerando.score), test.tempos) << test.name << ": the events are reused";
        EXPECT_EQ(group->GetAddedEvents().Get().size(), test.tempos.size()) << test.name;
    }
}

TEST(MidiAccelerandoTest, ShortSpansAndEqualTempiMakeNone)
{
    struct Case {
        const char* name;
        int notes;
        int code;
        int start;
        int end;
    };
    // The second row holds 120 % throughout, which differs from the tempo in force, yet it makes
    // no event: what counts is the difference between start and end.
    const Case cases[] = {
        { "one sixty-fourth: under ten ticks", 1, kRampSixtyFourth, 100, 150 },
        { "equal percentages", 4, kRampQuarter, 120, 120 },
    };
    for (const Case& test : cases) {
        AccelerandoScore accelerando(1, test.notes, test.code);
        CAccelerandoChunkData* span = accelerando.Span(0, test.start, test.end);
        ASSERT_NE(span, nullptr) << test.name;
        // The group exists even when it has nothing to play, so a later change of the percentages
        // can still fill it.
        ASSERT_NE(span->GetMidiObject(), nullptr) << test.name;
        EXPECT_TRUE(test::GeneratedTempos(accelerando.score).empty()) << test.name;
    }
}

TEST(MidiAccelerandoTest, TheEventsGoWhenTheSpanChangesOrGoes)
{
    AccelerandoScore accelerando(1, 4, kRampQuarter);
    CAccelerandoChunkData* span = accelerando.Span(0, 100, 150);
    ASSERT_NE(span, nullptr);
    // Ten events are the nine steps and the return to the old tempo.
    ASSERT_EQ(test::GeneratedTempos(accelerando.score).size(), 10u);
    span->SetStartEndPercent(accelerando.score.direct, 100, 100);
    EXPECT_TRUE(test::GeneratedTempos(accelerando.score).empty()) << "nothing to ramp";
    // Going back to a real ramp must give ten events again, not ten on top of leftovers.
    span->SetStartEndPercent(accelerando.score.direct, 100, 150);
    ASSERT_EQ(test::GeneratedTempos(accelerando.score).size(), 10u);

    // UnlinkMidi separates the group from its span and hands it over; the group is then given to
    // the model, which removes its tempo events along with it.
    CMidiSyncObject* group = span->UnlinkMidi();
    ASSERT_NE(group, nullptr);
    accelerando.score.model.DeleteAccelerandoGroup(*group);
    EXPECT_TRUE(test::GeneratedTempos(accelerando.score).empty());
    // With the staircase gone, the tempo set for the score is in force again.
    EXPECT_EQ(accelerando.score.model.GetTempo(), CMidiTempo::TempoOfQuarterBpm(100));
}

} // namespace
} // namespace ov
