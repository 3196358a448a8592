#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// A table of staves 2,000 columns long whose top lines drift as given.
TStaveTable Drifting(const std::vector<int>& drifts)
{
    TStaveTable table;
    table.count = int(drifts.size());
    for (std::size_t i = 0; i < drifts.size(); ++i) {
        TStaveRecord& staff = table.staves[i];
        staff.left = 200;
        staff.right = 2200;
        staff.sampleCount = 2;
        staff.samples[0] = {200, 5, {400 + 200 * int(i)}, 0};
        staff.samples[1] = {2200, 5, {400 + 200 * int(i) + drifts[i]}, 0};
    }
    return table;
}

TEST(PageSkewTest, TheStavesDriftGivesColumnsPerPixel)
{
    CPageRecognizer recognizer;
    recognizer.m_sixth = 50;
    struct Case {
        std::vector<int> drifts;
        int skew;
    };
    const Case cases[] = {
        {{60, 60, 60, 60}, (2000 + 30) / 60},                 // all lower at the right: positive
        {{-60, -60, -60}, (2000 + 30) / -60},                 // all higher: negative
        {{20, 20, 20, -20, 0, 0}, 0},                         // three rising, one falling, two level
        {{0, 3, -3, 10}, 0},                                  // level
        {{40, 80, 0}, 0},                                     // one level staff beside two rising
        {{30, 30, 30, 30, 30, 30, 30, 0, 0}, (2000 + 15) / 30}, // more than six against two level
        {{50, 70, 0}, 0},
    };
    for (const Case& c : cases) {
        TStaveTable table = Drifting(c.drifts);
        EXPECT_EQ(recognizer.m_staffFinder.MeasureSkew(table), c.skew) << c.drifts.size();
        EXPECT_EQ(table.skew, c.skew);
        EXPECT_EQ(table.staves[0].slope, c.drifts[0]);
    }
    // The mean of (length + |drift / 2|) / drift, rounded half away from 0.
    TStaveTable mixed = Drifting({40, 60});
    EXPECT_EQ(recognizer.m_staffFinder.MeasureSkew(mixed), ((2000 + 20) / 40 + (2000 + 30) / 60 + 1) / 2);
    // Short staves keep their word 9.
    TStaveTable shortStaves = Drifting({60, 60});
    shortStaves.staves[0].right = 600;
    shortStaves.staves[0].slope = 0;
    recognizer.m_staffFinder.MeasureSkew(shortStaves);
    EXPECT_EQ(shortStaves.staves[0].slope, 0);
}

TEST(PageSkewTest, APageTooTiltedForTheStaffFinderIsMeasuredAcrossStrips)
{
    // Staves of two-pixel lines turned by 1.4 degrees: no row of a line
    // runs through a third of an inch, so the staff finder sees no staff.
    struct Case {
        double degrees; // counter-clockwise on the screen
        int skew;
    };
    const Case cases[] = {
        {1.4, -41}, // rising to the right: negative
        {-1.4, 41},
        {0.1, 0},   // too little to retry
    };
    for (const Case& c : cases) {
        test::SStaffPageLayout layout;
        layout.staves = test::EvenStaves(layout, 8, 300, 380, 20, 2);
        layout.skewDegrees = c.degrees;
        const test::RecordPtr page = test::DrawStaffPage(layout);
        CPageRecognizer recognizer;
        ASSERT_TRUE(recognizer.SetPage(page.get()));
        const int found = recognizer.PrepareStaffFinding();
        if (c.skew != 0) {
            EXPECT_TRUE(found == 0 || recognizer.m_pStaveTable->count == 0) << c.degrees;
        }
        EXPECT_NEAR(CPageRecognizer::SkewOfPageWithoutStaves(page.get()), c.skew, 2) << c.degrees;
    }
}

TEST(PageSkewTest, PairGroupsAreCompletedWhenMostPairsWereConfirmed)
{
    TStaveTable table;
    table.count = 6;
    for (int i = 0; i < 6; i += 2) {
        table.staves[i].links = kStaveLinkDown;
        table.staves[i + 1].links = kStaveLinkUp;
        table.staves[i].groupLinks = 0x4;
        table.staves[i + 1].groupLinks = 0x8;
    }
    table.staves[2].groupLinks = 0;
    CStaffFinder::CompletePairGroups(table);
    EXPECT_EQ(table.staves[2].groupLinks, 0x4);
    // Half the pair ends lacking: nothing is completed.
    for (int i = 0; i < 3; ++i)
        table.staves[i].groupLinks = 0;
    table.staves[1].groupLinks = 0;
    CStaffFinder::CompletePairGroups(table);
    EXPECT_EQ(table.staves[0].groupLinks, 0);
    // A pair not joined: nothing either.
    table.staves[4].links = 0;
    table.staves[0].groupLinks = 0;
    CStaffFinder::CompletePairGroups(table);
    EXPECT_EQ(table.staves[0].groupLinks, 0);
}

} // namespace
} // namespace ov
