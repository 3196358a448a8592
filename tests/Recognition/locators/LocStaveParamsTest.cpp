/*
 * Checks the measurements kept for one staff: Init derives height, slope and starting estimates
 * from a staff record, and later samples shift the estimates as rounded running means. Init has to
 * succeed before the top line can be asked for, and work buffers have to be attached before they
 * are fetched. The trapezoid rules at the end are a separate free function that rates a table of
 * values and writes the result into its last entry.
 */
#include "Recognition/locators/LocStaveParams.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocExc.h"
#include "Recognition/page/RleGeometry.h"
#include "Recognition/staves/StaveTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// A five-line staff, lines 10 apart from y = 100 at x = 50, rising by 20
// to x = 450 with 3 samples.
TStaveRecord FiveLineStaff()
{
    TStaveRecord staff;
    staff.lineInk = 15;
    staff.spacing = 10;
    staff.left = 50;
    staff.right = 450;
    staff.sampleCount = 3;
    const int xs[] = {50, 250, 450};
    for (int i = 0; i < 3; ++i) {
        staff.samples[i].x = xs[i];
        staff.samples[i].lineCount = 5;
        // The top line runs from y = 100 through 90 to 80, and the five lines stay 40 apart from
        // first to last.
        for (int l = 0; l < 5; ++l)
            staff.samples[i].lineY[l] = 100 - 10 * i + 10 * l;
    }
    return staff;
}

TEST(LocStaveParamsTest, InitSetsTheEstimatesAndTheSlope)
{
    const TStaveRecord staff = FiveLineStaff();
    CRleGeometry page;
    page.width = 1000;
    page.height = 800;
    CLocStaveParams params;
    params.Init(&staff, &page, 12, 13, 77);
    EXPECT_EQ(params.m_valid, 1);
    EXPECT_EQ(params.m_staffHeight, 40);
    // h = (40 + 5) / 10 = 4, f = (3 x 15 + 2) / 5 = 9, g = 44 / 8 = 5.
    EXPECT_EQ(params.m_beamMean, 8);
    EXPECT_EQ(params.m_beamWeight, 1);
    EXPECT_EQ(params.m_headA.mean, 12);
    EXPECT_EQ(params.m_headB.sum, 13);
    // The top line climbs 20 rows over 400 columns, and y grows downwards, so the slope is
    // negative.
    EXPECT_DOUBLE_EQ(params.m_slope, -20.0 / 400.0);
    // The 77 passed in is kept apart from the record's own lineInk of 15, which the line ratio
    // below uses.
    EXPECT_EQ(params.m_lineInk, 77);
    EXPECT_EQ(params.GetTopLineStart(), CPoint(50, 100));
    // 15 x 1000 / (5 x 10) = 300: thick lines.
    EXPECT_EQ(params.LineRatio(), 300);
    EXPECT_TRUE(params.HasThickLines());
    EXPECT_FALSE(params.HasThinLines());
}

TEST(LocStaveParamsTest, InitOnAOneSampleStaffSetsTheEstimatesThenThrows)
{
    TStaveRecord staff = FiveLineStaff();
    staff.sampleCount = 1;
    CLocStaveParams params;
    // One sample gives no slope. The estimates set before the throw stay, so m_valid is 1 even
    // though the slope and line ink were not filled in; a caller cannot take m_valid as proof that
    // Init finished.
    EXPECT_THROW(params.Init(&staff, nullptr, 12, 13, 77), CLocExc_BadStaveParamsCut);
    EXPECT_EQ(params.m_valid, 1);
    EXPECT_EQ(params.m_staffHeight, 40);
    EXPECT_EQ(params.m_headA.mean, 12);
    EXPECT_EQ(params.m_slope, 0.0);
    EXPECT_EQ(params.m_lineInk, 0);
    EXPECT_THROW(params.GetTopLineStart(), CLocExc_BadStaveParamsCut);
    CLocStaveParams missing;
    EXPECT_THROW(missing.Init(nullptr, nullptr, 1, 1, 1), CLocExc_BadStaveParamsCut);
    // A staff of three lines or fewer reaches beyond its lines by the
    // sample's last value at each end.
    staff.sampleCount = 2;
    for (TStaveSample& sample : staff.samples) {
        sample.lineCount = 1;
        sample.extra = 6;
    }
    // The same object can be set up again after a failed Init, and a null page is accepted.
    params.Init(&staff, nullptr, 12, 13, 77);
    // One line has no height of its own, so this is 6 + 6.
    EXPECT_EQ(params.m_staffHeight, 12);
}

TEST(LocStaveParamsTest, WorkBuffersAreCheckedAsUnsignedIndices)
{
    CLocStaveParams params;
    EXPECT_THROW(params.GetWorkBuffer(4), CLocExc_BadStaveParamsTrBuf);
    std::vector<std::int16_t> profile(10);
    std::int16_t* buffers[kStaveWorkBuffers] = {};
    buffers[kStaveWorkBufferProfile] = profile.data();
    params.AttachWorkBuffers(buffers);
    EXPECT_EQ(params.GetWorkBuffer(4), profile.data());
    // Slot 10 is within range but was attached as null, so null comes back without a throw;
    // callers have to check for it.
    EXPECT_EQ(params.GetWorkBuffer(10), nullptr);
    try {
        // As an unsigned index -1 is far beyond the last slot, yet the exception still reports it
        // as -1.
        params.GetWorkBuffer(-1);
        FAIL();
    } catch (const CLocExc_BadStaveParamsTrBufNum& e) {
        EXPECT_EQ(e.GetNumber(), -1);
    }
    EXPECT_THROW(params.GetWorkBuffer(11), CLocExc_BadStaveParamsTrBufNum);
    params.Clear();
    EXPECT_THROW(params.GetWorkBuffer(4), CLocExc_BadStaveParamsTrBuf);
}

TEST(LocStaveParamsTest, RunningMeansRound)
{
    CLocStaveParams params;
    const TStaveRecord staff = FiveLineStaff();
    params.Init(&staff, nullptr, 10, 10, 0);
    params.AddHeadWidthA(13);
    // (2 / 2 + 23) / 2 = 12.
    EXPECT_EQ(params.m_headA.mean, 12);
    params.AddHeadWidthB(11);
    params.AddHeadWidthB(12);
    // (3 / 2 + 33) / 3 = 11.
    EXPECT_EQ(params.m_headB.mean, 11);
    params.ResetBeamEstimate(6);
    params.AddBeamSample(9, 1);
    // weight 1 + 3, sum 6 + 27: (2 + 33) / 4 = 8.
    EXPECT_EQ(params.m_beamMean, 8);
    // Rank 1 added a weight of 3 above, while ranks 4 and 5 add none, so even a sample of 100
    // changes nothing.
    for (const int rank : {4, 5}) {
        params.AddBeamSample(100, rank);
        EXPECT_EQ(params.m_beamMean, 8);
        EXPECT_EQ(params.m_beamWeight, 4);
    }
}

TEST(LocStaveParamsTest, ClampRectKeepsEachEdgeOnThePage)
{
    CRleGeometry page;
    page.width = 100;
    page.height = 50;
    CLocStaveParams params;
    params.m_pPage = &page;
    CRect rect(-5, 60, 120, -3);
    params.ClampRect(rect);
    // Each edge is limited by itself to 0..99 or 0..49 and the edges are not put in order, so a
    // rectangle given upside down stays so, with top 49 and bottom 0.
    EXPECT_EQ(rect, CRect(0, 49, 99, 0));
}

TEST(LocStaveParamsTest, TrapezoidRulesRateTheirValues)
{
    // weight, outer low, outer high, core low, core high, value.
    std::vector<TTrapezoidRule> rules = {
        {1.0, 0.0, 10.0, 5.0, 5.0, 5.0, -1.0},  // zero-width core: 1
        {1.0, 4.0, 4.000001, 4.000001, 8.0, 4.0000005, -1.0},  // narrow ramp: 0.5
        {2.0, 0.0, 10.0, 4.0, 6.0, 2.0, -1.0},  // left ramp: 0.5
        {0.0, 0.0, 10.0, 4.0, 6.0, 11.0, -1.0}, // outside: 0
        {},
    };
    const double rating = EvaluateTrapezoidRules(rules.data(), int(rules.size()));
    EXPECT_DOUBLE_EQ(rules[0].membership, 1.0);
    EXPECT_DOUBLE_EQ(rules[1].membership, 0.5);
    EXPECT_DOUBLE_EQ(rules[2].membership, 0.5);
    EXPECT_DOUBLE_EQ(rules[3].membership, 0.0);
    // Memberships are weighted and divided by the sum of the weights, 1 + 1 + 2 + 0, giving 2.5 /
    // 4 = 0.625.
    EXPECT_DOUBLE_EQ(rating, (1.0 + 0.5 + 1.0) / 4.0);
    EXPECT_DOUBLE_EQ(rules[4].value, rating);
    EXPECT_DOUBLE_EQ(rules[4].membership, rating);
    for (TTrapezoidRule& rule : rules)
        rule.weight = 0.0;
    // A weight sum of zero gives 0 instead of a division by zero.
    EXPECT_EQ(EvaluateTrapezoidRules(rules.data(), int(rules.size())), 0.0);
    // A table of one entry holds only the result, so there is nothing to rate.
    EXPECT_EQ(EvaluateTrapezoidRules(rules.data(), 1), 0.0);
}

} // namespace
} // namespace ov
