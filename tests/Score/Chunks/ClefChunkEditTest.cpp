// Clefs in a staff: the measures a clef governs from position 0 and from
// inside a measure, the clef lists in column order, dragging with its gap to
// the neighbours, recorded insertion, kind, tuning and deletion with undo,
// pasting, and the clef's box and handle.

#include "Score/Chunks/ClefChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFWriter.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/Staves/Staff.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

using test::MeasureGrid;

// 5/4 of 9/8 of the default line spacing (609) in position units of a
// 0x2000-wide column: 685 x 4 = 2740, plus a quarter.
constexpr int kClefEditGap = 3425;

// One staff of four measures whose first opens with a treble clef; the
// score is the document's, so recorded edits find their targets.
class ClefChunkEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.document.score = &grid.score;
        history.SetDocument(&grid.document);
        // Inserted without history, so the opening clef is part of the starting state and cannot
        // be undone by a test.
        treble = CClefChunk::Insert(direct, *Measure(0), 0, grid.NewId());
        ASSERT_NE(treble, nullptr);
    }

    CMeasure* Measure(int column) const { return grid.At(0, column); }

    CClefChunk* AddClef(int column, int position, int kind)
    {
        CClefChunk* clef = CClefChunk::Insert(direct, *Measure(column), position, grid.NewId());
        EXPECT_NE(clef, nullptr);
        // The failed expectation above does not end the helper, so the null result is returned
        // before it is used.
        if (clef == nullptr)
            return nullptr;
        clef->SetKind(&direct, kind);
        // The start and end clefs of the measures depend on the kinds and positions in the staff.
        // Relinking here gives the tests current links as soon as the clef is returned.
        grid.grid->GetStaff(0)->RelinkClefs();
        return clef;
    }

    // The kinds of the start and end clef of every measure (0 for none).
    std::vector<std::pair<int, int>> ClefKinds() const
    {
        std::vector<std::pair<int, int>> kinds;
        const auto kind = [](const CClefChunk* clef) { return clef != nullptr ? clef->GetClefKind() : 0; };
        for (int column = 0; column < 4; ++column)
            kinds.emplace_back(kind(Measure(column)->GetStartClef()), kind(Measure(column)->GetEndClef()));
        return kinds;
    }

    // The whole score as saved bytes. Comparing two of these also catches changes that the single
    // checks of a test do not look at.
    std::vector<BYTE> Saved()
    {
        return test::SavedScoreBytes(grid.score);
    }

    // The pools outlive the clefs that hold records of them.
    CChunkBoxPool boxes;
    CChunkHitAreaPool hitAreas;
    MeasureGrid grid{ 1, 4 };
    // Without a history, edits through this recorder take effect but leave no undo step. The tests
    // use it for setup and the other recorder for what they undo.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationHistory history;
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
    CClefChunk* treble = nullptr;
};

using ClefKindPairs = std::vector<std::pair<int, int>>;

TEST_F(ClefChunkEditTest, AClefAtZeroAndAClefInsideAMeasureGovernTheirMeasures)
{
    EXPECT_EQ(ClefKinds(), (ClefKindPairs{ { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }));

    // A bass clef at 0 of measure 2 starts measures 2 and 3.
    CClefChunk* bass = AddClef(2, 0, CClefChunk::kBass);
    EXPECT_EQ(ClefKinds(), (ClefKindPairs{ { 1, 1 }, { 1, 1 }, { 2, 2 }, { 2, 2 } }));
    // An alto clef in the middle of measure 1 ends it; measure 1 starts with
    // the treble clef before it.
    CClefChunk* alto = AddClef(1, 0x4000, CClefChunk::kAlto);
    // Measure 1 reads { 1, 4 }: treble still governs its start and alto its end. The bass clef at
    // 0 of measure 2 takes over there, so alto carries no further.
    EXPECT_EQ(ClefKinds(), (ClefKindPairs{ { 1, 1 }, { 1, 4 }, { 2, 2 }, { 2, 2 } }));
    EXPECT_EQ(treble->GetStartMeasures(), (std::vector<CMeasure*>{ Measure(0), Measure(1) }));
    // The treble clef starts measure 1 but no longer ends it, so a clef's start and end lists can
    // differ in length.
    EXPECT_EQ(treble->GetEndMeasures(), std::vector<CMeasure*>{ Measure(0) });
    EXPECT_TRUE(alto->GetStartMeasures().empty());
    EXPECT_EQ(alto->GetEndMeasures(), std::vector<CMeasure*>{ Measure(1) });
    EXPECT_EQ(bass->GetStartMeasures(), (std::vector<CMeasure*>{ Measure(2), Measure(3) }));

    // Without the bass clef the alto clef starts the measures after it.
    ASSERT_TRUE(bass->Delete(direct));
    // With the bass clef gone, alto starts and ends measures 2 and 3, while measure 1 keeps treble
    // at its start because the alto clef stands inside it.
    EXPECT_EQ(ClefKinds(), (ClefKindPairs{ { 1, 1 }, { 1, 4 }, { 4, 4 }, { 4, 4 } }));
    EXPECT_EQ(alto->GetStartMeasures(), (std::vector<CMeasure*>{ Measure(2), Measure(3) }));
    EXPECT_EQ(alto->GetEndMeasures(), (std::vector<CMeasure*>{ Measure(1), Measure(2), Measure(3) }))
        << "the lists stay in column order whatever order the measures join in";
}

TEST_F(ClefChunkEditTest, AClefThatIsAttachedAgainStartsWithoutItsLinks)
{
    CClefChunk* alto = AddClef(1, 0, CClefChunk::kAlto);
    ASSERT_EQ(alto->GetStartMeasures().size(), 3u);
    // The clef moves from measure 1 to measure 3 without being removed first. Links left from the
    // old place would make measures 1 and 2 go on naming it as their start clef.
    alto->AttachToMeasure(*Measure(3));
    for (int column = 1; column < 3; ++column)
        EXPECT_NE(Measure(column)->GetStartClef(), alto) << column;
    EXPECT_EQ(alto->GetStartMeasures(), std::vector<CMeasure*>{ Measure(3) }) << "the staff relinks at once";
    grid.grid->GetStaff(0)->RelinkClefs();
    EXPECT_EQ(ClefKinds(), (ClefKindPairs{ { 1, 1 }, { 1, 1 }, { 1, 1 }, { 4, 4 } }));
}

TEST_F(ClefChunkEditTest, ADraggedClefKeepsItsGapAndNeverLandsOnZero)
{
    auto* event = new CVerticalEventChunk(grid.NewId());
    // The events at 0x2000 and 0x7000 enclose the clef at 0x4000. With the gap of 3425 it may
    // stand from 11617 (8192 + 3425) to 25247 (28672 - 3425).
    event->SetPositionDirect(0x2000);
    ASSERT_TRUE(Measure(1)->AddChunk(*event));
    CClefChunk* clef = AddClef(1, 0x4000, CClefChunk::kBass);
    auto* later = new CVerticalEventChunk(grid.NewId());
    later->SetPositionDirect(0x7000);
    ASSERT_TRUE(Measure(1)->AddChunk(*later));

    struct Case {
        int proposed;
        bool allowed;
        int corrected;
    };
    // The rows try both limits exactly and one unit beyond them. A refused position comes back as
    // the nearest limit, and a proposed 0 is corrected to the lower limit as well, because the
    // event stands in between.
    for (const Case& c : { Case{ 0x4000, true, 0 }, Case{ 0x2000 + kClefEditGap, true, 0 },
                           Case{ 0x2000 + kClefEditGap - 1, false, 0x2000 + kClefEditGap },
                           Case{ 0, false, 0x2000 + kClefEditGap }, Case{ 0x7000 - kClefEditGap, true, 0 },
                           Case{ 0x7000 - kClefEditGap + 1, false, 0x7000 - kClefEditGap } }) {
        int corrected = 0;
        EXPECT_EQ(clef->ClampPosition(c.proposed, corrected), c.allowed) << std::hex << c.proposed;
        // The corrected position has a meaning only after a refusal, so it is not compared for
        // positions that are allowed.
        if (!c.allowed) {
            EXPECT_EQ(corrected, c.corrected) << std::hex << c.proposed;
        }
    }

    // Dragged left past the measure's start: the event before it stops it.
    clef->MoveToPoint(CMeasureChunk::kHitAreaPosition, -500, 0, {}, direct);
    EXPECT_EQ(clef->GetPosition(), 0x2000 + kClefEditGap);
    // Without the event it would land on 0 and becomes 1 instead.
    ASSERT_TRUE(event->Delete(direct));
    // With no neighbour to the left, the start of the measure is the limit. Position 0 would make
    // the clef govern the measure from its start, so a drag stops at 1.
    clef->MoveToPoint(CMeasureChunk::kHitAreaPosition, -500, 0, {}, direct);
    EXPECT_EQ(clef->GetPosition(), 1);
    EXPECT_EQ(Measure(1)->GetStartClef(), treble) << "the clef did not become the measure's start clef";
    EXPECT_EQ(Measure(1)->GetEndClef(), clef);
    // A clef that stands at 0 may stay there.
    ASSERT_TRUE(treble->MoveToPosition(direct, 0));
    EXPECT_EQ(treble->GetPosition(), 0);
}

TEST_F(ClefChunkEditTest, DeletingATablatureClefAndUndoingItRestoresEverything)
{
    CClefChunk* tab = AddClef(2, 0, CClefChunk::kTablature);
    const DWORD id = tab->GetId();
    // The strings get 40, 45 and 50. Different pitches show after the undo that the values and
    // their order both came back.
    for (int string = 0; string < 3; ++string)
        tab->SetStringPitchDirect(string, 40 + 5 * string);
    tab->SetHiddenState(true);
    const std::vector<BYTE> before = Saved();

    // Deleting with the recorder outside a Begin and End pair still makes exactly one undo step,
    // as the count below confirms.
    ASSERT_TRUE(tab->Delete(recorder));
    EXPECT_EQ(Measure(2)->FindChunk(id), nullptr);
    EXPECT_EQ(ClefKinds(), (ClefKindPairs{ { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }));
    ASSERT_EQ(history.GetUndoCount(), 1);
    const std::vector<BYTE> after = Saved();

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Saved(), before);
    // The clef is looked up again by its id, since the pointer from before the deletion can no
    // longer be relied on.
    auto* restored = dynamic_cast<CClefChunk*>(Measure(2)->FindChunk(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetClefKind(), CClefChunk::kTablature);
    EXPECT_TRUE(restored->IsHidden());
    EXPECT_EQ(restored->GetStringPitches(), (std::vector<int>{ 40, 45, 50 }));
    EXPECT_EQ(ClefKinds(), (ClefKindPairs{ { 1, 1 }, { 1, 1 }, { 11, 11 }, { 11, 11 } }));

    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Saved(), after);
}

TEST_F(ClefChunkEditTest, RecordedKindAndTuningUndoToTheFormerClef)
{
    CClefChunk* clef = AddClef(1, 0, CClefChunk::kTreble);
    const std::vector<BYTE> before = Saved();
    // Kind and tuning are recorded between one Begin and End, so a single undo takes back both.
    recorder.Begin(44071);
    clef->SetKind(&recorder, CClefChunk::kTablature);
    // The clef has no strings yet. Setting string 3 extends the list to four entries and fills the
    // ones before it with 0.
    clef->SetTabStringPitch(&recorder, 3, 60);
    recorder.End();
    EXPECT_EQ(clef->GetStringPitches(), (std::vector<int>{ 0, 0, 0, 60 }));
    EXPECT_EQ(ClefKinds(), (ClefKindPairs{ { 1, 1 }, { 11, 11 }, { 11, 11 }, { 11, 11 } }))
        << "a recorded kind change relinks the staff";

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_TRUE(clef->GetStringPitches().empty()) << "the strings the store added go again";
    EXPECT_EQ(clef->GetClefKind(), CClefChunk::kTreble);
    EXPECT_EQ(Saved(), before);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(clef->GetStringPitches(), (std::vector<int>{ 0, 0, 0, 60 }));

    // A recorded insertion, undone and redone under the same id.
    recorder.Begin(44071);
    // The id comes from the recorder and is kept for the lookups below: undo must remove the chunk
    // with this id, and redo must bring it back under the same one.
    CClefChunk* inserted = CClefChunk::Insert(recorder, *Measure(3), 0x2000, recorder.NewId());
    recorder.End();
    ASSERT_NE(inserted, nullptr);
    const DWORD id = inserted->GetId();
    EXPECT_EQ(inserted->GetClefKind(), CClefChunk::kTreble);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Measure(3)->FindChunk(id), nullptr);
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    ASSERT_NE(Measure(3)->FindChunk(id), nullptr);
    EXPECT_EQ(static_cast<CMeasureChunk*>(Measure(3)->FindChunk(id))->GetPosition(), 0x2000);
}

TEST_F(ClefChunkEditTest, AKindChangeUndoesByteForByteAndAKindOutsideTheTablesIsRefused)
{
    CClefChunk* clef = AddClef(1, 0, CClefChunk::kTreble);
    struct Case {
        int kind;
        bool applies;
    };
    // Valid kinds run from 1 to kKindCount inclusive. The refused rows are the values just outside
    // both ends, a negative one and 255.
    const Case cases[] = { { CClefChunk::kBass, true }, { CClefChunk::kKindCount, true }, { 0, false },
                           { CClefChunk::kKindCount + 1, false }, { -1, false }, { 255, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<BYTE> before = Saved();
        recorder.Begin(44070);
        clef->SetKind(&recorder, c.kind);
        recorder.End();
        EXPECT_EQ(clef->GetClefKind(), c.applies ? c.kind : CClefChunk::kTreble);
        // A refused kind records nothing, so an otherwise empty Begin and End pair must not leave
        // a step. Rows that apply are undone below, which keeps the history clear for the next
        // row.
        ASSERT_EQ(history.CanUndo(), c.applies);
        test::ExpectScoreReloads(grid.score, "after the change");
        if (c.applies) {
            ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        }
        // This holds for both outcomes: an applied change has been undone by now, and a refused
        // one must not have touched the score.
        EXPECT_EQ(Saved(), before);

        clef->SetKind(&direct, c.kind);
        EXPECT_EQ(clef->GetClefKind(), c.applies ? c.kind : CClefChunk::kTreble) << "applied directly";
        // Goes back to treble, because the next row expects that kind if its own is refused.
        clef->SetKind(&direct, CClefChunk::kTreble);
    }
}

TEST_F(ClefChunkEditTest, PasteFollowsTheOptionsAndCarriesIntoTheNextMeasures)
{
    // The clef stands at 0x6000, so pasting with an offset of 0x4000 gives 0xA000. That is 0x2000
    // past the end of a measure 0x8000 long, and the copy lands at 0x2000 of the next one.
    CClefChunk* source = AddClef(0, 0x6000, CClefChunk::kTablature);
    source->SetStringPitchDirect(0, 38);
    struct Case {
        const char* name;
        std::unique_ptr<SPasteOptions> options;
        bool pasted;
    };
    const auto make = [](BYTE insert, BYTE timeSignatures, BYTE wholeColumns) {
        auto options = std::make_unique<SPasteOptions>();
        options->insert = insert;
        options->timeSignatures = timeSignatures;
        options->wholeColumns = wholeColumns;
        return options;
    };
    // Without options the clef is pasted. With options it needs whole columns, or inserted bars
    // together with time signatures; inserted bars alone are not enough.
    Case cases[] = {
        { "no options", nullptr, true },
        { "plain options", make(0, 0, 0), false },
        { "whole columns", make(0, 0, 1), true },
        { "inserted bars", make(1, 0, 0), false },
        { "inserted bars with time signatures", make(1, 1, 0), true },
    };
    for (Case& c : cases) {
        CPasteAssociationsMap map;
        const std::size_t chunks = Measure(2)->GetChunks().size();
        source->Paste(*Measure(1), direct, map, c.options.get(), 0x4000);
        // The map links the source's id to its copy, so finding nothing there means that the paste
        // was refused.
        auto* copy = dynamic_cast<CClefChunk*>(map.FindObject(source->GetId()));
        EXPECT_EQ(copy != nullptr, c.pasted) << c.name;
        if (copy == nullptr)
            continue;
        EXPECT_EQ(copy->GetMeasure(), Measure(2)) << c.name;
        EXPECT_EQ(copy->GetPosition(), 0x2000) << c.name;
        EXPECT_EQ(copy->GetClefKind(), CClefChunk::kTablature) << c.name;
        EXPECT_EQ(copy->GetStringPitches(), std::vector<int>{ 38 }) << c.name;
        EXPECT_EQ(Measure(2)->GetChunks().size(), chunks + 1) << c.name;
        // The copy is removed so that the next row starts from the same measure.
        ASSERT_TRUE(copy->Delete(direct));
    }
    // Beyond the last measure of the staff the paste is dropped.
    CPasteAssociationsMap map;
    // The same overflow from measure 3 would need a fifth measure, which the staff does not have.
    source->Paste(*Measure(3), direct, map, nullptr, 0x4000);
    EXPECT_EQ(map.FindObject(source->GetId()), nullptr);
}

TEST_F(ClefChunkEditTest, TheClefRegistersABoxAndInsideALineAHandle)
{
    CClefChunk* clef = AddClef(1, 0x4000, CClefChunk::kBass);
    std::vector<int> rowBoxes;
    // Inside a line: reduced, at the clef's place in its measure.
    clef->RegisterBoxes(boxes, 100, 600, 0, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 1u);
    const CChunkBox& inLine = boxes.GetRecord(rowBoxes.back());
    // The clef's position 0x4000 is half of the measure length 0x8000, so it is drawn half a
    // column to the right of the measure's left edge at 100.
    const int x = 100 + MeasureGrid::kColumnWidth / 2;
    // Inside a line the box is 1050 wide, half of the 2100 it gets at a line start. Its height is
    // the same in both places.
    EXPECT_EQ(inLine.GetRect(), CRect(x, 0x87FFF00, x + 1050, 0x8800900));
    EXPECT_EQ(inLine.GetAnchor(), x);
    std::vector<int> rowHitAreas;
    clef->RegisterHitAreas(hitAreas, rowHitAreas, &boxes.GetRecord(rowBoxes.back()));
    ASSERT_EQ(rowHitAreas.size(), 1u);
    const CChunkHitArea& handle = hitAreas.GetRecord(rowHitAreas.front());
    EXPECT_EQ(handle.GetKey(), (CHitAreaKey{ clef->GetId(), 2, CMeasureChunk::kHitAreaPosition }));
    EXPECT_EQ(handle.GetX(), x);
    // The box runs from 0x87FFF00 to 0x8800900 with its middle at 0x8800400. The handle has the
    // same height without the 0x8000000 bit that the box coordinates carry.
    EXPECT_EQ(handle.GetY(), 0x800400);

    // At a line start: full width at the given x, and no handle.
    clef->RegisterBoxes(boxes, 100, 600, 1, rowBoxes);
    ASSERT_EQ(rowBoxes.size(), 2u);
    EXPECT_EQ(boxes.GetRecord(rowBoxes.back()).GetRect(), CRect(100, 0x87FFF00, 100 + 2100, 0x8800900));
    EXPECT_EQ(boxes.GetRecord(rowBoxes.back()).GetFlags(), 1);
    clef->RegisterHitAreas(hitAreas, rowHitAreas, &boxes.GetRecord(rowBoxes.back()));
    // The count is still 1: the box at the line start added no handle, so the clef cannot be
    // dragged from there.
    EXPECT_EQ(rowHitAreas.size(), 1u);

    // A start clef inside a line, drawn with the measure, gets no box.
    treble->RegisterBoxes(boxes, 100, 600, 2, rowBoxes);
    EXPECT_EQ(rowBoxes.size(), 2u);
    // Both boxes remain listed with the clef, so registering the second one did not replace the
    // first.
    EXPECT_EQ(clef->GetBoxList().size(), 2u);
}

} // namespace
} // namespace ov
