// The index of a measure's chunk list: the neighbours of every chunk, of
// every kind, and the chunks of a kind, found as a walk over the list finds
// them, in short lists and long ones, after appends, removals and moves
// that re-sort the list or keep its order.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/MeasureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MakeEvent;

const DWORD kKinds[] = { 0, MakeKind("vert"), MakeKind("clef"), MakeKind("text"), MakeKind("guch") };

bool OfKind(const CScoreObject* chunk, DWORD kind)
{
    return kind == 0 || chunk->GetKind() == kind;
}

// What a walk over the list finds: the first chunk of the kind after the
// first place of `after` (from the start when none), the last one before
// the last place of `before` (from the end when none).
const CScoreObject* WalkNext(const CScoreObjectList& list, const CScoreObject* after, DWORD kind)
{
    auto from = list.begin();
    if (after != nullptr) {
        from = std::find(list.begin(), list.end(), after);
        if (from == list.end())
            return nullptr;
        ++from;
    }
    const auto found = std::find_if(from, list.end(), [kind](const CScoreObject* chunk) { return OfKind(chunk, kind); });
    return found != list.end() ? *found : nullptr;
}

const CScoreObject* WalkPrevious(const CScoreObjectList& list, const CScoreObject* before, DWORD kind)
{
    auto from = list.rbegin();
    if (before != nullptr) {
        from = std::find(list.rbegin(), list.rend(), before);
        if (from == list.rend())
            return nullptr;
        ++from;
    }
    const auto found =
        std::find_if(from, list.rend(), [kind](const CScoreObject* chunk) { return OfKind(chunk, kind); });
    return found != list.rend() ? *found : nullptr;
}

// Every lookup the index answers, against the walk, for every chunk of the
// list and none.
void ExpectLookupsAsWalked(const CMeasure& measure, const std::string& step)
{
    SCOPED_TRACE(step);
    const CScoreObjectList& list = measure.GetChunks();
    std::vector<const CScoreObject*> asked(list.begin(), list.end());
    asked.push_back(nullptr);
    for (const DWORD kind : kKinds) {
        for (const CScoreObject* chunk : asked) {
            const auto* own = static_cast<const CChunk*>(chunk);
            ASSERT_EQ(measure.FindNextChunk(own, kind), WalkNext(list, chunk, kind)) << "next of kind " << kind;
            ASSERT_EQ(measure.FindPreviousChunk(own, kind), WalkPrevious(list, chunk, kind))
                << "previous of kind " << kind;
        }
        if (kind == 0)
            continue;
        std::vector<const CScoreObject*> walked;
        std::copy_if(list.begin(), list.end(), std::back_inserter(walked),
                     [kind](const CScoreObject* chunk) { return chunk->GetKind() == kind; });
        EXPECT_EQ(measure.GetChunksOfKind(kind), walked) << "chunks of kind " << kind;
    }
}

class MeasureChunkPlacesTest : public testing::TestWithParam<int> {
protected:
    // Events every 0x40 positions, a clef at the start, a text after every
    // seventh event and a chord symbol after every eleventh.
    void SetUp() override
    {
        ASSERT_TRUE(measure.AddChunk(*new CClefChunk(NextId())));
        for (int event = 0; event < GetParam(); ++event) {
            ASSERT_TRUE(measure.AddChunk(*MakeEvent(NextId(), 0x100 + event * 0x40, { { 0, 4 } })));
            if (event % 7 == 3)
                AddSimple(MakeKind("text"), 0x100 + event * 0x40);
            if (event % 11 == 5)
                AddSimple(MakeKind("guch"), 0x100 + event * 0x40 + 1);
        }
    }

    DWORD NextId() { return ++m_id; }

    CChunk* AddSimple(DWORD kind, int position)
    {
        auto* chunk = new CMeasureSimplePosChunk(kind, NextId());
        chunk->SetPositionDirect(position);
        EXPECT_TRUE(measure.AddChunk(*chunk));
        return chunk;
    }

    CMeasure measure{ 100 };

private:
    DWORD m_id = 0;
};

TEST_P(MeasureChunkPlacesTest, LookupsFindWhatAWalkFinds)
{
    ExpectLookupsAsWalked(measure, "as built");
    // Appended at the end, and in the middle (the list re-sorts).
    AddSimple(MakeKind("text"), 0x7FF0);
    ExpectLookupsAsWalked(measure, "a text appended at the end");
    CChunk* clef = new CClefChunk(NextId());
    static_cast<CMeasureChunk*>(clef)->SetPositionDirect(0x100 + GetParam() / 2 * 0x40 + 2);
    ASSERT_TRUE(measure.AddChunk(*clef));
    ExpectLookupsAsWalked(measure, "a clef added in the middle");
    // A move that re-sorts and one that does not.
    auto* first = static_cast<CMeasureChunk*>(measure.FindNextChunk(nullptr, MakeKind("vert")));
    ASSERT_NE(first, nullptr);
    first->SetPosition(nullptr, 0x7000);
    ExpectLookupsAsWalked(measure, "the first event moved behind the others");
    first->SetPosition(nullptr, 0x7001);
    ExpectLookupsAsWalked(measure, "the moved event moved a step further");
    // Removals.
    measure.RemoveChunk(*clef, true, nullptr);
    ExpectLookupsAsWalked(measure, "the middle clef removed");
    CChunk* last = measure.FindPreviousChunk(nullptr, 0);
    ASSERT_NE(last, nullptr);
    measure.RemoveChunk(*last, true, nullptr);
    ExpectLookupsAsWalked(measure, "the last chunk removed");
    AddSimple(MakeKind("guch"), 0x7FF8);
    ExpectLookupsAsWalked(measure, "a chord symbol appended after the removals");
}

INSTANTIATE_TEST_SUITE_P(Lengths, MeasureChunkPlacesTest, testing::Values(10, 200),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param < 64 ? std::string("ShortList") : std::string("LongList");
                         });

} // namespace
} // namespace ov
