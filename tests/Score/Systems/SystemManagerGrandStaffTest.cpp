// Dynamics on a grand staff: the partner staff across the brace, and the
// hidden copies of dynamic symbols and crescendo spans that face it.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Measures/MeasureTestSupport.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// A piano part: a treble staff over a bass staff, both in the brace
// grouping unless told otherwise, over two columns.
class GrandStaffGrid {
public:
    // Both rows share one clef and grouping setup, and only the grouping flags depend on braced,
    // so a braced and an unbraced grid differ in nothing else.
    explicit GrandStaffGrid(bool braced = true) : grid(2, 2)
    {
        grid.document.score = &grid.score;
        const int kinds[] = { CClefChunk::kTreble, CClefChunk::kBass };
        for (int row = 0; row < 2; ++row) {
            CClefChunk clef(0);
            clef.SetKindDirect(kinds[row]);
            grid.At(row, 0)->CreateStartClef(clef, grid.NewId());
            // Relinked after the start clef is created, and done row by row, because the clef
            // decides which pitches lie above or below the middle line of each staff.
            Staff(row)->RelinkClefs();
            // The braced rows get different values, 0x300 for the upper and 0x500 for the lower.
            // With 0x7 on both, FindGrandStaffPartner returns null, as the first test checks.
            Staff(row)->SetGroupingFlags(direct, braced ? (row == 0 ? 0x300u : 0x500u) : 0x7u);
            for (int column = 0; column < 2; ++column)
                grid.At(row, column)->SetVisible(true);
        }
    }

    CStaff* Staff(int row) const { return grid.grid->GetStaff(row); }

    // Returns null when no symbol could be created, and the pitch is set only on one that exists,
    // so a test must assert on the result before using it.
    CDynaSymbolChunk* Symbol(int row, int column, int pitch)
    {
        CDynaSymbolChunk* symbol = CreateDynamicSymbol(direct, *grid.At(row, column), 5, 0x2000);
        if (symbol != nullptr)
            symbol->SetPitch(direct, pitch);
        return symbol;
    }

    // The dynamic symbols of a measure.
    std::vector<CDynaSymbolChunk*> SymbolsAt(int row, int column) const
    {
        // Hidden symbols are collected too, since the filter looks at the type alone. The tests
        // need that, because the copies they count are hidden.
        std::vector<CDynaSymbolChunk*> symbols;
        for (CScoreObject* object : grid.At(row, column)->GetChunks()) {
            if (auto* symbol = dynamic_cast<CDynaSymbolChunk*>(object))
                symbols.push_back(symbol);
        }
        return symbols;
    }

    // Must stay declared before direct, which takes the address of this grid's document and id
    // counter. It is then built first and destroyed last.
    test::MeasureGrid grid;
    COperationRecorder direct{ &grid.document, nullptr, &grid.document.idCounter };
};

TEST(SystemManagerGrandStaffTest, ThePartnerLiesAcrossTheBrace)
{
    // The two symbols sit in different columns, so the lookup is seen to go by staff and to work
    // in both directions.
    GrandStaffGrid braced;
    CDynaSymbolChunk* upper = braced.Symbol(0, 0, 0x8800C00);
    CDynaSymbolChunk* lower = braced.Symbol(1, 1, 0x8800C00);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(braced.grid.grid->FindGrandStaffPartner(*upper), braced.Staff(1));
    EXPECT_EQ(braced.grid.grid->FindGrandStaffPartner(*lower), braced.Staff(0));

    GrandStaffGrid loose(false);
    CDynaSymbolChunk* alone = loose.Symbol(0, 0, 0x8800C00);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(loose.grid.grid->FindGrandStaffPartner(*alone), nullptr);
}

TEST(SystemManagerGrandStaffTest, SymbolsFacingThePartnerGetAHiddenCopy)
{
    // The flag hidden is set on the source symbol before the pass. The flag copied says whether
    // the other row gains a symbol in the same column.
    struct Case {
        const char* what;
        int row;
        int pitch;
        bool hidden;
        bool copied;
    };
    // A symbol is copied when it lies on the side of its staff that faces the other one: below the
    // middle line in row 0, above it in row 1. The last case repeats the pitch of the first, so
    // its hidden state alone accounts for the missing copy.
    const Case cases[] = {
        { "below the middle line of the treble staff", 0, 0x8800200, false, true },
        { "above the middle line of the treble staff", 0, 0x8800C00, false, false },
        { "above the middle line of the bass staff", 1, 0x8800800, false, true },
        { "below the middle line of the bass staff", 1, 0x8800100, false, false },
        { "a hidden symbol", 0, 0x8800200, true, false },
    };
    for (const Case& test : cases) {
        // A fresh grid for each case, or copies from earlier cases would be counted again.
        GrandStaffGrid grid;
        CDynaSymbolChunk* symbol = grid.Symbol(test.row, 1, test.pitch);
        ASSERT_NE(symbol, nullptr) << test.what;
        symbol->SetHiddenState(test.hidden);
        grid.grid.grid->MirrorDynamicsToPartners(grid.direct);
        // The source row still holds one symbol: the pass neither moves the original nor mirrors
        // the new copy back.
        EXPECT_EQ(grid.SymbolsAt(test.row, 1).size(), 1u) << test.what;
        // With two rows, 1 - row names the other one.
        const std::vector<CDynaSymbolChunk*> copies = grid.SymbolsAt(1 - test.row, 1);
        // An ASSERT, because copies[0] is read below whenever a copy is expected.
        ASSERT_EQ(copies.size(), test.copied ? 1u : 0u) << test.what;
        if (!test.copied)
            continue;
        EXPECT_TRUE(copies[0]->IsHidden()) << test.what;
        EXPECT_EQ(copies[0]->GetPitch(), test.pitch) << test.what;
        EXPECT_EQ(copies[0]->GetType(), symbol->GetType()) << test.what;
        EXPECT_EQ(copies[0]->GetPosition(), symbol->GetPosition()) << test.what;
    }
}

TEST(SystemManagerGrandStaffTest, ACrescendoGetsAHiddenCopyOverTheSameColumns)
{
    GrandStaffGrid grid;
    CDynamicCommonChunkData* span =
        CreateCrescendoSpan(grid.direct, *grid.grid.At(0, 0), 0x3000, *grid.grid.At(0, 1), 0x5000, 1);
    ASSERT_NE(span, nullptr);
    // The start marker alone is passed in, yet the checks below expect a whole span with both its
    // ends on the partner staff.
    grid.grid.grid->MirrorDynamicToPartner(grid.direct, *span->GetStartMarker());
    ASSERT_EQ(grid.Staff(1)->GetSpanData().size(), 1u);
    auto* copy = dynamic_cast<CDynamicCommonChunkData*>(grid.Staff(1)->GetSpanData().front());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsHidden());
    EXPECT_EQ(copy->GetKind(), span->GetKind());
    EXPECT_EQ(copy->GetSubType(), 1);
    ASSERT_NE(copy->GetStartMarker(), nullptr);
    ASSERT_NE(copy->GetEndMarker(), nullptr);
    // Each marker lands in row 1 in the column of its original, so a span crossing the barline
    // from column 0 to column 1 still crosses it in the copy.
    EXPECT_EQ(copy->GetStartMarker()->GetMeasure(), grid.grid.At(1, 0));
    EXPECT_EQ(copy->GetStartMarker()->GetPosition(), 0x3000);
    EXPECT_EQ(copy->GetEndMarker()->GetMeasure(), grid.grid.At(1, 1));
    EXPECT_EQ(copy->GetEndMarker()->GetPosition(), 0x5000);
    // The span and its two markers each answer IsHidden for themselves, so all three are checked.
    EXPECT_TRUE(copy->GetStartMarker()->IsHidden());
    EXPECT_TRUE(copy->GetEndMarker()->IsHidden());
}

} // namespace
} // namespace ov
