// Chords of a piano page printed by another engraver (tests/Recognition/
// pages/, each page listed with what it checks in the folder's README),
// whose staves hold two voices each: the ties that hold a chord over the
// barline, with another voice's rest or head nearer the tie's end than the
// tied head, and the accidentals stacked in columns before a chord, none of
// them a rest.

#include "Recognition/GridMeasure.h"
#include "Recognition/MeasureRests.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/NoteRecord.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace ov {
namespace {

constexpr int kEighthRestCode = 5;
constexpr const char* kPianoPage = "verovio-schoenberg-op19-6-1.tif";

// The piano piece of ten measures on one page (Schoenberg's op. 19 no. 6,
// a pickup of one quarter first) as Verovio prints it, as the suite
// recognised it.
class PianoPage {
public:
    explicit PianoPage(const CScore* score)
        : m_pScore(score)
    {
    }
    int ColumnCount() const
    {
        const CSystemManager* grid = Grid();
        return grid != nullptr ? grid->GetSystemCount() : 0;
    }
    // Staff row `row` (0 upper) of bar `bar` (from 1, the pickup bar 1).
    const CMeasure* Measure(int bar, int row) const { return test::GridMeasure(Grid(), bar, row); }

private:
    const CSystemManager* Grid() const
    {
        const CPart* part = m_pScore != nullptr ? m_pScore->GetPart(0) : nullptr;
        return part != nullptr ? part->GetSystemManager() : nullptr;
    }
    const CScore* m_pScore;
};

// The pitches the measure strikes at the time offset (ticks): its heads
// there that no tie holds on from an earlier note.
std::set<int> StruckPitchesAt(const CMeasure& measure, std::int64_t offset)
{
    std::set<int> pitches;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        if (event == nullptr || event->IsGrace() || event->GetTimeOffset() != offset)
            continue;
        const CNoteRecord record(*event);
        for (const CNoteRecord::SPitchGroup& group : record.GetGroups()) {
            for (const CNoteBaseChunk* head : group.heads) {
                const auto* note = dynamic_cast<const CNoteChunk*>(head);
                if (note != nullptr && note->GetTieIn() == nullptr)
                    pitches.insert(group.pitch);
            }
        }
    }
    return pitches;
}

// The page x of the centres of the measure's rests from x0 up to x1.
std::vector<int> RestsBetween(const CMeasure& measure, int x0, int x1)
{
    std::vector<int> centres;
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        for (int voice = 0; event != nullptr && voice < CVerticalEventChunk::kVoiceCount; ++voice) {
            const auto* rest = dynamic_cast<const CRestChunk*>(event->GetVoiceChunk(voice));
            const int x = rest != nullptr ? (rest->GetRecogRect().GetLeft() + rest->GetRecogRect().GetRight()) / 2 : 0;
            if (rest != nullptr && x0 <= x && x < x1)
                centres.push_back(x);
        }
    }
    return centres;
}

TEST_F(RecognitionEndToEndTest, ATieReachesItsHeadPastAnotherVoicesColumn)
{
    // Each arc was tied to the heads of the column nearest its end. Bar
    // 4's upper chord (B5, F sharp 5, A4) is tied on from bar 3, the
    // second voice's half rest standing at the bar's start just left of
    // it; bar 7's lower E2 and D3 are tied on from bar 6's last quarters,
    // the upper voice's eighth G sharp 3 standing right of them where the
    // ties start. The nearest columns held a rest and the wrong voice's
    // head: the ties became slurs and the chords sounded again.
    const PianoPage page(RecognisedEngravedPage(kPianoPage));
    ASSERT_EQ(page.ColumnCount(), 10);
    const CMeasure* bar4 = page.Measure(4, 0);
    const CMeasure* bar7 = page.Measure(7, 1);
    ASSERT_TRUE(bar4 != nullptr && bar7 != nullptr);
    EXPECT_EQ(StruckPitchesAt(*bar4, 0), std::set<int>{});
    EXPECT_EQ(StruckPitchesAt(*bar7, 0), std::set<int>{ 55 });
}

TEST_F(RecognitionEndToEndTest, ANaturalStaggeredBeforeAStemmedChordIsNoRest)
{
    // Bar 4's lower staff rests a quarter, then strikes a dotted half
    // chord (G3, C4, F4) with a natural before each head, the lowest
    // natural set a column left of the others. That natural, not cut out
    // of the stem's heads, was read as an eighth rest, and the chord came
    // an eighth late.
    const PianoPage page(RecognisedEngravedPage(kPianoPage));
    ASSERT_EQ(page.ColumnCount(), 10);
    const CMeasure* bar4 = page.Measure(4, 1);
    ASSERT_NE(bar4, nullptr);
    EXPECT_EQ(test::RestCount(*bar4, kEighthRestCode), 0);
    EXPECT_EQ(StruckPitchesAt(*bar4, CDurationChunk::kQuarterTicks), (std::set<int>{ 55, 60, 65 }));
}

TEST_F(RecognitionEndToEndTest, ASharpTheAccidentalSearchMissedIsNoRest)
{
    // Bar 5's upper staff beams two eighths, D sharp 5 tied on and D sharp
    // 5 again, the second with a sharp set against its head (page x 1342
    // to 1358, the head from 1364). The accidental search read no sharp
    // there, and the rest network called it a quarter rest: the bar then
    // ran over, and the first voice's chord after its quarter rest (B5,
    // F sharp 5, A4, on the bar's last beat) was not played.
    const PianoPage page(RecognisedEngravedPage(kPianoPage));
    ASSERT_EQ(page.ColumnCount(), 10);
    const CMeasure* bar5 = page.Measure(5, 0);
    ASSERT_NE(bar5, nullptr);
    EXPECT_EQ(RestsBetween(*bar5, 1335, 1364), std::vector<int>{});
}

} // namespace
} // namespace ov
