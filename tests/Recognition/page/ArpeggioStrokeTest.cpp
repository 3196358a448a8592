/*
 * Checks the recognition of wavy vertical strokes on drawn pages, and two profile helpers on small
 * arrays. Each page object draws one stroke, turns it into a bilevel page and prepares a
 * recogniser, which must report ready before it is queried. An accepted stroke narrows the
 * caller's box and is recorded, while a failed one leaves the box as it was.
 */
#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/CleanProfile.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ov {
namespace {

// A page with one vertical stroke 6 wide around column 150 from row 100 to
// 500, waving sideways by `amplitude` with the period (a straight bar for
// amplitude 0), and its recogniser with the run tables built.
class CStrokePage {
public:
    CStrokePage(double amplitude, double period)
    {
        QImage grey(300, 600, QImage::Format_Grayscale8);
        grey.fill(255);
        {
            // The inner block ends the painter before the picture is converted.
            QPainter painter(&grey);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::FlatCap));
            QPolygonF line;
            // With amplitude 3 and period 40 the centre is at 147 for y = 110 and at 153 for y =
            // 130.
            for (int y = 100; y <= 500; ++y)
                line << QPointF(150.0 + amplitude * std::sin(2 * M_PI * y / period), y);
            painter.drawPolyline(line);
        }
        m_image = test::HeldBilevelPage(grey, 300);
        // The run tables are built only once the page has been accepted.
        m_ready = m_recognizer.SetPage(m_image.get()) && m_recognizer.BuildRunTables();
    }

    test::RecordPtr m_image;
    CPageRecognizer m_recognizer;
    bool m_ready = false;
    std::vector<std::int16_t> m_buffer = std::vector<std::int16_t>(4000);
};

const CRect kBox(130, 95, 170, 505);

TEST(ArpeggioStrokeTest, AWavyStrokePassesAndIsNarrowed)
{
    CStrokePage page(3.0, 40.0);
    ASSERT_TRUE(page.m_ready);
    CRect box = kBox;
    ASSERT_TRUE(page.m_recognizer.IsArpeggioStroke(box, page.m_buffer.data(), 4000, 82));
    EXPECT_GT(box.left, kBox.left);
    EXPECT_LT(box.right, kBox.right);
    // The centre moves from 147 to 153 and the pen reaches 3 to each side, so the ink covers about
    // 144 to 156 and the narrowed box must still hold it.
    EXPECT_LE(box.left, 144);
    EXPECT_GE(box.right, 156);
    EXPECT_GE(box.top, 95);
    EXPECT_LE(box.top, 103);
    EXPECT_GE(box.bottom, 497);
    EXPECT_TRUE(page.m_recognizer.m_arpeggioStrokes.IsArpeggioStrokeInBox(130, 95, 170, 505));
    // Too small a buffer fails rather than writing past it.
    CRect again = kBox;
    // The box is 410 rows high, more than the 300 entries offered.
    EXPECT_FALSE(page.m_recognizer.IsArpeggioStroke(again, page.m_buffer.data(), 300, 82));
    EXPECT_EQ(again, kBox);
}

TEST(ArpeggioStrokeTest, FailingStrokesLeaveTheBox)
{
    struct SCase {
        const char* name;
        double amplitude;
        double period;
        CRect box;
        int expected;
    };
    const std::vector<SCase> cases = {
        {"a straight bar has no waves", 0.0, 40.0, kBox, 82},
        {"a box wider than half its height", 3.0, 40.0, CRect(20, 95, 240, 505), 82},
        {"waves more than 1.5 P apart", 3.0, 100.0, kBox, 60},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStrokePage page(c.amplitude, c.period);
        ASSERT_TRUE(page.m_ready);
        CRect box = c.box;
        EXPECT_FALSE(page.m_recognizer.IsArpeggioStroke(box, page.m_buffer.data(), 4000, c.expected));
        EXPECT_EQ(box, c.box);
    }
    // The slow waves pass when P allows them.
    CStrokePage slow(3.0, 100.0);
    CRect box = kBox;
    // Now 1.5 x 80 = 120 exceeds the period of 100.
    EXPECT_TRUE(slow.m_recognizer.IsArpeggioStroke(box, slow.m_buffer.data(), 4000, 80));
}

TEST(ArpeggioStrokeTest, ProfileRangeAndGapFilling)
{
    const std::int16_t values[6] = {4, 9, 2, 7, 1, 30};
    // The end index is excluded: 9 - 1 = 8, whereas including the 30 would give 29. An empty range
    // gives 0.
    EXPECT_EQ(GetProfileRange(values, 1, 5), 8);
    EXPECT_EQ(GetProfileRange(values, 3, 3), 0);

    std::int16_t gaps[8] = {-1, 4, -1, -1, 10, 6, -1, -1};
    CleanProfile(gaps, 8, 0, false);
    // Entries of -1 are gaps. The inner one rises evenly from 4 to 10 through 6 and 8, and the
    // open ends slope towards 0.
    EXPECT_EQ(std::vector<int>(gaps, gaps + 8), (std::vector<int>{2, 4, 6, 8, 10, 6, 3, 0}));
}

} // namespace
} // namespace ov
