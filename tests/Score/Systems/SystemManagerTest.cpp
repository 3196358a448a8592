// The part's grid: lookups, raw and recorded structural edits with their
// invariants, bar numbers, appending a part, the MIDI mirror and the page
// layout.

#include "Score/Systems/SystemManager.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/MidiModelDump.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ObjectList.h"
#include "Score/GridTestSupport.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/Measure.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ObjectList.h"
#include "Score/ModelOperations/GridOperations.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::FakeMidiModel;
using test::FakeScoreDocument;

// The MIDI grid a part's mirror must show (test::DumpMidiModel without
// events): one system per column under its id, 4/4 from tick 0 on, the
// fixed track with a measure of its own in every column, then one track per
// normal staff with the measures of its row.
std::string MirrorOf(const CSystemManager& grid)
{
    // The text is built from the score's grid alone, so comparing it with the MIDI dump sets two
    // independent walks side by side. Wording, spacing and order must match the dump exactly.
    std::ostringstream out;
    out << "part 0 id " << grid.GetPart()->GetId() << " linked\n";
    for (int column = 0; column < grid.GetSystemCount(); ++column) {
        // Starts are worked out and not read: column 2 begins at 480 * 2 = 960. This holds only
        // while the columns are plain 4/4 bars, so the function does not suit grids with other
        // signatures or multi-measure rests.
        out << "  system " << column << " id " << grid.GetSystem(column)->GetId() << " start " << 480 * column
            << " 4/4 x1 own\n";
    }
    out << "  track 0 id 0 fixed\n";
    for (int column = 0; column < grid.GetSystemCount(); ++column)
        out << "    measure id 0 system " << column << "\n";
    // The fixed track has index 0, so staff tracks count from 1. Ossia rows do not advance the
    // number: with an ossia at row 0, the staves at rows 1 and 2 are tracks 1 and 2.
    int track = 1;
    for (int row = 0; row < grid.GetStaffCount(); ++row) {
        const CStaff* staff = grid.GetStaff(row);
        if (staff->IsOssia())
            continue;
        out << "  track " << track++ << " id " << staff->GetId() << " staff\n";
        for (int column = 0; column < grid.GetSystemCount(); ++column) {
            // The measure is looked up through its column. A swap that updated the staff's list
            // but not the column's would therefore show up as a wrong id.
            const CMeasure* measure = grid.GetSystem(column)->GetMeasure(row);
            out << "    measure id " << measure->GetId() << " system " << column
                << (measure->IsRepeatLast() ? " repeats" : "") << "\n";
        }
    }
    return out.str();
}

// A score of one part whose grid starts with one staff and one column.
class SystemManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        score.SetDocument(&document);
        // The id comes from the same counter the recorders use later, so ids drawn by the tests
        // cannot clash with the part's.
        part = new CPart(static_cast<DWORD>(++document.idCounter));
        ASSERT_TRUE(score.AddPart(part));
        part->AttachNew(&score);
        // This is a plain pointer into the part. It is good for as long as the part lives, and the
        // fixture does not delete it.
        grid = part->GetSystemManager();
    }

    void ExpectConsistent(const std::string& where) const { test::ExpectGridConsistent(*grid, where); }

    // The score keeps a pointer to the document. Members are destroyed in reverse order, so
    // declaring the document first makes it outlive the score.
    FakeScoreDocument document;
    CScore score;
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
};

TEST_F(SystemManagerTest, NewPartHasOneStaffAndOneColumn)
{
    ASSERT_EQ(grid->GetStaffCount(), 1);
    ASSERT_EQ(grid->GetSystemCount(), 1);
    EXPECT_EQ(grid->GetSystem(0)->GetWidth(), 100);
    EXPECT_EQ(grid->GetSystem(0)->GetLeftBarline()->GetType(), CBarlineChunk::kSingle);
    EXPECT_EQ(grid->GetFirstBarNumber(), 1);
    EXPECT_EQ(grid->GetFirstMeasure(false), grid->GetSystem(0)->GetMeasure(0));
    // Part, staff, column, measure, two barlines.
    EXPECT_EQ(document.idCounter, 6);
    ExpectConsistent("new");
}

// Structural edits by name, applied in sequence to the new grid.
struct GridEditCase {
    const char* name;
    // Each string must match a branch of Apply letter for letter. They run in order on one grid,
    // so an index in an edit refers to the grid as the earlier edits left it.
    std::vector<std::string> edits;
    // Both sizes are those after the last edit and count the one staff and one column the grid
    // starts with.
    int staves;
    int columns;
};

class SystemManagerEditTest : public SystemManagerTest, public testing::WithParamInterface<GridEditCase> {
protected:
    // An unknown name fails the test but leaves only this method, so the loop in the test goes on
    // with the next edit. Position 99 in "staff end" lies past the last row, and the staff must be
    // added all the same.
    void Apply(const std::string& edit)
    {
        COperationRecorder recorder(&document, nullptr, &document.idCounter);
        if (edit == "staff top")
            grid->AddStaff(recorder, CStaff::kNormal, 0);
        else if (edit == "staff end")
            grid->AddStaff(recorder, CStaff::kNormal, 99);
        else if (edit == "ossia above 1")
            grid->AddStaff(recorder, CStaff::kOssiaAbove, 1);
        else if (edit == "column start")
            grid->AddSystem(recorder, 0, false);
        else if (edit == "column end")
            grid->AddSystem(recorder, grid->GetSystemCount(), false);
        else if (edit == "column end before")
            grid->AddSystem(recorder, grid->GetSystemCount(), true);
        else if (edit == "column 1 before")
            grid->AddSystem(recorder, 1, true);
        else if (edit == "wide column 1")
            grid->InsertSystemWithMeasures(1, 5000, 2);
        else if (edit == "remove column 0 keep right")
            RemoveColumn(0, true);
        else if (edit == "remove column 1 keep left")
            RemoveColumn(1, false);
        else if (edit == "remove last column")
            RemoveColumn(grid->GetSystemCount() - 1, true);
        else if (edit == "remove staff 0")
            grid->RemoveStaff(grid->GetStaff(0));
        else if (edit == "swap")
            grid->SwapMeasures(grid->GetStaff(0), 0, grid->GetStaff(1), 1);
        else
            FAIL() << "unknown edit " << edit;
    }
    // The flag says which of the column's two barlines stays in the grid. RemoveSystem only
    // unhooks things: the barline that goes is put in the list, the column is left to the caller,
    // and both are deleted here after the grid has let go of them.
    void RemoveColumn(int index, bool keepRight)
    {
        CSystem* system = grid->GetSystem(index);
        CScoreObjectList deleted;
        grid->RemoveSystem(system, keepRight, &deleted);
        // A row of n columns has n + 1 barlines because neighbours share one. Taking out a column
        // must therefore free exactly one barline: two would leave a gap, none would leave one too
        // many.
        EXPECT_EQ(deleted.size(), 1u) << "one barline goes";
        DeleteObjects(deleted);
        delete system;
    }
};

TEST_P(SystemManagerEditTest, GridStaysConsistent)
{
    for (const std::string& edit : GetParam().edits) {
        Apply(edit);
        // Checking after each edit, with its name in the message, points to the step that broke
        // the grid, even when a later edit would hide the damage.
        ExpectConsistent(edit);
    }
    EXPECT_EQ(grid->GetStaffCount(), GetParam().staves);
    EXPECT_EQ(grid->GetSystemCount(), GetParam().columns);
}

// The expected sizes follow from the edits. "RemoveColumns" goes from 1 column to 2 and 3, back to
// 2 and 1, then up to 2 and down to 1. "Swap" first adds a staff and a column, since it needs a
// second row and a second column to reach.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SystemManagerEditTest,
    testing::Values(GridEditCase{ "StavesAround", { "staff top", "staff end", "ossia above 1" }, 4, 1 },
                    GridEditCase{ "ColumnsAround", { "column end", "column start", "column 1 before", "column end before" }, 1, 5 },
                    GridEditCase{ "StavesThenColumns", { "staff end", "column end", "wide column 1", "staff top" }, 3, 3 },
                    GridEditCase{ "RemoveColumns",
                                  { "column end", "column end", "remove column 0 keep right", "remove column 1 keep left",
                                    "column end before", "remove last column" },
                                  1, 1 },
                    GridEditCase{ "RemoveStaff", { "staff end", "column end", "remove staff 0" }, 1, 2 },
                    GridEditCase{ "Swap", { "staff end", "column end", "swap" }, 2, 2 }),
    [](const testing::TestParamInfo<GridEditCase>& info) { return std::string(info.param.name); });

TEST_F(SystemManagerTest, SwapExchangesTheMeasuresOfTwoCrossings)
{
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    grid->AddStaff(recorder, CStaff::kNormal, 1);
    grid->AddSystem(recorder, 1, false);
    // Both measures are fetched before the swap, so that the checks compare objects and not merely
    // positions.
    CMeasure* topLeft = grid->GetStaff(0)->GetMeasure(0);
    CMeasure* bottomRight = grid->GetStaff(1)->GetMeasure(1);
    grid->SwapMeasures(grid->GetStaff(0), 0, grid->GetStaff(1), 1);
    EXPECT_EQ(grid->GetStaff(0)->GetMeasure(0), bottomRight);
    EXPECT_EQ(grid->GetStaff(1)->GetMeasure(1), topLeft);
    // Staff and column each keep a list of measures. This looks at the column's side, which must
    // change together with the staff's or the two would disagree about the crossing.
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(0), bottomRight);
}

TEST_F(SystemManagerTest, InsertAtTheEndBeforeTheBarlineKeepsTheFinalBarline)
{
    CBarlineChunk* final = grid->GetSystem(0)->GetRightBarline();
    final->SetParamDirect(0, 3);
    // With true, the new column goes in front of the final barline and its own barline 101 closes
    // the old column. The barlines now read first, 101, final.
    grid->InsertSystem(100, 101, 1, true);
    EXPECT_EQ(grid->GetSystem(1)->GetRightBarline(), final);
    EXPECT_EQ(grid->GetSystem(1)->GetLeftBarline()->GetId(), 101u);

    grid->InsertSystem(102, 103, 2, false);
    // With false, the new column goes behind the final barline, which becomes its left one, and
    // the new barline 103 closes the grid. The order is then first, 101, final, 103.
    EXPECT_EQ(grid->GetSystem(2)->GetLeftBarline(), final) << "after the barline: the final barline goes left";
    EXPECT_EQ(grid->GetSystem(2)->GetRightBarline()->GetId(), 103u);
    EXPECT_EQ(grid->GetSystem(2)->GetRightBarline()->GetType(), CBarlineChunk::kSingle);
}

TEST_F(SystemManagerTest, AGridWithoutColumnsRefusesAnInsertedColumn)
{
    // No column to take a barline from or to lend one: the first column
    // comes with the grid's first staff.
    CSystemManager empty(nullptr);
    // Without a fifth argument there is just one barline id, while a first column needs two
    // barlines. Both directions must be refused, and the count below shows that nothing was
    // inserted on the way.
    EXPECT_EQ(empty.InsertSystem(100, 101, 0, true), nullptr);
    EXPECT_EQ(empty.InsertSystem(102, 103, 0, false), nullptr);
    EXPECT_EQ(empty.GetSystemCount(), 0);
}

TEST_F(SystemManagerTest, TheFirstColumnOfAGridWithoutColumnsHasTwoBarlinesOfItsOwn)
{
    for (const bool before : { true, false }) {
        CSystemManager empty(nullptr);
        CSystem* column = empty.InsertSystem(100, 101, 0, before, 102);
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(empty.GetSystemCount(), 1);
        ASSERT_NE(column->GetLeftBarline(), nullptr);
        ASSERT_NE(column->GetRightBarline(), nullptr);
        // Id 101 goes to the side where a new barline would go in a filled grid: left when
        // inserting before the barline, right when inserting after it. The extra id 102 serves the
        // side that has no neighbour to share with.
        EXPECT_EQ(column->GetLeftBarline()->GetId(), before ? 101u : 102u);
        EXPECT_EQ(column->GetRightBarline()->GetId(), before ? 102u : 101u);
    }
}

TEST_F(SystemManagerTest, BarNumbersCountMultiMeasureRests)
{
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    for (int column = 1; column < 4; ++column)
        grid->AddSystem(recorder, column, false);
    grid->GetSystem(1)->SetMultiRestValue(4);
    grid->GetSystem(2)->SetMultiRestValue(1);
    // A right barline carries the number of the bar that follows it. Column 0 is bar 1 and gives
    // 2; column 1 stands for four bars, 2 to 5, and gives 6; column 2 has the value 1, counts as a
    // single bar and gives 7.
    EXPECT_EQ(grid->GetSystem(0)->GetRightBarline()->GetMeasureNumber(), 2);
    EXPECT_EQ(grid->GetSystem(1)->GetRightBarline()->GetMeasureNumber(), 6);
    EXPECT_EQ(grid->GetSystem(2)->GetRightBarline()->GetMeasureNumber(), 7);
    // Column 3 has no rest value yet and is bar 7 alone, so the last number equals the number at
    // which it starts.
    EXPECT_EQ(grid->GetLastBarNumber(), 7);

    struct Case {
        int number;
        int column; // -1: none
    };
    // The last column now covers bars 7 to 9. That lets the table below test a number inside a
    // rest at the end, and 10 as the first number past it.
    grid->GetSystem(3)->SetMultiRestValue(3);
    for (const Case& c : { Case{ 0, -1 }, Case{ 1, 0 }, Case{ 2, 1 }, Case{ 4, 1 }, Case{ 5, 1 }, Case{ 6, 2 },
                           Case{ 7, 3 }, Case{ 9, 3 }, Case{ 10, -1 } }) {
        // For the two numbers outside the grid, 0 and 10, the column is -1. GetSystem must answer
        // that index with null for the comparison to work.
        EXPECT_EQ(grid->FindSystemByBarNumber(c.number), grid->GetSystem(c.column)) << c.number;
    }
}

TEST_F(SystemManagerTest, LookupsByIndexAndKind)
{
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    CStaff* lower = grid->AddStaff(recorder, CStaff::kNormal, 1);
    // The ossia goes in at row 1 and pushes the lower staff to row 2. From here on the rows are
    // normal, ossia, normal, and row numbers differ from normal-staff numbers.
    CStaff* ossia = grid->AddStaff(recorder, CStaff::kOssiaBelow, 1);
    EXPECT_EQ(grid->GetStaff(-1), nullptr);
    EXPECT_EQ(grid->GetStaff(3), nullptr);
    EXPECT_EQ(grid->CountNormalStaves(), 2);
    EXPECT_EQ(grid->GetNormalStaff(1), lower);
    // The lower staff stands at row 2 but is normal staff 1, because the ossia between them is not
    // counted. Asked for the ossia itself, the lookup gives kNotFound and not a neighbour's index.
    EXPECT_EQ(grid->GetNormalStaffIndex(lower), 1);
    EXPECT_EQ(grid->GetNormalStaffIndex(ossia), CSystemManager::kNotFound);
    EXPECT_EQ(grid->IndexOfNormalStaff(lower), 1);
    EXPECT_EQ(grid->IndexOfNormalStaff(ossia), CSystemManager::kNotFound);
    EXPECT_EQ(grid->GetStaffIndex(ossia), 1);
    EXPECT_EQ(grid->GetSystemIndex(nullptr), CSystemManager::kNotFound);
    EXPECT_TRUE(grid->HasSeveralStaves());
    EXPECT_FALSE(grid->HasOneStaff());
    // Index 2 is the lower staff's row in the column that was there before the staff was added.
    EXPECT_EQ(grid->GetSystem(0)->GetMeasure(2)->IsVisible(), false) << "a new staff's measures start hidden";
}

TEST_F(SystemManagerTest, AppendPartPairsRowsFromTheTop)
{
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    grid->AddStaff(recorder, CStaff::kNormal, 1);
    CPart other(static_cast<DWORD>(++document.idCounter));
    // The second part is attached to the score but not added to its parts. It only serves as the
    // page whose columns are handed over.
    other.AttachNew(&score);
    CSystemManager* page = other.GetSystemManager();
    page->AddStaff(recorder, CStaff::kOssiaAbove, 1);
    page->AddStaff(recorder, CStaff::kNormal, 2);
    page->AddSystem(recorder, 1, false);

    grid->AppendPart(*page, false);
    // Two normal staves meet a page of normal, ossia, normal. Four rows with the ossia at row 2
    // mean that pairing stopped after row 0, where the kinds at row 1 differ. Matching the second
    // normal staff with the page's last one would have given three.
    ASSERT_EQ(grid->GetStaffCount(), 4);
    EXPECT_EQ(grid->GetSystemCount(), 3);
    EXPECT_EQ(grid->GetStaff(2)->GetOssiaKind(), CStaff::kOssiaAbove);
    EXPECT_EQ(page->GetStaffCount(), 4);
    // The columns change hands, 1 + 2 = 3, and the page is left with none. It keeps its staves,
    // and their number has grown to match the joined grid.
    EXPECT_EQ(page->GetSystemCount(), 0);
    ExpectConsistent("appended");
}

TEST_F(SystemManagerTest, MidiMirrorFollowsTheGrid)
{
    CMidi midi;
    score.LinkMidi(midi, true);
    ASSERT_EQ(midi.GetPartCount(), 1);
    CMidiPart& midiPart = *midi.GetPart(0);
    // The mirror of the new grid, as the model's build makes it.
    midi.InsertSystem(midiPart, *grid->GetSystem(0), 0);
    midi.InsertTrack(midiPart, *grid->GetStaff(0), 0);
    midi.InsertMeasure(*grid->GetSystem(0)->GetMeasure(0));
    EXPECT_EQ(test::DumpMidiModel(midi, false), MirrorOf(*grid));

    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    // After both additions the rows are ossia, first staff, new staff. With the fixed track that
    // makes three tracks, and the new staff at row 2 is track 2.
    CStaff* staff = grid->AddStaff(recorder, CStaff::kNormal, 1);
    grid->AddStaff(recorder, CStaff::kOssiaAbove, 0);
    CSystem* column = grid->AddSystem(recorder, 1, false);
    EXPECT_EQ(test::DumpMidiModel(midi, false), MirrorOf(*grid)) << "a staff, an ossia staff and a column";
    ASSERT_EQ(midiPart.GetTrackCount(), 3);
    EXPECT_EQ(midiPart.GetTrack(2)->GetStaff(), staff);

    // Both rows are normal staves, so the MIDI measures must change track and column along with
    // the score's measures.
    grid->SwapMeasures(grid->GetStaff(1), 0, grid->GetStaff(2), 1);
    EXPECT_EQ(test::DumpMidiModel(midi, false), MirrorOf(*grid)) << "swapped";
    // This dump includes events, so it also shows whether the swap with the ossia disturbed the
    // contents of a MIDI measure.
    const std::string beforeOssiaSwap = test::DumpMidiModel(midi);
    grid->SwapMeasures(grid->GetStaff(0), 0, grid->GetStaff(2), 0);
    EXPECT_EQ(test::DumpMidiModel(midi), beforeOssiaSwap) << "ossia measures have no MIDI measure";
    // The second swap puts the measures back. In between, row 2 held the ossia's measure, which
    // MirrorOf would have listed although it has no MIDI counterpart.
    grid->SwapMeasures(grid->GetStaff(0), 0, grid->GetStaff(2), 0);
    EXPECT_EQ(test::DumpMidiModel(midi, false), MirrorOf(*grid));

    // The flag is set on the score's measure and read from the linked MIDI measure, so the setter
    // itself has to pass it on.
    grid->GetSystem(1)->GetMeasure(1)->SetRepeatLast(true);
    EXPECT_TRUE(dynamic_cast<CMidiMeasure*>(grid->GetSystem(1)->GetMeasure(1)->GetMidiObject())->RepeatsLast());

    CScoreObjectList deleted;
    // The column leaves the grid, and with it the mirror, before its barline and the column itself
    // are deleted. Deleting first would leave the grid pointing at freed objects.
    grid->RemoveSystem(column, true, &deleted);
    DeleteObjects(deleted);
    delete column;
    EXPECT_EQ(test::DumpMidiModel(midi, false), MirrorOf(*grid)) << "without the column";
    grid->RemoveStaff(staff);
    EXPECT_EQ(test::DumpMidiModel(midi, false), MirrorOf(*grid)) << "without the staff";
}

TEST_F(SystemManagerTest, MidiTracksOfAScorePartAreItsStaves)
{
    CMidi midi;
    score.LinkMidi(midi, true);
    CMidiPart& midiPart = *midi.GetPart(0);
    midi.InsertSystem(midiPart, *grid->GetSystem(0), 0);
    midi.InsertTrack(midiPart, *grid->GetStaff(0), 0);
    midi.InsertMeasure(*grid->GetSystem(0)->GetMeasure(0));

    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    // Track 0 is the fixed track, so position 1 means in front of the first staff. The new staff
    // becomes row 0 and the old one moves to row 1 and track 2.
    CMidiTrack* added = CMidiTrack::InsertTrack(recorder, midiPart, 1, CString("Oboe"));
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(grid->GetStaffCount(), 2);
    EXPECT_EQ(added->GetStaff(), grid->GetStaff(0)) << "in front of the staff of track 1";
    EXPECT_EQ(added->GetIndex(), 1);
    EXPECT_EQ(std::string(added->GetName()), "Oboe");
    EXPECT_EQ(test::DumpMidiModel(midi, false), MirrorOf(*grid));
    ASSERT_NE(added->GetEndOfTrack(), nullptr);
    // The grid has one column of 480 ticks, so a track without notes still has to last until 480.
    EXPECT_EQ(added->GetEndOfTrack()->GetAbsoluteTime(), 480) << "at the end of the last measure";

    // The part now has the fixed track and two staff tracks. Position 3 is one past the last
    // index, so the new staff is added below the others as row 2.
    CMidiTrack* last = CMidiTrack::InsertTrack(recorder, midiPart, 3, CString());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetStaff(), grid->GetStaff(2)) << "past the tracks: at the end";

    // Deleting the track must take its staff out of the score as well: three staves become two,
    // and the tracks go from four to three. The pointer is not used after this.
    last->Delete(recorder);
    EXPECT_EQ(grid->GetStaffCount(), 2);
    EXPECT_EQ(midiPart.GetTrackCount(), 3);
    EXPECT_EQ(test::DumpMidiModel(midi, false), MirrorOf(*grid));
}

// --- The grid of a loaded file ---

using test::ByteBuilder;
using test::GridRecords;
using test::ScoreRecordFields;

// The reader and the score get the same document, which is where a failed load leaves its error
// numbers for the tests to read. The bytes must stay alive for the length of this call, as the
// reader works on the caller's buffer.
bool LoadGridFile(CScore& score, const std::vector<BYTE>& bytes, FakeScoreDocument& document)
{
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    return score.Load(&document, reader) != FALSE;
}

// One part (1) of staves 2 and 12, columns 4 and 8 between barlines 3, 6
// and 10, measures 5, 15 (column 4) and 7, 17 (column 8); a change of one
// record makes a corrupt grid.
struct GridFileRecords {
    // The defaults form a valid file in which each crossing is named twice, by a staff's list and
    // by a column's list. Replacing one of these fields makes the two disagree while the rest
    // stays sound.
    std::vector<BYTE> part = GridRecords().Part({ 2, 12 }, { 4, 8 });
    std::vector<BYTE> staff = GridRecords().Staff(1, { 5, 7 });
    std::vector<BYTE> lowerStaff = GridRecords().Staff(1, { 15, 17 });
    std::vector<BYTE> firstColumn = GridRecords().System(1, 3, 6, { 5, 15 });
    std::vector<BYTE> secondColumn = GridRecords().System(1, 6, 10, { 7, 17 });
    // Column 8 is on the left of this barline and the 0 stands for no column on its right, which
    // marks the end of the grid.
    std::vector<BYTE> lastBarline = GridRecords().Barline(8, 0, 1);
    // Clearing this leaves out the record of barline 10 but not the reference to it, which the
    // second column still holds by default.
    bool withLastBarline = true;

    std::vector<BYTE> File() const
    {
        ScoreRecordFields fields;
        fields.partIds = { 1 };
        const GridRecords grid;
        ByteBuilder file = fields.File();
        file.Record(MakeKind("part"), 1, part)
            .Record(MakeKind("staf"), 2, staff)
            .Record(MakeKind("staf"), 12, lowerStaff)
            .Record(MakeKind("brln"), 3, grid.Barline(0, 4, 1))
            .Record(MakeKind("syst"), 4, firstColumn)
            .Record(MakeKind("meas"), 5, grid.Measure(4, 2))
            .Record(MakeKind("meas"), 15, grid.Measure(4, 12))
            .Record(MakeKind("brln"), 6, grid.Barline(4, 8, 1))
            .Record(MakeKind("syst"), 8, secondColumn)
            .Record(MakeKind("meas"), 7, grid.Measure(8, 2))
            .Record(MakeKind("meas"), 17, grid.Measure(8, 12));
        if (withLastBarline)
            file.Record(MakeKind("brln"), 10, lastBarline);
        return file.Get();
    }
};

TEST(SystemManagerFileTest, LoadedGridIsLinked)
{
    FakeScoreDocument document;
    CScore score;
    ASSERT_TRUE(LoadGridFile(score, GridFileRecords().File(), document));
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetStaffCount(), 2);
    ASSERT_EQ(grid->GetSystemCount(), 2);
    // Barline 6 closes column 4 and opens column 8. Both must point to one object, not to two with
    // equal contents.
    EXPECT_EQ(grid->GetSystem(0)->GetRightBarline(), grid->GetSystem(1)->GetLeftBarline());
    // Measure 17 is reached once through its column and once through its staff, and the next check
    // follows its link back to the staff.
    EXPECT_EQ(grid->GetSystem(1)->GetMeasure(1), grid->GetStaff(1)->GetMeasure(1));
    EXPECT_EQ(grid->GetSystem(1)->GetMeasure(1)->GetStaff(), grid->GetStaff(1));
    EXPECT_EQ(grid->GetSystem(0)->GetLeftBarline()->GetPart(), score.GetPart(0));
    EXPECT_EQ(grid->GetLastBarNumber(), 2);
}

TEST(SystemManagerFileTest, MeasureListedByItsStaffOnlyJoinsItsColumn)
{
    GridFileRecords records;
    // The second entry is 0 where 17 stood. The list still has one entry per staff, so the row is
    // known and the column's gap can be filled from the list of staff 12. A list that is too short
    // fails the load instead, as a case further down shows.
    records.secondColumn = GridRecords().System(1, 6, 10, { 7, 0 });
    FakeScoreDocument document;
    CScore score;
    ASSERT_TRUE(LoadGridFile(score, records.File(), document));
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    ASSERT_NE(grid->GetSystem(1)->GetMeasure(1), nullptr);
    EXPECT_EQ(grid->GetSystem(1)->GetMeasure(1), grid->GetStaff(1)->GetMeasure(1));
}

struct CorruptGridCase {
    const char* name;
    // The function receives a complete valid set of records and spoils it, so a case has to spell
    // out nothing but its own fault.
    std::function<void(GridFileRecords&)> damage;
};

class SystemManagerCorruptGridTest : public testing::TestWithParam<CorruptGridCase> {};

TEST_P(SystemManagerCorruptGridTest, LoadFailsWithFileCorrupted)
{
    GridFileRecords records;
    GetParam().damage(records);
    FakeScoreDocument document;
    CScore score;
    // The load must fail as a whole: a false result, the corrupted state, exactly one error
    // reported to the document and no half-linked part left in the score.
    EXPECT_FALSE(LoadGridFile(score, records.File(), document));
    EXPECT_EQ(score.GetLoadResult(), EScoreLoadResult::Corrupted);
    EXPECT_EQ(document.errors, std::vector<UINT>{ 162 });
    EXPECT_EQ(score.GetPartCount(), 0);
}

// The cases break the rules a grid must keep: a measure stands at one crossing, a staff or column
// has one place, and the lists agree. Neighbouring columns share a barline as well: when the
// second column starts at 10 while the first ends at 6, the row falls apart although both records
// can be read.
INSTANTIATE_TEST_SUITE_P(
    Files, SystemManagerCorruptGridTest,
    testing::Values(
        CorruptGridCase{ "MeasureInTwoColumns",
                         [](GridFileRecords& r) { r.secondColumn = GridRecords().System(1, 6, 10, { 5, 17 }); } },
        CorruptGridCase{ "MeasureTwiceInOneColumn",
                         [](GridFileRecords& r) { r.firstColumn = GridRecords().System(1, 3, 6, { 5, 5 }); } },
        CorruptGridCase{ "StaffNamesAnotherRowsMeasure",
                         [](GridFileRecords& r) { r.staff = GridRecords().Staff(1, { 15, 7 }); } },
        CorruptGridCase{ "StaffInTwoRows", [](GridFileRecords& r) { r.part = GridRecords().Part({ 2, 2 }, { 4, 8 }); } },
        CorruptGridCase{ "ColumnInTwoPlaces", [](GridFileRecords& r) { r.part = GridRecords().Part({ 2, 12 }, { 4, 4 }); } },
        CorruptGridCase{ "MeasureCountDisagreesWithTheStaves",
                         [](GridFileRecords& r) { r.firstColumn = GridRecords().System(1, 3, 6, { 5 }); } },
        CorruptGridCase{ "BarlineRightOfTwoColumns",
                         [](GridFileRecords& r) { r.secondColumn = GridRecords().System(1, 6, 6, { 7, 17 }); } },
        CorruptGridCase{ "ColumnsNotJoinedByTheirBarline",
                         [](GridFileRecords& r) { r.secondColumn = GridRecords().System(1, 10, 3, { 7, 17 }); } },
        CorruptGridCase{ "MissingBarline", [](GridFileRecords& r) { r.withLastBarline = false; } },
        CorruptGridCase{ "BarlineChainLoops",
                         [](GridFileRecords& r) {
                             // The last column ends at the part's first barline.
                             r.secondColumn = GridRecords().System(1, 6, 3, { 7, 17 });
                             // No column names barline 10 any more once the last one ends at 3, so
                             // its record is left out. What remains is the loop from 3 to 6 and
                             // back to 3, which a walk along the barlines would never leave.
                             r.withLastBarline = false;
                         } },
        CorruptGridCase{ "TemplateRowBeyondTheTable",
                         [](GridFileRecords& r) { r.staff = GridRecords().Staff(1, { 5, 7 }, {}, 3); } },
        CorruptGridCase{ "MissingStaff", [](GridFileRecords& r) { r.part = GridRecords().Part({ 2, 12, 30 }, { 4, 8 }); } }),
    [](const testing::TestParamInfo<CorruptGridCase>& info) { return std::string(info.param.name); });

TEST(SystemManagerFileTest, BarlineSharedAcrossPartsFailsTheLoad)
{
    ScoreRecordFields fields;
    // Both parts are listed in the score's record, so both are loaded and have to be linked.
    fields.partIds = { 1, 21 };
    const GridRecords grid;
    ByteBuilder file = fields.File();
    // Each part would be sound by itself. The clash is barline 6: its record belongs to part 1,
    // where it closes column 4, but column 24 of part 21 names it as its left barline.
    file.Record(MakeKind("part"), 1, grid.Part({ 2 }, { 4 }))
        .Record(MakeKind("staf"), 2, grid.Staff(1, { 5 }))
        .Record(MakeKind("brln"), 3, grid.Barline(0, 4, 1))
        .Record(MakeKind("syst"), 4, grid.System(1, 3, 6, { 5 }))
        .Record(MakeKind("meas"), 5, grid.Measure(4, 2))
        .Record(MakeKind("brln"), 6, grid.Barline(4, 0, 1))
        .Record(MakeKind("part"), 21, grid.Part({ 22 }, { 24 }))
        .Record(MakeKind("staf"), 22, grid.Staff(21, { 25 }))
        .Record(MakeKind("syst"), 24, grid.System(21, 6, 26, { 25 }))
        .Record(MakeKind("meas"), 25, grid.Measure(24, 22))
        .Record(MakeKind("brln"), 26, grid.Barline(24, 0, 21));
    FakeScoreDocument document;
    CScore score;
    EXPECT_FALSE(LoadGridFile(score, file.Get(), document));
    EXPECT_EQ(score.GetLoadResult(), EScoreLoadResult::Corrupted);
}

TEST_F(SystemManagerTest, SelectedColumnIsWrittenIncludedOnlyAndReadBack)
{
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    // Two staves by three columns give the six measures counted at the end.
    grid->AddStaff(recorder, CStaff::kNormal, 1);
    grid->AddSystem(recorder, 1, false);
    grid->AddSystem(recorder, 2, false);
    // A kept chunk in each measure of column 1; only the upper one selected.
    auto* upper = static_cast<CChunk*>(CreateObjectOfKind(MakeKind("text"), static_cast<DWORD>(++document.idCounter)));
    auto* lower = static_cast<CChunk*>(CreateObjectOfKind(MakeKind("text"), static_cast<DWORD>(++document.idCounter)));
    ASSERT_TRUE(grid->GetSystem(1)->GetMeasure(0)->AppendChunk(*upper));
    ASSERT_TRUE(grid->GetSystem(1)->GetMeasure(1)->AppendChunk(*lower));
    // The selection is made on one chunk only. IncludeIfSelected turns it into marks on the
    // objects that contain it, so column 1 is included because of the chunk and column 0 is not.
    upper->Select();
    EXPECT_TRUE(part->IncludeIfSelected());
    EXPECT_TRUE(grid->GetSystem(1)->IsIncluded());
    EXPECT_FALSE(grid->GetSystem(0)->IsIncluded());

    CENFWriter writer;
    part->WriteRecords(writer, true);
    ASSERT_FALSE(writer.HasFailed());
    // The reader takes its data straight from the writer, and there is no document behind it.
    CENFReader reader(writer, nullptr);
    CScoreObjectList objects;
    // The objects come back as a flat list that has not been linked. Their references are still
    // ids, which is why the loop can look at the pending ids.
    ASSERT_TRUE(ReadObjects(objects, reader));
    int measures = 0;
    int chunks = 0;
    for (const CScoreObject* object : objects) {
        measures += object->GetKind() == MakeKind("meas") ? 1 : 0;
        chunks += object->GetKind() == MakeKind("text") ? 1 : 0;
        if (object->GetKind() == MakeKind("meas") && !object->GetPendingIds()[2].empty()) {
            // A measure that lists chunks may name the selected one and nothing else. An id for
            // the lower chunk would refer to a record that was not written.
            EXPECT_EQ(object->GetPendingIds()[2], std::vector<DWORD>{ upper->GetId() });
        }
    }
    EXPECT_EQ(measures, 6) << "every measure record is written";
    EXPECT_EQ(chunks, 1) << "only the included chunk";
    // The objects read back belong to no score, so the test has to delete them.
    DeleteObjects(objects);
}

TEST(SystemManagerStaffMeasuresTest, ANewStaffTakesTheModelsOpeningClefAndUndoes)
{
    test::MeasureGrid grid(1, 2);
    grid.document.score = &grid.score;
    COperationHistory history;
    history.SetDocument(&grid.document);
    // The clef goes in through a recorder without a history, so the single undo at the end cannot
    // remove it.
    COperationRecorder direct(&grid.document, nullptr, &grid.document.idCounter);
    COperationRecorder recorded(&grid.document, &history, &grid.document.idCounter);
    CClefChunk* bass = CClefChunk::Insert(direct, *grid.At(0, 0), 0, grid.NewId());
    ASSERT_NE(bass, nullptr);
    bass->SetKind(&direct, CClefChunk::kBass);
    grid.grid->GetStaff(0)->RelinkClefs();
    const std::vector<BYTE> before = test::SavedScoreBytes(grid.score);

    // One id ties two steps together: the operation inserts the staff under it, and
    // CreateStaffMeasures then finds that staff by it to fill in the measures.
    const DWORD id = recorded.NewId();
    recorded.Begin(0);
    // Inserting the staff and creating its measures share one bracket. Otherwise an undo could
    // stop between them and leave a staff without measures.
    ASSERT_TRUE(recorded.Perform(std::make_unique<COpStaffIns>(*grid.part, 1, id, CStaff::kNormal)));
    CStaff* staff = grid.grid->CreateStaffMeasures(recorded, id, grid.grid->GetStaff(0));
    recorded.End();

    ASSERT_NE(staff, nullptr);
    test::ExpectGridConsistent(*grid.grid, "with the new staff");
    const CClefChunk* opening = staff->GetMeasure(0)->FindStartClefChunk();
    ASSERT_NE(opening, nullptr);
    // The new staff needs a clef chunk of its own, equal in kind to the model's. A shared object
    // would belong to two measures at once.
    EXPECT_NE(opening, bass);
    EXPECT_EQ(opening->GetClefKind(), CClefChunk::kBass);
    // The second measure has to take its clef from the first, so the new staff's clefs must be
    // linked by the time the call returns.
    EXPECT_EQ(staff->GetMeasure(1)->GetStartClef(), opening) << "it governs the staff";
    test::ExpectScoreReloads(grid.score, "with the new staff");
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    // One undo has to remove the measures, the clef and the staff together and leave the model
    // staff with its bass clef exactly as it was saved.
    EXPECT_EQ(test::SavedScoreBytes(grid.score), before);
}

} // namespace
} // namespace ov
