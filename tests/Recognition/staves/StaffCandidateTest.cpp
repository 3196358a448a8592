#include "Recognition/PageRecognizer.h"

#include "Recognition/StaffTestPages.h"

#include <gtest/gtest.h>

#include <QRectF>

#include <cmath>

namespace ov {
namespace {

using test::DrawStaffPage;
using test::RecordPtr;
using test::SDrawnStaff;
using test::SStaffPageLayout;

// Staff finding over a drawn page; the staff table it leaves.
struct SFoundStaves {
    explicit SFoundStaves(const SStaffPageLayout& layout)
        : page(DrawStaffPage(layout))
    {
        if (recognizer.SetPage(page.get()))
            result = recognizer.PrepareStaffFinding();
    }
    const TStaveTable& Table() const { return *recognizer.m_pStaveTable; }
    RecordPtr page;
    CPageRecognizer recognizer;
    int result = 0;
};

// Every found staff matches a drawn one: spacing within 1, each line's y at
// each sample within `tolerance` of the drawn line's middle row.
void ExpectStavesLikeDrawn(const SStaffPageLayout& layout, const TStaveTable& table, double tolerance)
{
    ASSERT_EQ(table.count, int(layout.staves.size()));
    for (int s = 0; s < table.count; ++s) {
        SCOPED_TRACE(testing::Message() << "staff " << s);
        const TStaveRecord& found = table.staves[s];
        const SDrawnStaff& drawn = layout.staves[std::size_t(s)];
        EXPECT_NEAR(found.spacing, drawn.spacing, 1);
        ASSERT_GE(found.sampleCount, 3);
        for (int k = 0; k < found.sampleCount; ++k) {
            const TStaveSample& sample = found.samples[k];
            ASSERT_EQ(sample.lineCount, drawn.lines) << "sample " << k;
            for (int l = 0; l < drawn.lines; ++l) {
                const double middle = test::DrawnLineY(layout, drawn, l, sample.x) + (drawn.thickness - 1) / 2;
                EXPECT_NEAR(sample.lineY[l], middle, tolerance)
                    << "sample " << k << " at x " << sample.x << " line " << l;
            }
        }
    }
}

TEST(StaffCandidateTest, DrawnPagesGiveTheirStaves)
{
    struct Case {
        int dpi;
        int spacing;
        int thickness;
        double skew;
        double noise;
        // Drawn beside the staves, in inches: a lone rule or a black block.
        QRectF extra;
    };
    const Case cases[] = {
        {300, 20, 2, 0.0, 0.0, {}},
        {300, 24, 3, 0.2, 0.0, {}},
        {200, 14, 2, 0.0, 0.0, {}},
        {150, 10, 1, 0.0, 0.0, {}},
        {600, 40, 5, 0.0, 0.0, {}},
        {300, 20, 2, 0.0, 0.002, {}},
        // Below the last staff, as long as the staves.
        {300, 20, 2, 0.0, 0.0, QRectF(0.8, 9.6, 6.4, 0.01)},
        {150, 10, 1, 0.0, 0.0, QRectF(0.8, 9.6, 6.4, 0.01)},
        {300, 20, 2, 0.0, 0.0, QRectF(2.0, 9.4, 2.5, 0.33)},
        {200, 14, 2, 0.0, 0.0, QRectF(2.0, 9.4, 2.5, 0.33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, spacing " << c.spacing << ", skew " << c.skew << ", extra "
                                        << c.extra.width() << " x " << c.extra.height());
        SStaffPageLayout layout;
        layout.dpi = c.dpi;
        layout.width = c.dpi * 8;
        layout.height = c.dpi * 11;
        layout.skewDegrees = c.skew;
        layout.noise = c.noise;
        layout.staves = test::EvenStaves(layout, 6, c.dpi, c.dpi * 3 / 2, c.spacing, c.thickness);
        if (!c.extra.isNull()) {
            const QRectF extra(c.extra.topLeft() * c.dpi, c.extra.size() * c.dpi);
            layout.blocks.push_back(extra.toAlignedRect());
        }
        SFoundStaves found(layout);
        ASSERT_EQ(found.result, 1);
        ExpectStavesLikeDrawn(layout, found.Table(), c.noise > 0.0 ? 2.0 : 1.0);
        for (int s = 0; s < found.Table().count; ++s) {
            const TStaveRecord& staff = found.Table().staves[s];
            EXPECT_NEAR(staff.left, layout.staves[0].left, 2 * found.recognizer.m_unit + 1) << s;
            EXPECT_NEAR(staff.right, layout.staves[0].right, 2 * found.recognizer.m_unit + 1) << s;
        }
    }
}

TEST(StaffCandidateTest, ThreeLinesFormNoStaff)
{
    SStaffPageLayout layout;
    layout.staves = test::EvenStaves(layout, 1, 800, 0, 20, 2);
    layout.staves[0].lines = 3;
    SFoundStaves found(layout);
    EXPECT_EQ(found.result, 1);
    EXPECT_EQ(found.Table().count, 0);
}

TEST(StaffCandidateTest, AMissingSecondLineIsFoundByTheRescan)
{
    // The second line only in the third of an inch right of the page's
    // centre: too short for the scan, found by the re-scan.
    SStaffPageLayout layout;
    layout.staves = test::EvenStaves(layout, 2, 800, 600, 20, 2);
    layout.staves[0].gaps.clear();
    SDrawnStaff second = layout.staves[0];
    second.top += 20;
    second.lines = 1;
    second.left = layout.width / 2;
    second.right = layout.width / 2 + 100;
    layout.staves[0].lines = 1;
    SDrawnStaff rest = layout.staves[0];
    rest.top += 40;
    rest.lines = 3;
    SStaffPageLayout drawn = layout;
    drawn.staves = {layout.staves[0], second, rest, layout.staves[1]};
    SFoundStaves found(drawn);
    ASSERT_EQ(found.result, 1);
    ASSERT_EQ(found.Table().count, 2);
    const TStaveRecord& staff = found.Table().staves[0];
    const TStaveSample& middle = staff.samples[staff.sampleCount / 2];
    ASSERT_EQ(middle.lineCount, 5);
    EXPECT_NEAR(middle.lineY[1], 820, 2);
    EXPECT_NEAR(middle.lineY[2], 840, 2);
}

TEST(StaffCandidateTest, SixLinesLoseTheShorterOuterOne)
{
    struct Case {
        int sixthLineShortening;
        int firstTop;
    };
    // A shorter sixth line goes; with equal lengths the lowest goes too.
    const Case cases[] = {{300, 800}, {0, 800}};
    for (const Case& c : cases) {
        SStaffPageLayout layout;
        layout.staves = test::EvenStaves(layout, 1, 800, 0, 20, 2);
        SDrawnStaff sixth = layout.staves[0];
        sixth.top += 100;
        sixth.lines = 1;
        sixth.right -= c.sixthLineShortening;
        layout.staves.push_back(sixth);
        SFoundStaves found(layout);
        ASSERT_EQ(found.result, 1);
        ASSERT_EQ(found.Table().count, 1);
        const TStaveSample& first = found.Table().staves[0].samples[0];
        EXPECT_EQ(first.lineCount, 5);
        EXPECT_NEAR(first.lineY[0], c.firstTop, 2) << c.sixthLineShortening;
    }
}

TEST(StaffCandidateTest, ABoldTitleAboveTheMusicFormsNoStaff)
{
    // A bold title line over the page's middle: its serif rows fill over
    // half of the strip where the staff search looks, and the rows through
    // its letters, about a small staff space apart, passed for a short
    // staff whose letters were read as a first measure of notes.
    struct Case {
        const char* family;
        int pixelSize;
        int x;
    };
    const Case cases[] = {
        {"C059", 52, 630},
        {"C059", 56, 560},
        {"DejaVu Serif", 54, 700},
        {"Liberation Serif", 56, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " " << c.pixelSize << " px at " << c.x);
        SStaffPageLayout layout;
        layout.staves = test::EvenStaves(layout, 2, 500, 300, 15, 3);
        test::SDrawnSymbol title;
        title.kind = test::EDrawnSymbol::Text;
        title.text = QStringLiteral("Ciconia canon, \" Quod jactatur\" -- melody only");
        title.size = c.pixelSize;
        title.bold = true;
        title.family = QString::fromLatin1(c.family);
        title.x = c.x;
        title.y = 400;
        layout.symbols.push_back(title);
        SFoundStaves found(layout);
        ASSERT_EQ(found.result, 1);
        ExpectStavesLikeDrawn(layout, found.Table(), 1.0);
    }
}

TEST(StaffCandidateTest, ThirtySevenStavesKeepThirtySix)
{
    SStaffPageLayout layout;
    layout.width = 1600;
    layout.height = 3600;
    layout.staves = test::EvenStaves(layout, 37, 100, 92, 10, 2);
    SFoundStaves found(layout);
    ASSERT_EQ(found.result, 1);
    EXPECT_EQ(found.Table().count, 36);
    EXPECT_NEAR(found.Table().staves[35].samples[0].lineY[0], 100 + 35 * 92, 2);
}

} // namespace
} // namespace ov
