// System lines: the room before and after their columns' content and the
// positions of the part's staves in a line.

#include "Score/PageLayout/Pages/ENFSystem.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::AddBuiltPart;
using test::FakeScoreDocument;

// Line spacing 609: S = 609, S / 2 = 304.
constexpr int kSystemSpacing = 609;
constexpr int kSystemHalf = kSystemSpacing / 2;

class ENFSystemTest : public testing::Test {
protected:
    void SetUp() override
    {
        score.SetDocument(&document);
        document.score = &score;
    }

    // Columns of the widths, every measure visible, default pages.
    CPart* Build(int staves, const std::vector<int>& widths)
    {
        part = AddBuiltPart(score, document, staves, static_cast<int>(widths.size()));
        grid = part->GetSystemManager();
        for (int column = 0; column < grid->GetSystemCount(); ++column) {
            grid->GetSystem(column)->SetWidth(widths[static_cast<std::size_t>(column)]);
            for (int row = 0; row < staves; ++row)
                grid->GetSystem(column)->GetMeasure(row)->SetVisible(true);
        }
        part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
        part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
        return part;
    }
    CKeySignatureChunk* StartKey(int column, int count, int kind, bool atLineEnd)
    {
        auto* key = new CKeySignatureChunk(recorder.NewId());
        key->SetKey(count, kind, atLineEnd);
        EXPECT_TRUE(grid->GetSystem(column)->GetMeasure(0)->SetKeySignature(*key));
        return key;
    }
    void StartClef(int column)
    {
        auto* clef = new CClefChunk(recorder.NewId());
        EXPECT_TRUE(grid->GetSystem(column)->GetMeasure(0)->AddChunk(*clef));
    }
    const CENFColumnRecord& Record(int page, int line, int column) const
    {
        return part->GetPage(page)->GetSystem(line)->GetColumnRecords()[static_cast<std::size_t>(column)];
    }

    FakeScoreDocument document;
    CScore score;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    CPart* part = nullptr;
    CSystemManager* grid = nullptr;
};

// Line 0 holds columns 0 and 1 (a repeat starts at column 1), line 1
// column 2, where a key of one flat and 3/4 start, both announced at line
// ends; column 0 opens with a clef, two sharps and 4/4.
TEST_F(ENFSystemTest, InsetsMakeRoomForSignaturesRepeatsAndCourtesySignatures)
{
    Build(1, { 20000, 20000, 40000 });
    StartClef(0);
    StartKey(0, 2, CKeySignatureChunk::kSharps, false);
    StartKey(2, 1, CKeySignatureChunk::kFlats, true);
    grid->GetStaff(0)->RelinkKeySignatures();
    grid->GetStaff(0)->RelinkClefs();
    grid->GetSystem(0)->SetTimeSignature(recorder, 4, 4);
    grid->GetSystem(2)->SetTimeSignature(recorder, 3, 4);
    grid->GetSystem(1)->GetLeftBarline()->SetParamDirect(0, 4);
    score.Relayout(part);
    ASSERT_EQ(part->GetPageCount(), 1);
    ASSERT_EQ(part->GetPage(0)->GetSystemCount(), 2);

    struct Expected {
        int line, column, gap, clefEnd, keyEnd, timeEnd, leftInset, courtesyTime, courtesyKey, rightInset;
    };
    const int clef = kSystemSpacing * 7 / 2;
    const int twoSharps = 2 * kSystemSpacing + kSystemHalf;
    const int oneFlat = kSystemSpacing + kSystemHalf;
    // From two sharps: one flat and two cancelling naturals.
    const int flatChange = 3 * kSystemSpacing + kSystemHalf;
    const Expected table[] = {
        { 0, 0, kSystemHalf, kSystemHalf + clef, kSystemHalf + clef + twoSharps,
          kSystemHalf + clef + twoSharps + 2 * kSystemSpacing, kSystemHalf + clef + twoSharps + 2 * kSystemSpacing,
          0, 0, 0 },
        { 0, 1, kSystemHalf, 2 * kSystemHalf + kSystemSpacing, 2 * kSystemHalf + kSystemSpacing,
          2 * kSystemHalf + kSystemSpacing, 2 * kSystemHalf + kSystemSpacing, 2 * kSystemSpacing,
          2 * kSystemSpacing + flatChange, 2 * kSystemSpacing + flatChange + kSystemHalf },
        { 1, 0, kSystemHalf, kSystemHalf + clef, kSystemHalf + clef + oneFlat,
          kSystemHalf + clef + oneFlat + 2 * kSystemSpacing, kSystemHalf + clef + oneFlat + 2 * kSystemSpacing, 0,
          0, 0 },
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(testing::Message() << "line " << e.line << " column " << e.column);
        const CENFColumnRecord& r = Record(0, e.line, e.column);
        EXPECT_EQ(r.gap, e.gap);
        EXPECT_EQ(r.clefEnd, e.clefEnd);
        EXPECT_EQ(r.keySignatureEnd, e.keyEnd);
        EXPECT_EQ(r.timeSignatureEnd, e.timeEnd);
        EXPECT_EQ(r.leftInset, e.leftInset);
        EXPECT_EQ(r.courtesyTimeEnd, e.courtesyTime);
        EXPECT_EQ(r.courtesyKeyEnd, e.courtesyKey);
        EXPECT_EQ(r.rightInset, e.rightInset);
        EXPECT_EQ(r.pColumn->GetLeftInset(), e.leftInset);
    }
    EXPECT_EQ(grid->GetSystem(0)->GetRightInset(), 0);
    EXPECT_EQ(grid->GetSystem(1)->GetRightInset(), 2 * kSystemSpacing + flatChange + kSystemHalf);
    // The measure content lies between the insets.
    const CMeasure* measure = grid->GetSystem(1)->GetMeasure(0);
    EXPECT_EQ(measure->GetContentLeft(), 2 * kSystemHalf + kSystemSpacing);
    EXPECT_EQ(measure->GetContentWidth(),
              measure->GetWidth() - (2 * kSystemHalf + kSystemSpacing) - grid->GetSystem(1)->GetRightInset());
}

TEST_F(ENFSystemTest, RepeatAtTheLineStartTakesRoomAfterTheSignatures)
{
    Build(1, { 10668 });
    grid->GetSystem(0)->GetLeftBarline()->SetParamDirect(0, 7);
    score.Relayout(part);
    const CENFColumnRecord& r = Record(0, 0, 0);
    EXPECT_EQ(r.timeSignatureEnd, kSystemHalf + kSystemSpacing);
    EXPECT_EQ(r.leftInset, kSystemHalf + 3 * kSystemSpacing);
}

TEST_F(ENFSystemTest, CourtesySignaturesNeedTheirLineEndFlag)
{
    Build(1, { 40000, 40000 });
    StartKey(0, 2, CKeySignatureChunk::kSharps, false);
    StartKey(1, 3, CKeySignatureChunk::kSharps, false);
    grid->GetStaff(0)->RelinkKeySignatures();
    CTimeSignatureChunk* time = grid->GetSystem(1)->SetTimeSignature(recorder, 3, 4);
    ASSERT_NE(time, nullptr);
    time->SetSignatureDirect(3, 4, false);
    score.Relayout(part);
    const CENFColumnRecord& r = Record(0, 0, 0);
    EXPECT_EQ(r.courtesyKeyEnd, 0);
    EXPECT_EQ(r.rightInset, 0);
}

// Staves 0 and 3 shown; 1 (an ossia staff) and 2 hidden in the line.
TEST_F(ENFSystemTest, StaffPositionsInterpolateHiddenStavesAndLeaveOssiaStavesOut)
{
    Build(4, { 10668 });
    grid->GetStaff(1)->SetOssiaKind(CStaff::kOssiaBelow);
    for (int row : { 1, 2 })
        grid->GetSystem(0)->GetMeasure(row)->SetVisible(false);
    score.Relayout(part);
    CENFSystem& line = *part->GetPage(0)->GetSystem(0);
    const int before = score.GetStaffPositionPool().GetFreeCount();
    line.BuildStaffPositions();
    ASSERT_EQ(line.GetStaffPositions().size(), 3u);
    EXPECT_EQ(score.GetStaffPositionPool().GetFreeCount(), before - 3);
    // Rows: staff 0 at 0 + 2436 / 2; staff 3 at 2436 + 2286 + 2286 + 1218.
    const int first = 1218;
    const int last = 2436 + 2286 + 2286 + 1218;
    const CStaffPositionRecord* staff0 = line.FindStaffPosition(grid->GetStaff(0));
    const CStaffPositionRecord* staff2 = line.FindStaffPosition(grid->GetStaff(2));
    const CStaffPositionRecord* staff3 = line.FindStaffPosition(grid->GetStaff(3));
    ASSERT_NE(staff2, nullptr);
    EXPECT_EQ(line.FindStaffPosition(grid->GetStaff(1)), nullptr);
    EXPECT_EQ(staff0->GetOffsetY(), first);
    EXPECT_EQ(staff3->GetOffsetY(), last);
    EXPECT_EQ(staff2->GetOffsetY(), (last - first) / 3 * 2 + first);
    EXPECT_EQ(staff2->GetRow(), nullptr);
    EXPECT_EQ(staff3->GetRow(), line.GetRow(1));
    line.BuildStaffPositions();
    EXPECT_EQ(score.GetStaffPositionPool().GetFreeCount(), before - 3) << "the old records went back";
}

TEST_F(ENFSystemTest, MeasureAtTheBorderIsTheOneOnItsRight)
{
    Build(1, { 10000, 10000 });
    score.Relayout(part);
    CENFStaff& row = *part->GetPage(0)->GetSystem(0)->GetRow(0);
    row.SetLeftX(1000);
    const int width = 68580 / 2;
    struct Case {
        int x;
        bool clamp;
        int column; // -1: none
        int offset;
    };
    const Case cases[] = {
        { 1000 + width, false, 1, 0 },      { 1000 + width - 1, false, 0, width - 1 },
        { 999, false, -1, 0 },              { 999, true, 0, -1 },
        { 1000 + 2 * width, false, -1, 0 }, { 1000 + 2 * width + 5, true, 1, width + 5 },
    };
    for (const Case& c : cases) {
        int offset = 0;
        const CMeasure* found = row.FindMeasureAt(c.x, c.clamp, offset);
        EXPECT_EQ(found, c.column < 0 ? nullptr : grid->GetSystem(c.column)->GetMeasure(0)) << c.x;
        if (c.column >= 0) {
            EXPECT_EQ(offset, c.offset) << c.x;
        }
    }
}

TEST_F(ENFSystemTest, ColumnsShareTheContentWidthTruncated)
{
    Build(1, { 1, 10668 });
    CENFSystem line(score.GetStaffPositionPool());
    line.SetWidth(5000);
    EXPECT_EQ(line.GetContentWidth(), 5000) << "a line without columns divides nothing";
    line.AddColumn(grid->GetSystem(0));
    line.AddColumn(grid->GetSystem(1));
    EXPECT_EQ(line.GetNaturalWidth(), 10669);
    line.SetWidth(20000);
    EXPECT_EQ(grid->GetSystem(0)->GetDisplayedWidth(), 1);
    EXPECT_EQ(grid->GetSystem(1)->GetDisplayedWidth(), 19998) << "the sum falls short by the truncation";
}

} // namespace
} // namespace ov
