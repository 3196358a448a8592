// Chords of a piano page printed by another engraver (tests/Recognition/
// pages/, each page listed with what it checks in the folder's README),
// whose staves hold two voices each: the ties that hold a chord over the
// barline, with another voice's rest or head nearer the tie's end than the
// tied head.

#include "Recognition/RecognitionEndToEnd.h"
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

namespace ov {
namespace {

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
    const CMeasure* Measure(int bar, int row) const
    {
        const CSystemManager* grid = Grid();
        const CSystem* column = grid != nullptr && bar >= 1 && bar <= grid->GetSystemCount()
            ? grid->GetSystem(bar - 1)
            : nullptr;
        return column != nullptr ? column->GetMeasure(row) : nullptr;
    }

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

} // namespace
} // namespace ov
