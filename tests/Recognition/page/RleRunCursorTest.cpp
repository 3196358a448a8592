/*
 * Puts the same row and column run queries to a CRleRunCursor and to its CRlePage on seeded random
 * pictures, taking the page's return value, start and end as the reference.
 */
#include "Recognition/page/RleRunCursor.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace ov {
namespace {

using test::CRlePictureFixture;
using test::NewRandomBilevel;

// Row and column queries mixed, at neighbouring points and at points that
// jump, inside the page and beyond each edge: every answer is the page's.
TEST(RleRunCursorTest, RunsMatchThePagesWhateverTheOrder)
{
    for (const int width : {1, 33, 70}) {
        CRlePictureFixture fixture(NewRandomBilevel(width, 37, unsigned(width) + 11));
        const CRlePage& page = fixture.Page();
        const int height = fixture.Height();
        std::mt19937 random(static_cast<unsigned>(width) * 7u);
        // One cursor serves all 4000 steps, so whatever it keeps from earlier queries is put to
        // the test by later ones.
        CRleRunCursor cursor(&page);
        int x = 0;
        int y = 0;
        for (int i = 0; i < 4000; ++i) {
            if (i % 5 == 0) {
                // At width 33 this gives x from -2 to 34, two columns past either edge; the four
                // small steps that follow can drift further out.
                x = int(random() % unsigned(width + 4)) - 2;
                y = int(random() % unsigned(height + 4)) - 2;
            } else {
                x += int(random() % 3u) - 1;
                y += int(random() % 3u) - 1;
            }
            SCOPED_TRACE(testing::Message() << width << ": " << x << ", " << y);
            int start = x;
            // Both ends start equal, so an end left unwritten must be left so by both.
            int end = -7;
            int expectedStart = x;
            int expectedEnd = -7;
            EXPECT_EQ(cursor.RowRun(start, end, y), page.GetRowRun(expectedStart, expectedEnd, y));
            EXPECT_EQ(start, expectedStart);
            EXPECT_EQ(end, expectedEnd);
            // Only start is reset; the ends carry over from the row query.
            start = y;
            expectedStart = y;
            EXPECT_EQ(cursor.ColumnRun(x, start, end), page.GetColumnRun(x, expectedStart, expectedEnd));
            EXPECT_EQ(start, expectedStart);
            EXPECT_EQ(end, expectedEnd);
        }
    }
}

} // namespace
} // namespace ov
