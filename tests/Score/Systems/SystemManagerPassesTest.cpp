// The grid's part-wide passes: deleting a selection across columns and
// staves, Vedir Edozi (key and time signatures, spacing) with its undo, the
// merging of the signature-only columns a recognition leaves, and the
// numbering of unread volta endings.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/UnifyOptions.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace ov {
namespace {

// A grid of staves x columns, every measure shown, with a recorder without
// history and one with.
class SystemManagerPassesGrid {
public:
    SystemManagerPassesGrid(int rows, int columns) : grid(rows, columns)
    {
        grid.document.score = &grid.score;
        // The history needs its document before anything is recorded through recorder.
        history.SetDocument(&grid.document);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                grid.At(row, column)->SetVisible(true);
        }
    }

    // A column at the position with a quarter stem on the treble bottom
    // line.
    CStemChunk* Note(int row, int column, int position)
    {
        // Gives the measure one vertical event holding one stem with one note, so CountEvents
        // rises by one for each call.
        auto* event = new CVerticalEventChunk(grid.NewId());
        event->SetPositionDirect(position);
        EXPECT_TRUE(grid.At(row, column)->AddChunk(*event));
        // The cast yields null both when Insert returns null and when it returns something other
        // than a stem, so a test's single null check covers both.
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct, *event, 0, 4));
        if (stem != nullptr)
            stem->AddNewNote(grid.NewId())->SetPositionRaw(0x88000);
        return stem;
    }

    int CountEvents(int row, int column) const { return grid.At(row, column)->CountVerticalEvents(); }

    // Inserts a signature at the column and then gives it its numbers. Returns null if the
    // insertion failed, so tests assert on the result.
    CTimeSignatureChunk* StartTime(int column, int numerator, int denominator)
    {
        CTimeSignatureChunk* time = CTimeSignatureChunk::Insert(direct, *grid.grid->GetSystem(column), grid.NewId());
        if (time != nullptr)
            CTimeSignatureChunk::Change(*time, direct, numerator, denominator, false);
        return time;
    }

    // Columns governed by one signature return the same object, which lets the tests compare
    // pointers to see whether a change lies between two columns.
    const CTimeSignatureChunk* TimeAt(int column) const
    {
        return dynamic_cast<const CTimeSignatureChunk*>(grid.grid->GetSystem(column)->GetTimeSignature());
    }

    // The part is laid out before saving, so a snapshot taken before an edit and one taken after
    // its undo are compared in the same laid-out state.
    std::vector<BYTE> Saved()
    {
        grid.part->Relayout();
        return test::SavedScoreBytes(grid.score);
    }

    // The grid's invariants: a slot per row in every column, the same
    // measure from row and column, barlines shared by neighbours.
    void ExpectConsistent(const CSystemManager& manager, const std::string& where) const
    {
        // A failing ASSERT in here leaves this helper only, and the calling test carries on.
        for (int column = 0; column < manager.GetSystemCount(); ++column) {
            const CSystem* system = manager.GetSystem(column);
            // Checked before the row loop, which indexes the column's measures by staff number.
            ASSERT_EQ(system->GetMeasureCount(), manager.GetStaffCount()) << where;
            for (int row = 0; row < manager.GetStaffCount(); ++row) {
                ASSERT_NE(system->GetMeasure(row), nullptr) << where;
                EXPECT_EQ(manager.GetStaff(row)->GetMeasure(column), system->GetMeasure(row)) << where;
            }
            // Column 0 has no left neighbour. From column 1 on, the two sides must be the very
            // same barline object, not merely two of the same type.
            if (column > 0) {
                EXPECT_EQ(system->GetLeftBarline(), manager.GetSystem(column - 1)->GetRightBarline()) << where;
            }
        }
    }

    // Saves and loads (the load numbers the ids afresh), then the file the
    // load saves loads and saves byte for byte, its grid consistent.
    void ExpectRoundTrip(const std::string& where)
    {
        // The bytes are not compared in pass 0, because the load renumbers the ids and the output
        // may differ from its input. Pass 1 loads what pass 0 saved, and by then the numbering
        // must have settled, so that output must match exactly.
        std::vector<BYTE> saved = Saved();
        for (int pass = 0; pass < 2; ++pass) {
            // The document is declared before the score that is loaded with it, and so outlives
            // it.
            test::FakeScoreDocument document;
            CScore loaded;
            CENFReader reader(saved.data(), static_cast<int>(saved.size()), &document);
            ASSERT_TRUE(loaded.Load(&document, reader)) << where;
            const CSystemManager& manager = *loaded.GetPart(0)->GetSystemManager();
            EXPECT_TRUE(manager.CheckLoadedGrid()) << where;
            ExpectConsistent(manager, where);
            const std::vector<BYTE> again = test::SavedScoreBytes(loaded);
            if (pass == 1) {
                EXPECT_EQ(again, saved) << where;
            }
            // Replaced only at the end of the pass, because the reader was built on this vector's
            // buffer.
            saved = again;
        }
    }

    // Must stay the first member: both recorders take addresses inside it, and recorder takes the
    // address of history as well.
    test::MeasureGrid grid;
    COperationHistory history;
    // Edits made through this recorder leave no undo step. Tests prepare their score with it, so
    // that a later Undo takes back only the operation under test.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
    COperationRecorder recorder{ &grid.document, &history, &grid.document.idCounter };
};

TEST(SystemManagerPassesTest, DeletingASelectionAcrossAColumnBreakAndTwoStaves)
{
    // Each measure starts with two notes. The selection covers the second note of column 0, the
    // first of column 1 and the whole of column 2, in both staves.
    SystemManagerPassesGrid grid(2, 3);
    std::vector<CStemChunk*> selected;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            CStemChunk* first = grid.Note(row, column, 0x2000);
            CStemChunk* second = grid.Note(row, column, 0x6000);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            // From the end of column 0 to the start of column 1.
            if (column == 0)
                selected.push_back(second);
            if (column == 1)
                selected.push_back(first);
        }
        grid.grid.At(row, 2)->SelectWhole();
    }
    for (CStemChunk* stem : selected)
        stem->Select();

    grid.grid.part->DeleteSelection(grid.direct);

    // A column selected whole in every staff is removed, while the partly selected ones stay and
    // lose only their selected notes.
    ASSERT_EQ(grid.grid.grid->GetSystemCount(), 2) << "the wholly selected column went";
    for (int row = 0; row < 2; ++row) {
        // One of the two notes is left in each remaining measure.
        EXPECT_EQ(grid.CountEvents(row, 0), 1) << row;
        EXPECT_EQ(grid.CountEvents(row, 1), 1) << row;
    }
    grid.ExpectConsistent(*grid.grid.grid, "after the deletion");
    grid.ExpectRoundTrip("after the deletion");
}

TEST(SystemManagerPassesTest, DeletingTheOnlyColumnClearsThePartInstead)
{
    // The column is selected whole, as column 2 was in the test before, but it is the last one
    // left, so it is emptied and kept.
    SystemManagerPassesGrid grid(1, 1);
    ASSERT_NE(grid.Note(0, 0, 0x2000), nullptr);
    grid.grid.At(0, 0)->SelectWhole();
    grid.grid.grid->DeleteSelection(grid.direct);
    ASSERT_EQ(grid.grid.grid->GetSystemCount(), 1);
    EXPECT_EQ(grid.CountEvents(0, 0), 0);
    // The measure outlives its deletion, so its selection has to be cleared with its contents.
    EXPECT_FALSE(grid.grid.At(0, 0)->IsWhollySelected());
    grid.ExpectRoundTrip("after clearing");
}

TEST(SystemManagerPassesTest, ClearingAPartKeepsOneEmptyStaffAndColumn)
{
    // Only one measure is selected, yet ClearPart empties the entire part: it goes by the part and
    // not by the selection.
    SystemManagerPassesGrid grid(3, 2);
    for (int row = 0; row < 3; ++row) {
        ASSERT_NE(grid.Note(row, 0, 0x2000), nullptr);
        ASSERT_NE(grid.Note(row, 1, 0x2000), nullptr);
    }
    grid.grid.At(0, 0)->SelectWhole();
    grid.grid.grid->ClearPart(grid.direct);
    ASSERT_EQ(grid.grid.grid->GetStaffCount(), 1);
    ASSERT_EQ(grid.grid.grid->GetSystemCount(), 1);
    EXPECT_EQ(grid.CountEvents(0, 0), 0);
    // The one measure left must not keep the selection set above.
    EXPECT_FALSE(grid.grid.At(0, 0)->IsWhollySelected());
    grid.ExpectRoundTrip("after clearing three staves");
}

TEST(SystemManagerPassesTest, UnifyingKeysByColumnAndTimeSignaturesIsOneUndoStep)
{
    SystemManagerPassesGrid grid(2, 3);
    // Two staves in conflicting keys in the first column; a second time
    // signature from the third column on.
    ASSERT_NE(grid.grid.At(0, 0)->SetKeySignature(grid.direct, 2, CKeySignatureChunk::kSharps, false), nullptr);
    // One flat against the two sharps of the staff above, so the result shows which key was taken
    // over.
    ASSERT_NE(grid.grid.At(1, 0)->SetKeySignature(grid.direct, 1, CKeySignatureChunk::kFlats, false), nullptr);
    ASSERT_NE(grid.StartTime(0, 3, 4), nullptr);
    ASSERT_NE(grid.StartTime(2, 2, 4), nullptr);
    // Taken after the setup, which went through direct. This is the state that a single Undo must
    // bring back.
    const std::vector<BYTE> before = grid.Saved();

    CUnifyOptions options;
    options.unifyKeySignatures = 1;
    options.keyBasis = CUnifyOptions::kKeysByColumn;
    options.unifyTimeSignatures = 1;
    test::FakeProgress progress(-1);
    grid.grid.part->UnifyScore(grid.recorder, &progress, nullptr, options);

    // The key of the upper staff wins: both rows end with two sharps, and the single flat of row 1
    // is gone.
    for (int row = 0; row < 2; ++row) {
        const CKeySignatureChunk* key = grid.grid.At(row, 0)->GetKeySignature();
        ASSERT_NE(key, nullptr) << row;
        EXPECT_EQ(key->GetCount(), 2) << row;
        EXPECT_EQ(key->GetAccidentalKind(), CKeySignatureChunk::kSharps) << row;
    }
    // The 3/4 of column 0 now governs the whole part. The pointers are equal, so the 2/4 of column
    // 2 was replaced and not merely given the same numbers.
    for (int column = 0; column < 3; ++column) {
        ASSERT_NE(grid.TimeAt(column), nullptr) << column;
        EXPECT_EQ(grid.TimeAt(column), grid.TimeAt(0)) << column;
    }
    EXPECT_EQ(grid.TimeAt(0)->GetNumerator(), 3);
    // With two staves this comes to 6 + 2 * 2 = 10 steps.
    EXPECT_EQ(progress.steps, 6 + 2 * 2) << "six steps and one per staff in each of the first two";
    // Every progress range that was opened must have been closed again.
    EXPECT_EQ(static_cast<int>(progress.ranges.size()), progress.pops);
    // Works on loaded copies, so this score and its history stay as they are for the undo below.
    grid.ExpectRoundTrip("after unifying");

    ASSERT_EQ(grid.history.Undo(), COperationHistory::EStepResult::Done);
    // The keys and the time signatures were changed by one call and must come back together, so no
    // second step may remain.
    EXPECT_FALSE(grid.history.CanUndo()) << "one step";
    EXPECT_EQ(grid.Saved(), before);
}

TEST(SystemManagerPassesTest, UnifyingTheTimeOfASingleColumnChangesNothing)
{
    // The column has no time signature, and none is added. The next test shows that a part of
    // three columns does get one in this situation.
    SystemManagerPassesGrid grid(1, 1);
    const std::vector<BYTE> before = grid.Saved();
    grid.grid.grid->UnifyTimeSignatures(grid.direct);
    EXPECT_EQ(grid.Saved(), before);
}

TEST(SystemManagerPassesTest, ColumnsWithoutTimeSignatureGetCommonTimeFromTheFirst)
{
    SystemManagerPassesGrid grid(1, 3);
    // The signature stands in column 1, so column 0 has none for the part to follow.
    ASSERT_NE(grid.StartTime(1, 3, 8), nullptr);
    grid.grid.grid->UnifyTimeSignatures(grid.direct);
    ASSERT_NE(grid.TimeAt(0), nullptr);
    // The first column decides even though it has no signature: it gets a new common time, which
    // also replaces the 3/8 of column 1.
    EXPECT_EQ(grid.TimeAt(0)->GetNumerator(), 4);
    // Common time is stored with a denominator of 0, so code that divides by the denominator must
    // handle it separately.
    EXPECT_EQ(grid.TimeAt(0)->GetDenominator(), 0);
    EXPECT_TRUE(grid.TimeAt(0)->ShowsAtLineEnd());
    EXPECT_EQ(grid.TimeAt(1), grid.TimeAt(0));
    EXPECT_EQ(grid.TimeAt(2), grid.TimeAt(0));
}

TEST(SystemManagerPassesTest, CopyingTheLayoutOfAColumn)
{
    SystemManagerPassesGrid grid(2, 3);
    CSystem* source = grid.grid.grid->GetSystem(1);
    source->SetParam(grid.direct, 0, 777);
    for (int row = 0; row < 2; ++row) {
        // Each value encodes its row and its index, for example 203 for row 1, value 3, so a copy
        // into the wrong row or slot shows up.
        for (int value = 0; value < 4; ++value)
            grid.grid.At(row, 1)->SetParam(grid.direct, value, 100 * (row + 1) + value);
    }
    grid.grid.part->Relayout();
    grid.grid.grid->CopyLayoutFrom(grid.direct, *source);
    // The source is the middle column, so the copy is checked both before and after it.
    for (int column : { 0, 2 }) {
        EXPECT_EQ(grid.grid.grid->GetSystem(column)->GetParamValue(0), 777) << column;
        for (int row = 0; row < 2; ++row) {
            for (int value = 0; value < 4; ++value)
                EXPECT_EQ(grid.grid.At(row, column)->GetParam(value), 100 * (row + 1) + value) << column << row;
        }
    }
}

TEST(SystemManagerPassesTest, SignatureColumnsJoinTheirNeighbours)
{
    struct Case {
        const char* what;
        // Per column: 'n' notes, 't' a time signature only, 'k' a key
        // signature only, 'c' a clef only, 'e' empty.
        std::string columns;
        int columnsAfter;
    };
    // Signature-only columns join a neighbour, so "nttn" shrinks from 4 columns to 2. An empty
    // column goes when a key column follows it, as in "nekn", but stays before notes, as in "nen".
    // The first and last columns remain even when they hold only a signature.
    const Case cases[] = {
        { "a time-signature column followed by another mergeable one", "nttn", 2 },
        { "a key-signature column", "nkn", 2 },
        { "an empty column before a key signature", "nekn", 2 },
        { "an empty column before notes", "nen", 3 },
        { "the last column stays", "nt", 2 },
        { "the first column stays", "tnn", 3 },
    };
    for (const Case& test : cases) {
        const int count = static_cast<int>(test.columns.size());
        SystemManagerPassesGrid grid(1, count);
        // Column 0 has its signature in every case, so that a later 't' column is a real change,
        // from 4/4 to 3/4.
        ASSERT_NE(grid.StartTime(0, 4, 4), nullptr);
        for (int column = 0; column < count; ++column) {
            switch (test.columns[static_cast<std::size_t>(column)]) {
            case 'n':
                ASSERT_NE(grid.Note(0, column, 0x4000), nullptr);
                break;
            case 't':
                // A 't' in column 0 is already covered by the signature inserted above, and only
                // later columns insert their own.
                if (column > 0) {
                    ASSERT_NE(grid.StartTime(column, 3, 4), nullptr);
                }
                break;
            case 'k':
                ASSERT_NE(grid.grid.At(0, column)->SetKeySignature(grid.direct, 1, CKeySignatureChunk::kSharps, false),
                          nullptr);
                break;
            // An 'e' column is left as the grid built it.
            default:
                break;
            }
        }
        grid.grid.grid->MergeSignatureColumns(grid.direct);
        EXPECT_EQ(grid.grid.grid->GetSystemCount(), test.columnsAfter) << test.what;
        // A merge removes a column, so the slots of every row and the shared barlines must have
        // been closed up around the gap.
        grid.ExpectConsistent(*grid.grid.grid, test.what);
        grid.ExpectRoundTrip(test.what);
    }
}

TEST(SystemManagerPassesTest, AClefColumnBeforeAStartRepeatSwallowsTheNextColumn)
{
    // Three columns: notes, a lone clef, notes. The clef column has a double barline on its left
    // and a start repeat on its right.
    SystemManagerPassesGrid grid(1, 3);
    ASSERT_NE(grid.Note(0, 0, 0x4000), nullptr);
    ASSERT_NE(CClefChunk::Insert(grid.direct, *grid.grid.At(0, 1), 0x4000, grid.grid.NewId()), nullptr);
    ASSERT_NE(grid.Note(0, 2, 0x4000), nullptr);
    CSystem* clefColumn = grid.grid.grid->GetSystem(1);
    CBarlineChunk::SetParam(*clefColumn->GetLeftBarline(), grid.direct, 0, CBarlineChunk::kDouble);
    CBarlineChunk::SetParam(*clefColumn->GetRightBarline(), grid.direct, 0, CBarlineChunk::kStartRepeat);
    grid.grid.grid->MergeSignatureColumns(grid.direct);
    ASSERT_EQ(grid.grid.grid->GetSystemCount(), 2);
    // The barline that remains has to express both: the double on the left and the start repeat on
    // the right become the one combined type.
    EXPECT_EQ(grid.grid.grid->GetSystem(1)->GetLeftBarline()->GetType(), CBarlineChunk::kStartRepeatAfterDouble);
    // Column 1 now holds the note of the former column 2, so the following column was drawn in and
    // not lost.
    EXPECT_EQ(grid.CountEvents(0, 1), 1) << "the next column's notes";
    grid.ExpectRoundTrip("after the merge");
}

TEST(SystemManagerPassesTest, AKeyColumnBetweenTwoRepeatsKeepsBothRepeats)
{
    // A key change printed between an end repeat and a start repeat makes a
    // column of its own holding only the key; joined to the column before,
    // the one barline left took the end repeat's type alone, and the second
    // part was never repeated.
    struct SCase {
        const char* what;
        int left;
        int right;
        int joined;
    };
    // Neither side may simply overwrite the other. Two types that both carry meaning are combined,
    // and next to a plain barline the repeat wins, whichever side it is on.
    const SCase cases[] = {
        {"an end repeat, then a start repeat", CBarlineChunk::kEndRepeat, CBarlineChunk::kStartRepeat,
         CBarlineChunk::kEndAndStartRepeat},
        {"a double barline, then a start repeat", CBarlineChunk::kDouble, CBarlineChunk::kStartRepeat,
         CBarlineChunk::kStartRepeatAfterDouble},
        {"an end repeat, then a plain barline", CBarlineChunk::kEndRepeat, CBarlineChunk::kSingle,
         CBarlineChunk::kEndRepeat},
        {"a plain barline, then an end repeat", CBarlineChunk::kSingle, CBarlineChunk::kEndRepeat,
         CBarlineChunk::kEndRepeat},
    };
    for (const SCase& test : cases) {
        SystemManagerPassesGrid grid(1, 3);
        ASSERT_NE(grid.Note(0, 0, 0x4000), nullptr);
        ASSERT_NE(grid.grid.At(0, 1)->SetKeySignature(grid.direct, 2, CKeySignatureChunk::kSharps, false), nullptr);
        ASSERT_NE(grid.Note(0, 2, 0x4000), nullptr);
        CSystem* keyColumn = grid.grid.grid->GetSystem(1);
        // This barline is also the right barline of column 0, because neighbours share it. It is
        // read back from that side after the merge.
        CBarlineChunk::SetParam(*keyColumn->GetLeftBarline(), grid.direct, 0, test.left);
        CBarlineChunk::SetParam(*keyColumn->GetRightBarline(), grid.direct, 0, test.right);
        grid.grid.grid->MergeSignatureColumns(grid.direct);
        ASSERT_EQ(grid.grid.grid->GetSystemCount(), 2) << test.what;
        EXPECT_EQ(grid.grid.grid->GetSystem(0)->GetRightBarline()->GetType(), test.joined) << test.what;
        grid.ExpectConsistent(*grid.grid.grid, test.what);
    }
}

TEST(SystemManagerPassesTest, AnEmptySliverBeforeAnEndRepeatKeepsTheRepeat)
{
    // A scan's repeat at a line's end, a key change after it, read with one
    // stroke too many: a column holding nothing between a plain barline and
    // the end repeat, then the key's column before the start repeat. Joined
    // in turn, the end repeat took the plain barline's type and the first
    // part was never repeated.
    SystemManagerPassesGrid grid(1, 4);
    ASSERT_NE(grid.Note(0, 0, 0x4000), nullptr);
    ASSERT_NE(grid.grid.At(0, 2)->SetKeySignature(grid.direct, 2, CKeySignatureChunk::kFlats, false), nullptr);
    ASSERT_NE(grid.Note(0, 3, 0x4000), nullptr);
    // The columns are notes, nothing, key, notes. The end repeat stands between the empty column
    // and the key column, and the barline before the empty column keeps its default type.
    CBarlineChunk::SetParam(*grid.grid.grid->GetSystem(1)->GetRightBarline(), grid.direct, 0,
                            CBarlineChunk::kEndRepeat);
    CBarlineChunk::SetParam(*grid.grid.grid->GetSystem(2)->GetRightBarline(), grid.direct, 0,
                            CBarlineChunk::kStartRepeat);
    grid.grid.grid->MergeSignatureColumns(grid.direct);
    // Both middle columns go, so three barlines collapse into one, and it must keep the end repeat
    // as well as the start repeat.
    ASSERT_EQ(grid.grid.grid->GetSystemCount(), 2);
    EXPECT_EQ(grid.grid.grid->GetSystem(0)->GetRightBarline()->GetType(), CBarlineChunk::kEndAndStartRepeat);
    grid.ExpectConsistent(*grid.grid.grid, "after the merge");
}

TEST(SystemManagerPassesTest, UnreadEndingsAreNumberedInTurn)
{
    SystemManagerPassesGrid grid(1, 4);
    // The value 255 marks an ending whose number was not read. The fourth column gets no ending at
    // all.
    for (int column = 0; column < 3; ++column)
        grid.grid.grid->GetSystem(column)->GetRightBarline()->SetEndingDirect(true, 255);
    grid.grid.grid->NumberEndings();
    // The passes are a bit mask, one bit per ending in turn, so the third ending holds 4 and not
    // 3. The barline without an ending stays at 0.
    const DWORD expected[] = { 1, 2, 4, 0 };
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(grid.grid.grid->GetSystem(column)->GetRightBarline()->GetEndingPasses(), expected[column])
            << column;
}

TEST(SystemManagerPassesTest, AnInstrumentMapMovesTheStavesToTheirNewTemplates)
{
    SystemManagerPassesGrid grid(3, 1);
    CInstrumentTemplateList templates;
    for (const char* name : { "Violin", "Flute", "Oboe" }) {
        // The row starts zeroed and at most size - 1 characters are copied, so the name stays
        // terminated.
        TInstrumentTemplate row{};
        std::strncpy(row.name, name, sizeof(row.name) - 1);
        templates.AppendTemplate(row);
    }
    grid.grid.score.SetInstrumentTemplates(templates);
    const int rowsBefore[] = { 0, 1, 2 };
    for (int staff = 0; staff < 3; ++staff)
        grid.grid.grid->GetStaff(staff)->SetTemplateRow(rowsBefore[staff]);
    std::array<int, 256> map{};
    // The map is indexed by the old row and gives the new one. It starts out mapping each row to
    // itself, so that unmentioned rows stay put.
    for (int row = 0; row < 256; ++row)
        map[static_cast<std::size_t>(row)] = row;
    // The two entries form a chain, 0 to 2 and 2 to 1, which would show up a map applied more than
    // once.
    map[0] = 2;
    map[2] = 1;
    // The change is recorded between Begin and End, so that one Undo takes back all the staves
    // together.
    grid.recorder.Begin(44000);
    grid.grid.grid->ApplyInstrumentMap(grid.recorder, map);
    grid.recorder.End();
    // Each staff is mapped once from its old row: staff 0 stops at 2 and does not move on to 1,
    // while staff 2 goes to 1, which staff 1 already uses.
    const int rowsAfter[] = { 2, 1, 1 };
    for (int staff = 0; staff < 3; ++staff)
        EXPECT_EQ(grid.grid.grid->GetStaff(staff)->GetTemplateRow(), rowsAfter[staff]) << staff;
    ASSERT_EQ(grid.history.Undo(), COperationHistory::EStepResult::Done);
    for (int staff = 0; staff < 3; ++staff)
        EXPECT_EQ(grid.grid.grid->GetStaff(staff)->GetTemplateRow(), rowsBefore[staff]) << staff;
}

TEST(SystemManagerPassesTest, TupletTextGoesToTheTupletsOfTheRatioInEveryStaff)
{
    SystemManagerPassesGrid grid(2, 1);
    struct Case {
        int row;
        int first;
        int second;
        const char* textAfter;
    };
    // The two 3:2 tuplets lie in different staves. The 5:4 tuplet shares a measure with one of
    // them and must keep its own text.
    const Case cases[] = { { 0, 3, 2, "tri" }, { 1, 3, 2, "tri" }, { 1, 5, 4, "5" } };
    std::vector<CTupletChunkData*> tuplets;
    for (const Case& test : cases) {
        CMeasure& measure = *grid.grid.At(test.row, 0);
        CTupletChunkData* tuplet = CTupletChunkData::Create(&grid.direct, measure, 0x1000, measure, 0x3000);
        ASSERT_NE(tuplet, nullptr);
        ASSERT_TRUE(tuplet->SetRatio(test.first, test.second, CTupletChunkData::DefaultText(test.first, test.second)));
        tuplets.push_back(tuplet);
    }
    grid.recorder.Begin(44000);
    grid.grid.grid->SetTupletText(grid.recorder, 3, 2, CString("tri"));
    grid.recorder.End();
    // The tuplets were stored in the order of the cases, so one index serves both lists.
    for (std::size_t index = 0; index < tuplets.size(); ++index)
        EXPECT_EQ(tuplets[index]->GetText(), CString(cases[index].textAfter)) << index;
    ASSERT_EQ(grid.history.Undo(), COperationHistory::EStepResult::Done);
    // Undo brings back the default text that the tuplet was given with its 3:2 ratio.
    EXPECT_EQ(tuplets[0]->GetText(), CString("3"));
}

} // namespace
} // namespace ov
