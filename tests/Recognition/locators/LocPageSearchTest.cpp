/*
 * Checks the searches a page store makes on drawn pages: the ink of a staff line, segno and coda
 * signs, and small ossia staves. A test draws into the picture, calls Build so that the recogniser
 * has run tables of it, and then calls the search; ink drawn later is not in those tables. Sign
 * searches report through the jump locator and through a limit that moves right past handled
 * blobs, with a classifier the test can replace. The ossia tests look at the stave table instead,
 * at the new record's place and links and at how the others shift.
 */
#include "Recognition/locators/LocPage.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RlePageFixture.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/classification/NotationGlyphImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// A page store over a recogniser holding a drawn page; Build() makes the
// run tables of what was drawn.
class LocPageSearchTest : public testing::Test {
protected:
    void Build()
    {
        // The recogniser keeps using the record set here, so a test that replaces m_picture has to
        // build again before searching. A failed assertion leaves this helper only, not the test
        // that called it.
        ASSERT_TRUE(m_recognizer.SetPage(m_picture.get()));
        ASSERT_TRUE(m_recognizer.BuildRunTables());
    }
    void Ink(int x, int y, int width, int height)
    {
        test::InkRect(m_picture.get(), x, y, width, height);
    }
    // A square ring of the side with strokes 3 pixels thick.
    void Ring(int x, int y, int side)
    {
        Ink(x, y, side, 3);
        Ink(x, y + side - 3, side, 3);
        Ink(x, y, 3, side);
        Ink(x + side - 3, y, 3, side);
    }

    test::RecordPtr m_picture = test::NewPaperBilevel(800, 400);
    CPageRecognizer m_recognizer;
    // The store holds a pointer to the recogniser, which is therefore declared before it.
    CLocPage m_page{&m_recognizer};
    TLocWorkArea m_work;
    TStaveRecord m_staff = test::LevelStaffRecord(200, 20, 50, 550);
};

TEST_F(LocPageSearchTest, LineInkIsTheMedianInkOfOneSpaceOfLine)
{
    for (int thickness = 1; thickness <= 5; ++thickness) {
        m_picture = test::NewPaperBilevel(800, 400);
        // Centres the line on its nominal row: a thickness of 5 starts two rows above it, one of 1
        // or 2 on the row itself.
        for (int line = 0; line < 5; ++line)
            Ink(50, 200 + 20 * line - (thickness - 1) / 2, 500, thickness);
        // A blot on one box does not move the median.
        Ink(300, 236, 20, 8);
        Build();
        std::vector<std::int16_t> buffer;
        EXPECT_EQ(m_page.MeasureLineInk(0, m_staff, buffer), 20 * thickness) << thickness;
    }
    std::vector<std::int16_t> buffer;
    // This staff is just 20 columns long, a single space, and yields no measurement.
    TStaveRecord shortStaff = test::LevelStaffRecord(200, 20, 50, 70);
    EXPECT_EQ(m_page.MeasureLineInk(0, shortStaff, buffer), 0);
    // Boxes leaving the page are not counted.
    TStaveRecord high = test::LevelStaffRecord(1, 20, 50, 550);
    // With one line per sample, the top line at row 1 is the only source of boxes, and those reach
    // above the page. The lower lines would otherwise still give a median.
    high.samples[0].lineCount = high.samples[1].lineCount = 1;
    EXPECT_EQ(m_page.MeasureLineInk(0, high, buffer), 0);
}

TEST_F(LocPageSearchTest, ACodaNeedsItsStrokeThroughTheCentre)
{
    Ring(100, 50, 40);
    Ring(300, 50, 40);
    // The second ring gets a vertical stroke near its middle, at columns 319 and 320, over its
    // full height.
    Ink(319, 50, 2, 40);
    Build();
    int calls = 0;
    // The classifier says coda for both rings, so the stroke alone decides between them. The
    // cutout is right minus left wide: 139 - 100 = 39.
    m_page.SetJumpSignClassifier([&](const ImageRecord& cutout) {
        ++calls;
        EXPECT_EQ(GetImageWidth(&cutout), 39);
        return 'C';
    });
    int limit = 0;
    m_page.CheckSegnoCoda(CShortRect{100, 50, 139, 89}, m_staff, limit, 3, m_picture.get());
    EXPECT_EQ(calls, 1);
    // A rejected blob still moves the limit to its right edge, so that it is not looked at again.
    EXPECT_EQ(limit, 139);
    EXPECT_EQ(m_page.m_jumps.GetCount(), 0);
    m_page.CheckSegnoCoda(CShortRect{300, 50, 339, 89}, m_staff, limit, 3, m_picture.get());
    ASSERT_EQ(m_page.m_jumps.GetCount(), 1);
    const auto* item = static_cast<const TLocMgrKindItem*>(m_page.m_jumps.GetAt(0));
    EXPECT_EQ(item->kind, 'C');
    EXPECT_EQ(item->staff, 3);
    EXPECT_EQ(item->rect, CRect(300, 50, 339, 89));
}

TEST_F(LocPageSearchTest, ALargerSignReplacesAnItemASmallerOneOnlyMovesTheLimit)
{
    Ring(100, 50, 40);
    Ink(100, 200, 30, 8);
    Build();
    int calls = 0;
    m_page.SetJumpSignClassifier([&](const ImageRecord&) {
        ++calls;
        return 'S';
    });
    // This item measures 20 x 20 = 400 against the sign's 39 x 39 = 1521, so the sign takes its
    // place.
    m_page.m_jumps.AddKindItem(0, CRect(90, 40, 110, 60), 'C');
    int limit = 0;
    m_page.CheckSegnoCoda(CShortRect{100, 50, 139, 89}, m_staff, limit, 0, m_picture.get());
    ASSERT_EQ(m_page.m_jumps.GetCount(), 1);
    EXPECT_EQ(static_cast<const TLocMgrKindItem*>(m_page.m_jumps.GetAt(0))->kind, 'S');
    EXPECT_EQ(m_page.m_jumps.GetAt(0)->rect, CRect(100, 50, 139, 89));

    m_page.m_jumps.RemoveAll();
    // Now the item is the larger one, 55 x 55 = 3025. The blob is dropped before the classifier is
    // asked, which is why calls stays at 1.
    m_page.m_jumps.AddKindItem(0, CRect(95, 45, 150, 100), 'C');
    limit = 0;
    m_page.CheckSegnoCoda(CShortRect{100, 50, 139, 89}, m_staff, limit, 0, m_picture.get());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(limit, 139);
    ASSERT_EQ(m_page.m_jumps.GetCount(), 1);
    EXPECT_EQ(static_cast<const TLocMgrKindItem*>(m_page.m_jumps.GetAt(0))->kind, 'C');

    // Too low a blob, and one the classifier does not know, add nothing.
    m_page.m_jumps.RemoveAll();
    m_page.CheckSegnoCoda(CShortRect{100, 200, 129, 207}, m_staff, limit, 0, m_picture.get());
    // '0' is the answer for a blob that is neither sign.
    m_page.SetJumpSignClassifier([](const ImageRecord&) { return '0'; });
    m_page.CheckSegnoCoda(CShortRect{100, 50, 139, 89}, m_staff, limit, 0, m_picture.get());
    EXPECT_EQ(m_page.m_jumps.GetCount(), 0);
}

TEST_F(LocPageSearchTest, WithoutAClassifierSetTheJumpSignClassifierNamesTheBlob)
{
    constexpr int kSegno = 67;
    const CImage segno = test::NotationGlyphImage(kSegno, 90.0);
    ASSERT_GE(segno.GetHeight(), 30);
    for (int y = 0; y < segno.GetHeight(); ++y) {
        for (int x = 0; x < segno.GetWidth(); ++x) {
            // Copies each nonzero glyph pixel into the page as one pixel of ink, with the glyph's
            // corner at (100, 50).
            if (segno.GetPixel(x, y) != 0)
                Ink(100 + x, 50 + y, 1, 1);
        }
    }
    Build();
    int limit = 0;
    // The casts are required, because braces do not allow narrowing an int to 16 bits.
    const CShortRect blob{100, 50, std::int16_t(100 + segno.GetWidth()), std::int16_t(50 + segno.GetHeight())};
    m_page.CheckSegnoCoda(blob, m_staff, limit, 2, m_picture.get());
    ASSERT_EQ(m_page.m_jumps.GetCount(), 1);
    EXPECT_EQ(static_cast<const TLocMgrKindItem*>(m_page.m_jumps.GetAt(0))->kind, 'S');
}

TEST_F(LocPageSearchTest, SegnoSearchCutsInkedColumnsIntoBlobsRightOfTheLimit)
{
    Ink(100, 50, 30, 40);
    Ink(230, 50, 30, 40);
    Build();
    std::vector<CRect> seen;
    m_page.SetJumpSignClassifier([&](const ImageRecord& cutout) {
        seen.emplace_back(0, 0, GetImageWidth(&cutout), GetImageHeight(&cutout));
        return 'S';
    });
    // The search is centred on x = 120 and reaches four spacings right, to 200, so it finds the
    // block at 100 and not the one at 230.
    const std::int16_t position[4] = {120, 30, 0, 130};
    int limit = 0;
    m_page.FindSegnoCoda(m_staff, position, m_work, limit, 1, m_picture.get());
    ASSERT_EQ(m_page.m_jumps.GetCount(), 1);
    // The right edge is one past the last inked column, 129, while the bottom is the last inked
    // row, 89.
    EXPECT_EQ(m_page.m_jumps.GetAt(0)->rect, CRect(100, 50, 130, 89));
    EXPECT_EQ(limit, 130);
    // The block beyond x + 4 s is left to the next position, which starts
    // right of the limit.
    const std::int16_t next[4] = {250, 30, 0, 130};
    m_page.FindSegnoCoda(m_staff, next, m_work, limit, 1, m_picture.get());
    EXPECT_EQ(m_page.m_jumps.GetCount(), 2);
    // One classifier call per block: the first is not cut out again, since the second search
    // starts right of 130.
    EXPECT_EQ(seen.size(), 2U);
}

// Lines 400 columns long, 2 rows thick, at the rows given.
class OssiaTest : public LocPageSearchTest {
protected:
    // Builds the run tables itself, so it has to come before Find, and it adds to whatever the
    // picture already holds.
    void Lines(const std::vector<int>& rows)
    {
        for (int row : rows)
            Ink(100, row, 400, 2);
        Build();
    }
    int Find(bool insert, int index = 0)
    {
        TStaffTriple staves;
        staves.current = &m_staff;
        return m_page.FindOssiaStaff(staves, m_work, CShortRect{80, 50, 520, 250}, index, m_rightEnd, m_table, insert);
    }

    TStaveTable m_table = [] {
        TStaveTable table;
        table.count = 2;
        return table;
    }();
    // Starts at -1 so that a test can tell whether the search has written it.
    int m_rightEnd = -1;
};

TEST_F(OssiaTest, FiveEvenLinesBecomeAnOssiaStaff)
{
    Lines({100, 110, 121, 131, 142});
    ASSERT_EQ(Find(false), 1);
    // The last inked column, inclusive: the lines run from 100 to 499.
    EXPECT_EQ(m_rightEnd, 499);
    ASSERT_EQ(m_table.count, 3);
    const TStaveRecord& ossia = m_table.staves[2];
    // The gaps are 10, 11, 10 and 11, so the mean is 42 / 4 = 10.5, rounded up to 11.
    EXPECT_EQ(ossia.spacing, 11);
    EXPECT_EQ(ossia.left, 100);
    EXPECT_EQ(ossia.right, 499);
    EXPECT_EQ(ossia.lineInk, 2);
    EXPECT_EQ(ossia.ossiaMark, 1);
    // Without insertion the ossia is appended after the existing staves and linked upwards.
    EXPECT_EQ(ossia.links, kStaveLinkUp);
    ASSERT_EQ(ossia.sampleCount, 2);
    EXPECT_EQ(ossia.samples[1].x, 499);
    EXPECT_EQ(ossia.samples[0].lineCount, 5);
    EXPECT_EQ(ossia.samples[0].lineY[4], 142);
}

TEST_F(OssiaTest, UnevenGapsFourLinesAndAFullTableMakeNoStaff)
{
    // The gaps are 10, 10, 13 and 10; the one wide gap is enough to reject the five lines.
    Lines({100, 110, 120, 133, 143});
    EXPECT_EQ(Find(false), 0);
    EXPECT_EQ(m_table.count, 2);
    EXPECT_EQ(m_rightEnd, -1);

    // A fresh picture is needed because the earlier lines would otherwise still be there.
    m_picture = test::NewPaperBilevel(800, 400);
    Lines({100, 110, 121, 131});
    EXPECT_EQ(Find(false), 0);

    m_picture = test::NewPaperBilevel(800, 400);
    Lines({100, 110, 121, 131, 142});
    // These lines would make a staff, but the table is full, and the count must not grow beyond
    // its capacity.
    m_table.count = kMaxStaves;
    EXPECT_EQ(Find(false), 0);
    EXPECT_EQ(m_table.count, kMaxStaves);
}

TEST_F(OssiaTest, AnInsertedOssiaJoinsTheStaffAfterIt)
{
    Lines({100, 110, 121, 131, 142});
    // An arbitrary mark that shows where this record goes: inserting after index 0 puts the ossia
    // in slot 1 and shifts this staff to slot 2.
    m_table.staves[1].spacing = 33;
    ASSERT_EQ(Find(true, 0), 1);
    ASSERT_EQ(m_table.count, 3);
    EXPECT_EQ(m_table.staves[1].ossiaMark, 1);
    EXPECT_EQ(m_table.staves[1].links, kStaveLinkDown);
    EXPECT_EQ(m_table.staves[2].spacing, 33);
    EXPECT_EQ(m_table.staves[2].links, kStaveLinkUp);

    // A staff after it that was joined upwards already joins the ossia
    // upwards too.
    m_table = TStaveTable{};
    m_table.count = 2;
    m_table.staves[1].links = kStaveLinkUp;
    // The lines drawn at the start are still on the page, so each further call finds the same
    // staff again.
    ASSERT_EQ(Find(true, 0), 1);
    EXPECT_EQ(m_table.staves[1].links, kStaveLinkDown | kStaveLinkUp);
    EXPECT_EQ(m_table.staves[2].links, kStaveLinkUp);
    // Inserted after the last staff it has no staff after it.
    ASSERT_EQ(Find(true, 2), 1);
    EXPECT_EQ(m_table.staves[3].links, kStaveLinkDown);
    EXPECT_EQ(m_table.count, 4);
}

} // namespace
} // namespace ov
