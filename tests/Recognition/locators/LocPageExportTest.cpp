#include "Recognition/locators/LocPage.h"

#include "Recognition/RecordingBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

CRect At(int left)
{
    return CRect(left, 10, left + 10, 30);
}

// Stems at the lefts given, right to left as the staff store keeps them.
void AddStems(CLocStave& stave, const std::vector<int>& lefts)
{
    for (int left : lefts) {
        CLocStem stem;
        stem.stemRect = CRect(left, 0, left + 2, 60);
        stave.InsertStem(stave.GetStemCount(), stem);
    }
}

// The log without the cursor moves.
std::vector<std::string> Creators(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    for (const std::string& line : log) {
        if (line.rfind("SetCursorToStave", 0) != 0)
            out.push_back(line);
    }
    return out;
}

TEST(LocPageExportTest, LocatorsExportInThePagesOrder)
{
    CLocPage page(nullptr);
    // Added in reverse of the export order.
    page.m_trills.AddTrill(0, At(12));
    page.m_longPedals.AddLongPedal(0, At(11), {});
    page.m_measureRepeats.AddKindItem(0, At(10), 0);
    page.m_multiRests.AddItem(0, At(9), 4);
    page.m_jumps.AddKindItem(0, At(8), 'S');
    page.m_dynFF.AddSymbol(0, At(7));
    page.m_dynP.AddSymbol(0, At(6));
    page.m_pedalStar.AddSymbol(0, At(5));
    page.m_pedalPed.AddSymbol(0, At(4));
    page.m_clefs.AddItem(0, At(3), 1);
    // Kept and masked, never exported.
    for (CLocMgr* silent :
         std::initializer_list<CLocMgr*>{&page.m_trash, &page.m_guitar, &page.m_guitarChords, &page.m_texts,
                                         &page.m_ossias, &page.m_dynPPPP, &page.m_dynPPP, &page.m_dynFFF,
                                         &page.m_dynFFFF, &page.m_dynSF, &page.m_dynSFZ})
        silent->AddItem(0, At(50), 0);

    test::CRecordingBuilder builder;
    page.ExportToScore(builder, 0);
    EXPECT_EQ(Creators(builder.m_log),
              (std::vector<std::string>{
                  "AddClef 0 [3 10 13 30] 1",
                  "AddPedal 0 [4 10 14 30] 1",
                  "AddPedal 0 [5 10 15 30] 0",
                  "AddDynamics 0 [6 10 16 30] 5",
                  "AddDynamics 0 [7 10 17 30] 9",
                  "AddJump 0 [8 10 18 30] 6",
                  "AddMultiMeasureRest 0 [9 10 19 30] 4",
                  "AddMeasureRepeat 0 [10 10 20 30] 0",
                  "AddLongPedal 0 [11 10 21 30] ()",
                  "AddTrill 0 [12 10 22 30]",
              }));
}

TEST(LocPageExportTest, StemsOfAStaffTheBuilderCannotAddressAreSkipped)
{
    CLocPage page(nullptr);
    AddStems(*page.GetStave(0), {300, 200});
    AddStems(*page.GetStave(1), {250});
    page.GetStave(1)->m_extraStems.emplace_back();
    page.GetStave(0)->m_extraStems.emplace_back();
    // Staff 3 is no staff in use: slot 2 is empty.
    AddStems(*page.GetStave(3), {100});
    page.GetStave(0)->GetStem(0).exported = 1;
    page.m_clefs.AddItem(1, At(3), 1);
    page.m_pedalPed.AddSymbol(0, At(4));

    test::CRecordingBuilder builder(1);
    page.ExportToScore(builder, 2);
    // Staff 0's stems not yet exported are handed to the builder (which
    // makes nothing here, so they stay unexported); staff 1's are not.
    EXPECT_EQ(page.GetStave(1)->GetStem(0).exported, 0U);
    EXPECT_EQ(page.GetStave(1)->m_extraStems[0].exported, 0U);
    EXPECT_EQ(page.GetStave(3)->GetStem(0).exported, 0U);
    // The other locators still export (the clef's staff is refused too).
    EXPECT_EQ(Creators(builder.m_log), (std::vector<std::string>{"AddBeamedStem 2 199 4 0 true null",
                                                                 "AddBeamedStem 2 -1 4 0 true null",
                                                                 "AddPedal 2 [4 10 14 30] 1"}));
    const std::vector<std::string> cursorMoves
        = {"SetCursorToStave 2 1", "SetCursorToStave 2 0", "SetCursorToStave 2 1", "SetCursorToStave 2 0"};
    std::vector<std::string> moves;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("SetCursorToStave", 0) == 0)
            moves.push_back(line);
    }
    EXPECT_EQ(moves, cursorMoves);
}

} // namespace
} // namespace ov
