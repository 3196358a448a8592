// The place of a vertical event: the room it keeps when dragged, its moves
// with proxies and arpeggio chain, merging and pasting columns.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Events/VisitingVe.h"
#include "Score/Chunks/VerticalEventTestSupport.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// In the test grid a column is 0x2000 layout units wide without insets and
// the line spacing 609: a head is 609 x 9 / 8 layout units, 2740 position
// units, and a column keeps g = 2740 + 685 from its neighbours.
constexpr int kHead = 2740;
constexpr int kGap = kHead + kHead / 4;

// Place and grace kind are set before the column enters the measure. The column then gets one test
// stem, so it has one voice from the start. The accidental room is stored on that stem, and one
// unit of it takes a quarter of a head, 685 position units.
CVerticalEventChunk* AddPositionEvent(test::MeasureGrid& grid, int row, int column, int position, int accidentals = 0,
                                      int grace = 0)
{
    auto* event = new CVerticalEventChunk(grid.NewId());
    event->SetPositionDirect(position);
    event->SetGraceKindDirect(grace);
    EXPECT_TRUE(grid.At(row, column)->AddChunk(*event));
    test::NoteStemTestChunk* stem = test::AddTestStem(*event, grid.NewId());
    stem->accidentalExtent = accidentals;
    return event;
}

TEST(VerticalEventChunkTest, HeadWidthOfNormalAndGraceColumns)
{
    test::MeasureGrid grid(1, 1);
    CVerticalEventChunk* event = AddPositionEvent(grid, 0, 0, 0x4000);
    // 609 x 9 / 8 is 685.125, cut to 685 layout units; with four position units to one layout unit
    // that makes 2740. A grace head is half as wide, 342 after cutting.
    EXPECT_EQ(event->GetHeadWidth(), 685);
    EXPECT_EQ(event->GetHeadWidthInPositions(), kHead);
    event->SetGraceKindDirect(CVerticalEventChunk::kAcciaccatura);
    EXPECT_EQ(event->GetHeadWidth(), 342);
    // Half of 2740 is 1370, whereas four times the cut 342 would be 1368, so the width in
    // positions must not be derived from the rounded grace width.
    EXPECT_EQ(event->GetHeadWidthInPositions(), kHead / 2);
}

TEST(VerticalEventChunkTest, ClampPositionTable)
{
    // Neighbours: the previous and next column (0 none) with their
    // accidental room, a clef (0 none); the dragged column at 0x4000.
    struct Case {
        const char* name;
        int previous;
        int next;
        int nextAccidentals;
        int ownAccidentals;
        int clef;
        std::vector<int> arpeggioRefuses;
        int proposed;
        // True just when the proposal comes back unchanged in out; with false, out still receives
        // the place to use instead.
        bool accepted;
        int out;
    };
    const int current = 0x4000;
    // The next column at 0x7000 (28672) sets the right limit at 28672 - 3425 = 25247, so 0x6800
    // (26624) is pulled back. Its four accidental units lower that limit by a head to 22507, which
    // stops 0x6000 (24576); two units of the dragged column raise the left limit from 7521 to
    // 8891. Between 0x3800 and 0x4800 the left limit 17761 exceeds the right one 15007, so the
    // column stays put. An arpeggio can refuse the proposal or the adjusted place, and either way
    // the current place is kept.
    const std::vector<Case> cases = {
        { "room on both sides", 0x1000, 0x7000, 0, 0, 0, {}, 0x4800, true, 0x4800 },
        { "onto the next column", 0x1000, 0x7000, 0, 0, 0, {}, 0x6800, false, 0x7000 - kGap },
        { "past the next column", 0x1000, 0x7000, 0, 0, 0, {}, 0x7800, false, 0x7000 - kGap },
        { "the next column's accidentals", 0x1000, 0x7000, 4, 0, 0, {}, 0x6000, false, 0x7000 - kGap - kHead },
        { "onto the previous column", 0x1000, 0x7000, 0, 0, 0, {}, 0x1800, false, 0x1000 + kGap },
        { "own accidentals on the left", 0x1000, 0x7000, 0, 2, 0, {}, 0x1000 + kGap, false,
          0x1000 + kGap + kHead / 2 },
        { "no room on either side, right", 0x3800, 0x4800, 0, 0, 0, {}, 0x4400, false, current },
        { "no room on either side, left", 0x3800, 0x4800, 0, 0, 0, {}, 0x3C00, false, current },
        { "a clef on the right", 0, 0x7800, 0, 0, 0x5000, {}, 0x5000, false, 0x5000 - kGap },
        { "a clef on the left", 0, 0x7800, 0, 0, 0x2000, {}, 0x2400, false, 0x2000 + kGap },
        { "the measure's start", 0, 0, 0, 0, 0, {}, 0, false, 1 },
        { "arpeggio refusing the proposal", 0x1000, 0x7000, 0, 0, 0, { 0x4800 }, 0x4800, false, current },
        { "arpeggio refusing the adjusted place", 0x1000, 0x7000, 0, 0, 0, { 0x7000 - kGap }, 0x7800, false,
          current },
        { "arpeggio accepting", 0x1000, 0x7000, 0, 0, 0, { 0x4000 }, 0x4800, true, 0x4800 },
    };
    for (const Case& c : cases) {
        test::MeasureGrid grid(1, 1);
        if (c.previous != 0)
            AddPositionEvent(grid, 0, 0, c.previous);
        if (c.next != 0)
            AddPositionEvent(grid, 0, 0, c.next, c.nextAccidentals);
        if (c.clef != 0) {
            auto* clef = new CClefChunk(grid.NewId());
            clef->SetPositionDirect(c.clef);
            ASSERT_TRUE(grid.At(0, 0)->AddChunk(*clef));
        }
        CVerticalEventChunk* event = AddPositionEvent(grid, 0, 0, current, c.ownAccidentals);
        if (!c.arpeggioRefuses.empty()) {
            auto* arpeggio = new test::ArpeggioTestChunk(grid.NewId());
            arpeggio->refused.insert(c.arpeggioRefuses.begin(), c.arpeggioRefuses.end());
            ASSERT_TRUE(event->SetArpeggio(arpeggio));
        }
        // No row expects -1, so a place left unwritten would be noticed.
        int out = -1;
        EXPECT_EQ(event->ClampPosition(c.proposed, out), c.accepted) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST(VerticalEventChunkTest, ADragStopsAtTheNeighbourAndTheProxiesFollow)
{
    // Two rows are needed: the column stands in the lower staff, and its proxy in the staff above
    // has to end up at the same place after a drag.
    test::MeasureGrid grid(2, 1);
    AddPositionEvent(grid, 1, 0, 0x7000);
    CVerticalEventChunk* event = AddPositionEvent(grid, 1, 0, 0x4000);
    CVisitingVe* proxy = event->GetVisiting(CVeBaseChunk::kStaffAbove);
    ASSERT_NE(proxy, nullptr);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    // x 0x1C00 of a 0x2000-wide measure is position 0x7000.
    event->MoveToPoint(CMeasureChunk::kHitAreaPosition, 0x1C00, 0, {}, recorder);
    // The neighbour stands exactly at the proposed place, so the drag ends one gap before it, at
    // 28672 - 3425 = 25247.
    EXPECT_EQ(event->GetPosition(), 0x7000 - kGap);
    EXPECT_EQ(proxy->GetPosition(), 0x7000 - kGap);
    event->MoveToPoint(CMeasureChunk::kHitAreaPosition, 0x800, 0, {}, recorder);
    EXPECT_EQ(event->GetPosition(), 0x2000);
    EXPECT_EQ(proxy->GetPosition(), 0x2000);
}

TEST(VerticalEventChunkTest, AnArpeggioMovesItsWholeChain)
{
    test::MeasureGrid grid(1, 1);
    CVerticalEventChunk* event = AddPositionEvent(grid, 0, 0, 0x4000);
    auto* arpeggio = new test::ArpeggioTestChunk(grid.NewId());
    ASSERT_TRUE(event->SetArpeggio(arpeggio));
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    event->MoveToPosition(recorder, 0x5000);
    // The test arpeggio notes the request without moving anything, which shows that MoveToPosition
    // hands the move over and leaves the column itself alone.
    EXPECT_EQ(arpeggio->moves, std::vector<int>{ 0x5000 });
    EXPECT_EQ(event->GetPosition(), 0x4000) << "the chain moves its columns";
    // This call moves the column itself although the arpeggio is still set; handing the request
    // over again would leave it at 0x4000.
    event->MoveWithProxies(recorder, 0x5000);
    EXPECT_EQ(event->GetPosition(), 0x5000);
}

TEST(VerticalEventChunkTest, CanMergeWithTable)
{
    struct Case {
        int firstVoices;
        int secondVoices;
        bool beamedTogether;
        bool result;
    };
    // A column has four voice slots, so the two counts may add up to four: 2 + 2 and 0 + 4 fit, 3
    // + 2 does not. A beam joining the two columns forbids the merge even though 1 + 1 voices
    // would fit.
    const Case cases[] = {
        { 1, 1, false, true }, { 2, 2, false, true }, { 3, 2, false, false }, { 0, 4, false, true },
        { 1, 1, true, false },
    };
    for (const Case& c : cases) {
        CVerticalEventChunk first(1);
        CVerticalEventChunk second(2);
        for (int voice = 0; voice < c.firstVoices; ++voice)
            test::AddTestStem(first, static_cast<DWORD>(10 + voice));
        for (int voice = 0; voice < c.secondVoices; ++voice)
            test::AddTestStem(second, static_cast<DWORD>(20 + voice));
        if (c.beamedTogether) {
            // Both stems name both columns, because the question is put from either side below and
            // must get the same answer.
            static_cast<test::NoteStemTestChunk*>(first.GetVoiceChunk(0))->beamColumns = { &first, &second };
            static_cast<test::NoteStemTestChunk*>(second.GetVoiceChunk(0))->beamColumns = { &first, &second };
        }
        EXPECT_EQ(first.CanMergeWith(second), c.result) << c.firstVoices << "+" << c.secondVoices;
        EXPECT_EQ(second.CanMergeWith(first), c.result) << c.secondVoices << "+" << c.firstVoices;
    }
}

// A source column with two voices, grace kind and two verses in a grid of
// its own.
struct PasteSource {
    // The grid member is built before this body runs although it is declared further down, so the
    // column can enter it here. AddPositionEvent brings the first voice, and the second is added
    // after it.
    PasteSource(int position, int grace)
    {
        event = AddPositionEvent(grid, 0, 0, position, 0, grace);
        test::AddTestStem(*event, grid.NewId());
        COperationRecorder recorder(nullptr, nullptr, nullptr);
        event->SetLyricText(recorder, 0, CString("la"), '-');
        event->SetLyricText(recorder, 1, CString("lu"), ' ');
    }
    test::MeasureGrid grid{ 1, 1 };
    CVerticalEventChunk* event = nullptr;
};

TEST(VerticalEventChunkTest, PasteCarriesTheOffsetIntoLaterSystems)
{
    struct Case {
        int offset;
        int column; // -1: nothing pasted
        int position;
    };
    // The source's 0x2000 plus the offset is counted in measures 0x8000 long. 0x8000 itself still
    // belongs to the measure, and anything above carries on: offset 0xF000 gives 0x11000, less two
    // measures 0x1000 in column 2. Offset 0x17000 gives 0x19000, past the third measure's end at
    // 0x18000, so nothing is pasted.
    const Case cases[] = {
        { 0x1000, 0, 0x3000 }, { 0x6000, 0, 0x8000 }, { 0x7000, 1, 0x1000 }, { 0xF000, 2, 0x1000 },
        { 0x16000, 2, 0x8000 }, { 0x17000, -1, 0 },
    };
    for (const Case& c : cases) {
        PasteSource source(0x2000, CVerticalEventChunk::kAppoggiatura);
        test::MeasureGrid target(1, 3);
        COperationRecorder recorder(&target.document, nullptr, &target.document.idCounter);
        CPasteAssociationsMap map;
        source.event->Paste(*target.At(0, 0), recorder, map, nullptr, c.offset);
        // The map leads from the source's id to its copy. Without a copy the lookup gives null and
        // so does the cast, which is what the -1 row expects.
        auto* copy = dynamic_cast<CVerticalEventChunk*>(map.FindObject(source.event->GetId()));
        if (c.column < 0) {
            EXPECT_EQ(copy, nullptr) << c.offset;
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(target.At(0, column)->CountVerticalEvents(), 0);
            continue;
        }
        ASSERT_NE(copy, nullptr) << c.offset;
        EXPECT_EQ(copy->GetMeasure(), target.At(0, c.column)) << c.offset;
        EXPECT_EQ(copy->GetPosition(), c.position) << c.offset;
        EXPECT_EQ(copy->GetGraceKind(), CVerticalEventChunk::kAppoggiatura);
        EXPECT_EQ(copy->CountVoices(false), 2);
        EXPECT_EQ(copy->GetLyrics(), source.event->GetLyrics());
        EXPECT_NE(map.FindObject(source.event->GetVoiceChunk(1)->GetId()), nullptr);
    }
}

TEST(VerticalEventChunkTest, APastedColumnMergesIntoANearColumn)
{
    // What stands in the target at 0x4000 and where the two-voice copy
    // lands; what is left afterwards.
    struct Case {
        const char* name;
        int targetGrace;
        int sourceGrace;
        int landing;
        bool tied;
        bool beamed;
        int targetVoices;
        int eventsAfter;
        int standingVoicesAfter;
    };
    // The copy merges when it lands less than one head width from the standing column: 2739 away
    // it does, 2740 away it does not. Both must be grace or both normal, though the grace kinds
    // may differ (1 and 2). A tie or beam on the source keeps it apart. With three voices
    // standing, one of the two copied voices takes the last slot and the other stays in a column
    // of its own, hence two events and four standing voices.
    const Case cases[] = {
        { "near, same grace-ness", 0, 0, 0x4000 + kHead - 1, false, false, 1, 1, 3 },
        { "both grace", 1, 2, 0x4000 - 100, false, false, 1, 1, 3 },
        { "one head width away", 0, 0, 0x4000 + kHead, false, false, 1, 2, 1 },
        { "grace into normal", 0, 1, 0x4000, false, false, 1, 2, 1 },
        { "tied source", 0, 0, 0x4000, true, false, 1, 2, 1 },
        { "beamed source", 0, 0, 0x4000, false, true, 1, 2, 1 },
        { "room for one voice only", 0, 0, 0x4000, false, false, 3, 2, 4 },
    };
    for (const Case& c : cases) {
        test::MeasureGrid target(1, 1);
        CVerticalEventChunk* standing = AddPositionEvent(target, 0, 0, 0x4000, 0, c.targetGrace);
        // Starts at 1 because AddPositionEvent has already added the first voice.
        for (int voice = 1; voice < c.targetVoices; ++voice)
            test::AddTestStem(*standing, target.NewId());
        PasteSource source(0x1000, c.sourceGrace);
        auto* stem = static_cast<test::NoteStemTestChunk*>(source.event->GetVoiceChunk(0));
        stem->tied = c.tied;
        if (c.beamed)
            stem->beamColumns = { source.event };
        COperationRecorder recorder(&target.document, nullptr, &target.document.idCounter);
        CPasteAssociationsMap map;
        source.event->Paste(*target.At(0, 0), recorder, map, nullptr, c.landing - 0x1000);
        EXPECT_EQ(target.At(0, 0)->CountVerticalEvents(), c.eventsAfter) << c.name;
        EXPECT_EQ(standing->CountVoices(false), c.standingVoicesAfter) << c.name;
        // A column merged away completely has no entry in the map; one that remains has, even when
        // one of its voices went to the standing column.
        EXPECT_EQ(map.FindObject(source.event->GetId()) != nullptr, c.eventsAfter == 2) << c.name;
    }
}

TEST(VerticalEventChunkTest, NothingIsPastedBetweenTablatureAndOtherStaves)
{
    PasteSource source(0x2000, 0);
    test::MeasureGrid target(1, 1);
    auto* clef = new CClefChunk(target.NewId());
    clef->SetKindDirect(CClefChunk::kTablature);
    ASSERT_TRUE(target.At(0, 0)->AddChunk(*clef));
    // The new clef has to be linked before the staff counts as tablature. The assertion that
    // follows secures this, as an empty target would otherwise say nothing about the refusal.
    target.grid->GetStaff(0)->RelinkClefs();
    ASSERT_TRUE(target.grid->GetStaff(0)->IsTablature());
    COperationRecorder recorder(&target.document, nullptr, &target.document.idCounter);
    CPasteAssociationsMap map;
    source.event->Paste(*target.At(0, 0), recorder, map, nullptr, 0);
    EXPECT_EQ(target.At(0, 0)->CountVerticalEvents(), 0);
    EXPECT_EQ(map.FindObject(source.event->GetId()), nullptr);
}

TEST(VerticalEventChunkTest, InsertPlacesANewEmptyColumn)
{
    test::MeasureGrid grid(1, 1);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    const LONG before = grid.document.idCounter;
    CVerticalEventChunk* event = CVerticalEventChunk::Insert(recorder, *grid.At(0, 0), 0x2400);
    ASSERT_NE(event, nullptr);
    // The column takes the next number of the document's counter, which is why the recorder is
    // given that counter here.
    EXPECT_EQ(event->GetId(), static_cast<DWORD>(before + 1));
    EXPECT_EQ(event->GetPosition(), 0x2400);
    EXPECT_EQ(event->GetMeasure(), grid.At(0, 0));
    EXPECT_FALSE(event->HasContent());
}

TEST(VerticalEventChunkTest, WalkingTable)
{
    test::MeasureGrid grid(1, 3);
    // Measure 0: a grace column and a main one; measure 1 none; measure 2:
    // a grace column and a main one.
    CVerticalEventChunk* e0 = AddPositionEvent(grid, 0, 0, 0x1000, 0, 1);
    CVerticalEventChunk* e1 = AddPositionEvent(grid, 0, 0, 0x3000);
    CVerticalEventChunk* e2 = AddPositionEvent(grid, 0, 2, 0x1000, 0, 2);
    CVerticalEventChunk* e3 = AddPositionEvent(grid, 0, 2, 0x3000);
    struct Case {
        CVerticalEventChunk* from;
        bool next;
        bool withinMeasure;
        bool skipGrace;
        CVerticalEventChunk* result;
    };
    // Without withinMeasure the walk crosses the empty measure 1: from e1 it reaches e2, or e3
    // when grace columns are skipped. Within its measure, e3 has just the grace column e2 before
    // it, so skipping grace gives null. Going back from e1 does the same, since e0 is a grace
    // column and the first of the score.
    const Case cases[] = {
        { e0, true, true, false, e1 },   { e1, true, true, false, nullptr }, { e1, true, false, false, e2 },
        { e1, true, false, true, e3 },   { e3, true, false, false, nullptr }, { e3, false, true, false, e2 },
        { e3, false, true, true, nullptr }, { e3, false, false, true, e1 },  { e2, false, false, false, e1 },
        { e1, false, false, true, nullptr },
    };
    for (const Case& c : cases) {
        CVerticalEventChunk* found =
            c.next ? c.from->GetNext(c.withinMeasure, c.skipGrace) : c.from->GetPrev(c.withinMeasure, c.skipGrace);
        EXPECT_EQ(found, c.result) << c.from->GetId() << (c.next ? " next" : " prev") << c.withinMeasure
                                   << c.skipGrace;
    }
}

TEST(VerticalEventChunkTest, SetVoiceSlotTable)
{
    struct Case {
        int slot;
        int oldSlot;
        bool result;
        std::vector<DWORD> after; // ids per slot
    };
    // Before each call the slots hold the ids 1, 0, 3, 0, and voice 1 is the one to move. A taken
    // slot swaps the two voices, a free one leaves the old slot empty, and the voice's own slot
    // succeeds without a change. The call is refused and changes nothing when the old slot is not
    // where the voice stands (2 or -1) or the new slot is 4, past the last one.
    const Case cases[] = {
        { 2, 0, true, { 3, 0, 1, 0 } }, { 3, 0, true, { 0, 0, 3, 1 } }, { 0, 0, true, { 1, 0, 3, 0 } },
        { 1, 2, false, { 1, 0, 3, 0 } }, { 4, 0, false, { 1, 0, 3, 0 } }, { 1, -1, false, { 1, 0, 3, 0 } },
    };
    for (const Case& c : cases) {
        CVerticalEventChunk event(100);
        for (int slot : { 0, 2 }) {
            int at = slot;
            ASSERT_TRUE(event.AddVoice(*new test::NoteStemTestChunk(static_cast<DWORD>(slot + 1), {}), at));
        }
        EXPECT_EQ(event.SetVoiceSlot(*event.GetVoiceChunk(0), c.slot, c.oldSlot), c.result) << c.slot;
        std::vector<DWORD> ids;
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot)
            ids.push_back(event.GetVoiceChunk(slot) != nullptr ? event.GetVoiceChunk(slot)->GetId() : 0);
        EXPECT_EQ(ids, c.after) << c.slot << " " << c.oldSlot;
    }
}

TEST(VerticalEventChunkTest, AnEmptyColumnRemovesItselfAndDeletionTakesTheProxiesAlong)
{
    test::MeasureGrid grid(2, 1);
    CVerticalEventChunk* full = AddPositionEvent(grid, 1, 0, 0x2000);
    auto* empty = new CVerticalEventChunk(grid.NewId());
    ASSERT_TRUE(grid.At(1, 0)->AddChunk(*empty));
    // A column with a voice is kept and reports false, while the one without voices goes, so one
    // event is left in the measure.
    EXPECT_FALSE(full->RemoveIfEmpty());
    EXPECT_TRUE(empty->RemoveIfEmpty());
    EXPECT_EQ(grid.At(1, 0)->CountVerticalEvents(), 1);

    ASSERT_NE(full->GetVisiting(CVeBaseChunk::kStaffAbove), nullptr);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    EXPECT_TRUE(full->Delete(recorder));
    EXPECT_EQ(grid.At(1, 0)->GetChunks().size(), 0u);
    // The upper staff held nothing but proxies, so its empty list shows that those of both removed
    // columns are gone.
    EXPECT_EQ(grid.At(0, 0)->GetChunks().size(), 0u);
}

} // namespace
} // namespace ov
