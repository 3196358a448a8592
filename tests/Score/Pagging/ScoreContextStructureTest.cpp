// Staves and ossia staves added next to the current row: what each adds,
// the ossia kind it takes and that each is one undo step.

#include "Score/Pagging/ScoreContextEditFixture.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Operations/MultiOperation.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <vector>

namespace ov {
namespace {

using test::ScoreContextEditFixture;

class ScoreContextStructureTest : public ScoreContextEditFixture {
protected:
    // The device point of a step (own-row code) at a fraction (per mille)
    // of the first measure's content in the row.
    CPoint AtRow(const CENFStaff* row, int perMille, int step)
    {
        const CMeasure* measure = row->GetMeasures().front();
        const int x = measure->GetContentLeft() + measure->GetContentWidth() * perMille / 1000;
        CScoreDrawContext& dc = Context().GetDrawContext();
        dc.SetStaffRow(row);
        dc.PushOrigin();
        dc.SetOriginToStaff();
        const int deviceX = dc.ToDeviceX(x);
        dc.PopOrigin();
        return CPoint(deviceX, dc.StepToY(step));
    }

    std::vector<CStaff*> Staves() const
    {
        std::vector<CStaff*> staves;
        const CSystemManager* grid = part->GetSystemManager();
        for (int index = 0; index < grid->GetStaffCount(); ++index)
            staves.push_back(grid->GetStaff(index));
        return staves;
    }

    // The staves of the part that are not in the list.
    std::vector<CStaff*> NewStaves(const std::vector<CStaff*>& before) const
    {
        std::vector<CStaff*> added;
        for (CStaff* staff : Staves()) {
            if (std::find(before.begin(), before.end(), staff) == before.end())
                added.push_back(staff);
        }
        return added;
    }

    static int OssiaSpans(const CStaff& staff)
    {
        int count = 0;
        for (const CScoreObject* object : staff.GetSpanData())
            count += object->GetKind() == MakeKind("oss-") ? 1 : 0;
        return count;
    }
};

TEST_F(ScoreContextStructureTest, AStaffGoesAboveOrBelowTheRowAsOneStep)
{
    struct Case {
        bool below;
        UINT step;
    };
    for (const Case& c : { Case{ true, 44006u }, Case{ false, 44005u } }) {
        SCOPED_TRACE(c.below);
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        const std::vector<CStaff*> before = Staves();
        const int undone = history.GetUndoCount();
        Context().InsertStaff(c.below);
        const std::vector<CStaff*> added = NewStaves(before);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_FALSE(added.front()->IsOssia());
        EXPECT_EQ(added.front()->GetIndex(), c.below ? 1 : 0);
        ASSERT_EQ(history.GetUndoCount(), undone + 1);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), c.step);
        history.Undo();
        part->Relayout();
        EXPECT_EQ(Staves(), before);
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

TEST_F(ScoreContextStructureTest, AnOssiaOnAnOssiaRowTakesTheRowsKind)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const std::vector<CStaff*> before = Staves();
    const int undone = history.GetUndoCount();
    Context().InsertOssia(AtRow(Row(0, 0), 500, 0x8004 | kOwn), true);
    std::vector<CStaff*> added = NewStaves(before);
    ASSERT_EQ(added.size(), 1u);
    CStaff* ossia = added.front();
    EXPECT_EQ(ossia->GetOssiaKind(), CStaff::kOssiaAbove);
    EXPECT_EQ(OssiaSpans(*ossia), 1) << "a range over the clicked measure";
    ASSERT_TRUE(ossia->GetMeasure(0) != nullptr && ossia->GetMeasure(0)->IsVisible());
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44137u);

    view->PaintAllPages();
    const CENFSystem* line = part->GetPage(0)->GetSystem(0);
    const CENFStaff* ossiaRow = line->FindRow(ossia);
    ASSERT_NE(ossiaRow, nullptr);
    const std::vector<CStaff*> withOssia = Staves();
    Context().InsertOssia(AtRow(ossiaRow, 500, 0x8004 | kOwn), false);
    added = NewStaves(withOssia);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front()->GetOssiaKind(), CStaff::kOssiaAbove) << "below an ossia row, of its kind";
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44138u);

    history.Undo();
    history.Undo();
    part->Relayout();
    EXPECT_EQ(Staves(), before);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextStructureTest, AnOssiaOutsideEveryMeasureAddsNothing)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undone = history.GetUndoCount();
    Context().InsertOssia(AtRow(Row(0, 0), -3000, 0x8004 | kOwn), true);
    EXPECT_EQ(history.GetUndoCount(), undone);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextStructureTest, ASystemAfterTheLineTakesOverItsLastColumnsValues)
{
    CSystemManager* grid = part->GetSystemManager();
    CSystem* last = part->GetPage(0)->GetSystem(0)->GetLastColumn();
    ASSERT_NE(last, nullptr);
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    last->GetMeasure(0)->SetParam(direct, CMeasure::kSpaceAbove, 3000);
    last->SetParam(direct, CSystem::kNameOffset, 700);
    score.Relayout(nullptr);
    Context().SetIndexes(0, 0, 0);
    ASSERT_TRUE(Context().Refresh());
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int columns = grid->GetSystemCount();
    const int undone = history.GetUndoCount();

    Context().InsertSystemAfter();
    ASSERT_EQ(grid->GetSystemCount(), columns + 1);
    const CSystem* added = grid->GetSystem(last->GetIndex() + 1);
    ASSERT_NE(added, nullptr);
    for (int row = 0; row < added->GetMeasureCount(); ++row) {
        SCOPED_TRACE(row);
        for (int param = 0; param < CMeasure::kParamCount; ++param)
            EXPECT_EQ(added->GetMeasure(row)->GetParam(param), last->GetMeasure(row)->GetParam(param));
    }
    EXPECT_EQ(added->GetParamValue(CSystem::kNameOffset), 700);
    const CPageTemplate& format = part->GetPage(0)->GetTemplate();
    EXPECT_EQ(added->GetWidth(), format.width - format.leftMargin - format.rightMargin);
    ASSERT_EQ(history.GetUndoCount(), undone + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44001u);

    history.Undo();
    score.Relayout(nullptr);
    EXPECT_EQ(grid->GetSystemCount(), columns);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

TEST_F(ScoreContextStructureTest, ASystemBeforeALineTakesItsOpeningSignaturesAndOneAfterItTakesNothing)
{
    CSystemManager* grid = part->GetSystemManager();
    const auto opens = [grid](int column) {
        const CSystem* system = grid->GetSystem(column);
        return system->StartsTimeSignature() && system->GetMeasure(0)->FindStartClefChunk() != nullptr
            && system->GetMeasure(1)->FindStartClefChunk() != nullptr;
    };
    ASSERT_TRUE(opens(0)) << "the part opens with its time signature and clefs";
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    struct Case {
        bool before;
        UINT step;
    };
    for (const Case& c : { Case{ true, 44002u }, Case{ false, 44001u } }) {
        SCOPED_TRACE(c.before);
        Context().SetIndexes(0, 0, 0);
        ASSERT_TRUE(Context().Refresh());
        const int undone = history.GetUndoCount();
        if (c.before)
            Context().InsertSystemBefore();
        else
            Context().InsertSystemAfter();
        ASSERT_EQ(history.GetUndoCount(), undone + 1);
        EXPECT_EQ(history.GetCurrent()->GetNameId(), c.step);
        ASSERT_EQ(grid->GetSystemCount(), kPageMeasures + 1);
        EXPECT_TRUE(opens(0));
        const int other = c.before ? 1 : 5;
        EXPECT_FALSE(grid->GetSystem(other)->StartsTimeSignature()) << "the signatures start once";
        EXPECT_EQ(grid->GetSystem(other)->GetMeasure(0)->FindStartClefChunk(), nullptr);
        history.Undo();
        score.Relayout(nullptr);
        EXPECT_EQ(test::SavedScoreBytes(score), saved);
    }
}

} // namespace
} // namespace ov
