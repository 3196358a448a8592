/*
 * Checks the state a CDC keeps between drawing calls: its selected objects, colours, viewport
 * origin, drawing mode and its tie to a QPainter. Tests of plain state use a context with no
 * painter, while the fixture supplies a painter on a small white image that a test hands to a
 * context. A live context can be found again from its painter, and the free SelectObject relies on
 * that link. The pixel tests draw inside a scope and read the image after the context has ended.
 */
#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/PaintDC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/GDI/WinApiGdi.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace ov;

// A context over a painter on a small image, as paint events make them.
class PainterDCTest : public testing::Test {
protected:
    PainterDCTest() : m_image(20, 20, QImage::Format_ARGB32_Premultiplied), m_painter(new QPainter(&m_image))
    {
        // A new QImage has undefined contents, so the pixel tests need this known background.
        m_image.fill(Qt::white);
    }

    // Must be declared before m_painter: members are initialised in declaration order, and the
    // painter is built over this image.
    QImage m_image;
    // The fixture does not delete this painter. A test passes it to a CDC, whose DeleteDC ends the
    // painting.
    QPainter* m_painter;
};

TEST(DCTest, PainterlessContextStartsWithTheDefaultFontOnly)
{
    CDC dc;
    EXPECT_EQ(dc.GetPainter(), nullptr);
    EXPECT_EQ(dc.GetWindow(), nullptr);
    EXPECT_EQ(dc.GetCurrentPen(), nullptr);
    EXPECT_EQ(dc.GetCurrentBrush(), nullptr);
    ASSERT_NE(dc.GetCurrentFont(), nullptr);
    EXPECT_STREQ(dc.GetCurrentFont()->GetLogFontRecord().lfFaceName, "Geneva");
    EXPECT_EQ(dc.GetCurrentFont()->GetLogFontRecord().lfHeight, 10);
    EXPECT_EQ(dc.GetTextColor(), 0U);
    EXPECT_EQ(dc.GetBkColor(), 0xFFFFFFU);
    EXPECT_EQ(dc.GetTextAlign(), 0U);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(dc.IsPrinting(), FALSE);
    // Starts with values other than zero, so the later comparison with CRect() shows that
    // GetClipBox wrote to it.
    CRect box(1, 1, 1, 1);
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
    EXPECT_EQ(box, CRect());
    EXPECT_EQ(dc.DeleteDC(), FALSE);
}

TEST(DCTest, EveryContextSharesTheOneDefaultFont)
{
    CDC first;
    CDC second;
    EXPECT_EQ(first.GetCurrentFont(), second.GetCurrentFont());
    // The safe handle of a created font is the address of the font object itself.
    EXPECT_EQ(first.GetCurrentFont()->GetSafeHandle(), first.GetCurrentFont());
}

TEST(DCTest, PaintDCHasNoPainter)
{
    CPaintDC dc(nullptr);
    EXPECT_TRUE(dc.IsKindOf(RUNTIME_CLASS(CDC)));
    EXPECT_EQ(dc.GetPainter(), nullptr);
    EXPECT_EQ(dc.LineTo(3, 3), FALSE) << "nothing to draw on";
}

TEST_F(PainterDCTest, ContextOverAPainterMakesItsBrushTransparent)
{
    m_painter->setBrush(QBrush(Qt::red));
    CDC dc(nullptr, m_painter);
    EXPECT_EQ(dc.GetPainter(), m_painter);
    EXPECT_EQ(m_painter->brush().style(), Qt::SolidPattern);
    // Only the alpha changes: opaque red (255, 0, 0, 255) becomes (255, 0, 0, 0), and the style
    // stays solid.
    EXPECT_EQ(m_painter->brush().color(), QColor(255, 0, 0, 0));
}

TEST_F(PainterDCTest, LiveContextsAreFoundByTheirPainter)
{
    QImage otherImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter stranger(&otherImage);
    EXPECT_EQ(CDC::FromPainter(&stranger), nullptr);
    EXPECT_EQ(CDC::FromPainter(nullptr), nullptr);
    {
        CDC dc(nullptr, m_painter);
        EXPECT_EQ(CDC::FromPainter(m_painter), &dc);
        // A second context without a painter must not disturb the entry of the first.
        CDC later(nullptr, nullptr);
        EXPECT_EQ(CDC::FromPainter(m_painter), &dc);
    }
    // The context's end removes its entry. The pointer is only a key for the lookup here, so the
    // test does not need the painter to be alive.
    EXPECT_EQ(CDC::FromPainter(m_painter), nullptr);
}

TEST_F(PainterDCTest, DetachKeepsThePainterAndDeleteDCEndsIt)
{
    CDC dc(nullptr, m_painter);
    // A context that holds a painter refuses another Attach, even of the same painter.
    EXPECT_EQ(dc.Attach(m_painter), FALSE) << "already attached";
    // Detach hands the painter back still active and takes the context out of the lookup, so the
    // painter can be attached again below.
    QPainter* detached = dc.Detach();
    ASSERT_EQ(detached, m_painter);
    EXPECT_TRUE(detached->isActive());
    EXPECT_EQ(dc.GetPainter(), nullptr);
    EXPECT_EQ(CDC::FromPainter(detached), nullptr);

    EXPECT_EQ(dc.Attach(nullptr), FALSE);
    EXPECT_EQ(dc.Attach(detached), TRUE);
    EXPECT_EQ(CDC::FromPainter(detached), &dc);
    EXPECT_EQ(dc.DeleteDC(), TRUE);
    EXPECT_EQ(dc.GetPainter(), nullptr);
    EXPECT_EQ(dc.DeleteDC(), FALSE);
    // Shows that DeleteDC really ended the painting on the image and did not merely forget the
    // pointer.
    EXPECT_FALSE(m_image.paintingActive());
}

TEST(DCTest, SettersReturnThePreviousValue)
{
    CDC dc;
    EXPECT_EQ(dc.SetTextColor(RGB(1, 2, 3)), 0U);
    EXPECT_EQ(dc.SetTextColor(RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(dc.SetBkColor(RGB(7, 8, 9)), 0xFFFFFFU);
    EXPECT_EQ(dc.GetBkColor(), RGB(7, 8, 9));
    // The starting mode is learned from the first call's return value, so the test does not depend
    // on what it is.
    const int initialMode = dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);
    EXPECT_EQ(dc.SetBkMode(initialMode), OPAQUE);
    EXPECT_EQ(dc.SetTextAlign(TA_CENTER | TA_BASELINE), 0U);
    EXPECT_EQ(dc.SetTextAlign(0), TA_CENTER | TA_BASELINE);
    EXPECT_EQ(dc.GetNearestColor(RGB(9, 9, 9)), RGB(9, 9, 9));
}

TEST(DCTest, ViewportOriginMovesTheCurrentPositionWhenItIsSet)
{
    CDC dc;
    EXPECT_EQ(dc.SetViewportOrg(10, 20), CPoint(0, 0));
    // Stores the device position (5 + 10, 5 + 20) = (15, 25). The returned (0, 0) shows that
    // setting the origin before did not shift the old position.
    EXPECT_EQ(dc.MoveTo(5, 5), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetViewportOrg(1, 1), CPoint(10, 20));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(11, 21));
    // Returns (15, 25) although the origin is now (11, 21), then stores (0, 0) plus that origin,
    // which the last MoveTo returns.
    EXPECT_EQ(dc.MoveToPoint(POINT{0, 0}), CPoint(15, 25)) << "the stored position does not follow the origin";
    EXPECT_EQ(dc.SetViewportOrgPoint(POINT{-3, 4}), CPoint(11, 21));
    EXPECT_EQ(dc.MoveTo(0, 0), CPoint(11, 21));
}

TEST(DCTest, MappingModesAndExtentsHaveNoEffect)
{
    CDC dc;
    // Each call answers 0, not the mode set by the call before it.
    for (int mode : {MM_TEXT, MM_LOMETRIC, MM_ANISOTROPIC})
        EXPECT_EQ(dc.SetMapMode(mode), 0);
    EXPECT_EQ(dc.SetViewportExt(100, 100), CSize());
    EXPECT_EQ(dc.SetViewportExtSize(SIZE{3, 4}), CSize());
    EXPECT_EQ(dc.SetWindowExt(100, 100), CSize());
    EXPECT_EQ(dc.SetWindowExtSize(SIZE{3, 4}), CSize());
    EXPECT_EQ(dc.ScaleViewportExt(2, 1, 2, 1), CSize());
    EXPECT_EQ(dc.ScaleWindowExt(2, 1, 2, 1), CSize());
    // The position comes back unscaled, in spite of the modes and extents set above.
    dc.MoveTo(5, 6);
    EXPECT_EQ(dc.MoveTo(0, 0), CPoint(5, 6));
}

TEST(DCTest, OperationsWithoutEffectAnswerZero)
{
    CDC dc;
    // A rectangle with an area, so that the zero answers are not due to empty input.
    RECT rect{0, 0, 5, 5};
    char text[] = "text";
    EXPECT_EQ(dc.SaveDC(), 0);
    EXPECT_EQ(dc.RestoreDC(-1), FALSE);
    EXPECT_EQ(dc.SelectStockObject(BLACK_PEN), nullptr);
    EXPECT_EQ(dc.PtVisible(1, 1), FALSE);
    EXPECT_EQ(dc.RectVisible(&rect), FALSE);
    EXPECT_EQ(dc.ExtTextOutChars(0, 0, 0, &rect, text, 4, nullptr), FALSE);
    EXPECT_EQ(dc.TabbedTextOut(0, 0, text, 4, 0, nullptr, 0), CSize());
    EXPECT_EQ(dc.DrawTextEx(text, 4, &rect, 0, nullptr), 0);
    EXPECT_EQ(dc.GrayString(nullptr, nullptr, 0, 4, 0, 0, 5, 5), FALSE);
    EXPECT_EQ(dc.Escape(0, 0, nullptr, nullptr), 0);
    CDC source;
    EXPECT_EQ(dc.BitBlt(0, 0, 5, 5, &source, 0, 0, SRCCOPY), FALSE);
    EXPECT_EQ(dc.CreateCompatibleDC(&source), FALSE);
}

TEST_F(PainterDCTest, DeviceCapsGiveTheResolution)
{
    // The two axes differ on purpose: 3780 dots per metre is about 96 per inch and 5906 about 150,
    // so swapped axes would fail.
    m_image.setDotsPerMeterX(3780);
    m_image.setDotsPerMeterY(5906);
    CDC dc(nullptr, m_painter);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), m_image.logicalDpiX());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), m_image.logicalDpiY());
    EXPECT_NE(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    // An index other than the two resolutions gives 0, and so does a context with no painter.
    EXPECT_EQ(dc.GetDeviceCaps(8), 0);
    EXPECT_EQ(CDC().GetDeviceCaps(LOGPIXELSY), 0);
}

// ---- selection ----

TEST(DCTest, SelectionReturnsThePreviousObject)
{
    CDC dc;
    CPen pen(PS_SOLID, 1, 0);
    CBrush brush(0);
    CFont font;
    // The font has to be created first, because SelectGdiObject ignores an object without a
    // handle.
    font.CreateStockObject(DEFAULT_GUI_FONT);
    CFont* defaultFont = dc.GetCurrentFont();

    EXPECT_EQ(dc.SelectGdiObject(&pen), nullptr);
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    EXPECT_EQ(dc.SelectGdiObject(&brush), nullptr);
    EXPECT_EQ(dc.GetCurrentBrush(), &brush);
    // The previous font is the shared default, whereas pen and brush start as null.
    EXPECT_EQ(dc.SelectGdiObject(&font), defaultFont);
    EXPECT_EQ(dc.SelectFont(defaultFont), &font);
    // The typed selectors take null as a selection and return the object they replace.
    // SelectGdiObject ignores null instead.
    EXPECT_EQ(dc.SelectPen(nullptr), &pen);
    EXPECT_EQ(dc.SelectBrush(nullptr), &brush);
}

TEST(DCTest, RegionsBitmapsAndObjectsWithoutHandleSelectNothing)
{
    CDC dc;
    CPen pen(PS_SOLID, 1, 0);
    // With a pen already selected, the final check can tell an ignored call from one that cleared
    // the selection.
    dc.SelectPen(&pen);
    CRgn region;
    region.CreateRectRgn(0, 0, 4, 4);
    std::vector<unsigned char> bits(4, 0);
    CBitmap bitmap;
    bitmap.CreateFromBilevel(1, 1, bits.data(), 0, false);
    CPen uncreated;

    EXPECT_EQ(dc.SelectGdiObject(&region), nullptr);
    EXPECT_EQ(dc.SelectGdiObject(&bitmap), nullptr);
    EXPECT_EQ(dc.SelectGdiObject(&uncreated), nullptr);
    EXPECT_EQ(dc.SelectGdiObject(nullptr), nullptr);
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
}

TEST_F(PainterDCTest, SelectObjectFindsTheContextOfThePainter)
{
    CDC dc(nullptr, m_painter);
    CBrush brush(RGB(0, 255, 0));
    CBrush other(RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(m_painter, &brush), nullptr);
    EXPECT_EQ(dc.GetCurrentBrush(), &brush);
    EXPECT_EQ(SelectObject(m_painter, &other), &brush);
    // Null is ignored: the check at the end still finds the second brush selected.
    EXPECT_EQ(SelectObject(m_painter, nullptr), nullptr);
    QImage otherImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    QPainter stranger(&otherImage);
    // A painter that no context holds gives null and leaves the other context's brush alone.
    EXPECT_EQ(SelectObject(&stranger, &brush), nullptr);
    EXPECT_EQ(dc.GetCurrentBrush(), &other);
}

// Counts the objects of this class that were deleted.
class CountedPen : public CPen {
public:
    explicit CountedPen(int* deletions) : CPen(PS_SOLID, 1, 0), m_deletions(deletions) {}
    // Runs on deletion through a base pointer, since the base destructor is virtual.
    ~CountedPen() override { ++*m_deletions; }

private:
    // Borrowed: the counter must outlive the pens, so the test declares it outside the context's
    // scope.
    int* m_deletions;
};

TEST(DCTest, OwnedObjectsEndWithTheContext)
{
    int deletions = 0;
    {
        CDC dc;
        dc.AddOwnedObject(new CountedPen(&deletions));
        dc.AddOwnedObject(new CountedPen(&deletions));
        // Null is accepted and adds nothing to the count.
        dc.AddOwnedObject(nullptr);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 2);
}

// ---- drawing modes ----

class ROP2Test : public PainterDCTest {
protected:
    // The tested warning depends on this environment variable, so it is removed for the test and
    // put back in TearDown.
    void SetUp() override
    {
        const char* old = std::getenv("OV_NOT_IMPLEMENTED");
        // Kept apart from the text, so that a variable set to nothing differs from one not set.
        m_hadOld = old != nullptr;
        // Copied because getenv's pointer may not stay valid once the environment changes.
        if (m_hadOld)
            m_old = old;
        unsetenv("OV_NOT_IMPLEMENTED");
    }
    void TearDown() override
    {
        if (m_hadOld)
            setenv("OV_NOT_IMPLEMENTED", m_old.c_str(), 1);
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

TEST_F(ROP2Test, OnlyInvertingExclusiveOrAndNormalDrawingAreCarriedOut)
{
    CDC dc(nullptr, m_painter);
    EXPECT_EQ(dc.SetROP2(R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(m_painter->compositionMode(), QPainter::RasterOp_SourceXorDestination);
    EXPECT_EQ(dc.SetROP2(R2_NOT), R2_XORPEN);
    // R2_NOT is mapped to the inverse of the source, not of the destination.
    EXPECT_EQ(m_painter->compositionMode(), QPainter::RasterOp_NotSource);

    testing::internal::CaptureStderr();
    // R2_WHITE is not carried out: it is not stored either, so the next SetROP2 again returns
    // R2_NOT and the painter's mode stays.
    EXPECT_EQ(dc.SetROP2(R2_WHITE), R2_NOT);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("NOT_IMPLEMENTED_WARN: SetROP2::Mode at "), std::string::npos) << warning;
    // Matches up to the colon only, so the line number may change freely.
    EXPECT_NE(warning.find("GDI/DCState.cpp:"), std::string::npos) << warning;
    EXPECT_EQ(m_painter->compositionMode(), QPainter::RasterOp_NotSource);

    EXPECT_EQ(dc.SetROP2(R2_COPYPEN), R2_NOT);
    EXPECT_EQ(m_painter->compositionMode(), QPainter::CompositionMode_SourceOver);
}

TEST_F(PainterDCTest, InvertingModeDrawsTheInverseOfTheSource)
{
    {
        CDC dc(nullptr, m_painter);
        dc.SetROP2(R2_NOT);
        dc.FillSolidRect(0, 0, 5, 5, RGB(255, 255, 255));
        dc.SetROP2(R2_COPYPEN);
        dc.FillSolidRect(10, 0, 5, 5, RGB(255, 255, 255));
    }
    EXPECT_EQ(m_image.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(m_image.pixel(12, 2), qRgb(255, 255, 255));
}

TEST_F(PainterDCTest, ExclusiveOrModeDrawnTwiceLeavesThePixelsAsTheyWere)
{
    {
        CDC dc(nullptr, m_painter);
        dc.FillSolidRect(0, 0, 20, 10, RGB(10, 200, 30));
        dc.SetROP2(R2_XORPEN);
        dc.FillSolidRect(0, 0, 5, 5, RGB(255, 255, 255));
        dc.FillSolidRect(10, 0, 5, 5, RGB(255, 255, 255));
        dc.FillSolidRect(10, 0, 5, 5, RGB(255, 255, 255));
        dc.SetROP2(R2_COPYPEN);
    }
    // Each channel is combined with 255: 10 becomes 245, 200 becomes 55 and 30 becomes 225.
    EXPECT_EQ(m_image.pixel(2, 2), qRgb(245, 55, 225));
    EXPECT_EQ(m_image.pixel(12, 2), qRgb(10, 200, 30));
    // Column 17 lies outside both squares, which cover columns 0 to 4 and 10 to 14, and so shows
    // the plain background.
    EXPECT_EQ(m_image.pixel(17, 2), qRgb(10, 200, 30));
}

} // namespace
