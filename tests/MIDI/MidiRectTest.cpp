// The item rectangles of the MIDI views: a note's pieces over several
// measure rectangles drawn with open inner edges, the last one a pixel
// short; highlight counts over the chain; links cleared when a piece goes.

#include "MIDI/MidiRect.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/GDI/Pen.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>
#include <vector>

namespace ov {
namespace {

// QRgb holds alpha, red, green and blue in that order. All three colours are opaque, so a fully
// covered pixel equals its constant exactly.
constexpr QRgb kBackground = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;

// A note from tick 240 to 1200 over three 480-tick measures of a 100-unit
// row: pieces 240-480, 0-480 and 0-240 of their measure rectangles.
struct ThreePieces {
    ThreePieces()
    {
        for (int index = 0; index < 3; ++index) {
            measures.push_back(std::make_unique<CMidiMeasureRect>(nullptr, nullptr));
            measures.back()->SetRect(480 * index, 0, 480 * (index + 1), 100);
        }
        // Left and right of each piece, relative to its measure rectangle: 0-240 in the third one,
        // which starts at 960, is 960-1200 in the row.
        const LONG spans[3][2] = { { 240, 480 }, { 0, 480 }, { 0, 240 } };
        for (int index = 0; index < 3; ++index) {
            auto piece = std::make_unique<CMidiRect>(&note);
            piece->SetRect(spans[index][0], 0, spans[index][1], 100);
            // The measure rectangle takes the piece over; the pointer kept here is good only as
            // long as that rectangle lives.
            pieces.push_back(measures[static_cast<std::size_t>(index)]->AddRect(std::move(piece)));
        }
        pieces[0]->SetNextPiece(pieces[1]);
        pieces[1]->SetNextPiece(pieces[2]);
    }

    // The pieces drawn at 0.1 pixels per tick and 0.2 per unit.
    QImage Draw(bool outline)
    {
        QImage image(160, 30, QImage::Format_ARGB32);
        image.fill(kBackground);
        {
            // The inner block ends the drawing before the image is returned.
            CDC dc(nullptr, new QPainter(&image));
            CPen white(PS_SOLID, 0, 0xFFFFFF);
            CPen* previous = dc.SelectPen(&white);
            for (const auto& measure : measures) {
                // Pieces draw relative to their measure, so the origin moves to its left edge: 480
                // ticks at 0.1 are 48 pixels.
                const CPoint origin = dc.OffsetViewportOrg(MidiToPixels(measure->left, 0.1), 0);
                for (const auto& item : measure->GetItems())
                    item->Draw(dc, 0.1, 0.2, outline);
                // Without this the offsets would add up, and the third measure would start at 48 +
                // 96 = 144 instead of 96.
                dc.SetViewportOrg(origin.x, origin.y);
            }
            // The white pen is destroyed before dc, so it must not stay selected.
            dc.SelectPen(previous);
        }
        return image;
    }

    // Declared before the rectangles that point to it, so it outlives them. Its length is 240 +
    // 480 + 240 = 960.
    CMidiNote note{ 1, 60, 100, 0, 960 };
    std::vector<std::unique_ptr<CMidiMeasureRect>> measures;
    std::vector<CMidiRect*> pieces;
};

TEST(MidiRectTest, OnlyTheLastPieceIsAPixelShort)
{
    ThreePieces t;
    const QImage image = t.Draw(false);
    // Boxes 24-48, 48-96 and 96-120 pixels wide, 20 high.
    const struct {
        int x;
        QRgb colour;
    } cases[] = { { 24, kRed }, { 47, kRed }, { 48, kRed }, { 95, kRed },
                  { 96, kRed }, { 118, kRed }, { 119, kBackground }, { 23, kBackground } };
    // 47 and 48, then 95 and 96, lie on both sides of a seam and show no gap. The last box runs up
    // to 120, but its fill ends at pixel 118.
    for (const auto& c : cases)
        EXPECT_EQ(image.pixel(c.x, 10), c.colour) << c.x;
}

// The white hairline blends into the pixels it crosses; the red fill has
// no green.
bool IsLine(QRgb pixel)
{
    // Half of full green: plain red has 0, and a blended white line lies above the limit.
    return qGreen(pixel) > 128;
}

TEST(MidiRectTest, InnerEdgesStayOpenWhenOutlined)
{
    ThreePieces t;
    const QImage image = t.Draw(true);
    EXPECT_TRUE(IsLine(image.pixel(24, 10))) << "the chain's left end";
    EXPECT_EQ(image.pixel(48, 10), kRed) << "no edge where the first piece goes on";
    EXPECT_EQ(image.pixel(96, 10), kRed) << "nor where the second does";
    EXPECT_TRUE(IsLine(image.pixel(119, 10))) << "the chain's right end";
    EXPECT_TRUE(IsLine(image.pixel(60, 0))) << "top edges are drawn";
}

TEST(MidiRectTest, AHighlightedOrSelectedPieceTakesTheHighlightColour)
{
    ThreePieces t;
    // Pixel 30 belongs to the first piece, so its colour shows that a change on the middle piece
    // reached the chain.
    t.pieces[1]->ChangeHighlight(true);
    EXPECT_EQ(t.Draw(false).pixel(30, 10), kGreen) << "the whole chain";
    t.pieces[2]->ChangeHighlight(false);
    EXPECT_EQ(t.Draw(false).pixel(30, 10), kRed);
    // Selecting the note is enough on its own: the highlight count is back at 0 here.
    t.note.Select();
    EXPECT_EQ(t.Draw(false).pixel(110, 10), kGreen);
}

TEST(MidiRectTest, HighlightCountsFollowTheChainAndNeverGoBelowZero)
{
    ThreePieces t;
    // Up, up and down through three different pieces leave 1 on each of them.
    t.pieces[0]->ChangeHighlight(true);
    t.pieces[2]->ChangeHighlight(true);
    t.pieces[1]->ChangeHighlight(false);
    for (const CMidiRect* piece : t.pieces)
        EXPECT_EQ(piece->GetHighlightCount(), 1);
    // The first call brings the counts from 1 to 0; the other two must change nothing.
    for (int i = 0; i < 3; ++i)
        t.pieces[0]->ChangeHighlight(false);
    for (const CMidiRect* piece : t.pieces)
        EXPECT_EQ(piece->GetHighlightCount(), 0);
}

TEST(MidiRectTest, TheChainRectIsTheUnionInAbsoluteUnits)
{
    ThreePieces t;
    for (const CMidiRect* piece : t.pieces)
        EXPECT_EQ(piece->GetChainRect(), CRect(240, 0, 1200, 100));
    // The piece's own 0-480 plus its measure's left edge of 480.
    EXPECT_EQ(t.pieces[1]->GetAbsoluteRect(), CRect(480, 0, 960, 100));
}

TEST(MidiRectTest, DeletingTheMiddlePieceUnlinksItsNeighbours)
{
    CMidiRect first;
    CMidiRect last;
    {
        CMidiRect middle;
        first.SetNextPiece(&middle);
        middle.SetNextPiece(&last);
        ASSERT_EQ(last.GetPrevPiece(), &middle);
    }
    // The neighbours are only cut loose, not joined to each other.
    EXPECT_EQ(first.GetNextPiece(), nullptr);
    EXPECT_EQ(last.GetPrevPiece(), nullptr);
}

} // namespace
} // namespace ov
