/*
 * Compares the line counter with pixel counts from the picture the page was built from. One
 * counter object serves a whole walk over rows or columns, so whatever it keeps from one line to
 * the next is put to the test by the order of the lines and by the change of bounds.
 */
#include "Recognition/page/RleLineCounter.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/RlePageFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace ov {
namespace {

using test::CRlePictureFixture;
using test::NewRandomBilevel;

// Walks down and up the rows and along and back the columns of random
// pictures, with the same bounds on every line and with bounds that jump:
// each count is the picture's.
TEST(RleLineCounterTest, CountsMatchThePictureWhateverTheWalk)
{
    for (const int width : {1, 33, 70}) {
        CRlePictureFixture fixture(NewRandomBilevel(width, 41, unsigned(width) + 5));
        const CRlePage& page = fixture.Page();
        const int height = fixture.Height();
        // Seeded with the width, so a failing walk comes back the same on the next run.
        std::mt19937 random(static_cast<unsigned>(width));
        for (const bool jumping : {false, true}) {
            for (const bool backwards : {false, true}) {
                SCOPED_TRACE(testing::Message() << width << (jumping ? " jumping" : " steady")
                                                << (backwards ? " backwards" : " forwards"));
                CRleLineCounter rows;
                // Steady bounds, kept for the whole walk: 23 and 53 at width 70, 0 and 1 at width
                // 1.
                int from = width / 3;
                int to = width - width / 4;
                for (int i = 0; i < height; ++i) {
                    const int y = backwards ? height - 1 - i : i;
                    if (jumping) {
                        from = int(random() % unsigned(width + 1));
                        // The end may equal the start or lie past the line's end, by up to a full
                        // width.
                        to = from + int(random() % unsigned(width + 1));
                    }
                    EXPECT_EQ(rows.Count(from, to, page.GetRowRecord(y)), fixture.RowInk(y, from, to)) << y;
                }
                // The column walk gets a counter of its own, with no rows behind it.
                CRleLineCounter columns;
                from = height / 4;
                to = height - height / 5;
                for (int i = 0; i < width; ++i) {
                    const int x = backwards ? width - 1 - i : i;
                    if (jumping) {
                        from = int(random() % unsigned(height + 1));
                        to = from + int(random() % unsigned(height + 1));
                    }
                    EXPECT_EQ(columns.Count(from, to, page.GetColumnRecord(x)), fixture.ColumnInk(x, from, to)) << x;
                }
            }
        }
    }
}

TEST(RleLineCounterTest, EmptyBoundsCountNothing)
{
    CRlePictureFixture fixture(NewRandomBilevel(20, 10, 3));
    // The same counter takes the two empty ranges first, so the full count after them also shows
    // that they left it usable.
    CRleLineCounter counter;
    EXPECT_EQ(counter.Count(5, 5, fixture.Page().GetRowRecord(2)), 0);
    EXPECT_EQ(counter.Count(9, 4, fixture.Page().GetRowRecord(2)), 0);
    EXPECT_EQ(counter.Count(0, 20, fixture.Page().GetRowRecord(2)), fixture.RowInk(2, 0, 20));
}

} // namespace
} // namespace ov
