/*
 * Checks the arithmetic that turns staff lines and half-space steps into rows and back, and the
 * small 16-bit rectangle helpers. A section holds the rows of the lines at one column, and a staff
 * geometry is a list of such sections ordered by column. The tests go from one section (lines,
 * steps, nearest step) to a sloping staff, where a section is worked out for any column. The rows
 * are chosen so that uneven gaps, ties and rounding show in the results.
 */
#include "Recognition/locators/StaffStep.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace ov {
namespace {

TStaffCrossSection Section(std::initializer_list<int> lines, int x = 0)
{
    TStaffCrossSection section;
    section.x = x;
    for (int y : lines)
        section.lineY[std::size_t(section.lineCount++)] = y;
    // A marker with no bearing on the lines, which lets the geometry tests see which sample a
    // result was taken from.
    section.extra = 77;
    return section;
}

// Here n counts lines from 0 at the top, and may be negative or past the last line.
struct SLineCase {
    std::vector<int> lines;
    int n;
    int y;
};

TEST(StaffStepTest, LinesBeyondTheStaffRepeatItsGaps)
{
    const std::vector<SLineCase> cases = {
        {{100, 110, 120, 130, 140}, 2, 120},  {{100, 110, 120, 130, 140}, 5, 150},
        {{100, 110, 120, 130, 140}, 8, 180},  {{100, 110, 120, 130, 140}, -1, 90},
        {{100, 110, 120, 130, 140}, -4, 60},  {{100, 110, 120, 130, 140}, -5, 50},
        {{100, 108, 120, 130, 140}, 5, 148},  {{100, 108, 120, 130, 140}, -1, 90},
        {{100, 108, 120, 130, 140}, -2, 80},  {{100, 108, 120, 130, 140}, 6, 160},
        {{50}, 0, 50},                        {{50}, 7, 50},
        {{50}, -3, 50},
    };
    for (const SLineCase& c : cases) {
        TStaffCrossSection section;
        for (int y : c.lines)
            section.lineY[std::size_t(section.lineCount++)] = y;
        EXPECT_EQ(GetStaffLineY(section, c.n), c.y) << "line " << c.n << " of " << c.lines.size() << " lines";
        EXPECT_EQ(GetSectionLineY(section, c.n), c.y);
    }
}

TEST(StaffStepTest, StepsLieOnAndBetweenLines)
{
    const TStaffCrossSection even = Section({100, 110, 120, 130, 140});
    const std::vector<std::pair<int, int>> cases = {{0, 100}, {1, 105}, {-1, 95}, {9, 145}, {-2, 90},
                                                    {8, 140}, {-3, 85}, {10, 150}};
    for (auto [step, y] : cases)
        EXPECT_EQ(GetStaffStepY(even, step), y) << "step " << step;
    EXPECT_EQ(GetStaffStepY(Section({100, 108, 116, 124, 132}), 1), 104);
    for (int step : {-3, -1, 0, 1, 2, 5})
        EXPECT_EQ(GetStaffStepY(Section({50}), step), 50);
}

TEST(StaffStepTest, NearestStepComparesThreeCandidatesSmallerFirst)
{
    struct SCase {
        std::vector<int> lines;
        int y;
        int step;
    };
    // A tie goes to the smaller step: with gaps of 8, row 102 is 2 away from both step 0 (100) and
    // step 1 (104), and gives 0. Rows far outside still count on, so 171 is nearest to step 14 at
    // 170.
    const std::vector<SCase> cases = {
        {{100, 110, 120, 130, 140}, 96, -1},  {{100, 110, 120, 130, 140}, 103, 1},
        {{100, 110, 120, 130, 140}, 100, 0},  {{100, 110, 120, 130, 140}, 141, 8},
        {{100, 110, 120, 130, 140}, 89, -2},  {{100, 110, 120, 130, 140}, 171, 14},
        {{100, 108, 116, 124, 132}, 102, 0},  {{100, 108, 116, 124, 132}, 106, 1},
        {{50}, 10, 0},                        {{50}, 90, 0},
    };
    for (const SCase& c : cases) {
        TStaffCrossSection section;
        for (int y : c.lines)
            section.lineY[std::size_t(section.lineCount++)] = y;
        EXPECT_EQ(GetNearestStaffStep(section, c.y), c.step) << "y " << c.y;
    }
}

// Lines 100.. at x = 10 falling by 3 to x = 20, then level to x = 40.
TStaffGeometry SlopingStaff()
{
    TStaffGeometry staff;
    staff.left = 10;
    staff.right = 40;
    staff.sampleCount = 3;
    staff.samples[0] = Section({100, 110, 120, 130, 140}, 10);
    staff.samples[1] = Section({103, 113, 123, 133, 143}, 20);
    staff.samples[2] = Section({103, 113, 123, 133, 143}, 40);
    // Differs from the 77 of the other samples, so that a copy of the last sample can be told
    // apart.
    staff.samples[2].extra = 5;
    return staff;
}

TEST(StaffStepTest, BetweenSamplesTheLinesAreInterpolatedAtTheAskedColumn)
{
    const TStaffGeometry staff = SlopingStaff();
    struct SCase {
        int x;
        int top;
    };
    // The lines fall 3 rows over 10 columns and fractions are cut off: x = 13 gives 100.9, so 100,
    // and x = 19 gives 102.7, so 102. At x = 30 the marker is 77 and not 5, so it comes from the
    // sample on the left.
    for (SCase c : {SCase{13, 100}, SCase{14, 101}, SCase{19, 102}, SCase{30, 103}}) {
        TStaffCrossSection section;
        section.x = c.x;
        EXPECT_EQ(GetStaffGeometryLinesAt(section, staff), 1);
        EXPECT_EQ(section.x, c.x);
        EXPECT_EQ(section.lineCount, 5);
        EXPECT_EQ(section.lineY[0], c.top) << "x " << c.x;
        EXPECT_EQ(section.lineY[4], c.top + 40);
        EXPECT_EQ(section.extra, 77);
    }
}

TEST(StaffStepTest, AtAndBeyondTheEndsTheEndSampleIsCopied)
{
    const TStaffGeometry staff = SlopingStaff();
    struct SCase {
        int x;
        int sample;
    };
    for (SCase c : {SCase{-5, 0}, SCase{10, 0}, SCase{40, 2}, SCase{900, 2}}) {
        TStaffCrossSection section;
        section.x = c.x;
        EXPECT_EQ(GetStaffGeometryLinesAt(section, staff), 0);
        const TStaffCrossSection& sample = staff.samples[std::size_t(c.sample)];
        // The asked column is overwritten too: 900 comes back as 40, and the return value 0 tells
        // the caller so.
        EXPECT_EQ(section.x, sample.x);
        EXPECT_EQ(section.lineY, sample.lineY);
        EXPECT_EQ(section.extra, sample.extra);
    }
}

TEST(StaffStepTest, Rect16Helpers)
{
    TRect16 r;
    SetRect16(r, 10, 20, 30, 40);
    EXPECT_EQ(IsRect16Empty(r), 0);
    EXPECT_EQ(OffsetRect16(r, -5, 3), 1);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 23);
    EXPECT_EQ(r.right, 25);
    EXPECT_EQ(r.bottom, 43);

    TRect16 flat;
    // No width is enough to make a rectangle empty, however tall it is.
    SetRect16(flat, 7, 0, 7, 100);
    EXPECT_EQ(IsRect16Empty(flat), 1);

    TRect16 other;
    SetRect16(other, 0, 30, 12, 50);
    TRect16 result;
    // Known values, to show that a union with an empty rectangle, on either side, returns 0 and
    // leaves the result untouched.
    SetRect16(result, 1, 2, 3, 4);
    EXPECT_EQ(UnionRect16(result, r, flat), 0);
    EXPECT_EQ(UnionRect16(result, flat, r), 0);
    EXPECT_EQ(result.left, 1);
    EXPECT_EQ(result.bottom, 4);
    // The result may be the first argument.
    EXPECT_EQ(UnionRect16(r, r, other), 1);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 23);
    EXPECT_EQ(r.right, 25);
    EXPECT_EQ(r.bottom, 50);

    // Unlike the union, this takes an empty rectangle into account: the flat one stretches the
    // rows from 30 to 50 out to 0 to 100.
    BoundingRect16(result, other, flat);
    EXPECT_EQ(result.left, 0);
    EXPECT_EQ(result.top, 0);
    EXPECT_EQ(result.right, 12);
    EXPECT_EQ(result.bottom, 100);
}

} // namespace
} // namespace ov
