// The spans of a staff fill their MIDI note groups again from the notes
// they cover.

#include "Score/Staves/Staff.h"

#include "Score/Spans/ArcTestSupport.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/TrillChunkData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;

// The index of the group the fake MIDI model made for the object, from its
// creation line ("create [kind ]N for ID"); -1 when there is none.
int StaffSpansGroupOf(const std::vector<std::string>& events, const CScoreObject& owner)
{
    const std::string tail = " for " + std::to_string(owner.GetId());
    for (const std::string& event : events) {
        if (event.size() <= tail.size() || event.compare(event.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        const std::string head = event.substr(0, event.size() - tail.size());
        return std::stoi(head.substr(head.find_last_of(' ') + 1));
    }
    return -1;
}

TEST(StaffSpansTest, EverySpanWithANoteGroupFillsItAgain)
{
    ArcScore score(2, true);
    COperationRecorder direct = score.Direct();
    CStemChunk* first = score.Chord(0, 0x2000, { 0x8004, 0x8008 });
    CStemChunk* second = score.Chord(1, 0x2000, { 0x8006 });
    CStemChunk* trilled = score.Chord(1, 0x6000, { 0x8002 });
    CSlurChunkData* slur = CSlurChunkData::CreateSlur(direct, *score.Measure(0), 0x1FFF, *score.Measure(1), 0x2001);
    CTrillChunkData* trill = CTrillChunkData::Create(direct, *score.Measure(1), 0x5FFF, *score.Measure(1), 0x6001);
    ASSERT_NE(slur, nullptr);
    ASSERT_NE(trill, nullptr);

    std::vector<std::string>& events = score.grid.midi.groupEvents;
    const std::string s = std::to_string(StaffSpansGroupOf(events, *slur));
    const std::string t = std::to_string(StaffSpansGroupOf(events, *trill));
    ASSERT_NE(s, "-1");
    ASSERT_NE(t, "-1");
    events.clear();

    score.Staff()->RefreshSpanMidi();

    const auto id = [&score](CStemChunk* stem, int index) { return std::to_string(score.Head(stem, index)->GetId()); };
    EXPECT_EQ(events, (std::vector<std::string>{ "clear " + s, "add " + s + " " + id(first, 0),
                                                 "add " + s + " " + id(first, 1), "add " + s + " " + id(second, 0),
                                                 "refresh " + s, "clear " + t, "add " + t + " " + id(trilled, 0),
                                                 "refresh " + t }));
}

} // namespace
} // namespace ov
