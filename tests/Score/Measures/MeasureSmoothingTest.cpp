// Evening out the tempo marks and the velocities of a measure: the values
// move toward the middle of their own range; without two different values
// nothing moves.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Measures/MeasureEditTestSupport.h"
#include "Score/Spans/BeamTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// Builds a measure from a table of starting values, smooths it once inside a recorded operation,
// and compares the returned flag and the resulting values with the table. Where a change is
// expected, one undo must bring the starting values back. Tempos are read by this helper, which
// collects the tempo marks in chunk list order; velocities are read from the stems the test keeps.
std::vector<int> MeasureSmoothingTempos(const CMeasure& measure)
{
    std::vector<int> tempos;
    for (const CScoreObject* chunk : measure.GetChunks()) {
        if (const auto* mark = dynamic_cast<const CTempoMarkChunk*>(chunk))
            tempos.push_back(mark->GetTempo());
    }
    return tempos;
}

TEST(MeasureSmoothingTest, TempoMarksComeCloserToTheMiddleOfTheirRange)
{
    struct Case {
        const char* name;
        std::vector<int> tempos;
        double factor;
        bool changed;
        std::vector<int> smoothed;
    };
    // The middle of 60 and 120 is 90: at factor 0.5 the lower mark rises to 75, while the upper
    // one is expected at 106, not 105, so a change of rounding shows here. A lone 20 or 250 stays
    // as it is, but 10 and 20, with their middle at 15, both end on the limit of 30.
    const Case cases[] = {
        { "no mark", {}, 0.5, false, {} },
        { "one mark in range", { 100 }, 0.5, false, { 100 } },
        { "one mark above the range", { 250 }, 0.5, false, { 250 } },
        { "one mark below the range", { 20 }, 0.5, false, { 20 } },
        { "two marks", { 60, 120 }, 0.5, true, { 75, 106 } },
        { "three marks", { 60, 120, 90 }, 0.5, true, { 75, 106, 90 } },
        { "three equal marks", { 90, 90, 90 }, 0.5, false, { 90, 90, 90 } },
        { "a factor of one", { 60, 120 }, 1.0, false, { 60, 120 } },
        { "a factor of zero", { 60, 120 }, 0.0, false, { 60, 120 } },
        { "clamped to the slowest", { 10, 20 }, 0.1, true, { 30, 30 } },
    };
    for (const Case& c : cases) {
        test::MeasureEditScore s(1);
        int position = 0x1000;
        for (int tempo : c.tempos) {
            // The marks are made through s.direct, outside the recorded step below, and at rising
            // positions, since the results are compared in list order.
            CTempoMarkChunk* mark = CreateTempoMark(s.direct, *s.Measure(0), position, s.grid.NewId());
            ASSERT_NE(mark, nullptr) << c.name;
            mark->Change(s.direct, 4, 0, tempo);
            position += 0x1000;
        }
        s.recorded.Begin(0);
        EXPECT_EQ(s.Measure(0)->SmoothTempo(s.recorded, c.factor), c.changed) << c.name;
        s.recorded.End();
        EXPECT_EQ(MeasureSmoothingTempos(*s.Measure(0)), c.smoothed) << c.name;
        if (c.changed) {
            ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
            EXPECT_EQ(MeasureSmoothingTempos(*s.Measure(0)), c.tempos) << c.name;
        }
    }
}

TEST(MeasureSmoothingTest, VelocitiesComeCloserToTheMiddleOfTheirRange)
{
    struct Case {
        const char* name;
        std::vector<int> velocities;
        double factor;
        bool changed;
        std::vector<int> smoothed;
    };
    // The range runs from 40 to 100, so the middle is 70 and the chord already there keeps its
    // value.
    const Case cases[] = {
        { "one chord", { 40 }, 0.5, false, { 40 } },
        { "three chords", { 40, 100, 70 }, 0.5, true, { 55, 86, 70 } },
        { "equal chords", { 64, 64 }, 0.5, false, { 64, 64 } },
        { "a factor of one", { 40, 100 }, 1.0, false, { 40, 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::BeamScore score(1, 1);
        std::vector<CStemChunk*> stems;
        int position = 0x1000;
        for (const int velocity : c.velocities) {
            stems.push_back(score.AddStem(0, position, 4, { 2, 6 }));
            for (int head = 0; head < 2; ++head)
                stems.back()->GetNoteHead(head)->SetVelocityRaw(velocity);
            position += 0x1000;
        }
        // A column of a rest has no velocity: it does not widen the range.
        auto* rests = test::MakeEvent(score.grid.NewId(), position, { { 0, 4 } });
        ASSERT_TRUE(score.grid.At(0, 0)->AddChunk(*rests));
        // Made once the chords and the rest column stand, so that the step between Begin and End
        // holds the smoothing alone.
        COperationRecorder recorded(&score.grid.document, &score.history, &score.grid.document.idCounter);
        recorded.Begin(0);
        EXPECT_EQ(score.grid.At(0, 0)->SmoothVelocity(recorded, c.factor), c.changed);
        recorded.End();
        std::vector<int> smoothed;
        for (const CStemChunk* stem : stems) {
            smoothed.push_back(stem->GetVerticalEvent()->GetAverageVelocity());
            // The average alone would hide heads that drifted apart: 50 and 60 also give 55.
            EXPECT_EQ(stem->GetNoteHead(0)->GetVelocity(), stem->GetNoteHead(1)->GetVelocity());
        }
        EXPECT_EQ(smoothed, c.smoothed);
        if (c.changed) {
            // A failed ASSERT leaves the whole test, so the cases after it do not run.
            ASSERT_EQ(score.history.Undo(), COperationHistory::EStepResult::Done);
            for (std::size_t index = 0; index < stems.size(); ++index)
                EXPECT_EQ(stems[index]->GetVerticalEvent()->GetAverageVelocity(), c.velocities[index]);
        }
    }
}

} // namespace
} // namespace ov
