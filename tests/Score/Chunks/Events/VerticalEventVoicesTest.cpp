// The voice slots of a vertical event: filling, refusing, clearing,
// counting, reordering (also undone in a score) and the tools a column
// accepts.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ov {
namespace {

// Fills and empties the four voice slots of a column with bare chunks that carry only a kind tag
// and an id, then checks counting, reordering and the tools the column accepts. This helper turns
// a column into a list of ids, so that a test can compare the whole layout in one line. An empty
// slot reads as 0, which is why the chunks are given ids other than 0. Reordering is tried both
// directly and as a recorded step that is undone and redone.
std::array<DWORD, CVerticalEventChunk::kVoiceCount> SlotIds(const CVerticalEventChunk& event)
{
    std::array<DWORD, CVerticalEventChunk::kVoiceCount> ids{};
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        const CChunk* voice = event.GetVoiceChunk(slot);
        ids[static_cast<std::size_t>(slot)] = voice != nullptr ? voice->GetId() : 0;
    }
    return ids;
}

TEST(VerticalEventChunkTest, VoiceSlotTable)
{
    const DWORD kStem = MakeKind("stem");
    const DWORD kRest = MakeKind("rest");
    const DWORD kTab = MakeKind("tstm");
    // Each step adds a chunk of the kind into the slot (-1 the first free
    // one) or removes the chunk with the id.
    struct Step {
        // In a removal only id and result are used; kind, slot and slotAfter are fillers there.
        bool add;
        DWORD id;
        DWORD kind;
        int slot;
        bool result;
        int slotAfter;
    };
    // The steps build on each other, so their order counts. Ids 1, 2, 4 and 6 fill slots 0, 2, 1
    // and 3, and 7 finds no room. Removing 2 frees slot 2, which 8 then takes as the first free
    // one. A refused add leaves the slot argument as it was, be it 2, 7 or -1.
    const Step steps[] = {
        { true, 1, kStem, -1, true, 0 },  { true, 2, kRest, 2, true, 2 },  { true, 3, kStem, 2, false, 2 },
        { true, 4, kTab, -1, true, 1 },   { true, 5, kStem, 7, false, 7 }, { true, 6, kStem, -1, true, 3 },
        { true, 7, kStem, -1, false, -1 }, { false, 2, 0, 0, true, 0 },    { false, 2, 0, 0, false, 0 },
        { true, 8, kStem, -1, true, 2 },  { false, 1, 0, 0, true, 0 },    { false, 4, 0, 0, true, 0 },
        { false, 6, 0, 0, true, 0 },      { false, 8, 0, 0, true, 0 },
    };
    CVerticalEventChunk event(100);
    // Owns the chunks that are not in the column: those it refused and those taken out again.
    std::vector<std::unique_ptr<CChunk>> loose;
    for (const Step& step : steps) {
        if (step.add) {
            auto chunk = std::make_unique<CChunk>(step.kind, step.id);
            int slot = step.slot;
            EXPECT_EQ(event.AddVoice(*chunk, slot), step.result) << "add " << step.id;
            EXPECT_EQ(slot, step.slotAfter) << "add " << step.id;
            // Ownership follows the result. An accepted chunk now belongs to the event, so the
            // unique_ptr must let go of it or it would be deleted twice. A refused one stays with
            // the test.
            if (step.result)
                chunk.release();
            else
                loose.push_back(std::move(chunk));
            continue;
        }
        CChunk* voice = event.FindChild(step.id);
        // Used when the id is no longer in the column: a chunk with the same id that was never
        // added must be refused, as in the second removal of 2. A row may therefore expect true
        // only for an id still present, since a removed chunk goes to loose and is deleted there.
        CChunk other(MakeKind("stem"), step.id);
        CChunk& target = voice != nullptr ? *voice : other;
        EXPECT_EQ(event.RemoveVoice(target), step.result) << "remove " << step.id;
        if (step.result) {
            // Removal clears the owner but does not delete the chunk, so the test has to take it
            // over.
            EXPECT_EQ(target.GetOwner(), nullptr);
            loose.emplace_back(static_cast<CChunk*>(&target));
        }
    }
    EXPECT_EQ(SlotIds(event), (std::array<DWORD, 4>{ 0, 0, 0, 0 }));
    EXPECT_FALSE(event.HasContent());
}

TEST(VerticalEventChunkTest, CountsItsVoicesAndStems)
{
    CVerticalEventChunk event(100);
    const DWORD kinds[] = { MakeKind("stem"), MakeKind("rest"), MakeKind("tstm"), MakeKind("stem") };
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(event.CountVoices(false), slot);
        // AddVoice takes the slot by reference and may write to it, so it gets a copy and the loop
        // counter stays untouched.
        int at = slot;
        ASSERT_TRUE(event.AddVoice(*new CChunk(kinds[slot], static_cast<DWORD>(slot + 1)), at));
    }
    int at = 3;
    ASSERT_TRUE(event.AddVoice(*new CChunk(kinds[3], 4), at));
    EXPECT_EQ(event.CountVoices(false), 4);
    // Of stem, rest, tstm and stem only the two plain stems count. The tstm kind is a voice but
    // not a stem for this count.
    EXPECT_EQ(event.CountVoices(true), 2);
}

TEST(VerticalEventChunkTest, ReorderingRefusesWhatIsNoPermutation)
{
    CVerticalEventChunk event(100);
    for (int slot : { 0, 2 }) {
        int at = slot;
        ASSERT_TRUE(event.AddVoice(*new CChunk(MakeKind("stem"), static_cast<DWORD>(slot + 1)), at));
    }
    // Slot 0 is named twice here and slot 3 not at all; the next call names a slot 4 that does not
    // exist. Both must be refused before anything moves, which the unchanged layout below
    // confirms.
    EXPECT_FALSE(event.ReorderVoices({ 0, 0, 1, 2 }));
    EXPECT_FALSE(event.ReorderVoices({ 0, 1, 2, 4 }));
    EXPECT_EQ(SlotIds(event), (std::array<DWORD, 4>{ 1, 0, 3, 0 }));
    // Entry i names the old slot whose voice goes to slot i. With ids 1, 0, 3, 0 the list 2, 3, 0,
    // 1 gives 3, 0, 1, 0, so empty slots travel like filled ones.
    EXPECT_TRUE(event.ReorderVoices({ 2, 3, 0, 1 }));
    EXPECT_EQ(SlotIds(event), (std::array<DWORD, 4>{ 3, 0, 1, 0 }));
}

TEST(VerticalEventChunkTest, RecordedReorderingUndoesAndRedoes)
{
    test::MeasureGrid grid(1, 1);
    grid.document.score = &grid.score;
    auto* event = new CVerticalEventChunk(grid.NewId());
    ASSERT_TRUE(grid.At(0, 0)->AddChunk(*event));
    // Slot 2 stays empty, so the reordering also has to carry a gap.
    for (int slot : { 0, 1, 3 }) {
        int at = slot;
        ASSERT_TRUE(event->AddVoice(*new CChunk(MakeKind("stem"), grid.NewId()), at));
    }
    const std::array<DWORD, 4> before = SlotIds(*event);
    COperationHistory history;
    history.SetDocument(&grid.document);
    COperationRecorder recorder(&grid.document, &history, &grid.document.idCounter);
    recorder.Begin(0);
    // This order is not its own inverse: going back takes 2, 0, 3, 1. An Undo that merely applied
    // the same list again would be noticed.
    EXPECT_TRUE(event->ReorderVoicesRecorded(recorder, { 1, 3, 0, 2 }));
    recorder.End();
    // The last entry is 0 because slot 3 receives the content of the empty slot 2.
    const std::array<DWORD, 4> after{ before[1], before[3], before[0], 0 };
    EXPECT_EQ(SlotIds(*event), after);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(SlotIds(*event), before);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(SlotIds(*event), after);
}

TEST(VerticalEventChunkTest, ToolTable)
{
    // Column: voices occupied, grace kind; the staff an ossia or not.
    struct Case {
        int voices;
        int grace;
        bool ossia;
        DWORD flags;
        UINT command;
        int mode;
        bool matches;
    };
    // Neighbouring rows mostly differ in one field, so a failing row points to the rule it tests.
    // Command 16500, for example, is refused with flags 0x10 and accepted with 0x1010, and a full
    // column refuses a note with 0x10 but accepts it with 0x2000.
    const Case cases[] = {
        { 0, 0, false, 0x10, 16403, 0, true },   // quarter note
        { 0, 0, false, 0x10, 16403, 1, false },  // never by the hit test
        { 4, 0, false, 0x10, 16403, 0, false },  // full column
        { 4, 0, false, 0x10, 16425, 0, false },  // rest in a full column
        { 3, 0, false, 0x10, 16425, 0, true },   // rest with a slot free
        { 0, 1, false, 0x10, 16404, 0, true },   // eighth in a grace column
        { 0, 2, false, 0x10, 16406, 0, true },   // thirty-second
        { 0, 1, false, 0x10, 16403, 0, false },  // quarter in a grace column
        { 0, 1, false, 0x10, 16407, 0, false },  // sixty-fourth
        { 0, 1, false, 0x10, 16425, 0, false },  // no rests in grace columns
        { 0, 0, false, 0x10, 16530, 0, true },   // lyric
        { 0, 1, false, 0x10, 16530, 0, false },  // no lyrics in grace columns
        { 0, 0, true, 0x10, 16530, 0, false },   // nor on an ossia staff
        { 4, 1, false, 0x10, 16526, 0, true },   // ritenuto span
        { 4, 0, true, 0x10, 16552, 0, true },    // decelerando span
        { 0, 0, false, 0x10, 16500, 0, false },  // another command
        { 0, 0, false, 0x1010, 16500, 0, true }, // selection flag
        { 4, 0, false, 0x2000, 16403, 0, true }, // outside insertion
        { 0, 0, false, 0x0, 16403, 0, false },
    };
    for (const Case& c : cases) {
        // Each row gets a grid of its own, so neither the ossia kind of the staff nor the voices
        // reach the next row.
        test::MeasureGrid grid(1, 1);
        grid.At(0, 0)->GetStaff()->SetOssiaKind(c.ossia ? CStaff::kOssiaAbove : CStaff::kNormal);
        auto* event = new CVerticalEventChunk(grid.NewId());
        ASSERT_TRUE(grid.At(0, 0)->AddChunk(*event));
        event->SetGraceKindDirect(c.grace);
        // Bare stems in slots 0 upwards are enough, as the table varies only how many slots are
        // occupied.
        for (int slot = 0; slot < c.voices; ++slot) {
            int at = slot;
            ASSERT_TRUE(event->AddVoice(*new CChunk(MakeKind("stem"), grid.NewId()), at));
        }
        EXPECT_EQ(event->MatchesTool(c.flags, c.command, c.mode), c.matches)
            << c.voices << " voices, grace " << c.grace << ", command " << c.command << ", flags " << c.flags;
    }
}

} // namespace
} // namespace ov
