/*
 * Draws guitar chords from small byte records and checks them through the ink of the image, the
 * string and fret line positions the drawer reports, and the text outputs the context recorded.
 * The fixture's Draw scales the fonts, runs the drawer and finishes the image, so a second Draw in
 * one test needs Fresh before it. The colour test uses a bare device context instead, and the last
 * test goes through the score draw context, which turns score coordinates into device ones.
 */
#include "Score/PageLayout/Drawing/GuitarChordChunkDrawer.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"
#include "Score/PageLayout/Drawing/NotationFontSet.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::GlyphImage;
using test::GlyphInk;
using test::GlyphText;
using test::GlyphTextCall;

// At scale 10 and size 100: strings 40 apart, frets 45 apart, line width 2,
// marker radius 12, markers 28 above the top line, small offset 3.
constexpr double kChordScale = 10.0;
// The grid is centred on this x: six strings span 5 * 40 = 200, so its left edge is 300 - 100 =
// 200.
constexpr int kChordX = 300;
// This y is the bottom fret line: five lines span 4 * 45 = 180, so the top line is at 400 - 180 =
// 220.
constexpr int kChordY = 400;
constexpr int kChordLeft = 200;
constexpr int kChordTop = 220;
constexpr int kChordStrings = 40;
constexpr int kChordFrets = 45;

// Each string has a two-byte word, low byte first, from byte 24 on: 0x9180 for string 0 puts 0x80
// in byte 24 and 0x91 in byte 25. The 56 bytes have room for 16 words; a longer list would write
// past the end.
std::vector<BYTE> ChordRecord(BYTE grid, BYTE firstFret, const std::vector<int>& words)
{
    std::vector<BYTE> record(56, 0);
    record[CGuitarChordChunkDrawer::kGridByte] = grid;
    record[CGuitarChordChunkDrawer::kFirstFretByte] = firstFret;
    for (std::size_t string = 0; string < words.size(); ++string) {
        record[24 + 2 * string] = static_cast<BYTE>(words[string] & 0xFF);
        record[25 + 2 * string] = static_cast<BYTE>(words[string] >> 8);
    }
    return record;
}

class GuitarChordChunkDrawerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        Fresh();
    }
    // A new blank image; the reported positions are cleared.
    void Fresh()
    {
        m_image = std::make_unique<GlyphImage>(600, 600);
        m_stringX.clear();
        m_lineY.clear();
    }

    // Draws the chord on a fresh image; the image is final afterwards.
    void Draw(std::vector<BYTE>& record, const char* name, int mode, UINT flags = 0x08)
    {
        m_fonts.SetFontScale(&m_image->DC(), 20, 20, kChordScale);
        CGuitarChordChunkDrawer drawer(record.data(), static_cast<int>(record.size()), name, nullptr);
        drawer.Draw(&m_image->DC(), &m_fonts, kChordX, kChordY, 100, kChordScale, &m_stringX, &m_lineY, 0, 0, flags,
                    mode);
        m_left = drawer.GetLeft();
        m_top = drawer.GetTop();
        // Finish releases the recording context, so the image must not be drawn on again. The copy
        // kept here stays readable after Fresh replaces the image.
        m_drawn = m_image->Finish();
    }
    bool InkAt(int x, int y) const { return qGray(m_drawn.pixel(x, y)) < 128; }
    // Right and bottom are exclusive here, and the box is cut to the image.
    bool InkIn(int left, int top, int right, int bottom) const
    {
        return !GlyphImage::InkOf(m_drawn, left, top, right, bottom).empty;
    }

    CNotationFontSet m_fonts;
    std::unique_ptr<GlyphImage> m_image;
    QImage m_drawn;
    std::vector<int> m_stringX;
    std::vector<int> m_lineY;
    int m_left = 0;
    int m_top = 0;
};

TEST_F(GuitarChordChunkDrawerTest, EmptyGridDrawsSixStringsAndFiveFretsAndKeepsThem)
{
    std::vector<BYTE> record = ChordRecord(0x00, 0, {});
    Draw(record, "", 1);
    // The drawer writes its default back into the record, which is why Draw takes it as non-const:
    // 0x65 is six strings in the high four bits and five fret lines in the low four.
    EXPECT_EQ(record[CGuitarChordChunkDrawer::kGridByte], 0x65);
    EXPECT_EQ(m_left, kChordLeft);
    EXPECT_EQ(m_top, kChordTop);
    EXPECT_EQ(m_stringX, (std::vector<int>{ 200, 240, 280, 320, 360, 400 }));
    EXPECT_EQ(m_lineY, (std::vector<int>{ 220, 265, 310, 355, 400 }));
    // The probes avoid the crossings: y 290 lies between the fret lines at 265 and 310, and x 300
    // between the strings at 280 and 320, so each finds one kind of line.
    for (int x : m_stringX)
        EXPECT_TRUE(InkAt(x, 290)) << "string at " << x;
    for (int y : m_lineY)
        EXPECT_TRUE(InkAt(300, y - 1)) << "fret line at " << y;
    EXPECT_TRUE(InkAt(300, kChordTop - 6)) << "the top line is thick";
    EXPECT_FALSE(InkAt(300, kChordTop - 9));
    EXPECT_FALSE(InkIn(0, 0, 600, kChordTop - 9)) << "no markers, no label, no name";
}

TEST_F(GuitarChordChunkDrawerTest, MarkersSitOnTheirStrings)
{
    // Open, fretted at 2, muted, and fretted beyond the five frets shown.
    std::vector<BYTE> record = ChordRecord(0x65, 0, { 0x10, 0x12, 0x20, 0x15 });
    Draw(record, "", 1);
    // The open circle's centre is at 220 + 3 - 28 = 195. With a radius of 12 its upper edge is
    // near 183, inside the rows 182 to 184 searched below.
    const int openY = kChordTop + 3 - 28;
    EXPECT_FALSE(InkAt(201, openY)) << "an open string is a white circle";
    EXPECT_TRUE(InkIn(189, openY - 13, 214, openY - 10));
    // A dot sits in the middle of its fret space: fret 2 gives 220 + 3 + 66 = 289, between the
    // lines at 265 and 310. Fret 5 would come out below the bottom line at 400, so it is left out.
    EXPECT_TRUE(InkAt(241, kChordTop + 3 + static_cast<int>(1.5 * kChordFrets - 1))) << "the dot";
    EXPECT_TRUE(InkAt(281, kChordTop - 28)) << "the cross";
    EXPECT_FALSE(InkIn(305, 0, 340, kChordTop - 9)) << "nothing above the fourth string";
    EXPECT_FALSE(InkIn(305, 402, 340, 600)) << "no dot beyond the grid";
}

TEST_F(GuitarChordChunkDrawerTest, BarreEndsAtTheLastString)
{
    // A barre at fret 1 from string 0 to string 9 of a six-string grid.
    std::vector<BYTE> record = ChordRecord(0x65, 0, { 0x80 | 1 << 8 | 9 << 12 });
    Draw(record, "", 1);
    // String 9 does not exist, so the barre has to stop at string 5, x 400. The middle of the arch
    // is then at x 300.
    EXPECT_TRUE(InkIn(295, 195, 305, 212)) << "the arch rises over the middle";
    EXPECT_FALSE(InkIn(404, 150, 600, 600)) << "nothing right of the grid";
}

TEST_F(GuitarChordChunkDrawerTest, FirstFretLabel)
{
    struct Case {
        BYTE firstFret;
        const char* label; // nullptr: none
    };
    // The label comes from the low four bits, so 0x1C gives 12, and a first fret of 0 or 1 prints
    // none.
    for (const Case& c : { Case{ 3, "3fr." }, Case{ 1, nullptr }, Case{ 0, nullptr }, Case{ 0x1C, "12fr." } }) {
        Fresh();
        std::vector<BYTE> record = ChordRecord(0x65, c.firstFret, {});
        Draw(record, "", 1);
        const std::vector<GlyphTextCall>& calls = m_image->FinishedCalls();
        if (!c.label) {
            EXPECT_TRUE(calls.empty()) << int(c.firstFret);
            continue;
        }
        ASSERT_EQ(calls.size(), 1U);
        EXPECT_EQ(calls[0].text, c.label);
        // Half a string space past the last string: 200 + 220 = 420.
        EXPECT_EQ(calls[0].x, kChordLeft + static_cast<int>(5.5 * kChordStrings)) << "right of the grid";
        EXPECT_EQ(calls[0].y, kChordTop);
        EXPECT_EQ(calls[0].height, static_cast<int>(2.128 * kChordStrings));
        EXPECT_EQ(calls[0].align, TA_BASELINE | TA_LEFT);
    }
}

TEST_F(GuitarChordChunkDrawerTest, NameAboveTheGridOrAlone)
{
    std::vector<BYTE> record = ChordRecord(0x65, 0, {});
    Draw(record, "Bb7", 0);
    const std::vector<GlyphTextCall>& calls = m_image->FinishedCalls();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].text, "B");
    EXPECT_EQ(calls[1].text, GlyphText(35));
    EXPECT_EQ(calls[1].y, kChordTop - static_cast<int>(1.5 * kChordFrets) - calls[1].height / 10);
    EXPECT_EQ(calls[2].text, "7");
    // The name's baseline is one and a half fret spaces above the grid, 220 - 67 = 153; the flat
    // is raised by a tenth of its font height.
    EXPECT_EQ(calls[2].y, kChordTop - static_cast<int>(1.5 * kChordFrets));
    EXPECT_FALSE(m_stringX.empty());
}

TEST_F(GuitarChordChunkDrawerTest, NameOnlyModeDrawsNoGrid)
{
    std::vector<BYTE> record = ChordRecord(0x65, 3, { 0x12 });
    // The fret word and the first fret of 3 would give a dot and a label in a mode that draws the
    // grid, so the blank image shows that mode 2 skips both.
    Draw(record, "", 2);
    EXPECT_TRUE(m_stringX.empty());
    EXPECT_TRUE(m_lineY.empty());
    EXPECT_TRUE(GlyphImage::InkOf(m_drawn).empty) << "no grid, no markers, no label";

    Fresh();
    Draw(record, "C", 2);
    const std::vector<GlyphTextCall>& calls = m_image->FinishedCalls();
    ASSERT_EQ(calls.size(), 1U);
    // Without a grid the name drops to where the bottom line would be, 220 + 180 = 400.
    EXPECT_EQ(calls[0].y, kChordTop + 4 * kChordFrets);
}

TEST_F(GuitarChordChunkDrawerTest, ShortRecordDrawsStringsWithoutMarkers)
{
    // Fifteen strings, but the record holds the word of the first only.
    std::vector<BYTE> record(26, 0);
    record[CGuitarChordChunkDrawer::kGridByte] = 0xF5;
    record[24] = 0x10;
    // The size passed on is 26, so the words of the other fourteen strings lie past the end and
    // must be taken as no marker.
    Draw(record, "", 1);
    EXPECT_EQ(m_stringX.size(), 15U);
    const int left = m_stringX.front();
    const int openY = m_top + 3 - 28;
    EXPECT_TRUE(InkIn(left - 13, openY - 13, left + 14, openY + 13)) << "the first string's open circle";
    EXPECT_FALSE(InkIn(left + 20, 0, 600, m_top - 9)) << "no other markers";
}

TEST_F(GuitarChordChunkDrawerTest, NameColourFollowsTheState)
{
    struct Case {
        UINT flags;
        COLORREF expected;
    };
    const COLORREF grid = 0x0000FF;
    // The passed colour stays with 0x01, with no flag, and with 0x02 even beside 0x80; 0x80 or
    // 0x08 alone turns the name black.
    for (const Case& c : { Case{ 0x01, grid }, Case{ 0x02 | 0x80, grid }, Case{ 0x80, 0 }, Case{ 0x08, 0 },
                           Case{ 0x00, grid } }) {
        std::vector<BYTE> record = ChordRecord(0x65, 0, {});
        CGuitarChordChunkDrawer drawer(record.data(), 56, "C", nullptr);
        CDC dc;
        CNotationFontSet fonts;
        fonts.SetFontScale(&dc, 20, 20, kChordScale);
        drawer.Draw(&dc, &fonts, 0, 0, 100, kChordScale, nullptr, nullptr, grid, grid, c.flags, 1);
        EXPECT_EQ(drawer.GetNameColour(), c.expected) << c.flags;
    }
}

TEST_F(GuitarChordChunkDrawerTest, ContextDrawsTheChordAtItsPosition)
{
    CETextStyleMgr styles;
    CScoreDrawContext context(&styles);
    context.SetScale(kChordScale);
    context.ResetLayout(4);
    // Two distinct addresses serve as page and staff keys. There is no page or staff object behind
    // them, so the context may compare these pointers but not read through them.
    static char keys[2];
    context.BeginPage(reinterpret_cast<const CENFPage*>(&keys[0]), 5000, 5000, 0, 0, 0, 0, 0, 0, false);
    context.AddStaffRow(1, reinterpret_cast<const CENFStaff*>(&keys[1]), 0, 2000, 200, 0, 1, false, false, true, true,
                        false, {}, 0x8008, 0x8000);
    context.SetStaffRow(reinterpret_cast<const CENFStaff*>(&keys[1]));
    context.BeginPaint(&m_image->DC(), false, false);
    std::vector<BYTE> record = ChordRecord(0x65, 0, {});
    CGuitarChordChunkDrawer drawer(record.data(), 56, "Am", nullptr);
    const int position = 0x8800C00;
    const int x = 3000;
    context.DrawGuitarChord(x, position, 100, drawer, 0x08, 0);
    context.DrawGuitarChord(x, position, 100, drawer, 0x08, 3);
    EXPECT_EQ(drawer.GetLeft(), context.ToDeviceX(x) - 100);
    EXPECT_EQ(drawer.GetTop(), context.PositionToY(position) - 4 * kChordFrets);
    context.EndPaint();
    // This refers to the list inside the recording context, which Finish destroys, so the texts
    // are checked before the last line calls it.
    const std::vector<GlyphTextCall>& calls = m_image->Calls();
    ASSERT_EQ(calls.size(), 1U) << "the name once; mode 3 draws nothing";
    EXPECT_EQ(calls[0].text, "Am");
    EXPECT_FALSE(GlyphImage::InkOf(m_image->Finish()).empty);
}

} // namespace
} // namespace ov
