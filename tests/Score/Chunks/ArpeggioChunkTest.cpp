// Arpeggios: the notes a roll takes by extent and chain, the roll's span,
// chains across staves (selection, deletion with undo, the box and the
// drags), paste, the record, and the load's refusal of links that close a
// chain or do not pair up.

#include "Score/Chunks/ArpeggioChunk.h"

#include "Score/Format/ENFTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/ArcTestSupport.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ArcScore;
using test::ByteBuilder;

// Combined with a 16-bit head position, as in kArpeggioHead | 0x8004, this gives the kind of value
// that SetExtent takes and GetTop returns.
constexpr int kArpeggioHead = ArcScore::kOwnStaffHead;

// Keeps the low 16 bits of each position, so that the expected lists can be written with the same
// numbers ChordIn is given. The order of the notes is kept, so the comparisons check it too.
std::vector<int> ArpeggioPositions(const std::vector<CNoteChunk*>& notes)
{
    std::vector<int> positions;
    for (const CNoteChunk* note : notes)
        positions.push_back(note->GetPosition() & 0xFFFF);
    return positions;
}

// A chord of three heads in each of the rows, one column per row at the
// same place, each with an arpeggio linked below the one above.
struct ArpeggioChain {
    // The vectors are indexed by row, row 0 being the top of the chain. Linking needs both
    // neighbours to exist, hence the second loop after all inserts; it starts at row 1, so a chain
    // of one row gets no link. The tests check the pointers for null before they use them.
    explicit ArpeggioChain(int rows) : score(1, true, rows)
    {
        COperationRecorder direct = score.Direct();
        for (int row = 0; row < rows; ++row) {
            CVerticalEventChunk* event = score.EventIn(row, 0, 0x3000);
            stems.push_back(score.ChordIn(*event, { 0x8002, 0x8004, 0x8006 }, 0));
            arpeggios.push_back(CArpeggioChunk::InsertArpeggio(direct, *event, CArpeggioChunk::kRollUp));
            events.push_back(event);
        }
        for (int row = 1; row < rows; ++row)
            CArpeggioChunk::LinkRecorded(*arpeggios[row - 1], direct, *arpeggios[row]);
    }

    ArcScore score;
    std::vector<CVerticalEventChunk*> events;
    std::vector<CStemChunk*> stems;
    std::vector<CArpeggioChunk*> arpeggios;
};

// Both bounds of the extent are inclusive: with top and bottom at 0x8004 just that head is rolled.
// Where the chain goes on below, the bottom bound does not cut: the same extent then takes 0x8002
// as well, while 0x8006 stays out because the top bound still holds.
TEST(ArpeggioChunkTest, RollSetsFollowTheExtentAndTheChain)
{
    struct Case {
        int top;
        int bottom;
        bool below;
        std::vector<int> rolled;
    };
    const int middle = kArpeggioHead | 0x8004;
    const Case cases[] = {
        { CArpeggioChunk::kDefaultTop, CArpeggioChunk::kDefaultBottom, false, { 0x8002, 0x8004, 0x8006 } },
        { middle, middle, false, { 0x8004 } },
        { middle, middle, true, { 0x8002, 0x8004 } },
    };
    // A fresh chain for each case, since unlinking and setting the extent both change it.
    for (const Case& c : cases) {
        ArpeggioChain chain(2);
        ASSERT_TRUE(chain.arpeggios[0] && chain.arpeggios[1]);
        COperationRecorder direct = chain.score.Direct();
        // ArpeggioChain links its rows, so the cases without an arpeggio below have to undo the
        // link first.
        if (!c.below) {
            ASSERT_TRUE(chain.arpeggios[0]->UnlinkRecorded(direct, *chain.arpeggios[1]));
        }
        chain.arpeggios[0]->SetExtent(c.top, c.bottom);
        EXPECT_EQ(ArpeggioPositions(chain.arpeggios[0]->GetRolledNotes()), c.rolled) << c.below;
    }
}

TEST(ArpeggioChunkTest, NewArpeggioRollsItsChordOverPartOfTheShortestNote)
{
    ArpeggioChain chain(1);
    CArpeggioChunk* arpeggio = chain.arpeggios[0];
    ASSERT_NE(arpeggio, nullptr);
    EXPECT_EQ(chain.events[0]->GetArpeggio(), arpeggio);
    EXPECT_EQ(arpeggio->GetVerticalEvent(), chain.events[0]);
    // The widest possible extent, so a new arpeggio takes the whole chord without knowing its
    // heads.
    EXPECT_EQ(arpeggio->GetTop(), 0x7fffffff);
    EXPECT_EQ(arpeggio->GetBottom(), 0);
    EXPECT_EQ(arpeggio->GetSpread(), 32);
    // With the spread of 32 the roll lasts a quarter of the ticks given: 480 / 4 = 120, and 43008
    // / 4 = 10752 for a value far above the usual.
    EXPECT_EQ(arpeggio->GetRollTicks(480), 120);
    EXPECT_EQ(arpeggio->GetRollTicks(43008), 10752);
    EXPECT_EQ(arpeggio->GetCommandId(), 16556u);
    EXPECT_EQ(ArpeggioPositions(arpeggio->GetChainNotes()), (std::vector<int>{ 0x8002, 0x8004, 0x8006 }));
    // The MIDI group holds the rolled notes.
    const std::vector<std::string>& events = chain.score.grid.midi.groupEvents;
    ASSERT_FALSE(events.empty());
    // The group has to be created before notes are added to it, so its creation must be the first
    // event. The three additions counted below are the three heads of the chord.
    EXPECT_EQ(events.front(), "create arpeggio 0 for " + std::to_string(arpeggio->GetId()));
    const auto added = [](const std::string& event) { return event.rfind("add 0", 0) == 0; };
    EXPECT_EQ(std::count_if(events.begin(), events.end(), added), 3);
    COperationRecorder direct = chain.score.Direct();
    EXPECT_EQ(CArpeggioChunk::InsertArpeggio(direct, *chain.events[0], 0), nullptr) << "one arpeggio per column";
    // 300 does not fit into a byte and must be refused, not cut: cutting would leave 300 - 256 =
    // 44, while the old value 32 has to stay.
    arpeggio->SetSpread(300);
    EXPECT_EQ(arpeggio->GetSpread(), 32) << "the record keeps the spread in one byte";
}

TEST(ArpeggioChunkTest, ThreeStaffChainIsSelectedDrawnAndDeletedAsOne)
{
    ArpeggioChain chain(3);
    const std::vector<CArpeggioChunk*>& a = chain.arpeggios;
    ASSERT_TRUE(a[0] && a[1] && a[2]);
    EXPECT_EQ(a[0]->GetBelow(), a[1]);
    EXPECT_EQ(a[1]->GetAbove(), a[0]);
    EXPECT_EQ(a[2]->GetAbove(), a[1]);
    EXPECT_EQ(a[1]->GetHighest(), a[0]);
    EXPECT_EQ(a[0]->GetLowest(), a[2]);
    // Three rows of three heads each; asked at the top, the chain gives the notes of its lower
    // rows too.
    EXPECT_EQ(a[0]->GetChainNotes().size(), 9u);
    // A link that would close the chain is refused.
    EXPECT_FALSE(a[2]->Link(a[0], true));
    // The refusal must not leave half a link behind. Were the top to name the bottom as the one
    // above it, a walk up the chain would find no end.
    EXPECT_EQ(a[0]->GetAbove(), nullptr);

    // Selected at the middle and deselected at the bottom, so the state has to travel both up and
    // down the chain, whichever member is asked.
    a[1]->Select();
    for (const CArpeggioChunk* arpeggio : a)
        EXPECT_TRUE(arpeggio->IsSelected());
    a[2]->Deselect();
    for (const CArpeggioChunk* arpeggio : a)
        EXPECT_FALSE(arpeggio->IsSelected());

    // The spread is shared along the chain.
    a[2]->SetSpread(40);
    for (const CArpeggioChunk* arpeggio : a)
        EXPECT_EQ(arpeggio->GetSpread(), 40);

    // The box: a head wide, ending (9s/8 x width) / 4 left of the chord.
    const int spacing = 600;
    // With a spacing of 600 the head is 9 * 600 / 8 = 675 wide. The chain width of 2 gives e = 675
    // * 2 / 4 = 337 in whole numbers, so the box runs from 5000 - 675 - 337 = 3988 to 5000 - 337 =
    // 4663.
    const int headWidth = 9 * spacing / 8;
    const CRect box = a[1]->GetArpeggioBox(5000, spacing);
    const int e = headWidth * a[1]->ChainWidth(true, true) / 4;
    EXPECT_EQ(a[1]->ChainWidth(true, true), 2);
    EXPECT_EQ(box.right, 5000 - e);
    EXPECT_EQ(box.left, 5000 - headWidth - e);

    // Deleting the middle one deletes all three; undo brings back the chain.
    chain.score.grid.part->Relayout();
    // Taken right after a Relayout, as is the save at the end of the test, so the two differ only
    // if the undo failed to restore something.
    const std::vector<BYTE> before = chain.score.Save();
    // The deletion goes through Recorded() and not Direct(), because the Undo below needs it as a
    // step in the score's history.
    COperationRecorder recorded = chain.score.Recorded();
    EXPECT_TRUE(a[1]->Delete(recorded));
    for (const CVerticalEventChunk* event : chain.events)
        EXPECT_EQ(event->GetArpeggio(), nullptr);
    EXPECT_EQ(chain.score.history.Undo(), COperationHistory::EStepResult::Done);
    // From the deletion on, the pointers in the chain are no longer used; the arpeggios are
    // fetched again from their events. The cast gives null both for a missing object and for one
    // of another type, and the assertion stops on either.
    std::array<CArpeggioChunk*, 3> back{};
    for (std::size_t row = 0; row < 3; ++row) {
        back[row] = dynamic_cast<CArpeggioChunk*>(chain.events[row]->GetArpeggio());
        ASSERT_NE(back[row], nullptr);
    }
    EXPECT_EQ(back[0]->GetBelow(), back[1]);
    EXPECT_EQ(back[1]->GetBelow(), back[2]);
    // The spread set before the deletion has to return with the objects, not the value 32 of a new
    // arpeggio.
    EXPECT_EQ(back[2]->GetSpread(), 40);
    chain.score.grid.part->Relayout();
    EXPECT_EQ(chain.score.Save(), before);
}

// Dragging one handle past the other takes the other along, so the top never ends up below the
// bottom.
TEST(ArpeggioChunkTest, HandleDragsSetTheExtent)
{
    ArpeggioChain chain(1);
    CArpeggioChunk* arpeggio = chain.arpeggios[0];
    ASSERT_NE(arpeggio, nullptr);
    COperationRecorder direct = chain.score.Direct();
    CChunkBoxPool& boxes = chain.score.boxes;
    CChunkHitAreaPool& areas = chain.score.hitAreas;
    std::vector<int> rowBoxes;
    // The boxes come first, because RegisterHitAreas is handed the record of the arpeggio's box.
    // Both calls fill lists of indexes into the pools, not of records.
    arpeggio->RegisterArpeggioBoxes(boxes, 4000, 600, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    std::vector<int> rowAreas;
    arpeggio->RegisterHitAreas(areas, rowAreas, &boxes.GetRecord(rowBoxes[0]));
    ASSERT_EQ(rowAreas.size(), 2u);
    // The areas are registered in the order top, bottom.
    CChunkHitArea& top = areas.GetRecord(rowAreas[0]);
    CChunkHitArea& bottom = areas.GetRecord(rowAreas[1]);
    const int p = kArpeggioHead | 0x8004;
    // MoveTo takes the vertical place as a position times 256, hence the shift by 8 bits: p << 8
    // sets the top to p. The bottom handle is not touched and stays at 0.
    arpeggio->MoveTo(&top, 0, p << 8, direct);
    EXPECT_EQ(arpeggio->GetTop(), p);
    EXPECT_EQ(arpeggio->GetBottom(), 0);
    // The bottom is dragged to p + 2, above the top at p, and both bounds end at p + 2.
    arpeggio->MoveTo(&bottom, 0, (p + 2) << 8, direct);
    EXPECT_EQ(arpeggio->GetTop(), p + 2);
    EXPECT_EQ(arpeggio->GetBottom(), p + 2);
}

TEST(ArpeggioChunkTest, VerticalEventRegistersTheArpeggioBoxAfterItsVoices)
{
    ArpeggioChain chain(1);
    CArpeggioChunk* arpeggio = chain.arpeggios[0];
    ASSERT_NE(arpeggio, nullptr);
    CChunkBoxPool& boxes = chain.score.boxes;
    std::vector<int> rowBoxes;
    const int spacing = 600;
    const int offset = 2000;
    chain.events[0]->RegisterBoxes(boxes, offset, spacing, rowBoxes);
    // At least three boxes are needed for the order to mean anything: something of the voices,
    // then the arpeggio, then the event itself as the last.
    ASSERT_GE(rowBoxes.size(), 3u);
    EXPECT_EQ(boxes.GetRecord(rowBoxes.back()).GetChunk(), chain.events[0]);
    const CChunkBox& box = boxes.GetRecord(rowBoxes[rowBoxes.size() - 2]);
    ASSERT_EQ(box.GetChunk(), arpeggio);
    // GetArpeggioBox wants the place of the chord, which is the column's offset plus the event's
    // own x.
    const CRect expected = arpeggio->GetArpeggioBox(offset + chain.events[0]->GetX(), spacing);
    EXPECT_EQ(box.GetRect(), expected);
    EXPECT_EQ(box.GetAnchor(), expected.right);
}

// The lower arpeggio is pasted first, when its partner has no copy yet, so the link has to be made
// once the upper one arrives. Both pastes share one map, which leads from a source id to its copy.
TEST(ArpeggioChunkTest, PastedChainIsLinkedWhicheverArpeggioComesLast)
{
    ArpeggioChain source(2);
    ASSERT_TRUE(source.arpeggios[0] && source.arpeggios[1]);
    // An extent other than that of a new arpeggio, so that the check on GetTop shows it was
    // copied.
    source.arpeggios[0]->SetExtent(kArpeggioHead | 0x8006, 0);
    COperationRecorder direct = source.score.Direct();
    std::vector<CVerticalEventChunk*> targets;
    for (int row = 0; row < 2; ++row)
        targets.push_back(source.score.EventIn(row, 0, 0x6000));
    CPasteAssociationsMap map;
    source.arpeggios[1]->PasteInto(*targets[1], -1, direct, map);
    source.arpeggios[0]->PasteInto(*targets[0], -1, direct, map);
    auto* upper = dynamic_cast<CArpeggioChunk*>(targets[0]->GetArpeggio());
    auto* lower = dynamic_cast<CArpeggioChunk*>(targets[1]->GetArpeggio());
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->GetBelow(), lower);
    EXPECT_EQ(upper->GetTop(), kArpeggioHead | 0x8006);
    EXPECT_EQ(map.FindObject(source.arpeggios[0]->GetId()), upper);
}

// Drops the top, the middle and the bottom in turn. Losing the middle is the hardest case, as both
// neighbours name it in their links.
TEST(ArpeggioChunkTest, ArpeggioTheLoadDropsLeavesNoLinkInTheChain)
{
    ArpeggioChain chain(3);
    ASSERT_TRUE(chain.arpeggios[0] && chain.arpeggios[1] && chain.arpeggios[2]);
    chain.score.grid.part->Relayout();
    // An event given an id nothing names goes with its arpeggio, while the
    // arpeggios above and below it stay.
    test::ExpectEachDroppedCleanly(chain.score.Save(), { { "vert", chain.events[0]->GetId() },
                                                         { "vert", chain.events[1]->GetId() },
                                                         { "vert", chain.events[2]->GetId() } });
}

TEST(ArpeggioChunkTest, ChainSavesByteForByteAndCraftedLinksFailTheLoad)
{
    ArpeggioChain chain(3);
    const std::vector<CArpeggioChunk*>& a = chain.arpeggios;
    ASSERT_TRUE(a[0] && a[1] && a[2]);
    chain.score.grid.part->Relayout();
    const std::vector<BYTE> saved = chain.score.Save();
    // The first load numbers the objects anew; the file saved then loads
    // and saves byte for byte.
    test::FakeScoreDocument firstDocument;
    CScore first;
    ASSERT_TRUE(test::ArcLoad(first, saved, &firstDocument));
    // The comparison starts from this second file, not from the first save, whose ids the load has
    // replaced.
    const std::vector<BYTE> file = test::SavedScoreBytes(first);
    // Declared before the score, so that the score, which was loaded with a pointer to it, is
    // destroyed first.
    test::FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(test::ArcLoad(loaded, file, &document));
    EXPECT_EQ(test::SavedScoreBytes(loaded), file);

    // Each arpeggio's links in its record: event id, above id, below id.
    auto links = [&](std::size_t row) {
        // Three ids of four bytes each, a missing neighbour being written as 0. The ids are those
        // of the live chain, so this pattern fits the bytes in saved and not those in file.
        return ByteBuilder()
            .U32(chain.events[row]->GetId())
            .U32(a[row]->GetAbove() != nullptr ? a[row]->GetAbove()->GetId() : 0)
            .U32(a[row]->GetBelow() != nullptr ? a[row]->GetBelow()->GetId() : 0)
            .Get();
    };
    // Slot 0 is the event, 1 the arpeggio above, 2 the one below. The bytes are taken by value, so
    // saved stays intact for the next case, and calls can be nested as long as each patches
    // another row: a patched record no longer matches the search.
    auto replaced = [&](std::vector<BYTE> bytes, std::size_t row, std::size_t slot, DWORD id) {
        const std::vector<BYTE> wanted = links(row);
        auto found = std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end());
        // An ASSERT cannot be used here, because it returns without a value and the lambda has to
        // return the bytes. The test below therefore guards the copy.
        EXPECT_NE(found, bytes.end());
        if (found != bytes.end()) {
            const std::vector<BYTE> value = ByteBuilder().U32(id).Get();
            std::copy(value.begin(), value.end(), found + static_cast<long>(4 * slot));
        }
        return bytes;
    };
    // A cycle that pairs up: the top's above is the bottom, the bottom's
    // below the top.
    const std::vector<BYTE> cycle = replaced(replaced(saved, 0, 1, a[2]->GetId()), 2, 2, a[0]->GetId());
    // Links that do not pair up: the middle names nothing below while the
    // bottom names it above.
    const std::vector<BYTE> unpaired = replaced(saved, 1, 2, 0);
    // A link to an object that is no arpeggio.
    const std::vector<BYTE> stranger = replaced(saved, 2, 1, chain.events[0]->GetId());
    // Each file goes into a score and a document of its own, so that nothing from one refused load
    // can affect the next.
    for (const std::vector<BYTE>* crafted : { &cycle, &unpaired, &stranger }) {
        test::FakeScoreDocument otherDocument;
        CScore refused;
        EXPECT_FALSE(test::ArcLoad(refused, *crafted, &otherDocument));
    }
}

} // namespace
} // namespace ov
