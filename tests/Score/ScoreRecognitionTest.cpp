// Finishing a recognised score: the parts' clean-up (instrument templates,
// names, tablature staves) and the score-wide steps after it (hidden
// dynamics on grand staves, guitar chords at one height, a pickup kept
// short and numbered 0).

#include "Score/Score.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/GuitarChordChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// A recognised part of staves over two shown columns, every measure with
// the given line count, and a score with 70 instrument templates.
class ScoreRecognitionGrid {
public:
    // The member grid makes the measures, two columns to a row, and this body fills in what
    // recognition would have left: shown measures with a known line count.
    ScoreRecognitionGrid(int rows, int lines) : grid(rows, 2)
    {
        grid.document.score = &grid.score;
        CInstrumentTemplateList templates;
        // The count must stay above the highest template row a case expects. The four-stave case
        // expects row 67, so fewer than 68 entries would leave it pointing past the end of the
        // list.
        for (int row = 0; row < 70; ++row) {
            TInstrumentTemplate entry{};
            templates.AppendTemplate(entry);
        }
        grid.score.SetInstrumentTemplates(templates);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 2; ++column) {
                grid.At(row, column)->SetVisible(true);
                grid.At(row, column)->SetStaffLines(lines);
            }
        }
    }

    CStaff* Staff(int row) const { return grid.grid->GetStaff(row); }

    // A treble clef on the first staff, a bass clef on the second.
    void SetPianoClefs()
    {
        // Indexed by row, so the grid needs at least two rows before this is called.
        const int kinds[] = { CClefChunk::kTreble, CClefChunk::kBass };
        for (int row = 0; row < 2; ++row) {
            CClefChunk clef(0);
            clef.SetKindDirect(kinds[row]);
            // Column 0 alone gets a clef object. RelinkClefs runs after it is in place, staff by
            // staff, so that the links are worked out with the new clef there.
            grid.At(row, 0)->CreateStartClef(clef, grid.NewId());
            Staff(row)->RelinkClefs();
        }
    }

    test::MeasureGrid grid;
    // Records without a history, so nothing done through it can be undone, and takes its ids from
    // the grid document's counter. It has to be declared after grid, because its initialiser uses
    // addresses inside grid.
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};

// Each case builds a fresh grid, finishes it once and compares each staff with the expected
// template row and name.
TEST(ScoreRecognitionTest, StavesTakeTheirTemplatesOrNames)
{
    // Both vectors are indexed by row and need exactly rows entries; a shorter one would be read
    // past its end.
    struct Case {
        int rows;
        int lines;
        std::vector<int> templates;
        std::vector<std::string> names;
    };
    // One to four staves get template rows and stay nameless. Five staves match no such set: they
    // keep row 0 and are named by number instead.
    const Case cases[] = {
        { 1, 5, { 9 }, { "" } },
        { 2, 5, { 0, 1 }, { "", "" } },
        { 3, 5, { 24, 0, 1 }, { "", "", "" } },
        { 4, 5, { 66, 67, 0, 1 }, { "", "", "", "" } },
        { 5, 5, { 0, 0, 0, 0, 0 }, { "Part 1", "Part 2", "Part 3", "Part 4", "Part 5" } },
        // Tablature staves: template 9 for six strings, 13 otherwise.
        { 1, 6, { 9 }, { "" } },
        { 1, 4, { 13 }, { "" } },
    };
    for (const Case& test : cases) {
        const std::string where = std::to_string(test.rows) + " staves of " + std::to_string(test.lines) + " lines";
        ScoreRecognitionGrid recognised(test.rows, test.lines);
        recognised.grid.score.FinishRecognition(true, nullptr);
        for (int row = 0; row < test.rows; ++row) {
            const CStaff* staff = recognised.Staff(row);
            EXPECT_EQ(staff->GetTemplateRow(), test.templates[static_cast<std::size_t>(row)]) << where << ", " << row;
            EXPECT_EQ(staff->GetOwnName().ToQString().toStdString(), test.names[static_cast<std::size_t>(row)])
                << where << ", " << row;
            // Numbering starts at 1, so row 0 is abbreviated "Prt1" and row 4 "Prt5".
            if (test.rows == 5) {
                EXPECT_EQ(staff->GetOwnAbbreviation().ToQString().toStdString(), "Prt" + std::to_string(row + 1));
            }
        }
        if (test.rows == 2) {
            // The mask 0x770 keeps bits 4 to 6 and 8 to 10 and ignores all other flags. Both
            // staves carry 0x100; the upper adds 0x200 (0x300 together) and the lower 0x400
            // (0x500).
            EXPECT_EQ(recognised.Staff(0)->GetGroupingFlags() & 0x770u, 0x300u) << "a piano pair is bracketed";
            EXPECT_EQ(recognised.Staff(1)->GetGroupingFlags() & 0x770u, 0x500u);
        }
    }
}

TEST(ScoreRecognitionTest, GrandStavesShareTheirDynamicsAndChordsLineUp)
{
    ScoreRecognitionGrid recognised(2, 5);
    recognised.SetPianoClefs();
    // Below the treble staff's middle line: it faces the bass staff.
    CDynaSymbolChunk* symbol = CreateDynamicSymbol(recognised.direct, *recognised.grid.At(0, 1), 5, 0x2000);
    ASSERT_NE(symbol, nullptr);
    // The pitch decides which side of the staff the symbol lies on, so it is set before the score
    // is finished; the hidden copy must later show this same value.
    symbol->SetPitch(recognised.direct, 0x8800200);
    std::vector<CGuitarChordChunk*> chords;
    // The chords start 0x200 apart. Afterwards both must hold 0x8800A00, the smaller value, so the
    // chord in column 0 moves and the one in column 1 stays.
    const int pitches[] = { 0x8800C00, 0x8800A00 };
    for (int column = 0; column < 2; ++column) {
        auto* chord = new CGuitarChordChunk(recognised.grid.NewId());
        chord->SetPositionDirect(0x1000);
        chord->SetPitch(recognised.direct, pitches[column]);
        ASSERT_TRUE(recognised.grid.At(0, column)->AddChunk(*chord));
        chords.push_back(chord);
    }

    recognised.grid.score.FinishRecognition(true, nullptr);

    std::vector<const CDynaSymbolChunk*> copies;
    // Row 1, column 1 is the bass measure in the same column as the symbol, which was put in row
    // 0, column 1.
    for (const CScoreObject* object : recognised.grid.At(1, 1)->GetChunks()) {
        if (const auto* copy = dynamic_cast<const CDynaSymbolChunk*>(object))
            copies.push_back(copy);
    }
    ASSERT_EQ(copies.size(), 1u) << "the bass staff carries a hidden copy";
    EXPECT_TRUE(copies[0]->IsHidden());
    EXPECT_EQ(copies[0]->GetPitch(), 0x8800200);
    for (const CGuitarChordChunk* chord : chords)
        EXPECT_EQ(chord->GetPitch(), 0x8800A00);
}

// Without a document the score must find ids for the copies itself. The counter has to be carried
// over first, or a copy could get the id of an object already in the score.
TEST(ScoreRecognitionTest, AScoreWithoutDocumentGivesTheCopiesIdsFromItsOwnCounter)
{
    ScoreRecognitionGrid recognised(2, 5);
    recognised.SetPianoClefs();
    CDynaSymbolChunk* symbol = CreateDynamicSymbol(recognised.direct, *recognised.grid.At(0, 1), 5, 0x2000);
    ASSERT_NE(symbol, nullptr);
    symbol->SetPitch(recognised.direct, 0x8800200);
    // As a page score built on a worker thread: every id so far came from
    // the score's own counter.
    CScore& score = recognised.grid.score;
    // The order matters: once the document is gone, GetIdCounter gives the score's own counter,
    // and the next line brings that up to the ids already handed out.
    score.SetDocument(nullptr);
    *score.GetIdCounter() = recognised.grid.document.idCounter;
    const LONG before = *score.GetIdCounter();

    score.FinishRecognition(true, nullptr);

    std::vector<const CDynaSymbolChunk*> copies;
    for (const CScoreObject* object : recognised.grid.At(1, 1)->GetChunks()) {
        if (const auto* copy = dynamic_cast<const CDynaSymbolChunk*>(object))
            copies.push_back(copy);
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_GT(copies[0]->GetId(), static_cast<DWORD>(before)) << "not an id the score already uses";
    // The counter must have moved on at least to the copy's id, or the next object would be given
    // the same one.
    EXPECT_GE(*score.GetIdCounter(), static_cast<LONG>(copies[0]->GetId()));
}

// One quarter in a 2/4 column makes a pickup: the column drops its lock and is numbered 0, so the
// next is 1. With two quarters the column is full, keeps its lock, and the numbers are 1 and 2.
TEST(ScoreRecognitionTest, ARecognisedPickupPlaysShortAndTheFullMeasureAfterItIsBarOne)
{
    // Two columns of 2/4: the first holds one quarter (a pickup) or two.
    for (const int opening : { 1, 2 }) {
        const bool pickup = opening == 1;
        ScoreRecognitionGrid recognised(1, 5);
        test::FakeScoreDocument withSettings(true);
        // The settings are moved because withSettings ends with this pass of the loop, while the
        // grid's document is used until the checks below.
        recognised.grid.document.settings = std::move(withSettings.settings);
        CSystemManager& grid = *recognised.grid.grid;
        CTimeSignatureChunk* time = CTimeSignatureChunk::Insert(recognised.direct, *grid.GetSystem(0), recognised.grid.NewId());
        ASSERT_NE(time, nullptr);
        CTimeSignatureChunk::Change(*time, recognised.direct, 2, 4, false);
        test::AddQuarterStems(*recognised.grid.At(0, 0), opening, recognised.grid.document.idCounter, recognised.direct);
        test::AddQuarterStems(*recognised.grid.At(0, 1), 2, recognised.grid.document.idCounter, recognised.direct);

        recognised.grid.score.FinishRecognition(true, nullptr);

        EXPECT_EQ(grid.GetSystem(0)->UsesLock(), !pickup) << opening;
        EXPECT_EQ(grid.GetSystem(0)->GetBarNumber(), pickup ? 0 : 1) << opening;
        EXPECT_EQ(grid.GetSystem(1)->GetBarNumber(), pickup ? 1 : 2) << opening;
    }
}

} // namespace
} // namespace ov
