// The measure beyond its record: staff lines and parameters, the clefs and
// key signature in force, attaching to a column, copying layout, splitting,
// neighbours, and what goes with a measure that is destroyed.

#include "Score/Measures/Measure.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::MeasureGrid;

// The first number is what is asked for; the next three are the values stored for it and the last
// is how many lines show. They differ for two lines, which are stored as three with the middle one
// hidden.
struct StaffLinesCase {
    int lines;
    int lineCount;
    int bottom;
    int mask;
    int visible;
};

class MeasureLayoutTest : public testing::TestWithParam<StaffLinesCase> {};

TEST_P(MeasureLayoutTest, StaffLinesAreCentredOnTheMiddleStep)
{
    const StaffLinesCase& c = GetParam();
    CMeasure measure(1);
    // A hidden line is set beforehand to show that SetStaffLines replaces the old mask: bit 4 must
    // not survive in any case.
    measure.SetParamDirect(CMeasure::kHiddenLines, 0x10);
    measure.SetStaffLines(c.lines);
    EXPECT_EQ(measure.GetParam(CMeasure::kLineCount), c.lineCount);
    EXPECT_EQ(measure.GetParam(CMeasure::kBottomLine), c.bottom);
    EXPECT_EQ(measure.GetParam(CMeasure::kHiddenLines), c.mask);
    // The visible count is the stored count less the hidden lines. For two lines, mask 2 has bit 1
    // set, which hides the middle one of three and leaves 2.
    EXPECT_EQ(measure.GetVisibleLineCount(), c.visible);
}

// The bottom line moves by one step for each line more or less than five, which keeps the middle
// in place: five lines start at 0x8000, three at 0x8002, one at 0x8004 and six at 0x7FFF.
INSTANTIATE_TEST_SUITE_P(Lines, MeasureLayoutTest,
                         testing::Values(StaffLinesCase{ 1, 1, 0x8004, 0, 1 }, StaffLinesCase{ 2, 3, 0x8002, 2, 2 },
                                         StaffLinesCase{ 3, 3, 0x8002, 0, 3 }, StaffLinesCase{ 5, 5, 0x8000, 0, 5 },
                                         StaffLinesCase{ 6, 6, 0x7FFF, 0, 6 }),
                         [](const testing::TestParamInfo<StaffLinesCase>& info) {
                             // The line count becomes the name of the case, so two cases with the
                             // same number of lines would clash.
                             return std::to_string(info.param.lines);
                         });

TEST(MeasureLayoutTest, HiddenLinesCountOnlyWithinTheStaff)
{
    CMeasure measure(1);
    // Bit 5 is set but a staff of five lines has only bits 0 to 4, so just one line is taken off.
    measure.SetParamDirect(CMeasure::kHiddenLines, 0x21); // line 0 and line 5 of five
    EXPECT_EQ(measure.GetVisibleLineCount(), 4);
    // The highest bit makes the value negative as an int. It is still outside the staff, so
    // nothing is hidden.
    measure.SetParamDirect(CMeasure::kHiddenLines, static_cast<int>(0x80000000));
    EXPECT_EQ(measure.GetVisibleLineCount(), 5);
    // Reading at 7 or at -1 gives 0 instead of failing.
    EXPECT_EQ(measure.GetParam(7), 0);
    EXPECT_EQ(measure.GetParam(-1), 0);
}

TEST(MeasureLayoutTest, CopyLayoutScalesBetweenOssiaAndNormalStaves)
{
    MeasureGrid grid(1, 1);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    grid.grid->AddStaff(recorder, CStaff::kOssiaAbove, 0);
    // The rows are looked up only after the ossia staff is added. It goes in at row 0 and pushes
    // the normal staff down to row 1.
    CMeasure* ossia = grid.At(0, 0);
    CMeasure* normal = grid.At(1, 0);
    normal->SetStaffLines(4);
    normal->CopyLayoutTo(*ossia, recorder, false, false);
    // Towards an ossia staff the line spacing shrinks to three quarters and the space around it to
    // one quarter, with the fraction cut off: 609 gives 456.75 and so 456, and 2286 gives 571.5
    // and so 571.
    EXPECT_EQ(ossia->GetParam(CMeasure::kLineSpacing), 456);
    EXPECT_EQ(ossia->GetParam(CMeasure::kSpaceAbove), 571);
    EXPECT_EQ(ossia->GetParam(CMeasure::kSpaceBelow), 571);
    EXPECT_EQ(ossia->GetParam(CMeasure::kLineCount), 4);
    // The ossia measure gets the full values again, so that the way back is computed from these
    // and not from the results already cut off above.
    ossia->SetParamDirect(CMeasure::kLineSpacing, 609);
    ossia->SetParamDirect(CMeasure::kSpaceAbove, 2286);
    ossia->SetParamDirect(CMeasure::kSpaceBelow, 2286);
    ossia->SetStaffLines(1);
    ossia->CopyLayoutTo(*normal, recorder, false, true);
    // The way back uses the inverse factors: 609 x 4 / 3 is 812 and 2286 x 4 is 9144.
    EXPECT_EQ(normal->GetParam(CMeasure::kLineSpacing), 812);
    EXPECT_EQ(normal->GetParam(CMeasure::kSpaceAbove), 9144);
    EXPECT_EQ(normal->GetParam(CMeasure::kLineCount), 4) << "the lines are kept";
}

TEST(MeasureClefContextTest, TheClefInForceIsTheLastOneAtOrBeforeThePosition)
{
    CMeasure measure(1);
    CClefChunk start(2);
    // This clef is only referred to as the start clef and is not among the measure's chunks. The
    // lookup has to fall back on it when no clef in the list applies.
    measure.SetStartClef(&start);
    EXPECT_EQ(measure.GetClefAt(0x7000), &start) << "an empty list gives the start clef";
    auto* middle = new CClefChunk(3);
    middle->SetPositionDirect(0x4000);
    measure.AddChunk(*middle);
    // The text stands before the clef in position. At 0x3FFF it is the nearest chunk to the left,
    // so the lookup has to pass over chunks that are not clefs.
    auto* text = new CMeasureChunk(MakeKind("text"), 4);
    text->SetPositionDirect(0x3000);
    measure.AddChunk(*text);
    EXPECT_EQ(measure.GetClefAt(0x3FFF), &start) << "the clef after the position is not in force yet";
    EXPECT_EQ(measure.GetClefAt(0x4000), middle);
    // A start clef that is merely referred to does not count here, and the clef at 0x4000 is not
    // at the start, so there is nothing to find.
    EXPECT_EQ(measure.FindStartClefChunk(), nullptr);
    // Clearing the reference has to work on both sides: the clef also drops the measure from its
    // own list and keeps no pointer to it.
    measure.SetStartClef(nullptr);
    EXPECT_TRUE(start.GetStartMeasures().empty());
}

TEST(MeasureClefContextTest, ANewStartClefBecomesStartAndTheLastClefTheEnd)
{
    CMeasure measure(1);
    auto* middle = new CClefChunk(3);
    middle->SetPositionDirect(0x4000);
    measure.AddChunk(*middle);
    CClefChunk bass(9);
    bass.SetKindDirect(8);
    // The clef passed in is only a model. The measure gets a new chunk with id 5 that takes the
    // kind from it, and the model stays outside.
    CClefChunk* created = measure.CreateStartClef(bass, 5);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetClefKind(), 8);
    EXPECT_EQ(created->GetPosition(), 0);
    EXPECT_EQ(created->GetMeasure(), &measure);
    EXPECT_EQ(measure.GetStartClef(), created);
    // The existing clef becomes the end clef although it was added first, because position decides
    // and not the order in which the clefs arrived.
    EXPECT_EQ(measure.GetEndClef(), middle);
    EXPECT_EQ(measure.FindStartClefChunk(), created);
    // The links run both ways. A clef keeps separate lists of the measures it starts and those it
    // ends, and both must match what the measure reports.
    EXPECT_EQ(created->GetStartMeasures(), std::vector<CMeasure*>{ &measure });
    EXPECT_EQ(middle->GetEndMeasures(), std::vector<CMeasure*>{ &measure });
}

TEST(MeasureClefContextTest, ANewMeasureTakesTheEndClefAndKeyOfTheOneBefore)
{
    MeasureGrid grid(1, 1);
    CMeasure* first = grid.At(0, 0);
    CClefChunk treble(0);
    first->CreateStartClef(treble, grid.NewId());
    auto* change = new CClefChunk(grid.NewId());
    change->SetKindDirect(8);
    change->SetPositionDirect(0x4000);
    first->AddChunk(*change);
    // The change in the middle is made the end clef before the second column exists, since a new
    // measure takes its clefs from this when it is added.
    first->SetEndClef(change);
    auto* key = new CKeySignatureChunk(grid.NewId());
    key->SetKey(3, CKeySignatureChunk::kSharps, false);
    ASSERT_TRUE(first->SetKeySignature(*key));

    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    grid.grid->AddSystem(recorder, 1, false);
    CMeasure* second = grid.At(0, 1);
    EXPECT_EQ(second->GetStartClef(), change);
    // The new measure holds no clef of its own, so the clef it starts with is also the one it ends
    // with.
    EXPECT_EQ(second->GetEndClef(), change);
    EXPECT_EQ(second->GetKeySignature(), key);
    EXPECT_TRUE(first->StartsKeySignature());
    EXPECT_FALSE(second->StartsKeySignature());
    // Both measures share one key object, which lists them in order. Only the first starts it, and
    // the second is merely governed by it.
    EXPECT_EQ(key->GetMeasures(), (std::vector<CMeasure*>{ first, second }));

    // Each accidental takes one line spacing and half a spacing is added: 3 x 600 + 300 is 2100.
    // Passing true asks for the width even where the key does not start.
    EXPECT_EQ(first->GetKeySignatureWidth(600, false), 600 * 3 + 300);
    EXPECT_EQ(second->GetKeySignatureWidth(600, false), 0) << "the key does not start there";
    EXPECT_EQ(second->GetKeySignatureWidth(600, true), 600 * 3 + 300);
    EXPECT_EQ(first->GetStartClefWidth(600), 2100);
    EXPECT_EQ(second->GetStartClefWidth(600), 2100) << "clefs show in every system by default";
}

TEST(MeasureClefContextTest, ClefsInTheFirstSystemOnlyTakeNoRoomElsewhere)
{
    MeasureGrid grid(1, 2);
    // The test before this one makes no settings and gets the full width in both columns. With
    // these settings in place the second column's width drops to 0, although it has the same start
    // clef.
    grid.document.settings = std::make_unique<IPropertiesOwner>();
    grid.document.settings->BeginOptionDefinitions(false);
    grid.document.settings->DefineInt(8254, false, 1);
    CClefChunk treble(0);
    CClefChunk* clef = grid.At(0, 0)->CreateStartClef(treble, grid.NewId());
    grid.At(0, 1)->SetStartClef(clef);
    EXPECT_EQ(grid.At(0, 0)->GetStartClefWidth(600), 2100);
    EXPECT_EQ(grid.At(0, 1)->GetStartClefWidth(600), 0);
    EXPECT_EQ(CMeasure(9).GetStartClefWidth(600), 0) << "no start clef";
}

TEST(MeasureClefContextTest, AKeyChangeMakesRoomForTheNaturalsItNeeds)
{
    struct Case {
        int previousCount, previousKind, count, kind, width;
    };
    // The width is 100 for each sign plus 50. From 3 sharps to 1 there is 1 sharp and 2 naturals,
    // so 3 signs; from 3 sharps to 2 flats all 3 are cancelled and 2 added, so 5. Growing from 2
    // flats to 4 needs no naturals, dropping to none needs 2, and an unchanged key takes no room.
    for (const Case& c : { Case{ 3, CKeySignatureChunk::kSharps, 1, CKeySignatureChunk::kSharps, 100 * 3 + 50 },
                           Case{ 3, CKeySignatureChunk::kSharps, 2, CKeySignatureChunk::kFlats, 100 * 5 + 50 },
                           Case{ 2, CKeySignatureChunk::kFlats, 4, CKeySignatureChunk::kFlats, 100 * 4 + 50 },
                           Case{ 2, CKeySignatureChunk::kFlats, 0, 0, 100 * 2 + 50 },
                           Case{ 2, CKeySignatureChunk::kFlats, 2, CKeySignatureChunk::kFlats, 0 } }) {
        MeasureGrid grid(1, 2);
        auto* previous = new CKeySignatureChunk(grid.NewId());
        previous->SetKey(c.previousCount, c.previousKind, false);
        // The earlier key has to be in place first, because the width of the second one is worked
        // out against it.
        ASSERT_TRUE(grid.At(0, 0)->SetKeySignature(*previous));
        auto* key = new CKeySignatureChunk(grid.NewId());
        key->SetKey(c.count, c.kind, false);
        ASSERT_TRUE(grid.At(0, 1)->SetKeySignature(*key));
        EXPECT_EQ(grid.At(0, 1)->GetKeySignatureWidth(100, false), c.width) << c.previousCount << " " << c.count;
    }
}

TEST(MeasureLifecycleTest, TheLastMeasureOfAKeyTakesItAlong)
{
    // The measures are held by pointers so that the test decides which one is destroyed first.
    auto first = std::make_unique<CMeasure>(1);
    auto second = std::make_unique<CMeasure>(2);
    auto* key = new CKeySignatureChunk(3);
    ASSERT_TRUE(first->SetKeySignature(*key));
    // The second measure is only added to the measures the key governs. The key still starts in
    // the first one, which is responsible for it at this point.
    key->AddMeasure(*second);
    // The key must not be deleted here, because the second measure still points to it.
    // Responsibility passes to that measure instead.
    first.reset();
    ASSERT_EQ(second->GetKeySignature(), key) << "the key lives on in the measure it still governs";
    EXPECT_TRUE(second->StartsKeySignature()) << "and now starts there";
    EXPECT_EQ(key->GetMeasures(), std::vector<CMeasure*>{ second.get() });
    second.reset(); // deletes the key: the sanitizer build sees a leak otherwise
}

TEST(MeasureLifecycleTest, AClefThatGoesIsForgottenByTheMeasuresItGoverned)
{
    // This measure is declared outside the block so that it outlives both the clef and the measure
    // holding it.
    CMeasure later(2);
    {
        CMeasure measure(1);
        CClefChunk treble(0);
        CClefChunk* clef = measure.CreateStartClef(treble, 5);
        // Both references point to a clef owned by another measure. When the block ends that clef
        // is destroyed and has to reset them, or they would point to freed memory.
        later.SetStartClef(clef);
        later.SetEndClef(clef);
    }
    EXPECT_EQ(later.GetStartClef(), nullptr);
    EXPECT_EQ(later.GetEndClef(), nullptr);
}

TEST(MeasureLifecycleTest, RemovingAClefTakesItOutOfEveryContext)
{
    MeasureGrid grid(1, 2);
    CClefChunk treble(0);
    CClefChunk* clef = grid.At(0, 0)->CreateStartClef(treble, grid.NewId());
    grid.At(0, 1)->SetStartClef(clef);
    CScoreObjectList removed;
    grid.At(0, 0)->RemoveChunk(*clef, false, &removed);
    // The removed clef is handed back through the list and not destroyed, so it can still be
    // examined below and the test has to delete it itself.
    EXPECT_EQ(removed, CScoreObjectList{ clef });
    EXPECT_EQ(grid.At(0, 0)->GetStartClef(), nullptr);
    EXPECT_EQ(grid.At(0, 1)->GetStartClef(), nullptr);
    EXPECT_TRUE(clef->GetStartMeasures().empty());
    delete clef;
}

struct SplitCase {
    const char* name;
    int x; // layout units of a column 0x2000 wide with 0x400 insets
    // When this is false the call must change nothing: the positions stay as they were, the target
    // stays empty and the rectangle is kept.
    bool split;
    std::vector<int> kept; // positions left in the measure
    std::vector<int> moved; // positions in the target
};

class MeasureSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(MeasureSplitTest, ContentRightOfThePointMovesAndBothSidesAreRescaled)
{
    const SplitCase& c = GetParam();
    MeasureGrid grid(1, 2);
    for (int column : { 0, 1 }) {
        // Positions from 0 to 0x8000 cover only the part between the insets, 0x1800 units wide. A
        // point x is therefore at (x - 0x400) x 0x8000 / 0x1800; for x = 0xA00 that is a quarter
        // of the way, position 0x2000.
        grid.grid->GetSystem(column)->SetLeftInset(0x400);
        grid.grid->GetSystem(column)->SetRightInset(0x400);
    }
    CMeasure* measure = grid.At(0, 0);
    CMeasure* target = grid.At(0, 1);
    for (int position : { 0, 0x2000, 0x6000, 0x8000 }) {
        auto* chunk = new CMeasureChunk(MakeKind("text"), grid.NewId());
        chunk->SetPositionDirect(position);
        measure->AddChunk(*chunk);
    }
    measure->SetRecogRect(CRecogRect(100, 10, 900, 50, 2));
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    EXPECT_EQ(measure->SplitAt(c.x, *target, recorder), c.split);
    const auto positions = [](const CMeasure* held) {
        std::vector<int> found;
        for (const CScoreObject* chunk : held->GetChunks())
            found.push_back(static_cast<const CMeasureChunk*>(chunk)->GetPosition());
        return found;
    };
    // Each side is stretched to the full range again. With the cut at 0x2000 the chunk exactly on
    // it moves and becomes 0, 0x6000 becomes 0x4000 / 0x6000 of 0x8000, which is 0x5555, and
    // 0x8000 stays at the end.
    EXPECT_EQ(positions(measure), c.kept);
    EXPECT_EQ(positions(target), c.moved);
    if (!c.split) {
        EXPECT_EQ(measure->GetRecogRect(), CRecogRect(100, 10, 900, 50, 2));
        return;
    }
    // The rectangle is cut in proportion to the whole column including its insets, unlike the
    // positions. For x = 0x1000 that is half of 800, so the cut is at 500; for x = 0xA00 it is at
    // 350.
    const int cut = 100 + 800 * c.x / MeasureGrid::kColumnWidth;
    EXPECT_EQ(measure->GetRecogRect(), CRecogRect(100, 10, cut, 50, 2));
    EXPECT_EQ(target->GetRecogRect(), CRecogRect(cut, 10, 900, 50, 2));
}

// The content area runs from 0x400 to 0x1C00: its middle is x = 0x1000.
INSTANTIATE_TEST_SUITE_P(
    Points, MeasureSplitTest,
    testing::Values(SplitCase{ "Middle", 0x1000, true, { 0, 0x4000 }, { 0x4000, 0x8000 } },
                    SplitCase{ "Quarter", 0xA00, true, { 0 }, { 0, 0x5555, 0x8000 } },
                    SplitCase{ "LeftEdge", 0x400, false, { 0, 0x2000, 0x6000, 0x8000 }, {} },
                    SplitCase{ "RightEdge", 0x1C00, false, { 0, 0x2000, 0x6000, 0x8000 }, {} },
                    SplitCase{ "BeforeTheContent", 0x100, false, { 0, 0x2000, 0x6000, 0x8000 }, {} },
                    SplitCase{ "PastTheContent", 0x1F00, false, { 0, 0x2000, 0x6000, 0x8000 }, {} }),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(MeasureLoadLinkTest, ListedChunksJoinOnceAndTheKeyLearnsItsMeasure)
{
    CMeasure measure(6);
    // The record lists chunk 21 twice and also chunk 22, which names a different measure. Neither
    // the repetition nor the foreign chunk may end up in the measure.
    ASSERT_TRUE(test::ReadRecordBody(measure, MakeKind("meas"), 6, 586,
                                     test::GridRecords().Measure(4, 2, { 21, 20, 21, 22 }, 30, 5)));
    const auto clefNaming = [](DWORD id, DWORD measureId, int position) {
        auto* clef = new CClefChunk(id);
        EXPECT_TRUE(test::ReadRecordBody(*clef, MakeKind("clef"), id, 586,
                                         test::ByteBuilder().U32(measureId).U32(position).U8(1).U8(0).U8(0).Get()));
        return clef;
    };
    CClefChunk* late = clefNaming(20, 6, 0x6000);
    CClefChunk* early = clefNaming(21, 6, 0x1000);
    // This clef names measure 7 while measure 6 lists it. Both sides have to agree before a chunk
    // joins.
    CClefChunk* stranger = clefNaming(22, 7, 0);
    auto* key = new CKeySignatureChunk(30);
    CScoreObjectIdMap idMap{ { 20, late }, { 21, early }, { 22, stranger }, { 30, key }, { 6, &measure } };
    // The key is in the map but is not resolved itself, so the link back from the key to the
    // measure must come from the measure's own pass.
    for (CScoreObject* object : { static_cast<CScoreObject*>(&measure), static_cast<CScoreObject*>(late),
                                  static_cast<CScoreObject*>(early), static_cast<CScoreObject*>(stranger) })
        EXPECT_TRUE(object->ResolveReferences(idMap));
    std::vector<DWORD> listed;
    for (const CScoreObject* chunk : measure.GetChunks())
        listed.push_back(chunk->GetId());
    EXPECT_EQ(listed, (std::vector<DWORD>{ 21, 20 })) << "once each, in file order; not a chunk naming another measure";
    EXPECT_EQ(stranger->GetMeasure(), nullptr);
    EXPECT_EQ(late->GetMeasure(), &measure);
    EXPECT_EQ(measure.GetKeySignature(), key);
    EXPECT_TRUE(measure.StartsKeySignature());
    EXPECT_EQ(key->GetMeasures(), std::vector<CMeasure*>{ &measure });
    // Chunk 21 is at 0x1000 and chunk 20 at 0x6000, so file order and position order agree here
    // and sorting must leave them as they are.
    measure.SortChildren();
    listed.clear();
    for (const CScoreObject* chunk : measure.GetChunks())
        listed.push_back(chunk->GetId());
    EXPECT_EQ(listed, (std::vector<DWORD>{ 21, 20 }));
    // No measure took this clef, so none will delete it and the test has to.
    delete stranger;
}

TEST(MeasureNavigationTest, NeighboursRowsAndOssiaStaves)
{
    MeasureGrid grid(3, 2);
    COperationRecorder recorder(&grid.document, nullptr, &grid.document.idCounter);
    // Each new staff shifts the rows below it. The two inserted at row 1 move the second normal
    // staff from row 1 to row 3, which is why the staff below it goes in at row 4.
    grid.grid->AddStaff(recorder, CStaff::kOssiaAbove, 1);
    grid.grid->AddStaff(recorder, CStaff::kOssiaAbove, 1);
    grid.grid->AddStaff(recorder, CStaff::kOssiaBelow, 4);
    // Rows: normal, ossia above, ossia above, normal, ossia below, normal.
    CMeasure* middle = grid.At(3, 1);
    EXPECT_EQ(middle->GetOssiaCountAbove(), 2);
    EXPECT_EQ(middle->GetOssiaCountBelow(), 1);
    EXPECT_EQ(grid.At(0, 1)->GetOssiaCountBelow(), 0) << "ossia staves above the next staff";
    // A measure that is itself in an ossia staff has no such count and gives -1, so that it
    // differs from a normal staff with none above it, which would give 0.
    EXPECT_EQ(grid.At(1, 1)->GetOssiaCountAbove(), -1);
    EXPECT_EQ(middle->GetMeasureAbove(false), grid.At(2, 1));
    EXPECT_EQ(grid.At(0, 1)->GetMeasureAbove(false), nullptr);
    grid.At(2, 1)->SetPlaced(false);
    grid.At(1, 1)->SetPlaced(false);
    grid.At(0, 1)->SetPlaced(true);
    // With true, rows that are not placed are skipped. Rows 2 and 1 were just marked so, which
    // leaves row 0 as the nearest one above.
    EXPECT_EQ(middle->GetMeasureAbove(true), grid.At(0, 1));
    EXPECT_EQ(middle->GetIndexInRow(), 1);
    // A measure that belongs to no row gives -1 instead of a valid index.
    EXPECT_EQ(CMeasure(99).GetIndexInRow(), -1);
    CMeasure* first = nullptr;
    CMeasure* last = nullptr;
    // The grid has no ties, so the range is the measure alone. Both ends are still filled in and
    // not left null.
    middle->GetTieRange(first, last);
    EXPECT_EQ(first, middle);
    EXPECT_EQ(last, middle);
}

} // namespace
} // namespace ov
