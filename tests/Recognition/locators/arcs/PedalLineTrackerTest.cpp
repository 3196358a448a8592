/*
 * Checks how the pedal line tracker judges a thin horizontal run below a staff: what its ends look
 * like, where notches interrupt it, how it scores, and whether it lies where a pedal line may.
 * Each test draws its marks through a callback onto a synthetic one-staff page, then builds a
 * tracker on that page's run-length data and parameters. A candidate rectangle goes in through
 * Find or Follow, and only then are the ends, steps, extent or score read back. The page must
 * outlive the tracker, which is given a pointer into it.
 */
#include "Recognition/locators/arcs/PedalLineTracker.h"

#include "Recognition/LocatorPage.h"
#include "Recognition/StaffTestPages.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace ov {
namespace {

// Staff line spacing in pixels: lines at rows 200, 220, 240, 260 and 280.
constexpr int kS = 20;
// The pedal line's rows, below the staff (bottom line at row 280).
constexpr int kLineTop = 340;

// A staff of five lines 1 pixel thick (summed thickness 5: the tolerance
// g = trunc(2.5 x 5 / 5) = 2) from row 200, columns 100 to 900, and what
// the drawing adds.
std::unique_ptr<test::CLocatorPage> PedalPage(const std::function<void(QPainter&)>& draw)
{
    QImage grey(1000, 500, QImage::Format_Grayscale8);
    // A new QImage holds uninitialised pixels, so the page is made white before any ink goes on.
    grey.fill(255);
    {
        // The inner scope ends the painter before the image is turned into a page.
        QPainter painter(&grey);
        for (int line = 0; line < 5; ++line)
            painter.fillRect(QRect(100, 200 + line * kS, 801, 1), Qt::black);
        draw(painter);
    }
    TStaveTable table;
    table.count = 1;
    table.staves[0] = test::LevelStaffRecord(200, kS, 100, 900);
    // Must agree with the drawing above: five lines of 1 row each. Thicker lines would need a
    // larger sum, and the tolerance would change with it.
    table.staves[0].lineInk = 5;
    auto page = std::make_unique<test::CLocatorPage>(test::HeldBilevelPage(grey, 300), table);
    return page;
}

// A line 2 rows thick from x0 to x1 (exclusive).
void Line(QPainter& painter, int x0, int x1)
{
    painter.fillRect(QRect(x0, kLineTop, x1 - x0, 2), Qt::black);
}

// An upward end stroke 2 columns wide and 14 rows high ending on the line.
void Stroke(QPainter& painter, int x)
{
    // Rows 328 to 341: 12 rows rise above the line, well over the tolerance of 2, and the last two
    // coincide with the line's own rows.
    painter.fillRect(QRect(x, kLineTop - 12, 2, 14), Qt::black);
}

// A notch rising 6 rows between x0 and x1, drawn 3 pixels thick.
void Notch(QPainter& painter, int x0, int x1)
{
    // The pen stays set on the painter, but fillRect ignores it, so lines and strokes drawn after
    // a notch keep their size.
    painter.setPen(QPen(Qt::black, 3));
    const int middle = (x0 + x1) / 2;
    painter.drawLine(QPoint(x0, kLineTop), QPoint(middle, kLineTop - 6));
    painter.drawLine(QPoint(middle, kLineTop - 6), QPoint(x1, kLineTop));
}

// At 120 columns the line is long enough for full strength (see the last test), so length is not
// what makes Find refuse it.
TEST(PedalLineTrackerTest, APlainLineIsNoPedalLine)
{
    auto page = PedalPage([](QPainter& p) { Line(p, 300, 420); });
    ASSERT_TRUE(page->IsReady());
    CPedalLineTracker tracker(&page->m_recognizer.m_rlePage, page->m_params);
    EXPECT_FALSE(tracker.Find(CRect(300, kLineTop, 420, kLineTop + 2)));
    EXPECT_EQ(tracker.LeftKind(), kPedalEndPlain);
    EXPECT_EQ(tracker.RightKind(), kPedalEndPlain);
    EXPECT_TRUE(tracker.GetSteps().empty());
}

TEST(PedalLineTrackerTest, EndStrokesTallerThanTheToleranceAreAcceptedAtScore0875)
{
    // 64 columns, 60 of them thin line: strength 60 / 80 = 0.75.
    auto page = PedalPage([](QPainter& p) {
        Line(p, 300, 364);
        Stroke(p, 300);
        Stroke(p, 362);
    });
    ASSERT_TRUE(page->IsReady());
    CPedalLineTracker tracker(&page->m_recognizer.m_rlePage, page->m_params);
    EXPECT_TRUE(tracker.Find(CRect(300, kLineTop, 364, kLineTop + 2)));
    EXPECT_EQ(tracker.LeftKind(), kPedalEndStroke);
    EXPECT_EQ(tracker.RightKind(), kPedalEndStroke);
    // The box takes in the strokes: its top is row 328, not the line's own 340.
    EXPECT_EQ(tracker.GetLine(), CRect(300, kLineTop - 12, 364, kLineTop + 2));
    EXPECT_DOUBLE_EQ(tracker.Score(false), 0.875);
    // One thin column fewer and the line falls short.
    auto shorter = PedalPage([](QPainter& p) {
        // 63 columns less two strokes of 2 leave 59 thin ones: 59 / 80 = 0.7375, just under the
        // 0.75 accepted above.
        Line(p, 300, 363);
        Stroke(p, 300);
        Stroke(p, 361);
    });
    CPedalLineTracker other(&shorter->m_recognizer.m_rlePage, shorter->m_params);
    EXPECT_FALSE(other.Find(CRect(300, kLineTop, 363, kLineTop + 2)));
}

TEST(PedalLineTrackerTest, NotchesGiveStepsHalfWayBetweenTheJoinedSegments)
{
    auto page = PedalPage([](QPainter& p) {
        Stroke(p, 300);
        Line(p, 300, 400);
        // Starts on the first segment's last column and ends just inside the next segment, so the
        // ink is continuous; the peak is at column 410.
        Notch(p, 399, 421);
        Line(p, 420, 520);
        Notch(p, 519, 541);
        Line(p, 540, 640);
        Stroke(p, 638);
    });
    ASSERT_TRUE(page->IsReady());
    CPedalLineTracker tracker(&page->m_recognizer.m_rlePage, page->m_params);
    // Only the first segment is offered; the tracker has to cross both notches itself to reach
    // column 640.
    ASSERT_TRUE(tracker.Find(CRect(300, kLineTop, 400, kLineTop + 2)));
    std::vector<int> steps = tracker.GetSteps();
    // Sorted so that the test does not depend on the order in which steps are found.
    std::sort(steps.begin(), steps.end());
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(steps[0], 410, 2);
    EXPECT_NEAR(steps[1], 530, 2);
    EXPECT_EQ(tracker.GetLine().left, 300);
    EXPECT_EQ(tracker.GetLine().right, 640);
}

TEST(PedalLineTrackerTest, OnlyCandidatesBelowTheStaffWithinItsLengthAreTracked)
{
    auto page = PedalPage([](QPainter& p) {
        Line(p, 300, 420);
        Stroke(p, 300);
        Stroke(p, 418);
    });
    ASSERT_TRUE(page->IsReady());
    struct SCase {
        CRect candidate;
        bool below;
    };
    // The bottom staff line is row 280, so a top of 281 counts as below and 280 does not. The last
    // candidate is low enough but starts at column 920, past the staff's end at 900.
    const SCase cases[] = {{CRect(300, kLineTop, 420, kLineTop + 2), true},
                           {CRect(300, 281, 420, 290), true},
                           {CRect(300, 280, 420, 290), false},
                           {CRect(300, 100, 420, 110), false},
                           {CRect(920, kLineTop, 990, kLineTop + 2), false}};
    for (const SCase& c : cases) {
        CPedalLineTracker tracker(&page->m_recognizer.m_rlePage, page->m_params);
        // Find is checked only for refused positions: being below the staff is not enough for
        // acceptance, and the candidate at row 281 has no pedal line drawn in it.
        if (!c.below) {
            EXPECT_FALSE(tracker.Find(c.candidate)) << c.candidate.top << " " << c.candidate.left;
        }
        tracker.Follow(c.candidate, false, false);
        EXPECT_EQ(tracker.IsBelowStaff(), c.below) << c.candidate.top << " " << c.candidate.left;
    }
}

TEST(PedalLineTrackerTest, AShortLineScoresItsStrengthInProportionToItsLength)
{
    struct SCase {
        int length;
        double strength;
    };
    // Strength is length / 80, capped at 1: 40 columns give 0.5, while 120 give 1.0 rather than
    // 1.5.
    for (const SCase c : {SCase{40, 0.5}, SCase{60, 0.75}, SCase{80, 1.0}, SCase{120, 1.0}}) {
        auto page = PedalPage([&](QPainter& p) { Line(p, 300, 300 + c.length); });
        ASSERT_TRUE(page->IsReady());
        CPedalLineTracker tracker(&page->m_recognizer.m_rlePage, page->m_params);
        tracker.Follow(CRect(300, kLineTop, 300 + c.length, kLineTop + 2), false, false);
        EXPECT_DOUBLE_EQ(tracker.Score(true), c.strength) << c.length;
    }
}

} // namespace
} // namespace ov
