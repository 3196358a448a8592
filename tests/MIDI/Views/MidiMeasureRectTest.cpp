// The measure rectangles of the MIDI views: hit tests with the right and
// bottom edges included, the events' records of their items, and the
// measure-repeat sign drawn in place of the items.

#include "MIDI/Views/MidiMeasureRect.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiRect.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/NotationFontSet.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>

namespace ov {
namespace {

// Treats one measure's rectangle as a container that takes over the item rectangles added to it,
// finds the one under a point and keeps each event's record of its item up to date. The view
// pointer is a made-up address: it serves as the key under which an event remembers its item and
// must never be dereferenced. The last test paints into an image and tells the items from the sign
// by reading pixels.
const auto* const kView = reinterpret_cast<const CMidiViewBase*>(0x10);

TEST(MidiMeasureRectTest, HitTestsIncludeTheRightAndBottomEdges)
{
    CMidiMeasureRect measure(nullptr, kView);
    measure.SetRect(100, 50, 300, 150);
    auto item = std::make_unique<CMidiRect>();
    item->SetRect(10, 0, 20, 10);
    CMidiRect* box = measure.AddRect(std::move(item));
    auto second = std::make_unique<CMidiRect>();
    second->SetRect(15, 5, 40, 20);
    CMidiRect* later = measure.AddRect(std::move(second));
    // Items are placed relative to the measure, and the sum is then scaled. The first box covers
    // 110 to 120 by 50 to 60 at zoom 1, and 55 to 60 by 25 to 30 at zoom 0.5. At (120, 60) both
    // items are met and the one added first wins; at (121, 60) only the later one is left.
    const struct {
        int x;
        int y;
        double h;
        double v;
        CMidiRect* hit;
    } cases[] = {
        { 110, 50, 1.0, 1.0, box },    { 120, 60, 1.0, 1.0, box },   { 121, 60, 1.0, 1.0, later },
        { 109, 55, 1.0, 1.0, nullptr }, { 112, 61, 1.0, 1.0, nullptr }, { 140, 70, 1.0, 1.0, later },
        { 141, 70, 1.0, 1.0, nullptr }, { 60, 25, 0.5, 0.5, box },    { 55, 25, 0.5, 0.5, box },
        { 54, 25, 0.5, 0.5, nullptr },  { 70, 35, 0.5, 0.5, later },  { 60, 30, 0.5, 0.5, box },
    };
    for (const auto& c : cases)
        EXPECT_EQ(measure.HitTest(c.x, c.y, c.h, c.v), c.hit) << c.x << "," << c.y << " at " << c.h;
}

TEST(MidiMeasureRectTest, ItemsAreRecordedForTheirEventsUntilRemoved)
{
    CMidiNote note(1, 60, 100, 0, 120);
    CMidiMeasureRect measure(nullptr, kView);
    CMidiRect* item = measure.AddRect(std::make_unique<CMidiRect>(&note));
    EXPECT_EQ(item->GetOwner(), &measure);
    EXPECT_EQ(note.GetViewRect(kView), item);
    // An item without an event counts like the others but has nothing to record.
    measure.AddRect(std::make_unique<CMidiRect>());
    EXPECT_EQ(measure.GetCount(), 2);
    measure.RemoveAll();
    EXPECT_EQ(measure.GetCount(), 0);
    EXPECT_EQ(note.GetViewRect(kView), nullptr);
}

TEST(MidiMeasureRectTest, RemoveAllOfItemsWithoutEventsTouchesNoEvent)
{
    CMidiNote note(1, 60, 100, 0, 120);
    // This rectangle is recorded under the same view key but is not in the measure, so clearing
    // the measure must go by its own items' events and not by the view alone.
    CMidiRect elsewhere(&note);
    note.SetViewRect(kView, &elsewhere);
    CMidiMeasureRect measure(nullptr, kView);
    measure.AddRect(std::make_unique<CMidiRect>());
    measure.AddRect(std::make_unique<CMidiControllerRect>());
    measure.RemoveAll();
    EXPECT_EQ(note.GetViewRect(kView), &elsewhere);
    // The rectangle is destroyed before the note, so the record is dropped here instead of
    // outliving what it points to.
    note.RemoveViewRect(kView);
}

TEST(MidiMeasureRectTest, AMeasureThatRepeatsTheLastShowsOnlyTheSign)
{
    ASSERT_TRUE(RegisterNotationFont());
    for (const bool repeats : { false, true }) {
        CMidiMeasure midiMeasure(1);
        midiMeasure.SetRepeatLast(repeats);
        CMidiMeasureRect measure(&midiMeasure, kView);
        measure.SetRect(0, 0, 200, 200);
        auto item = std::make_unique<CMidiRect>();
        item->SetRect(0, 0, 20, 20);
        measure.AddRect(std::move(item));
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFF);
        CNotationFontSet fonts;
        {
            CDC dc(nullptr, new QPainter(&image));
            measure.Draw(dc, 1.0, 1.0, fonts);
        }
        // The item covers only the top left 20 by 20 pixels, while the count below looks at 60 to
        // 139 both ways. Ink there can therefore not come from the item.
        EXPECT_EQ(image.pixel(5, 5) == 0xFFFF0000, !repeats) << "the item's box";
        int ink = 0;
        for (int y = 60; y < 140; ++y) {
            for (int x = 60; x < 140; ++x)
                ink += image.pixel(x, y) != 0xFFFFFFFF ? 1 : 0;
        }
        EXPECT_EQ(ink > 0, repeats) << "the sign in the middle";
    }
}

} // namespace
} // namespace ov
