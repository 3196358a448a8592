#include "Score/Systems/ColumnSpacer.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// 9/8 of the default line spacing 609 is 685; a column 685 x 32 wide makes
// the spacing unit u = 685 / 21920 x 0x8000 = 1024 exactly.
constexpr int kSpacerTestWidth = 685 * 32;
constexpr int kSpacerTestUnit = 1024;

// A part of the given staves and columns of kSpacerTestWidth; the document
// holds the setting "Constrain measure widths" when a test defines it.
class ColumnSpacerTest : public testing::Test {
protected:
    void Build(int rows, int columns = 1, int width = kSpacerTestWidth)
    {
        grid = std::make_unique<test::MeasureGrid>(rows, columns);
        grid->document.score = &grid->score;
        history.SetDocument(&grid->document);
        m_direct = std::make_unique<COperationRecorder>(&grid->document, nullptr, &grid->document.idCounter);
        m_recorded = std::make_unique<COperationRecorder>(&grid->document, &history, &grid->document.idCounter);
        for (int column = 0; column < columns; ++column)
            grid->grid->GetSystem(column)->SetWidth(width);
    }

    void ConstrainWidths(bool constrain)
    {
        grid->document.settings = std::make_unique<IPropertiesOwner>();
        grid->document.settings->BeginOptionDefinitions(false);
        grid->document.settings->DefineBool(CColumnSpacer::kConstrainWidthsSetting, false, constrain);
    }

    CSystem& Column(int column = 0) const { return *grid->grid->GetSystem(column); }
    CMeasure& At(int row, int column = 0) const { return *grid->At(row, column); }

    CVerticalEventChunk* Event(int row, int position, int column = 0, int grace = CVerticalEventChunk::kNormal)
    {
        auto* event = new CVerticalEventChunk(grid->NewId());
        event->SetPositionDirect(position);
        event->SetGraceKindDirect(grace);
        EXPECT_TRUE(At(row, column).AddChunk(*event));
        return event;
    }

    // A column holding a rest of the duration code in voice 0.
    CVerticalEventChunk* Rest(int row, int position, int code, int column = 0)
    {
        CVerticalEventChunk* event = Event(row, position, column);
        EXPECT_NE(CRestChunk::Insert(direct(), *event, 0, code), nullptr);
        return event;
    }

    // A column holding a stem of the code with one head on the middle line
    // carrying the accidental byte.
    CVerticalEventChunk* Note(int row, int position, int code, int accidental,
                              int grace = CVerticalEventChunk::kNormal)
    {
        CVerticalEventChunk* event = Event(row, position, 0, grace);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(direct(), *event, 0, code));
        EXPECT_NE(stem, nullptr);
        CNoteChunk* head = stem->AddNewNote(grid->NewId());
        head->SetPositionRaw(0x80000 | 4);
        head->SetAccidentalRaw(accidental);
        stem->SortNotes();
        return event;
    }

    CClefChunk* Clef(int row, int position)
    {
        return CClefChunk::Insert(direct(), At(row), position, grid->NewId());
    }

    // A dynamic symbol, which may stand anywhere.
    CMeasureChunk* Symbol(int row, int position)
    {
        auto* symbol = new test::TestSymbol(grid->NewId());
        symbol->SetPositionDirect(position);
        EXPECT_TRUE(At(row).AddChunk(*symbol));
        return symbol;
    }

    CMeasureChunk* Text(int row, int position)
    {
        auto* text = new test::PickyTestChunk(grid->NewId(), position, {});
        EXPECT_TRUE(At(row).AddChunk(*text));
        return text;
    }

    COperationRecorder& direct() { return *m_direct; }
    COperationRecorder& recorded() { return *m_recorded; }

    static std::vector<int> Positions(const std::vector<CMeasureChunk*>& chunks)
    {
        std::vector<int> positions;
        for (const CMeasureChunk* chunk : chunks)
            positions.push_back(chunk->GetPosition());
        return positions;
    }

    std::unique_ptr<test::MeasureGrid> grid;
    COperationHistory history;

private:
    std::unique_ptr<COperationRecorder> m_direct;
    std::unique_ptr<COperationRecorder> m_recorded;
};

TEST_F(ColumnSpacerTest, TheUnitIsNineEighthsOfTheLineSpacingOfTheStoredWidth)
{
    Build(1);
    EXPECT_EQ(At(0).GetSpacingUnit(), kSpacerTestUnit);
    Column().SetDisplayedWidth(kSpacerTestWidth / 2);
    EXPECT_EQ(At(0).GetSpacingUnit(), kSpacerTestUnit) << "the displayed width does not count";
}

// One entry of a spacing case at a position of a row: a rest ('r'), a note
// ('n'), a note with a sharp ('#') or an acciaccatura with a sharp ('g') of
// the duration code, a clef ('c'), a dynamic symbol ('s') or a text ('t');
// and the position it must have after the spacing.
struct ColumnSpacerItem {
    char what;
    int row;
    int position;
    int code;
    int expected;
};

struct ColumnSpacerCase {
    const char* name;
    int rows;
    std::vector<ColumnSpacerItem> items;
};

// The cases are worked out with u = 1024; no time signature, so the
// column lasts as long as its longest measure. A quarter or eighth rest and
// a quarter note ask for u on their right (4 quarter units), a half or whole
// rest and a flagged eighth for 2u; a sharp for u on the left; the event at
// time 0 2u more on its left and the last chunk of a measure u more on its
// right. The free space (0x8000 less every slot's room) is shared by time.
const std::vector<ColumnSpacerCase> kColumnSpacerCases = {
    // Slots 0: 2u | u, 1: 0 | u, 2: 0 | u, 3: 0 | 2u; total 7168, free
    // 25600, 6400 per quarter: 2048, 3072 + 6400 = 9472, 10496 + 6400,
    // 17920 + 6400.
    { "one staff of quarter rests",
      1,
      { { 'r', 0, 0, 4, 2048 }, { 'r', 0, 8192, 4, 9472 }, { 'r', 0, 16384, 4, 16896 }, { 'r', 0, 24576, 4, 24320 } } },
    // Row 0: half, quarter, quarter; row 1: quarter, quarter, half. Slots
    // 0: 2u | max(2u, u), 1: 0 | u, 2: 0 | max(u, 2u + u), 3: 0 | 2u; total
    // 10240, free 22528, 5632 per quarter: 2048, 4096 + 5632 = 9728,
    // 10752 + 5632 = 16384, 19456 + 5632 = 25088.
    { "two staves share their slots",
      2,
      { { 'r', 0, 0, 3, 2048 },
        { 'r', 0, 16384, 4, 16384 },
        { 'r', 0, 24576, 4, 25088 },
        { 'r', 1, 0, 4, 2048 },
        { 'r', 1, 8192, 4, 9728 },
        { 'r', 1, 16384, 3, 16384 } } },
    // Row 0 quarters, row 1 a lone whole rest, row 2 two halves. Slots 0:
    // 2u | 3u, 1: 0 | u, 2: 0 | 3u, 3: 0 | 2u; total 11264, free 21504,
    // 5376 per quarter: 2048, 5120 + 5376 = 10496, 11520 + 5376 = 16896,
    // 19968 + 5376 = 25344. The whole rest is centred at 0x4000.
    { "three staves and a lone whole rest",
      3,
      { { 'r', 0, 0, 4, 2048 },
        { 'r', 0, 8192, 4, 10496 },
        { 'r', 0, 16384, 4, 16896 },
        { 'r', 0, 24576, 4, 25344 },
        { 'r', 1, 0, 2, 16384 },
        { 'r', 2, 0, 3, 2048 },
        { 'r', 2, 16384, 3, 16896 } } },
    // A clef change before the third quarter adds 3u on its left. Slots 0:
    // 2u | u, 1: 0 | u, 2: 3u | u, 3: 0 | 2u; total 10240, free 22528, 5632
    // per quarter: 2048, 3072 + 5632 = 8704, 9728 + 5632 + 3072 = 18432,
    // 19456 + 5632 = 25088. The clef goes 2u before its note: 16384.
    { "a clef change",
      1,
      { { 'r', 0, 0, 4, 2048 },
        { 'r', 0, 8192, 4, 8704 },
        { 'c', 0, 12000, 0, 16384 },
        { 'r', 0, 16384, 4, 18432 },
        { 'r', 0, 24576, 4, 25088 } } },
    // A sharp stands a quarter head left of its column: it needs 5u/4. An
    // acciaccatura (sharp 5u/4, flagged eighth 2u) adds 3u + u/4 to the
    // left of the note after it. Slots 0: 2u | u, 1 (sharp): 5u/4 | u, 2:
    // 13u/4 | u, 3: 0 | 2u; total 11776, free 20992, 5248 per quarter:
    // 2048, 3072 + 5248 + 1280 = 9600, 10624 + 5248 + 3328 = 19200, 20224 +
    // 5248 = 25472. The grace note aims at 19199 but keeps 5/4 of its grace
    // head width (u / 2) from the next column: 19200 - 640.
    { "accidentals and a grace note",
      1,
      { { 'n', 0, 0, 4, 2048 },
        { '#', 0, 8192, 4, 9600 },
        { 'g', 0, 12000, 5, 18560 },
        { 'n', 0, 16384, 4, 19200 },
        { 'n', 0, 24576, 4, 25472 } } },
    // Grace notes ending the measure (a trill's close) follow its last
    // note: the note's slot keeps their room on its right, 2u of air and
    // the grace's sharp (5u/4) and flagged eighth (2u). Slots 0: 2u | u, 1
    // and 2: 0 | u, 3: 0 | u + 21u/4 + u; total 12544, free 20224, 5056
    // per quarter: 2048, 8128, 14208, 20288. The grace stands 2u and its
    // sharp past the note's right edge: 20288 + u + 2u + 5u/4 = 24640.
    { "a grace note ending the measure",
      1,
      { { 'n', 0, 0, 4, 2048 },
        { 'n', 0, 8192, 4, 8128 },
        { 'n', 0, 16384, 4, 14208 },
        { 'n', 0, 24576, 4, 20288 },
        { 'g', 0, 28000, 5, 24640 } } },
    // Four quarter rests, but the last chunk is a symbol: slots 0: 2u | u,
    // 1 to 3: 0 | u; total 6144, free 26624, 6656 per quarter: 2048, 9728,
    // 17408, 25088. A symbol halfway between the second and third rest goes
    // halfway between their new places, (17408 - 9728) / 2 + 9728 = 13568;
    // one at a rest's place follows the rest; one after the last rest is
    // scaled between it and the end: (32768 - 25088) / 2 + 25088 = 28928.
    // Texts stay.
    { "other chunks move in proportion",
      1,
      { { 'r', 0, 0, 4, 2048 },
        { 'r', 0, 8192, 4, 9728 },
        { 's', 0, 8192, 0, 9728 },
        { 's', 0, 12288, 0, 13568 },
        { 't', 0, 12288, 0, 12288 },
        { 'r', 0, 16384, 4, 17408 },
        { 'r', 0, 24576, 4, 25088 },
        { 's', 0, 28672, 0, 28928 } } },
};

TEST_F(ColumnSpacerTest, SpacesTheSlotsOfTheColumn)
{
    for (const ColumnSpacerCase& c : kColumnSpacerCases) {
        Build(c.rows);
        std::vector<CMeasureChunk*> chunks;
        for (const ColumnSpacerItem& item : c.items) {
            switch (item.what) {
            case 'r':
                chunks.push_back(Rest(item.row, item.position, item.code));
                break;
            case 'n':
                chunks.push_back(Note(item.row, item.position, item.code, 0));
                break;
            case '#':
                chunks.push_back(Note(item.row, item.position, item.code, 0x80));
                break;
            case 'g':
                chunks.push_back(Note(item.row, item.position, item.code, 0x80, CVerticalEventChunk::kAcciaccatura));
                break;
            case 'c':
                chunks.push_back(Clef(item.row, item.position));
                break;
            case 's':
                chunks.push_back(Symbol(item.row, item.position));
                break;
            default:
                chunks.push_back(Text(item.row, item.position));
                break;
            }
        }
        Column().RunSpacing(direct());
        std::vector<int> expected;
        for (const ColumnSpacerItem& item : c.items)
            expected.push_back(item.expected);
        EXPECT_EQ(Positions(chunks), expected) << c.name;
        EXPECT_EQ(Column().GetWidth(), kSpacerTestWidth) << c.name;
    }
}

// A locked column lasts as long as its time signature when that is not
// shorter than its content. Slots 0: 2u | u, 1: 0 | 2u; total 5120, free
// 27648: in 4/4 6912 per quarter (3072 + 6912), unlocked 13824.
TEST_F(ColumnSpacerTest, ALockedColumnLastsItsTimeSignature)
{
    for (const bool locked : { true, false }) {
        Build(1);
        Column().SetTimeSignature(direct(), 4, 4);
        Column().SetParamValue(CSystem::kLock, locked ? 1 : 0);
        CVerticalEventChunk* first = Rest(0, 0, 4);
        CVerticalEventChunk* second = Rest(0, 16384, 4);
        Column().RunSpacing(direct());
        EXPECT_EQ(first->GetPosition(), 2048);
        EXPECT_EQ(second->GetPosition(), locked ? 9984 : 16896);
    }
}

// Four half rests in a column of 8192 units: u = 685 / 8192 x 0x8000 =
// 2740; slots 0: 2u | 2u, 1 and 2: 0 | 2u, 3: 0 | 3u, total 11u = 30140
// leaves 2628 free, less than a quarter of the measure.
TEST_F(ColumnSpacerTest, ATightColumnWidensOnceUnlessWidthsAreConstrained)
{
    struct WideningCase {
        const char* name;
        bool defined;
        bool constrain;
        int width;
        std::vector<int> expected;
    };
    const std::vector<WideningCase> cases = {
        // Widened to ceil(max(30140, 0x8000) / 0x8000 x 1.25 x 8192) =
        // 10240: u = 2192, total 24112, free 8656, 2164 per half: 4384,
        // 8768 + 2164, then 6548 apart.
        { "setting off", true, false, 10240, { 4384, 10932, 17480, 24028 } },
        // The second fit takes any free room: 657 per half, 6137 apart.
        { "setting on", true, true, 8192, { 5480, 11617, 17754, 23891 } },
        { "no setting: constrained by default", false, false, 8192, { 5480, 11617, 17754, 23891 } },
    };
    for (const WideningCase& c : cases) {
        Build(1, 1, 8192);
        if (c.defined)
            ConstrainWidths(c.constrain);
        std::vector<CMeasureChunk*> rests;
        for (int position : { 0, 8192, 16384, 24576 })
            rests.push_back(Rest(0, position, 3));
        CColumnSpacer spacer(Column(), direct());
        EXPECT_EQ(spacer.MayWiden(), c.defined && !c.constrain) << c.name;
        Column().UpdateTiming();
        spacer.Collect();
        EXPECT_FALSE(spacer.Fit()) << c.name;
        EXPECT_EQ(spacer.GetRequiredWidth(), 30140) << c.name;
        Column().RunSpacing(direct());
        EXPECT_EQ(Column().GetWidth(), c.width) << c.name;
        EXPECT_EQ(Positions(rests), c.expected) << c.name;
    }
}

// Eight half rests need 19u = 52060 units: more than the measure. The
// column widens to ceil(52060 / 0x8000 x 1.25 x 8192) = 16269 (u = 1379,
// the first rest at 2u); constrained, the second fit fails as well and
// nothing moves.
TEST_F(ColumnSpacerTest, AColumnTooNarrowWidensByWhatItNeeds)
{
    for (const bool constrain : { false, true }) {
        Build(1, 1, 8192);
        ConstrainWidths(constrain);
        std::vector<CMeasureChunk*> rests;
        std::vector<int> before;
        for (int index = 0; index < 8; ++index) {
            rests.push_back(Rest(0, index * 4096, 3));
            before.push_back(index * 4096);
        }
        Column().RunSpacing(direct());
        if (constrain) {
            EXPECT_EQ(Column().GetWidth(), 8192);
            EXPECT_EQ(Positions(rests), before);
        } else {
            EXPECT_EQ(Column().GetWidth(), 16269);
            EXPECT_EQ(rests.front()->GetPosition(), 2 * 1379);
        }
    }
}

// Without any duration there is nothing to share out: the column stays as
// it is, even where it could widen.
TEST_F(ColumnSpacerTest, AColumnWithoutDurationIsLeftAlone)
{
    Build(1, 1, 8192);
    ConstrainWidths(false);
    CVerticalEventChunk* empty = Event(0, 0x1000);
    CMeasureChunk* symbol = Symbol(0, 0x3000);
    Column().RunSpacing(direct());
    EXPECT_EQ(Column().GetWidth(), 8192);
    EXPECT_EQ(empty->GetPosition(), 0x1000);
    EXPECT_EQ(symbol->GetPosition(), 0x3000);
}

// An ossia staff's events make no slots and keep their places.
TEST_F(ColumnSpacerTest, OssiaStavesAreNeitherMeasuredNorMoved)
{
    Build(1);
    grid->grid->AddStaff(direct(), CStaff::kOssiaAbove, 0);
    ASSERT_TRUE(At(0).IsOnOssiaStaff());
    CVerticalEventChunk* ossia = Rest(0, 4000, 4);
    CVerticalEventChunk* first = Rest(1, 0, 4);
    CVerticalEventChunk* second = Rest(1, 16384, 4);
    CColumnSpacer spacer(Column(), direct());
    Column().UpdateTiming();
    spacer.Collect();
    ASSERT_EQ(spacer.GetSlotCount(), 2);
    EXPECT_EQ(spacer.GetSlots()[0].oldPositions, (std::vector<int>{ TSpacingSlot::kNoEvent, 0 }));
    EXPECT_EQ(spacer.GetSlots()[1].oldPositions, (std::vector<int>{ TSpacingSlot::kNoEvent, 16384 }));
    Column().RunSpacing(direct());
    EXPECT_EQ(ossia->GetPosition(), 4000);
    EXPECT_NE(first->GetPosition(), 0);
    EXPECT_NE(second->GetPosition(), 16384);
}

// Inside a transaction the spacing, widening included, is one step.
TEST_F(ColumnSpacerTest, RecordedSpacingIsOneUndoableStep)
{
    Build(1, 1, 8192);
    ConstrainWidths(false);
    std::vector<CMeasureChunk*> rests;
    for (int position : { 0, 8192, 16384, 24576 })
        rests.push_back(Rest(0, position, 3));
    const std::vector<int> before = Positions(rests);
    recorded().Begin(0);
    Column().RunSpacing(recorded());
    recorded().End();
    const std::vector<int> spaced = { 4384, 10932, 17480, 24028 };
    EXPECT_EQ(Positions(rests), spaced);
    EXPECT_EQ(Column().GetWidth(), 10240);
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Positions(rests), before);
    EXPECT_EQ(Column().GetWidth(), 8192);
    EXPECT_FALSE(history.CanUndo());
    ASSERT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(Positions(rests), spaced);
    EXPECT_EQ(Column().GetWidth(), 10240);
}

// Chunks of one position that the spacing moves one after the other come
// back by undo in the order the measure listed them.
TEST_F(ColumnSpacerTest, UndoGivesChunksOfOnePositionTheirOrderBack)
{
    Build(1);
    CVerticalEventChunk* rest = Rest(0, 0, 4);
    CMeasureChunk* symbol = Symbol(0, 0);
    const std::vector<DWORD> order = At(0).GetChunkOrder();
    recorded().Begin(0);
    Column().RunSpacing(recorded());
    recorded().End();
    ASSERT_NE(rest->GetPosition(), 0) << "the spacing moved the rest";
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(rest->GetPosition(), 0);
    EXPECT_EQ(symbol->GetPosition(), 0);
    EXPECT_EQ(At(0).GetChunkOrder(), order);
}

// "Apply auto space" spaces the columns that hold a measure selected as a
// whole, in every part.
TEST_F(ColumnSpacerTest, ApplyAutoSpaceSpacesColumnsWithAWholeMeasureSelected)
{
    Build(2, 2);
    CVerticalEventChunk* left = Rest(0, 0, 4, 0);
    CVerticalEventChunk* right = Rest(0, 0, 4, 1);
    EXPECT_FALSE(grid->score.RespaceSelectedSystems(direct()));
    EXPECT_EQ(right->GetPosition(), 0);
    At(1, 1).SelectWhole();
    EXPECT_TRUE(grid->score.RespaceSelectedSystems(direct()));
    EXPECT_EQ(left->GetPosition(), 0);
    EXPECT_EQ(right->GetPosition(), 2 * kSpacerTestUnit);
    grid->grid->UpdateSpacing(direct());
    EXPECT_EQ(left->GetPosition(), 2 * kSpacerTestUnit);
}

} // namespace
} // namespace ov
