#include "Recognition/locators/HeadPositions.h"

#include "Recognition/StaffTestPages.h"
#include "Recognition/StaveTable.h"
#include "Recognition/locators/LocPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

TEST(HeadPositionTest, CodesOfEveryLineAndSpaceOfAFiveLineStaff)
{
    struct SCase {
        int y;
        int code;
    };
    for (int spacing : {12, 20, 30}) {
        const TStaveRecord staff = test::LevelStaffRecord(200, spacing, 50, 900);
        CLocStaveParams params;
        params.Init(&staff, nullptr, 10, 10, 10);
        const int bottom = 200 + 4 * spacing;
        const int half = spacing / 2;
        std::vector<SCase> cases;
        for (int step = -4; step <= 13; ++step)
            cases.push_back({bottom - step * half, 128 + step});
        // Half a space above the top line, and midway between a line and
        // the space above it.
        cases.push_back({200 - half, 137});
        if (half % 2 == 0)
            cases.push_back({bottom - half / 2, 129});
        for (const SCase& c : cases) {
            EXPECT_EQ(GetStaffPositionCode(params, 400, c.y), c.code) << spacing << " " << c.y;
            EXPECT_EQ(GetStaffPositionCode(params, CRect(390, c.y - 3, 411, c.y + 4)), c.code) << c.y;
        }
    }
    CLocStaveParams bare;
    EXPECT_EQ(GetStaffPositionCode(bare, 10, 10), 0);
}

TEST(HeadPositionTest, NoteAtAStepIsFoundOnTheNearestStemsRightOfThePoint)
{
    CLocPage page(nullptr);
    const TStaveRecord staff = test::LevelStaffRecord(200, 20, 50, 900);
    page.SetStaveParams(0, &staff, nullptr, 10, 10, 10);
    CLocStave& stave = *page.GetStave(0);
    // Stems at 500, 300 and 200 with a note on the middle line (132) and
    // the one at 300 also in the space above the top line (137).
    for (int left : {500, 300, 200}) {
        CLocStem stem;
        stem.stemRect = CRect(left, 150, left + 2, 240);
        stem.headsRect = CRect(left - 14, 230, left, 250);
        stem.AddNote(132, stem.headsRect);
        if (left == 300)
            stem.AddNote(137, CRect(left - 14, 185, left, 195));
        stave.InsertStem(stave.GetStemCount(), stem);
    }
    TLocNote* note = stave.FindNoteAtStep(CPoint(250, 240));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note, &stave.GetStem(1).GetNote(0));
    note = stave.FindNoteAtStep(CPoint(250, 190));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note, &stave.GetStem(1).GetNote(1));
    EXPECT_EQ(stave.FindNoteAtStep(CPoint(150, 240)), &stave.GetStem(2).GetNote(0));
    // Heads more than three spaces right of the point are not reached.
    EXPECT_EQ(stave.FindNoteAtStep(CPoint(420, 190)), nullptr);
    EXPECT_EQ(stave.FindNoteAtStep(CPoint(600, 240)), nullptr);
    EXPECT_EQ(stave.FindNoteAtStep(CPoint(50, 240)), nullptr);
}

} // namespace
} // namespace ov
