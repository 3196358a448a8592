/*
 * Checks what CScoreDrawContext draws around the music itself: page messages, lyric extenders,
 * page numbers, handles and their links, frames, images and header text. Begin lays out one page
 * with one staff row and opens a paint on a fresh GlyphImage; a test then draws and compares
 * either the recorded text calls or the pixels that Finish hands back. Expected positions are
 * worked out by hand at 100 layout units to the pixel. Begin replaces the image, so references to
 * calls or pixels taken before it must not be used afterwards.
 */
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Resources/NotationFont.h"
#include "Score/PageLayout/Drawing/GlyphDrawingSupport.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::GlyphImage;
using test::GlyphInk;
using test::GlyphTextCall;

// The address of a static char serves as the row's identity. No CENFStaff object lives there, so
// the pointer may be compared but must not be dereferenced.
const CENFStaff* DecorationsRowKey()
{
    static char key;
    return reinterpret_cast<const CENFStaff*>(&key);
}

const CENFPage* DecorationsPageKey()
{
    static char key;
    return reinterpret_cast<const CENFPage*>(&key);
}

// Page edges at scale 1: the page lies at (36, 36), 777 x 1005 device units.
constexpr int kDecorationsPageLeft = 36;
constexpr int kDecorationsPageTop = 36;

class ScoreDrawContextDecorationsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterNotationFont()); }

    // One page with margins of 1800 and one row of S = 20; drawing in black.
    void Begin()
    {
        // Large enough for the whole page at scale 1: the page ends at 36 + 777 = 813 across and
        // 36 + 1005 = 1041 down.
        m_image = std::make_unique<GlyphImage>(900, 1100);
        m_context.SetScale(1.0);
        m_context.ResetLayout(0);
        m_context.BeginPage(DecorationsPageKey(), 77724, 100584, 1800, 1800, 1800, 1800, 0, 0, false);
        m_context.AddStaffRow(1, DecorationsRowKey(), 0, 10000, 2000, 4000, 1, false, false, true, true, false, {},
                              0x8008, 0x8000);
        m_context.SetStaffRow(DecorationsRowKey());
        m_context.SetOriginToStaff();
        m_context.BeginPaint(&m_image->DC(), false, false);
        m_context.BeginDraw(CScoreDrawContext::kStateBlack, -1, 0);
    }
    // Closes the draw and then the paint, in the reverse order of Begin, before the pixels are
    // read. The result refers into m_image and lasts until the next Begin; a test that begins
    // again has to copy it first.
    const QImage& Finish()
    {
        m_context.EndDraw(1);
        m_context.EndPaint();
        return m_image->Finish();
    }
    const std::vector<GlyphTextCall>& Calls() const { return m_image->Calls(); }
    static bool HasColour(const QImage& image, QRgb colour)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == colour)
                    return true;
            }
        }
        return false;
    }

    // Declared before m_context, which is constructed with its address, so the style manager is
    // built first and destroyed last.
    CETextStyleMgr m_styles;
    CScoreDrawContext m_context{ &m_styles };
    std::unique_ptr<GlyphImage> m_image;
};

TEST_F(ScoreDrawContextDecorationsTest, PageMessageLinesAreTwentyPixelsApart)
{
    Begin();
    m_context.DrawPageMessage(0, "No image\n\nfor this page\r\nthird", CRect(0, 0, 2000, 2000));
    // Copied, because the second message below appends to the same list.
    const std::vector<test::GlyphBoxCall> boxes = m_image->DC().m_boxes;
    // The message has four lines, but the empty one gets no box and uses up no height: the text
    // after it stands at 40, not 60. The carriage return does not reach the text either.
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(boxes[0].text, "No image");
    EXPECT_EQ(boxes[0].rect.top, kDecorationsPageTop + 20);
    EXPECT_EQ(boxes[1].text, "for this page");
    EXPECT_EQ(boxes[1].rect.top, kDecorationsPageTop + 40);
    EXPECT_EQ(boxes[2].rect.top, kDecorationsPageTop + 60);
    EXPECT_EQ(boxes[0].rect.left, kDecorationsPageLeft);
    EXPECT_EQ(boxes[0].rect.Height(), 20);
    // The update area ends the lines early and narrows them.
    m_context.DrawPageMessage(0, "one\ntwo\nthree", CRect(0, 0, 300, kDecorationsPageTop + 41));
    const std::vector<test::GlyphBoxCall> narrowed = m_image->DC().m_boxes;
    // Three boxes from the first message plus two new ones. The update area ends at 36 + 41 = 77,
    // so the lines at 56 and 76 still start inside it while the third, at 96, does not.
    ASSERT_EQ(narrowed.size(), 5U);
    EXPECT_EQ(narrowed[4].text, "two");
    EXPECT_EQ(narrowed[4].rect.right, 300);
    Finish();
}

TEST_F(ScoreDrawContextDecorationsTest, LyricExtenders)
{
    struct Case {
        int x1;
        int x2;
        const char* text;
        int copies; // -1: nothing drawn
    };
    // An extender of no length still gets one copy, whereas an empty text or an end left of the
    // start draws nothing.
    for (const Case& c : { Case{ 5000, 5100, "_", 1 }, Case{ 5000, 5000, "_", 1 }, Case{ 5000, 5000, "", -1 },
                           Case{ 9000, 5000, "_", -1 } }) {
        Begin();
        m_context.DrawLyricExtender(c.x1, c.x2, 0x87FF000, 0, 0, c.text, false);
        if (c.copies < 0) {
            EXPECT_TRUE(Calls().empty()) << c.x1 << " " << c.x2 << " '" << c.text << "'";
        } else {
            ASSERT_EQ(Calls().size(), 1U);
            EXPECT_EQ(Calls()[0].text, std::string(static_cast<std::size_t>(c.copies), '_'));
            EXPECT_EQ(Calls()[0].x, m_context.ToDeviceX(c.x1));
        }
        Finish();
    }
    // Whole copies between the ends; snapping moves both ends onto
    // multiples of the copy's width.
    Begin();
    const CTextData one(U"_", 1);
    CTextDataDrawer measure(&m_image->DC(), &one, &m_styles, 1.0, 0);
    // The width of one copy as the drawer itself measures it, so the expected counts follow the
    // font rather than a fixed number.
    const int t = measure.GetLineWidth(0);
    ASSERT_GT(t, 0);
    const int u = m_context.ToDeviceX(30000);
    const int v = m_context.ToDeviceX(5000);
    m_context.DrawLyricExtender(5000, 30000, 0x87FF000, 0, 0, "_", false);
    m_context.DrawLyricExtender(5000, 30000, 0x87FF000, 0, 0, "_", true);
    ASSERT_EQ(Calls().size(), 2U);
    EXPECT_EQ(Calls()[0].text.size(), static_cast<std::size_t>((u - v) / t + 1));
    // The start is rounded up and the end down, so snapping never lengthens the line. With a copy
    // 10 wide, ends of 104 and 354 become 110 and 350, which gives 240 / 10 + 1 = 25 copies.
    const int snappedV = (v + t - 1) / t * t;
    EXPECT_EQ(Calls()[1].x, snappedV);
    EXPECT_EQ(Calls()[1].text.size(), static_cast<std::size_t>((u / t * t - snappedV) / t + 1));
    Finish();
    Begin();
    m_context.DrawLyric(5000, 0x87FF000, 1, 0, "la");
    ASSERT_EQ(Calls().size(), 1U);
    EXPECT_EQ(Calls()[0].text, "la");
    EXPECT_EQ(Calls()[0].x, m_context.ToDeviceX(5000));
    Finish();
}

TEST_F(ScoreDrawContextDecorationsTest, PageNumbersLandBetweenTheMargins)
{
    // The text area in device pixels: 36 + 18 = 54 on the left and 54 + 741 = 795 on the right, so
    // the centred number is anchored at 849 / 2 = 424.
    const int left = kDecorationsPageLeft + 18;
    const int right = left + (77724 - 3600) / 100;
    struct Case {
        int alignment;
        int x;
        UINT align;
    };
    for (const Case& c : { Case{ -1, left, TA_BASELINE | TA_LEFT }, Case{ 0, (left + right) / 2, TA_BASELINE | TA_CENTER },
                           Case{ 1, right, TA_BASELINE | TA_RIGHT } }) {
        Begin();
        m_context.DrawPageNumber(0, true, 1000, 1800, 1800, c.alignment, 12);
        ASSERT_EQ(Calls().size(), 1U);
        EXPECT_EQ(Calls()[0].text, "12");
        EXPECT_EQ(Calls()[0].x, c.x);
        EXPECT_EQ(Calls()[0].y, kDecorationsPageTop + 10);
        EXPECT_EQ(Calls()[0].align, c.align);
        EXPECT_STREQ(Calls()[0].face.c_str(), "Arial");
        // The anchor alone does not show that the alignment took effect, so the ink must also stay
        // between the margins, with one pixel of tolerance.
        const GlyphInk ink = GlyphImage::InkOf(Finish());
        ASSERT_FALSE(ink.empty);
        EXPECT_GE(ink.left, left - 1) << c.alignment;
        EXPECT_LE(ink.right, right + 1) << c.alignment;
    }
    Begin();
    m_context.DrawPageNumber(0, false, 1000, 1800, 1800, 0, 3);
    ASSERT_EQ(Calls().size(), 1U);
    // With the second argument false, the distance of 1000 units is measured up from the page's
    // lower edge: 36 + 1005 - 10 = 1031.
    EXPECT_EQ(Calls()[0].y, kDecorationsPageTop + 1005 - 10);
    // Only page 0 was laid out, so index 4 must leave the call count as it was.
    m_context.DrawPageNumber(4, false, 1000, 1800, 1800, 0, 3);
    EXPECT_EQ(Calls().size(), 1U) << "no page, no number";
    Finish();
}

TEST_F(ScoreDrawContextDecorationsTest, UpdateRangeTakesTheBoxWidthAsMargin)
{
    CChunkBoxPool boxes;
    CChunkBox& box = boxes.GetRecord(boxes.Take());
    box.Set(nullptr, 10000, 0, 12000, 0, 0);
    struct Case {
        int left;
        int right;
        bool inside;
    };
    Begin();
    // The box is 2000 units wide, 20 pixels, and that same width is allowed on either side of it.
    const int b = m_context.ToDeviceX(10000);
    const int a = m_context.ToDeviceX(12000);
    const int width = a - b;
    ASSERT_GT(width, 0);
    // Both limits are inclusive. For a box from 154 to 174, an update ending at 134 or starting at
    // 194 still counts, but one ending at 133 or starting at 195 does not.
    for (const Case& c : { Case{ 0, b - width - 1, false }, Case{ 0, b - width, true }, Case{ a + width, 900, true },
                           Case{ a + width + 1, 900, false }, Case{ b + 1, a - 1, true } }) {
        const CRect update(c.left, 0, c.right, 100);
        EXPECT_EQ(m_context.IsBoxInUpdateRange(&box, &update), c.inside) << c.left << ".." << c.right;
    }
    // This area is far from the box, so the results below come from the null arguments alone:
    // without a box or without an area, nothing is ruled out.
    const CRect update(0, 0, 1, 1);
    EXPECT_TRUE(m_context.IsBoxInUpdateRange(nullptr, &update));
    EXPECT_TRUE(m_context.IsBoxInUpdateRange(&box, nullptr));
    Finish();
}

TEST_F(ScoreDrawContextDecorationsTest, HandlesAndTheirLinks)
{
    CChunkHitAreaPool hitAreas;
    const int first = hitAreas.Take();
    const int second = hitAreas.Take();
    hitAreas.GetRecord(first).Set(20000, 0x8801000, 0, nullptr, 0);
    hitAreas.GetRecord(second).Set(40000, 0x8800000, 0, nullptr, 1);
    Begin();
    m_context.DrawHitAreaLink(hitAreas.GetRecord(first));
    m_context.DrawHandle(hitAreas.GetRecord(first));
    // DrawHandle stores the device position it used in the hit area itself, which is why the
    // record can be asked for it after drawing.
    EXPECT_EQ(hitAreas.GetRecord(first).GetDeviceX(), m_context.ToDeviceX(20000));
    EXPECT_EQ(hitAreas.GetRecord(first).GetDeviceY(), m_context.PositionToY(0x8801000));
    const int middleX = (m_context.ToDeviceX(20000) + m_context.ToDeviceX(40000)) / 2;
    // Taken as a copy, since the second Begin below replaces the image that Finish refers to.
    QImage image = Finish();
    EXPECT_TRUE(GlyphImage::InkOf(image, middleX - 20, 0, middleX + 20, 1100).empty) << "no partner, no link";
    EXPECT_EQ(image.pixel(m_context.ToDeviceX(20000), m_context.PositionToY(0x8801000)), qRgb(0x63, 0xCD, 0x1F))
        << "the highlighted colour inside the handle";

    // Links the first area to the second by its index in the pool; the same call that drew nothing
    // before now has a partner to draw to.
    hitAreas.GetRecord(first).Pair(second);
    Begin();
    m_context.DrawHitAreaLink(hitAreas.GetRecord(first));
    const QImage linked = Finish();
    // A dotted line has gaps, so a single probed pixel could miss it. Any ink in a band 40 pixels
    // wide around the midpoint is accepted, at any height.
    bool found = false;
    for (int y = 0; y < linked.height(); ++y) {
        for (int x = middleX - 20; x < middleX + 20; ++x)
            found = found || linked.pixel(x, y) != qRgb(255, 255, 255);
    }
    EXPECT_TRUE(found) << "a dotted line to the partner";
}

TEST_F(ScoreDrawContextDecorationsTest, FramesLinesAndImages)
{
    Begin();
    m_context.DrawMarginFrame(0, 1800, 1800, 1800, 1800);
    m_context.DrawMarkerLine(10000, 30000, 0x8800400);
    // The corners are given in reverse, right before left and bottom before top; the pixel probed
    // at (550, 650) shows that the area between them is filled all the same.
    m_context.DrawSelectionRect(CRect(600, 700, 500, 600));
    BYTE bits[64];
    std::fill(std::begin(bits), std::end(bits), 0xFF);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromBilevel(8, 8, bits, 0, false));
    m_context.DrawPageImage(0, bitmap);
    const QImage& image = Finish();
    const QRgb margin = image.pixel(kDecorationsPageLeft + 18, 500);
    // The channels are compared with a tolerance of 16, as the frame's colour need not reach the
    // pixel exactly.
    EXPECT_NEAR(qRed(margin), 0x88, 16) << "the margins colour";
    EXPECT_NEAR(qGreen(margin), 0xC8, 16);
    EXPECT_NEAR(qBlue(margin), 0x86, 16);
    EXPECT_EQ(image.pixel(m_context.ToDeviceX(20000), m_context.PositionToY(0x8800400)), qRgb(0xFF, 0x80, 0x00));
    const QRgb selection = image.pixel(550, 650);
    EXPECT_NE(selection, qRgb(255, 255, 255));
    EXPECT_GT(qGray(selection), 150) << "translucent";
    // Set bits come out black and the bitmap keeps its size: 3 pixels in from the page corner lies
    // within its 8 pixels, 9 pixels in lies beyond them.
    EXPECT_EQ(image.pixel(kDecorationsPageLeft + 3, kDecorationsPageTop + 3), qRgb(0, 0, 0)) << "the page image";
    EXPECT_EQ(image.pixel(kDecorationsPageLeft + 9, kDecorationsPageTop + 3), qRgb(255, 255, 255));
}

TEST_F(ScoreDrawContextDecorationsTest, HeaderTextEndsAtTheRightMargin)
{
    Begin();
    m_context.DrawPageHeaderText(500, "Second header");
    const GlyphInk ink = GlyphImage::InkOf(Finish());
    ASSERT_FALSE(ink.empty);
    // The right margin is at 79524 / 100 = 795. The ink may stop up to 6 pixels short of it but
    // must not pass it, and its lower edge may reach 59 + 3 = 62.
    const int right = (3600 + 77724 - 1800) / 100;
    EXPECT_LE(ink.right, right);
    EXPECT_GE(ink.right, right - 6);
    EXPECT_LE(ink.bottom, (1800 + 3600 + 500) / 100 + 3);
}

} // namespace
} // namespace ov
