// Pedal marks: the damper-pedal messages of presses and releases, the
// proxies in the other staves of a grand staff following grouping and
// moves, boxes, palette answers, records and whole scores saved and loaded
// again playing the same messages.

#include "Score/Chunks/Marks/PedalChunk.h"

#include "Score/Chunks/ControlChangeTestSupport.h"
#include "Score/Chunks/Marks/VisitingPedalChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::ControlMessagesOf;
using test::CountControllersInRow;
using test::MirroredMeasureGrid;
using test::PlayedControllers;

// Both values share bit 0x100; the upper staff of the pair adds 0x200 and the lower one 0x400.
// Clearing the flags to 0 takes a staff out of the group.
constexpr DWORD kGroupFirstOfPair = 0x300;
constexpr DWORD kGroupLastOfPair = 0x500;

// The kinds of the chunks a measure lists, in order.
std::vector<std::string> KindsIn(const CMeasure& measure)
{
    std::vector<std::string> kinds;
    for (const CScoreObject* chunk : measure.GetChunks())
        kinds.push_back(KindToText(chunk->GetKind()));
    return kinds;
}

// Treats the bytes as one binary string, embedded zeros included, and finds the tag at any offset,
// not just at the head of a record.
bool HoldsKind(const std::vector<BYTE>& bytes, const char* tag)
{
    const std::string text(bytes.begin(), bytes.end());
    return text.find(tag) != std::string::npos;
}

// Three staves of two columns played by a real MIDI model; the first
// two staves form a grand staff.
class PedalChunkTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        Group(true);
    }

    // Sets the flags of the first two staves and nothing else. Proxies follow when a mark is next
    // moved or when ResolvePedals runs, so tests must do one of these after regrouping existing
    // marks.
    void Group(bool grouped)
    {
        grid.grid->GetStaff(0)->SetGroupingFlagsDirect(grouped ? kGroupFirstOfPair : 0);
        grid.grid->GetStaff(1)->SetGroupingFlagsDirect(grouped ? kGroupLastOfPair : 0);
    }

    CPedalChunk* Insert(int row, int column, int kind, int position)
    {
        // ASSERT macros need a function returning void, so a failure is only noted here and
        // callers check the pointer before using it.
        CPedalChunk* mark = CPedalChunk::Insert(direct, *grid.At(row, column), kind, position);
        EXPECT_NE(mark, nullptr);
        return mark;
    }

    MirroredMeasureGrid grid{ 3, 2 };
    // Has no history, so marks placed through it leave no undo steps.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

// A press sends 0 and then 127 on each of the four voices, eight messages in all; a release sends
// just the 0, which makes four. The order matters: with the values swapped, a press would end with
// the pedal up.
TEST_F(PedalChunkTest, PressesAndReleasesYieldDamperMessagesOnEveryVoice)
{
    struct Case {
        int kind;
        std::vector<std::string> messages;
        int boxWidth;
        UINT command;
    };
    const Case cases[] = {
        { CPedalChunk::kPress, { "v0=0", "v0=127", "v1=0", "v1=127", "v2=0", "v2=127", "v3=0", "v3=127" }, 3, 16532 },
        { CPedalChunk::kRelease, { "v0=0", "v1=0", "v2=0", "v3=0" }, 2, 16533 },
    };
    Group(false);
    for (const Case& c : cases) {
        CPedalChunk* mark = Insert(2, 1, c.kind, 0x4000);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(ControlMessagesOf(*mark), c.messages) << c.kind;
        for (int index = 0; index < mark->GetMessageCount(); ++index) {
            // 64 is the damper pedal in the MIDI standard.
            EXPECT_EQ(mark->GetController(index), 64);
            // A measure spans 0x8000 in position and 0x2A000 in ticks, so position 0x4000 gives
            // 0x15000.
            EXPECT_EQ(mark->GetTicks(index), 0x15000) << "half of a measure of 4/4";
        }
        EXPECT_EQ(mark->GetBoxWidth(), c.boxWidth);
        EXPECT_EQ(mark->GetCommandId(), c.command);
        EXPECT_EQ(mark->GetPitch(), 0x87FF900);
        EXPECT_TRUE(mark->GetProxies().empty()) << "an ungrouped staff";
        mark->SetValue(direct, 0, 99);
        // The second message is v0=127 for a press and v1=0 for a release, so its last character
        // tells which value to expect.
        EXPECT_EQ(mark->GetValue(1), c.messages[1].back() == '7' ? 127 : 0) << "pedal values stay";
        EXPECT_TRUE(mark->Delete(direct));
        // An empty model proves that the messages went with the mark, and lets the next case start
        // from nothing.
        EXPECT_TRUE(PlayedControllers(grid.model).empty());
    }
}

// Follows one mark through insertion, move, ungrouping, regrouping and deletion. The order is
// deliberate: every stage starts from the proxies and messages that the stage before left behind.
TEST_F(PedalChunkTest, AGrandStaffMarkHasOneProxyThatUngroupingAndMovingRemove)
{
    CPedalChunk* mark = Insert(0, 1, CPedalChunk::kPress, 0x2000);
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->GetProxies().size(), 1u);
    CVisitingPedalChunk* proxy = mark->GetProxies().front();
    EXPECT_EQ(proxy->GetMeasure(), grid.At(1, 1));
    EXPECT_EQ(proxy->GetPosition(), 0x2000);
    EXPECT_TRUE(proxy->IsPress());
    EXPECT_NE(proxy->GetId(), mark->GetId());
    EXPECT_EQ(KindsIn(*grid.At(2, 1)), std::vector<std::string>{}) << "the third staff is not in the group";
    // The proxy plays the full press again in its own row, so the pair yields 16 messages.
    EXPECT_EQ(CountControllersInRow(grid.model, 0), 8);
    EXPECT_EQ(CountControllersInRow(grid.model, 1), 8);
    EXPECT_EQ(CountControllersInRow(grid.model, 2), 0);

    // The proxy is neither picked nor selected.
    proxy->Select();
    EXPECT_FALSE(proxy->IsSelected());
    EXPECT_FALSE(proxy->MatchesTool(0x100, 0, 1));

    // Moving carries the proxy along.
    mark->SetPosition(&direct, 0x6000);
    ASSERT_EQ(mark->GetProxies().size(), 1u);
    // The proxy is fetched from the mark again, because a move may replace it and the earlier
    // pointer must not be used after it.
    EXPECT_EQ(mark->GetProxies().front()->GetPosition(), 0x6000);

    // Ungrouped, the next move removes it and its messages.
    Group(false);
    mark->SetPosition(&direct, 0x5000);
    EXPECT_TRUE(mark->GetProxies().empty());
    EXPECT_EQ(KindsIn(*grid.At(1, 1)), std::vector<std::string>{});
    EXPECT_EQ(CountControllersInRow(grid.model, 1), 0);
    EXPECT_EQ(CountControllersInRow(grid.model, 0), 8);

    // Grouped again, the bracketing pass brings it back.
    Group(true);
    // Changing the flags does not create proxies by itself. This pass does it for marks that
    // already stand in the score, without moving them.
    grid.grid->ResolvePedals();
    EXPECT_EQ(KindsIn(*grid.At(1, 1)), std::vector<std::string>{ "pdv~" });
    EXPECT_EQ(CountControllersInRow(grid.model, 1), 8);

    // Deleting the mark takes the proxy along.
    EXPECT_TRUE(mark->Delete(direct));
    EXPECT_EQ(KindsIn(*grid.At(1, 1)), std::vector<std::string>{});
    EXPECT_TRUE(PlayedControllers(grid.model).empty());
}

// The mark sits on the lower staff this time, so its proxy goes to the staff above. Moving the
// proxy has to move the mark itself, after which a proxy exists in the new column and none is left
// in the old one.
TEST_F(PedalChunkTest, AProxyLeavesWithItsMarkAcrossColumnsAndForwardsMidiMoves)
{
    CPedalChunk* mark = Insert(1, 0, CPedalChunk::kRelease, 0x1000);
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->GetProxies().size(), 1u);
    EXPECT_EQ(mark->GetProxies().front()->GetMeasure(), grid.At(0, 0)) << "the staff above in the group";

    // A MIDI view moves the proxy's message into the next column.
    CMidiSyncObject* nextColumn = grid.grid->GetSystem(1)->GetMidiObject();
    ASSERT_NE(nextColumn, nullptr);
    // Tick 0x15000 is half of the 0x2A000 ticks of the measure, hence position 0x4000. The mark
    // changes column but stays on its own staff.
    mark->GetProxies().front()->MoveToTime(direct, *nextColumn, 0, 0x15000);
    EXPECT_EQ(mark->GetMeasure(), grid.At(1, 1));
    EXPECT_EQ(mark->GetPosition(), 0x4000);
    ASSERT_EQ(mark->GetProxies().size(), 1u);
    EXPECT_EQ(mark->GetProxies().front()->GetMeasure(), grid.At(0, 1));
    EXPECT_EQ(KindsIn(*grid.At(0, 0)), std::vector<std::string>{});
    // The count covers the whole row, so a release left over in the first column would show up as
    // 8.
    EXPECT_EQ(CountControllersInRow(grid.model, 0), 4);
}

TEST_F(PedalChunkTest, MarksAnswerThePaletteAndDrawNothingWhenProxies)
{
    CPedalChunk* mark = Insert(0, 0, CPedalChunk::kPress, 0);
    ASSERT_NE(mark, nullptr);
    struct Case {
        DWORD tool;
        UINT command;
        int mode;
        bool matches;
    };
    // A press also answers to 16533, the command of a release, but unlike a chord symbol it does
    // not accept command 0 under tool 0x40. Tool 0x10010 works the other way round and wants
    // command 0.
    const Case cases[] = {
        { 0x40, 16532, 0, true },   { 0x40, 16533, 0, true },  { 0x40, 16534, 0, false }, { 0x40, 0, 0, false },
        { 0x100, 0, 0, true },      { 0, 0, 1, true },         { 0x10010, 0, 0, true },   { 0x10010, 16532, 0, false },
        { 0x10, 16532, 0, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(mark->MatchesTool(c.tool, c.command, c.mode), c.matches) << std::hex << c.tool << " " << c.command;
    // The proxy must refuse even the combinations its mark accepts; otherwise one mark could be
    // picked twice.
    for (const Case& c : cases)
        EXPECT_FALSE(mark->GetProxies().front()->MatchesTool(c.tool, c.command, c.mode));
}

TEST_F(PedalChunkTest, ScoresWithPedalMarksLoadAndSaveByteForBytePlayingTheSameMessages)
{
    Insert(0, 0, CPedalChunk::kPress, 0x1000);
    Insert(0, 1, CPedalChunk::kRelease, 0x7000);
    Insert(1, 1, CPedalChunk::kPress, 0x3000);
    Insert(2, 0, CPedalChunk::kPress, 0);
    const std::vector<std::string> played = PlayedControllers(grid.model);
    // In order of insertion: a press and its proxy give 8 + 8, the release 4 + 4, the press on the
    // lower staff 8 + 8, and the one on the third staff 8, as it has no proxy. That makes 48.
    EXPECT_EQ(played.size(), 8u + 8u + 4u + 4u + 8u + 8u + 8u);
    const std::vector<BYTE> saved = test::SavedScoreBytes(grid.score);
    EXPECT_TRUE(HoldsKind(saved, "pedl"));
    // Proxies are not saved. The loaded score has to create them anew, which the comparison of
    // played messages confirms, since half of the grouped messages come from proxies.
    EXPECT_FALSE(HoldsKind(saved, "pdv~"));

    test::FakeScoreDocument document;
    CScore loaded;
    test::FakeMidiDocument loadedMidiDocument;
    // Goes before the loaded score.
    CMidi loadedModel{ &loadedMidiDocument };
    CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader));
    ASSERT_EQ(loaded.GetPartCount(), 1);
    loaded.LinkMidi(loadedModel, true);
    EXPECT_EQ(PlayedControllers(loadedModel), played);
    // The score lets go of the model before it is saved again; the model is also destroyed before
    // the score.
    loaded.UnlinkMidi();
    // Loading renumbers; what is saved then loads and saves the same.
    const std::vector<BYTE> second = test::SavedScoreBytes(loaded);
    test::FakeScoreDocument againDocument;
    CScore again;
    CENFReader againReader(second.data(), static_cast<int>(second.size()), &againDocument);
    ASSERT_TRUE(again.Load(&againDocument, againReader));
    EXPECT_EQ(test::SavedScoreBytes(again), second);
}

} // namespace
} // namespace ov
