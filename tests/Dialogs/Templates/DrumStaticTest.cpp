// The percussion map grid: mouse scripts of drags, drops and right clicks
// on a five-line row, a byte without a drum name kept and left unlinked,
// the Shift audition into a recording stand-in, the drum names of the
// General MIDI set, and the staff picture painted offscreen.

#include "Dialogs/Templates/DrumStatic.h"

#include "QtKit/Views/OVQtPaintFrame.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Parts/InstrumentNames.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

// Feeds a percussion map grid scripted mouse messages by calling its handlers directly, then
// checks the row it edits, the sounds it asks for and the pixels it paints. The fixture attaches
// the grid to an offscreen frame and makes it the frame's owner, so grabbing the frame yields the
// grid's picture. Init loads a row of the map into the grid, and later edits stay in the grid's
// own copy. Sounds go through a static preview pointer, which here leads to a recorder that logs
// plays and stops in order.
class RecordingPreview : public IDrumPreview {
public:
    void Play(int key, CMidiInstrument& instrument) override
    {
        heard.push_back("play " + std::to_string(key));
        played = &instrument;
    }
    void Stop() override { heard.emplace_back("stop"); }

    std::vector<std::string> heard;
    CMidiInstrument* played = nullptr;
};

// The centres of the fields: a position by its row index, a drum name by
// its key; a point outside every field.
CPoint Position(int index)
{
    // Index 0 sits at y 380 and each index is 15 pixels higher, so index 4 is at 320 and index 12
    // at 200, the middle staff line.
    return CPoint(250, 380 - 15 * index);
}
CPoint Name(int key)
{
    // Keys below 60 stand in the right column, rising from key 35 at y 379 to key 59 at y 19. Key
    // 60 starts the left column at y 357, so key 70 is at 207.
    return key < 60 ? CPoint(400, 379 - 15 * (key - 35)) : CPoint(50, 357 - 15 * (key - 60));
}
const CPoint kNowhere(130, 5);

class DrumStaticTest : public testing::Test {
protected:
    void SetUp() override
    {
        CDrumStatic::SetPreview(&preview);
        frame.resize(CDrumStatic::kWidth, CDrumStatic::kHeight);
        ASSERT_TRUE(grid.Attach(&frame));
        frame.SetOwner(&grid);
    }
    void TearDown() override
    {
        // The grid is declared after the frame and so is destroyed before it. Clearing the owner
        // here keeps the frame from holding a pointer to a dead grid.
        frame.SetOwner(nullptr);
        grid.DetachWidget();
        // The preview pointer is static and outlives the fixture, while the recorder does not.
        CDrumStatic::SetPreview(nullptr);
    }

    QImage Paint()
    {
        // Grabbing renders the widget without showing it, so the tests need no visible window.
        return frame.grab().toImage();
    }

    RecordingPreview preview;
    OVQtPaintFrame frame;
    CDrumStatic grid;
    CDrumMap map;
};

bool Inked(QRgb pixel)
{
    // All three channels must be dark, so a strong colour is not ink: pure red fails on its red
    // channel of 255.
    return qRed(pixel) < 96 && qGreen(pixel) < 96 && qBlue(pixel) < 96;
}

// A dark pixel within two pixels of the point.
bool InkedNear(const QImage& image, int x, int y)
{
    // Searches 25 pixels, so the point must lie at least two pixels inside the image. The slack
    // absorbs rounding: the link midpoint asked for below, (649 / 2, 699 / 2), is cut to (324,
    // 349).
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (Inked(image.pixel(x + dx, y + dy)))
                return true;
        }
    }
    return false;
}

TEST_F(DrumStaticTest, MouseScriptsOnAFiveLineRow)
{
    enum Action { kPress, kShiftPress, kMove, kRelease, kRightPress };
    struct Step {
        Action action;
        CPoint point;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Changed entries of the default five-line row: index, key.
        std::vector<std::pair<int, int>> changed;
    };
    // The default five-line row links 35 at position 4 and 57 at 20; 39
    // is linked nowhere.
    const Case cases[] = {
        { "a name dropped on a position leaves it nowhere else",
          { { kPress, Name(35) }, { kMove, Position(20) }, { kRelease, Position(20) } },
          { { 4, 0 }, { 20, 35 } } },
        { "a linked position dragged to another name takes that drum",
          { { kPress, Position(4) }, { kMove, Name(39) }, { kRelease, Name(39) } },
          { { 4, 39 } } },
        { "a position dragged to a linked name takes it from its position",
          { { kPress, Position(2) }, { kMove, Name(35) }, { kRelease, Name(35) } },
          { { 2, 35 }, { 4, 0 } } },
        { "name over names",
          { { kPress, Name(35) }, { kMove, Name(36) }, { kMove, Name(70) }, { kRelease, Name(70) } },
          {} },
        { "position over positions",
          { { kPress, Position(4) }, { kMove, Position(5) }, { kRelease, Position(5) } },
          {} },
        { "a right click on a name", { { kRightPress, Name(35) } }, {} },
        { "a right click during a drag only cancels it",
          { { kPress, Name(35) }, { kMove, Position(20) }, { kRightPress, Position(20) }, { kRelease, Position(20) } },
          {} },
        { "a right click on a position unlinks it", { { kRightPress, Position(4) } }, { { 4, 0 } } },
        { "a drop off every field", { { kPress, Name(35) }, { kMove, kNowhere }, { kRelease, kNowhere } }, {} },
    };
    const CDrumStatic::Row before = CDrumMap().GetRow(5);
    // The expected changes below are written against these three facts, so a different default row
    // stops the test here instead of failing case by case.
    ASSERT_EQ(before[4], 35);
    ASSERT_EQ(before[20], 57);
    ASSERT_EQ(std::count(before.begin(), before.end(), 39), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Init reloads the working row from the unchanged map, so no case sees the edits of the
        // one before.
        grid.Init(&map, 5);
        for (const Step& step : c.steps) {
            switch (step.action) {
            case kPress: grid.OnLButtonDown(MK_LBUTTON, step.point); break;
            case kShiftPress: grid.OnLButtonDown(MK_LBUTTON | MK_SHIFT, step.point); break;
            case kMove: grid.OnMouseMove(MK_LBUTTON, step.point); break;
            case kRelease: grid.OnLButtonUp(0, step.point); break;
            case kRightPress: grid.OnRButtonDown(MK_RBUTTON, step.point); break;
            }
        }
        // The whole row is compared, so a change not listed fails too. In the first case 35 moves
        // from 4 to 20 and the 57 that was at 20 is expected nowhere.
        CDrumStatic::Row expected = before;
        for (const auto& change : c.changed)
            expected[static_cast<std::size_t>(change.first)] = static_cast<BYTE>(change.second);
        EXPECT_EQ(grid.GetRow(), expected);
        EXPECT_FALSE(grid.IsDragging());
        // The keys kept in the position fields have to follow the row after an edit, as the two
        // are stored separately.
        for (int index = 0; index < CDrumStatic::kRowSize; ++index)
            EXPECT_EQ(grid.GetPositionFields()[static_cast<std::size_t>(index)].key,
                      grid.GetRow()[static_cast<std::size_t>(index)]);
        EXPECT_EQ(map.GetRow(5), before) << "the grid edits its working row, not the map";
    }
    // No case holds Shift, so a drag by itself must reach the preview with neither a play nor a
    // stop.
    EXPECT_TRUE(preview.heard.empty());
}

TEST_F(DrumStaticTest, AByteWithoutADrumDrawsNoLinkAndStays)
{
    // Zero marks an unlinked position, so this row has no links and its picture serves as the
    // baseline.
    CDrumStatic::Row row{};
    map.SetRow(3, row);
    grid.Init(&map, 3);
    const QImage empty = Paint();
    row[12] = 20;
    map.SetRow(3, row);
    // Changing the map does not reach the grid's copy, so Init has to run again before the next
    // picture.
    grid.Init(&map, 3);
    EXPECT_EQ(Paint(), empty) << "no link drawn";
    // Linking key 40 to the position next to the odd byte shows that an edit elsewhere in the row
    // leaves 20 at index 12.
    grid.OnLButtonDown(MK_LBUTTON, Name(40));
    grid.OnMouseMove(MK_LBUTTON, Position(13));
    grid.OnLButtonUp(0, Position(13));
    EXPECT_EQ(grid.GetRow()[12], 20);
    EXPECT_EQ(grid.GetRow()[13], 40);
}

TEST_F(DrumStaticTest, ShiftSoundsTheFieldUnderThePointer)
{
    grid.Init(&map, 1);
    ASSERT_EQ(grid.GetRow()[0], 0);
    grid.OnLButtonDown(MK_LBUTTON | MK_SHIFT, Position(0));
    EXPECT_EQ(preview.heard, (std::vector<std::string>{ "play 0" })) << "an unlinked position plays key 0";
    ASSERT_NE(preview.played, nullptr);
    EXPECT_EQ(preview.played, CDrumStatic::GetPreviewInstrument());
    // Moving within the same field repeats nothing. Entering another field plays it with no stop
    // between, and leaving the fields logs one stop, however many moves follow outside.
    grid.OnMouseMove(MK_LBUTTON | MK_SHIFT, Position(0));
    grid.OnMouseMove(MK_LBUTTON | MK_SHIFT, Name(38));
    grid.OnMouseMove(MK_LBUTTON | MK_SHIFT, kNowhere);
    grid.OnMouseMove(MK_LBUTTON | MK_SHIFT, kNowhere);
    EXPECT_EQ(preview.heard, (std::vector<std::string>{ "play 0", "play 38", "stop" }));
    // Key 38 sounds again because the stop ended the earlier play. The release then stops it
    // although its flags no longer carry Shift.
    grid.OnMouseMove(MK_LBUTTON | MK_SHIFT, Name(38));
    grid.OnLButtonUp(0, Name(38));
    EXPECT_EQ(preview.heard, (std::vector<std::string>{ "play 0", "play 38", "stop", "play 38", "stop" }));
    grid.OnLButtonDown(MK_LBUTTON, Name(38));
    grid.OnLButtonUp(0, Name(38));
    EXPECT_EQ(preview.heard.size(), 5u) << "without Shift nothing sounds";
}

TEST_F(DrumStaticTest, AllGridsShareOnePreviewInstrument)
{
    CMidiInstrument* shared = CDrumStatic::GetPreviewInstrument();
    ASSERT_NE(shared, nullptr);
    {
        // The second grid dies at the end of this scope while the fixture's grid lives on, so its
        // destructor must leave the shared instrument in place.
        CDrumStatic second;
        EXPECT_EQ(CDrumStatic::GetPreviewInstrument(), shared);
    }
    EXPECT_EQ(CDrumStatic::GetPreviewInstrument(), shared) << "kept while a grid lives";
}

TEST_F(DrumStaticTest, TheGeneralMidiDrumNames)
{
    // A key without a name shows its number counted from 1: key 0 gives 1 and key 34 gives 35.
    EXPECT_EQ(std::string(GetDrumName(0, 7)), " - 1 - ");
    EXPECT_EQ(std::string(GetDrumName(34, 8)), " - 35 - ");
    EXPECT_EQ(std::string(GetDrumName(35, 8)), "Acou Bass Drum");
}

TEST_F(DrumStaticTest, TheStaffPicture)
{
    grid.Init(&map, 5);
    QImage image = Paint();
    ASSERT_EQ(image.size(), QSize(460, 400));
    // The lines fall at y 140, 170, 200, 230 and 260, which are every second position. At x 175,
    // left of the positions, a staff line still runs but a ledger line does not.
    for (int k = -2; k <= 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Inked(image.pixel(250, 200 + 30 * k)));
        EXPECT_TRUE(Inked(image.pixel(175, 200 + 30 * k))) << "a staff line, not a ledger line";
        EXPECT_FALSE(Inked(image.pixel(250, 215 + 30 * k)));
    }
    // y 290 is position 6, since 380 - 15 * 6 = 290, one line spacing below the lowest staff line
    // at 260.
    EXPECT_TRUE(Inked(image.pixel(250, 290))) << "a ledger line";
    EXPECT_FALSE(Inked(image.pixel(175, 290)));
    // Key 35 at position 4: from its name's anchor to the nearer anchor of
    // the position (its right end).
    EXPECT_TRUE(InkedNear(image, (358 + 291) / 2, (379 + 320) / 2));

    // The two lines lie at 170 and 230, leaving 200 clear between them. Init on the same grid must
    // also replace the five-line picture.
    grid.Init(&map, 2);
    image = Paint();
    EXPECT_FALSE(Inked(image.pixel(250, 200))) << "two lines: no middle line";
    EXPECT_TRUE(Inked(image.pixel(250, 170)));
    EXPECT_TRUE(Inked(image.pixel(250, 230)));
}

} // namespace
} // namespace ov
