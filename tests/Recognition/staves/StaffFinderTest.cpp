/*
 * Checks the staff finder by itself against pages whose staves are known in advance. A helper
 * draws the page from a layout, fills a page context from it and readies the finder, so a test
 * confirms the setup and then asks for the staves. The table found is compared, within small
 * tolerances, with one derived from the same layout, and a page without staves must give an empty
 * table.
 */
#include "Recognition/staves/StaffFinder.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/page/PageContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace ov {
namespace {

using test::DrawStaffPage;
using test::EvenStaves;
using test::RecordPtr;
using test::SStaffPageLayout;

// A page context over a drawn page, set up without a page recogniser, and
// a staff finder reading it.
struct SFinderPage {
    explicit SFinderPage(const SStaffPageLayout& layout)
        : page(DrawStaffPage(layout))
    {
        // The finder was constructed over a context that was still unfilled, so the context is set
        // up before the page is begun. The result goes into a flag because gtest's fatal
        // assertions cannot be used in a constructor.
        built = test::SetUpPageContext(context, layout, *page);
        finder.BeginPage(layout.width);
        finder.ObtainScratch();
    }
    RecordPtr page;
    CPageContext context;
    // Must stay declared after the context, since members are initialised in declaration order and
    // this one takes the context.
    CStaffFinder finder{context};
    bool built = false;
};

TEST(StaffFinderTest, DrawnPageGivesTheDrawnStaffTable)
{
    struct Case {
        int dpi;
        int count;
        int spacing;
        int thickness;
    };
    const Case cases[] = {{300, 4, 20, 3}, {300, 2, 24, 4}, {400, 3, 28, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.count << " staves of spacing " << c.spacing);
        SStaffPageLayout layout;
        layout.dpi = c.dpi;
        // Multiplying first limits the rounding to the final division: at 400 dpi this gives 2480
        // * 400 / 300 = 3306.
        layout.width = 2480 * c.dpi / 300;
        layout.height = 3508 * c.dpi / 300;
        layout.staves = EvenStaves(layout, c.count, 400, 10 * c.spacing, c.spacing, c.thickness);
        SFinderPage finding(layout);
        ASSERT_TRUE(finding.built);
        TStaveTable table;
        ASSERT_EQ(finding.finder.FindStaves(table), 1);
        const TStaveTable drawn = test::DrawnStaveTable(layout);
        ASSERT_EQ(table.count, drawn.count);
        EXPECT_EQ(table.skew, 0);
        for (int s = 0; s < table.count; ++s) {
            SCOPED_TRACE(testing::Message() << "staff " << s);
            const TStaveRecord& found = table.staves[std::size_t(s)];
            const TStaveRecord& expected = drawn.staves[std::size_t(s)];
            EXPECT_NEAR(found.spacing, expected.spacing, 1);
            EXPECT_NEAR(found.left, expected.left, expected.spacing);
            EXPECT_NEAR(found.right, expected.right, expected.spacing);
            // With no samples the loop below would pass without checking a single line.
            ASSERT_GE(found.ValidSampleCount(), 2);
            // The drawn staves are level: every line of every sample lies
            // on the drawn line's middle row.
            const TStaveSample& line = expected.FirstSample();
            for (int k = 0; k < found.ValidSampleCount(); ++k) {
                const TStaveSample& sample = found.samples[std::size_t(k)];
                ASSERT_EQ(sample.lineCount, line.lineCount) << "sample " << k;
                for (int l = 0; l < line.lineCount; ++l)
                    EXPECT_NEAR(sample.lineY[std::size_t(l)], line.lineY[std::size_t(l)], 1)
                        << "sample " << k << " line " << l;
            }
        }
    }
}

TEST(StaffFinderTest, BlankPageGivesNoStaff)
{
    SStaffPageLayout layout;
    SFinderPage finding(layout);
    // Makes sure that the zero below comes from the search and not from a failed setup.
    ASSERT_TRUE(finding.built);
    TStaveTable table;
    EXPECT_EQ(finding.finder.FindStaves(table), 0);
    EXPECT_EQ(table.count, 0);
}

} // namespace
} // namespace ov
