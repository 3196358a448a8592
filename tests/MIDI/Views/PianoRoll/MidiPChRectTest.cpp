// The program-change triangle: its box, its hit test (not above the top
// edge, not outside the slanted sides) and its odd-height top edge.

#include "MIDI/Views/PianoRoll/MidiPChRect.h"

#include "MIDI/Views/MidiMeasureRect.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>

namespace ov {
namespace {

// A triangle at tick 40 from unit 10 to 30 in a measure rectangle at
// (100, 50): at zoom 1 its box is 20 high, its top edge 20 wide.
struct Triangle {
    Triangle()
    {
        measure.SetRect(100, 50, 500, 250);
        auto made = std::make_unique<CMidiPChRect>();
        made->SetRect(40, 10, 40, 30);
        triangle = static_cast<CMidiPChRect*>(measure.AddRect(std::move(made)));
    }
    CMidiMeasureRect measure{ nullptr, nullptr };
    CMidiPChRect* triangle = nullptr;
};

TEST(MidiPChRectTest, TheScreenRectIsCentredOnTheApex)
{
    Triangle t;
    EXPECT_EQ(t.triangle->GetScreenRect(1.0, 1.0), CRect(130, 60, 150, 80));
    EXPECT_EQ(t.triangle->GetScreenRect(0.5, 0.5), CRect(65, 30, 75, 40));
}

TEST(MidiPChRectTest, HitsLieInsideTheSlantedSidesAndBelowTheTop)
{
    Triangle t;
    const struct {
        int x;
        int y;
        bool hit;
    } cases[] = {
        { 140, 60, true },  { 140, 80, true },  { 130, 60, true },  { 150, 60, true },  { 140, 59, false },
        { 129, 60, false }, { 151, 60, false }, { 135, 70, true },  { 135, 71, false }, { 145, 70, true },
        { 146, 71, false }, { 140, 81, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.triangle->HitTest(c.x, c.y, 1.0, 1.0), c.hit) << c.x << "," << c.y;
}

TEST(MidiPChRectTest, AnOddHeightGivesATopEdgeAPixelNarrower)
{
    CMidiMeasureRect measure(nullptr, nullptr);
    measure.SetRect(0, 0, 100, 100);
    auto made = std::make_unique<CMidiPChRect>();
    made->SetRect(20, 0, 20, 21);
    const auto* triangle = static_cast<CMidiPChRect*>(measure.AddRect(std::move(made)));
    const CRect screen = triangle->GetScreenRect(1.0, 1.0);
    EXPECT_EQ(screen.Width(), 20);
    EXPECT_EQ(screen.Height(), 21);

    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(0xFF000000);
    {
        CDC dc(nullptr, new QPainter(&image));
        triangle->Draw(dc, 1.0, 1.0, false);
    }
    EXPECT_EQ(image.pixel(20, 2), 0xFFFF0000u) << "filled";
    EXPECT_EQ(image.pixel(20, 30), 0xFF000000u) << "below the apex";
    EXPECT_EQ(image.pixel(8, 2), 0xFF000000u) << "left of the top edge";
}

} // namespace
} // namespace ov
