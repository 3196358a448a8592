// Evening out the tempo marks of a measure: the marks move toward the middle
// of their own range; without two marks of different tempos nothing moves.

#include "Score/Measure.h"

#include "Score/Chunks/TempoMarkChunk.h"
#include "Score/MeasureEditTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// The cast keeps just the tempo marks and drops the measure's other chunks. The tempos come in the
// order of the chunk list, so the expected vectors must list them in that order too; a measure
// without marks gives an empty vector.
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
        // Both the return value expected from SmoothTempo and the switch for the undo check at the
        // end of the loop.
        bool changed;
        std::vector<int> smoothed;
    };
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
        // Steps of 0x1000 give each mark a position of its own, in the order of the table.
        int position = 0x1000;
        for (int tempo : c.tempos) {
            CTempoMarkChunk* mark = CreateTempoMark(s.direct, *s.Measure(0), position, s.grid.NewId());
            ASSERT_NE(mark, nullptr) << c.name;
            mark->Change(s.direct, 4, 0, tempo);
            position += 0x1000;
        }
        // The marks were entered through s.direct and just the smoothing runs between Begin and
        // End, so a single Undo must lead back to the tempos as entered.
        s.recorded.Begin(0);
        EXPECT_EQ(s.Measure(0)->SmoothTempo(s.recorded, c.factor), c.changed) << c.name;
        s.recorded.End();
        EXPECT_EQ(MeasureSmoothingTempos(*s.Measure(0)), c.smoothed) << c.name;
        // Undo has to bring back tempos outside the range as well: 10 and 20 become 30 and 30,
        // then 10 and 20 again.
        if (c.changed) {
            ASSERT_EQ(s.history.Undo(), COperationHistory::EStepResult::Done) << c.name;
            EXPECT_EQ(MeasureSmoothingTempos(*s.Measure(0)), c.tempos) << c.name;
        }
    }
}

} // namespace
} // namespace ov
