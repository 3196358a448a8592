#include "Recognition/page/ProfileHistogram.h"

#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ov {
namespace {

// A run-length page only for its unit (4).
class ProfileHistogramTest : public testing::Test {
protected:
    test::CRlePictureFixture m_fixture{test::NewPaperBilevel(8, 8), 4, 50};
    const CRlePage& Page() const { return m_fixture.Page(); }
};

TEST_F(ProfileHistogramTest, FitLineCountsOneMorePointThanItHas)
{
    std::vector<std::int16_t> profile(10);
    for (int j = 0; j < 10; ++j)
        profile[j] = static_cast<std::int16_t>(j + 5);
    float slope = 0;
    float intercept = 0;
    float error = 0;
    // Points j = 1..9 of y = x + 5, with n = 10 in the formulas.
    ASSERT_EQ(Page().FitLine(profile.data(), 10, slope, intercept, error), 10);
    EXPECT_NEAR(slope, 1050.0 / 825.0, 1e-5);
    EXPECT_NEAR(intercept, 2700.0 / 825.0, 1e-4);
    EXPECT_GT(error, 0.0f);
    // Entry 1 zero: no points.
    profile[1] = 0;
    EXPECT_EQ(Page().FitLine(profile.data(), 10, slope, intercept, error), 0);
    // Too few points for the unit: n = 7 is under 2 x 4.
    profile[1] = 6;
    profile[7] = 0;
    EXPECT_EQ(Page().FitLine(profile.data(), 10, slope, intercept, error), 0);
}

TEST_F(ProfileHistogramTest, FitParabolaSolvesTheNormalEquations)
{
    std::vector<std::int16_t> profile(12);
    for (int j = 0; j < 12; ++j)
        profile[j] = static_cast<std::int16_t>(j * j + 3);
    float a = 0;
    float b = 0;
    float c = 0;
    float error = 0;
    ASSERT_EQ(Page().FitParabola(profile.data(), 12, a, b, c, error), 12);
    // The n rule bends the fit away from x^2 + 3; it is what the equations
    // with 12 for 11 points give, and finite.
    EXPECT_TRUE(std::isfinite(a) && std::isfinite(b) && std::isfinite(c));
    EXPECT_NEAR(a, 1.0f, 0.5f);
    std::vector<std::int16_t> one(1, 5);
    EXPECT_EQ(Page().FitParabola(one.data(), 1, a, b, c, error), 0);
}

TEST_F(ProfileHistogramTest, HistogramCountsValuesAndFindsThePeak)
{
    // 40 columns of a 20-row window: 30 columns of 6 (the lines), a few
    // others.
    std::vector<std::int16_t> profile(40, 6);
    for (int i = 30; i < 40; ++i)
        profile[i] = static_cast<std::int16_t>(i - 28);
    profile[0] = 99; // outside the window's rows: skipped
    CProfileHistogram histogram;
    const CShortRect rect{10, 0, 50, 20};
    const int highest = BuildProfileHistogram(rect, profile.data(), histogram);
    EXPECT_EQ(highest, 30);
    EXPECT_EQ(histogram.words[8 + 6], 30);
    EXPECT_EQ(histogram.words[8 + 2], 1);
    EXPECT_EQ(histogram.words[2], 50);
    histogram.words[CProfileHistogram::kHighestWord] = static_cast<std::uint16_t>(highest);
    histogram.words[CProfileHistogram::kReferenceWord] = 0;
    // The search takes the entry after the first one above its level as the
    // peak's start: a lone spike at 6 answers 7.
    EXPECT_EQ(FindHistogramPeak(histogram), 7);
    // A reference so large that nothing is searched.
    histogram.words[CProfileHistogram::kReferenceWord] = 4000;
    EXPECT_EQ(FindHistogramPeak(histogram), 4087);
    // Two rows: 0.
    EXPECT_EQ(BuildProfileHistogram({10, 0, 50, 2}, profile.data(), histogram), 0);
    // A small highest count (the level cannot fall) ends.
    std::vector<std::int16_t> sparse = {4, 4, 4, 9, 9, 9, 9, 3};
    const int small = BuildProfileHistogram({0, 0, 8, 30}, sparse.data(), histogram);
    EXPECT_EQ(small, 4);
    histogram.words[CProfileHistogram::kHighestWord] = static_cast<std::uint16_t>(small);
    histogram.words[CProfileHistogram::kReferenceWord] = 0;
    const int peak = FindHistogramPeak(histogram);
    EXPECT_GE(peak, 0);
    EXPECT_LE(peak, 4087);
}

TEST_F(ProfileHistogramTest, CumulativeCountsAndScansFromTheEnd)
{
    const std::int16_t profile[] = {0, 3, 1, 5, 2};
    std::int16_t counts[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(CountProfileAtLeast({100, 10, 105, 15}, 100, 105, profile, counts), 0);
    const std::int16_t expected[] = {5, 4, 3, 2, 1, 9};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(counts[k], expected[k]) << k;
    // first x left of the rectangle reads no profile before its start.
    EXPECT_EQ(CountProfileAtLeast({100, 10, 105, 12}, 90, 102, profile, counts), 0);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1);
    std::int16_t untouched[2] = {7, 7};
    EXPECT_EQ(CountProfileAtLeast({100, 12, 105, 10}, 100, 105, profile, untouched), 0);
    EXPECT_EQ(untouched[0], 7);

    EXPECT_EQ(LastIndexAtLeast(3, 200, 205, profile), 203);
    EXPECT_EQ(LastIndexAtLeast(6, 200, 205, profile), 199);
    EXPECT_EQ(LastIndexBelow(2, 200, 205, profile), 202);
    EXPECT_EQ(LastIndexBelow(0, 200, 205, profile), 199);
}

} // namespace
} // namespace ov
