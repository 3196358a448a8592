#pragma once

// The invariants every structural edit of a part's grid keeps.

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov::test {

// One slot per row in every column, the same measure seen from its row and
// its column, cached indices, shared barlines and bar numbers counted from 1.
inline void ExpectGridConsistent(const CSystemManager& grid, const std::string& where)
{
    int number = 1;
    for (int column = 0; column < grid.GetSystemCount(); ++column) {
        const CSystem* system = grid.GetSystem(column);
        ASSERT_EQ(system->GetMeasureCount(), grid.GetStaffCount()) << where;
        EXPECT_EQ(system->GetCachedIndex(), column) << where;
        EXPECT_EQ(system->GetManager(), &grid) << where;
        for (int row = 0; row < grid.GetStaffCount(); ++row) {
            const CMeasure* measure = system->GetMeasure(row);
            ASSERT_NE(measure, nullptr) << where;
            EXPECT_EQ(grid.GetStaff(row)->GetMeasure(column), measure) << where;
            EXPECT_EQ(measure->GetSystem(), system) << where;
            EXPECT_EQ(measure->GetStaff(), grid.GetStaff(row)) << where;
        }
        const CBarlineChunk* left = system->GetLeftBarline();
        const CBarlineChunk* right = system->GetRightBarline();
        ASSERT_NE(left, nullptr) << where;
        ASSERT_NE(right, nullptr) << where;
        EXPECT_EQ(left->GetRightSystem(), system) << where;
        EXPECT_EQ(right->GetLeftSystem(), system) << where;
        EXPECT_EQ(left->GetLeftSystem(), column > 0 ? grid.GetSystem(column - 1) : nullptr) << where;
        EXPECT_EQ(right->GetRightSystem(), grid.GetSystem(column + 1)) << where;
        EXPECT_EQ(system->GetBarNumber(), number) << where;
        number += system->GetMultiRest() >= 2 ? system->GetMultiRest() : 1;
    }
    for (int row = 0; row < grid.GetStaffCount(); ++row) {
        EXPECT_EQ(grid.GetStaff(row)->GetIndex(), row) << where;
        EXPECT_EQ(grid.GetStaff(row)->GetMeasureCount(), grid.GetSystemCount()) << where;
    }
}

// The saved score loads with consistent grids, and what the loaded score
// saves loads and saves again byte for byte (loading numbers the objects
// anew, so the first save may differ).
inline void ExpectScoreReloads(CScore& score, const std::string& where)
{
    const std::vector<BYTE> bytes = SavedScoreBytes(score);
    FakeScoreDocument document;
    CScore loaded;
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    ASSERT_TRUE(loaded.Load(&document, reader)) << where;
    ASSERT_EQ(loaded.GetPartCount(), score.GetPartCount()) << where;
    for (int part = 0; part < loaded.GetPartCount(); ++part)
        ExpectGridConsistent(*loaded.GetPart(part)->GetSystemManager(), where + ", loaded");
    const std::vector<BYTE> second = SavedScoreBytes(loaded);
    FakeScoreDocument againDocument;
    CScore again;
    CENFReader againReader(second.data(), static_cast<int>(second.size()), &againDocument);
    ASSERT_TRUE(again.Load(&againDocument, againReader)) << where;
    EXPECT_EQ(SavedScoreBytes(again), second) << where;
}

} // namespace ov::test
