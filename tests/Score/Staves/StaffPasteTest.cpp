// Pasting a clipboard staff into a staff of a part with fewer staves and
// columns: the grid grows as the staff needs, the content, spans and values
// arrive, and the saved file reloads.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/GridTestSupport.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Spans/BeamTestSupport.h"
#include "Score/Spans/TupletChunkData.h"
#include "UI/Progress/InlineProgress.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::BeamScore;

// The clipboard: two staves of three columns; the second staff (grouping
// flags 0x500, its own name) holds a bass clef, a beamed pair of eighths
// under a tuplet in its first measure and a quarter in its third. The
// target: one staff of two columns, recorded with a history.
class StaffPasteTest : public testing::Test {
protected:
    // Fills the clipboard through a recorder without a history, then ties the target's document to
    // its score and its history. The tests thus start with no step to undo.
    void SetUp() override
    {
        COperationRecorder direct(&clipboard.grid.document, nullptr, &clipboard.grid.document.idCounter);
        CClefChunk* clef = CClefChunk::Insert(direct, *clipboard.grid.At(1, 0), 0, clipboard.grid.NewId());
        clef->SetKind(&direct, CClefChunk::kBass);
        Source()->RelinkClefs();
        // The last argument, 1, puts the stems on the second staff, the one that is pasted.
        pair = { clipboard.AddStem(0, 0x2000, 5, { 0x8004 }, CStemChunk::kDefaultLength, 0, 1),
                 clipboard.AddStem(0, 0x4000, 5, { 0x8006 }, CStemChunk::kDefaultLength, 0, 1) };
        CBeamChunkData* beam = CBeamChunkData::Create(&direct, *Source());
        for (CStemChunk* stem : pair)
            beam->Associate(direct, *stem);
        // The ends lie one position outside the pair, 0x1FFF before the stem at 0x2000 and 0x4001
        // after the one at 0x4000, so the tuplet takes in both stems.
        ASSERT_NE(CTupletChunkData::Create(&direct, *clipboard.grid.At(1, 0), 0x1FFF, *clipboard.grid.At(1, 0), 0x4001),
                  nullptr);
        clipboard.AddStem(2, 0x4000, 4, { 0x8002 }, CStemChunk::kDefaultLength, 0, 1);
        for (int column = 0; column < 3; ++column)
            clipboard.grid.At(1, column)->SetVisible(true);
        // Differs from the 7 a target staff has by itself, so a test can tell whether the flags
        // were pasted.
        Source()->SetGroupingFlagsDirect(0x500);
        Source()->SetName("Cello");
        // Run once the stems, the beam and the tuplet are all in place.
        Source()->UpdateSpans();
        target.document.score = &target.score;
        history.SetDocument(&target.document);
    }

    CStaff* Source() const { return clipboard.grid.grid->GetStaff(1); }
    CSystemManager& Grid() const { return *target.grid; }

    BeamScore clipboard{ 2, 3 };
    // Smaller than the clipboard in both directions: one row against two and two columns against
    // three.
    test::MeasureGrid target{ 1, 2 };
    COperationHistory history;
    COperationRecorder recorded{ &target.document, &history, &target.document.idCounter };
    std::vector<CStemChunk*> pair;
};

TEST_F(StaffPasteTest, AStaffPastedIntoAPartWithFewerStavesBringsItsContentAndColumns)
{
    CPasteAssociationsMap map;
    // Opened before the staff is added, so the new row, the new column and the content form one
    // step and a single undo takes them back.
    recorded.Begin(44093);
    // PasteInto writes into a staff that already exists. It adds the columns it lacks, but the
    // caller has to add the row.
    CStaff* added = Grid().AddStaff(recorded, CStaff::kNormal, 1);
    ASSERT_NE(added, nullptr);
    Source()->PasteInto(*added, recorded, map, nullptr, nullptr, 0, 0, false);
    recorded.End();

    ASSERT_EQ(Grid().GetStaffCount(), 2);
    ASSERT_EQ(Grid().GetSystemCount(), 3) << "a column is added, none deleted";
    test::ExpectGridConsistent(Grid(), "pasted");
    // The added column takes its width from the clipboard column at the same index.
    EXPECT_EQ(Grid().GetSystem(2)->GetWidth(), clipboard.grid.grid->GetSystem(2)->GetWidth());
    // The map is keyed by the clipboard object's id and leads to the object that stands for it in
    // the target.
    EXPECT_EQ(map.FindObject(Source()->GetId()), added);
    EXPECT_EQ(target.At(1, 0)->CountVerticalEvents(), 2);
    EXPECT_EQ(target.At(1, 2)->CountVerticalEvents(), 1);
    EXPECT_EQ(target.At(1, 0)->GetStartClef()->GetClefKind(), CClefChunk::kBass);
    EXPECT_EQ(added->GetGroupingFlags(), 0x500u);
    EXPECT_EQ(added->GetName(), "Cello");
    int beams = 0;
    int tuplets = 0;
    for (CScoreObject* span : added->GetSpanData()) {
        beams += dynamic_cast<CBeamChunkData*>(span) != nullptr ? 1 : 0;
        if (auto* tuplet = dynamic_cast<CTupletChunkData*>(span)) {
            ++tuplets;
            // Both pasted eighths must be members of the pasted tuplet; a tuplet copied without
            // its notes would fail here.
            EXPECT_EQ(tuplet->GetMembers().size(), 2u);
        }
    }
    EXPECT_EQ(beams, 1);
    EXPECT_EQ(tuplets, 1);

    // Checked before the undo, while the pasted content is still in the score.
    test::ExpectScoreReloads(target.score, "pasted");

    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Grid().GetStaffCount(), 1);
    EXPECT_EQ(Grid().GetSystemCount(), 2);
    test::ExpectGridConsistent(Grid(), "undone");
}

TEST_F(StaffPasteTest, AStaffPastedIntoAPartWithoutColumnsBringsItsColumns)
{
    // A score with a document and a history of its own, because the fixture's target already has
    // columns.
    test::MeasureGrid bare{ 1, 1 };
    bare.document.score = &bare.score;
    COperationHistory steps;
    steps.SetDocument(&bare.document);
    COperationRecorder undoable{ &bare.document, &steps, &bare.document.idCounter };
    // Removed without a recorder, so the history stays empty and its first step is the paste. What
    // remains is a staff without a single measure.
    bare.grid->GetSystem(0)->Remove(true, nullptr);
    ASSERT_EQ(bare.grid->GetSystemCount(), 0);
    ASSERT_EQ(bare.grid->GetStaffCount(), 1);
    const std::vector<BYTE> before = test::SavedScoreBytes(bare.score);

    CPasteAssociationsMap map;
    undoable.Begin(44093);
    // With no column to start from, the paste has to make the first one before it can add the
    // other two.
    Source()->PasteInto(*bare.grid->GetStaff(0), undoable, map, nullptr, nullptr, 0, 0, false);
    undoable.End();

    ASSERT_EQ(bare.grid->GetSystemCount(), 3) << "the first column made, then the others";
    test::ExpectGridConsistent(*bare.grid, "pasted");
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(bare.grid->GetSystem(column)->GetWidth(), clipboard.grid.grid->GetSystem(column)->GetWidth())
            << column;
    EXPECT_EQ(bare.At(0, 0)->CountVerticalEvents(), 2);
    EXPECT_EQ(bare.At(0, 2)->CountVerticalEvents(), 1);
    EXPECT_EQ(bare.At(0, 0)->GetStartClef()->GetClefKind(), CClefChunk::kBass);
    test::ExpectScoreReloads(bare.score, "pasted");
    // Kept for the redo, which must bring back the very same bytes and not just the same number of
    // columns and events.
    const std::vector<BYTE> pasted = test::SavedScoreBytes(bare.score);

    ASSERT_EQ(steps.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(bare.grid->GetSystemCount(), 0);
    EXPECT_EQ(test::SavedScoreBytes(bare.score), before);
    ASSERT_EQ(steps.Redo(), COperationHistory::EStepResult::Done);
    test::ExpectGridConsistent(*bare.grid, "redone");
    EXPECT_EQ(test::SavedScoreBytes(bare.score), pasted);
}

TEST_F(StaffPasteTest, SpansOnlyLeavesTheMeasuresAndValuesAlone)
{
    COperationRecorder direct(&target.document, nullptr, &target.document.idCounter);
    CPasteAssociationsMap map;
    CStaff* into = Grid().GetStaff(0);
    // The last argument asks for the spans only, so no measure is filled, no column is added and
    // the staff's own values stay.
    Source()->PasteInto(*into, direct, map, nullptr, nullptr, 0, 0, true);
    EXPECT_EQ(Grid().GetSystemCount(), 2);
    EXPECT_EQ(target.At(0, 0)->CountVerticalEvents(), 0);
    EXPECT_EQ(into->GetGroupingFlags(), 7u);
    // The pair of staves is entered in the map even though no measures are pasted.
    EXPECT_EQ(map.FindObject(Source()->GetId()), into);
    test::ExpectGridConsistent(Grid(), "spans only");
}

TEST_F(StaffPasteTest, TheProgressAdvancesOncePerMeasure)
{
    COperationRecorder direct(&target.document, nullptr, &target.document.idCounter);
    CPasteAssociationsMap map;
    // The paste runs inside the progress object's callback and reports to that same object through
    // the pointer it is handed.
    CProgressInterface progress([&](CProgressInterface* pProgress) {
        // The 1 is the target column where the paste starts: clipboard columns 0 to 2 land in
        // columns 1 to 3, so the two columns of the target grow to four.
        Source()->PasteInto(*Grid().GetStaff(0), direct, map, nullptr, pProgress, 1, 0, false);
        return true;
    });
    EXPECT_EQ(test::RunInline(progress), 1);
    // One step for each of the three clipboard measures.
    EXPECT_DOUBLE_EQ(progress.GetPosition(), 3.0) << "three whole steps at the caller's level";
    EXPECT_EQ(Grid().GetSystemCount(), 4) << "from the second column on";
    test::ExpectGridConsistent(Grid(), "from column 1");
}

TEST_F(StaffPasteTest, TheBarlinesComeAlongAndTheColumnSizesFollowTheOptions)
{
    COperationRecorder clipboardDirect(&clipboard.grid.document, nullptr, &clipboard.grid.document.idCounter);
    CSystemManager& source = *clipboard.grid.grid;
    // The barlines are altered on both sides of column 0 and on the right of column 1, so a paste
    // that handles only one side or only the first column is noticed.
    CBarlineChunk::SetParam(*source.GetSystem(0)->GetLeftBarline(), clipboardDirect, 0, CBarlineChunk::kDouble);
    CBarlineChunk::SetEndingPasses(*source.GetSystem(0)->GetRightBarline(), clipboardDirect, 1);
    CBarlineChunk::SetParam(*source.GetSystem(1)->GetRightBarline(), clipboardDirect, 3, 4);
    // Width and name offset belong to the column and not to a staff, and whether they are pasted
    // depends on the options.
    source.GetSystem(0)->SetWidth(0x3000);
    source.GetSystem(0)->SetParam(clipboardDirect, CSystem::kNameOffset, 77);

    struct Case {
        const char* what;
        BYTE wholeColumns;
        BYTE replace;
        // True when the column's width and name offset are expected to come from the clipboard.
        bool sized;
    };
    const Case cases[] = {
        { "whole columns replaced", 1, 1, true },
        { "whole columns added to", 1, 0, false },
        { "measures replaced", 0, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Laid out before the bytes are taken and again after the undo, so both are saved from a
        // freshly laid out part and differ only if the undo left something behind.
        target.part->Relayout();
        const std::vector<BYTE> before = test::SavedScoreBytes(target.score);
        // Read from the target before the paste, as two of the cases must leave it unchanged.
        const int offsetBefore = Grid().GetSystem(0)->GetParamValue(CSystem::kNameOffset);
        SPasteOptions options;
        options.wholeColumns = c.wholeColumns;
        options.replace = c.replace;
        CPasteAssociationsMap map;
        recorded.Begin(44093);
        Source()->PasteInto(*Grid().GetStaff(0), recorded, map, &options, nullptr, 0, 0, false);
        recorded.End();

        const CSystem* first = Grid().GetSystem(0);
        // The barlines arrive whatever the options are, so these three checks do not depend on the
        // case.
        EXPECT_EQ(first->GetLeftBarline()->GetParam(0), CBarlineChunk::kDouble);
        EXPECT_EQ(first->GetRightBarline()->GetEndingPasses(), 1U);
        EXPECT_EQ(Grid().GetSystem(1)->GetRightBarline()->GetParam(3), 4);
        // Only whole columns that are replaced take the sizes: 0x3000 and 77 in the first case,
        // the target's own values in the other two.
        EXPECT_EQ(first->GetWidth(), c.sized ? 0x3000 : test::MeasureGrid::kColumnWidth);
        EXPECT_EQ(first->GetParamValue(CSystem::kNameOffset), c.sized ? 77 : offsetBefore);
        test::ExpectScoreReloads(target.score, "pasted");

        // Also returns the target to its starting state, so each case pastes into the same score.
        ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
        target.part->Relayout();
        EXPECT_EQ(test::SavedScoreBytes(target.score), before);
    }
}

} // namespace
} // namespace ov
