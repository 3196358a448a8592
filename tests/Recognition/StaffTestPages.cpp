/*
 * Draws staff pages from a layout with Qt, turns them into bilevel records, and works out the
 * stave tables that match the drawing. DrawStaffPage draws in grey through DrawStaffGrey and then
 * thresholds through HeldBilevelPage, which ScorePageImage shares for rendered scores. Layout
 * coordinates are those of the level page; the painter turns staves, blocks and symbols together.
 * DrawnLineY repeats that turn as a formula and DrawnStaveTable relies on it, so the two must
 * change together.
 */
#include "Recognition/StaffTestPages.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PictureBlocks.h"
#include "Recognition/page/PageContext.h"
#include "Resources/NotationFont.h"
#include "Resources/NotationGlyphCode.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov::test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fields of a symbol change meaning with its kind: size is a stroke width for a stem, a head's
// width, or a text's pixel height. Pen and brush are left as the last symbol set them, so a case
// that uses them has to set them itself.
void DrawSymbol(QPainter& painter, const SDrawnSymbol& symbol)
{
    switch (symbol.kind) {
    case EDrawnSymbol::Stem:
    case EDrawnSymbol::Barline:
        // The lower end is exclusive: y 100 and y2 170 fill the 70 rows 100 to 169.
        painter.fillRect(QRect(symbol.x, symbol.y, symbol.size, symbol.y2 - symbol.y), Qt::black);
        break;
    case EDrawnSymbol::FilledHead:
    case EDrawnSymbol::HollowHead: {
        // Without save and restore the shift and tilt of this head would carry over to the symbols
        // after it.
        painter.save();
        // x and y are the head's centre, so the tilt turns it in place, its right end upwards.
        painter.translate(symbol.x, symbol.y);
        painter.rotate(-20.0);
        const QRectF outer(-symbol.size / 2.0, -symbol.size2 / 2.0, symbol.size, symbol.size2);
        QPainterPath path;
        path.addEllipse(outer);
        if (symbol.kind == EDrawnSymbol::HollowHead) {
            // The ring is a quarter of the head's height, at least one pixel: a height of 16 gives
            // a ring of 4 and a hole 8 high.
            const double ring = std::max(1.0, symbol.size2 / 4.0);
            // A painter path fills by the odd-even rule by default, so the second ellipse cuts a
            // hole in the first.
            path.addEllipse(outer.adjusted(ring, ring, -ring, -ring));
        }
        painter.fillPath(path, Qt::black);
        painter.restore();
        break;
    }
    case EDrawnSymbol::Beam: {
        // size is the thickness measured straight down, so the ends stay upright however steep the
        // beam is.
        const QPolygon beam({QPoint(symbol.x, symbol.y), QPoint(symbol.x2, symbol.y2),
                             QPoint(symbol.x2, symbol.y2 + symbol.size), QPoint(symbol.x, symbol.y + symbol.size)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(beam);
        break;
    }
    case EDrawnSymbol::Ledger:
        painter.fillRect(QRect(symbol.x, symbol.y, symbol.x2 - symbol.x, symbol.size), Qt::black);
        break;
    case EDrawnSymbol::Dot:
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(symbol.x, symbol.y), symbol.size / 2.0, symbol.size / 2.0);
        break;
    case EDrawnSymbol::HookedLine: {
        painter.fillRect(QRect(symbol.x, symbol.y, symbol.x2 - symbol.x, symbol.size), Qt::black);
        // The sign of size2 gives the hooks' direction. With y 100, size 2 and size2 -10 they
        // cover rows 90 to 101, with size2 10 rows 100 to 111; both include the line's own rows.
        const int hookTop = symbol.size2 >= 0 ? symbol.y : symbol.y + symbol.size2;
        const int hookHeight = std::abs(symbol.size2) + symbol.size;
        painter.fillRect(QRect(symbol.x, hookTop, symbol.size, hookHeight), Qt::black);
        painter.fillRect(QRect(symbol.x2 - symbol.size, hookTop, symbol.size, hookHeight), Qt::black);
        break;
    }
    case EDrawnSymbol::Brace: {
        // The centre line runs from an end near x + size down to the
        // point at x; the stroke's half width follows a sine arch.
        const double half = (symbol.y2 - symbol.y) / 2.0;
        const double centre = symbol.x + symbol.size / 2.0;
        // About one step per pixel row of each half, but at least 8 so that a small brace keeps
        // its curve.
        const int steps = std::max(8, int(half));
        QPolygonF left;
        QPolygonF right;
        for (int i = 0; i <= 2 * steps; ++i) {
            // t runs 0..1 over the upper half, then 1..0 over the lower one.
            const double t = i <= steps ? double(i) / steps : double(2 * steps - i) / steps;
            const double y = symbol.y + half * double(i) / steps;
            // The eighth powers keep the line almost upright except near the ends and the point.
            // At t = 0 the shift is +size / 2, at t = 0.5 it is 0 and at t = 1 it is -size / 2.
            const double shift = symbol.size / 2.0 * (std::pow(1.0 - t, 8.0) - std::pow(t, 8.0));
            // The half width is 0.5 at the tips and the point, so the stroke never vanishes, and
            // 0.5 + size2 / 2 midway between them.
            const double width = 0.5 + symbol.size2 / 2.0 * std::sin(kPi * t);
            left << QPointF(centre + shift - width, y);
            // Prepending makes the right side run upwards, so that left followed by right is one
            // closed outline that does not cross itself.
            right.prepend(QPointF(centre + shift + width, y));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(left + right);
        break;
    }
    case EDrawnSymbol::Text: {
        QFont font(symbol.family.isEmpty() ? QStringLiteral("DejaVu Sans") : symbol.family);
        // Qt accepts only pixel sizes above 0. x and y give the left end of the text's baseline.
        font.setPixelSize(std::max(1, symbol.size));
        font.setBold(symbol.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(symbol.x, symbol.y), symbol.text);
        break;
    }
    // size is the staff space and size2 the glyph id. A space of 20 gives (35200 + 150) / 300 =
    // 117 pixels; the 150 rounds to the nearest.
    case EDrawnSymbol::Glyph: {
        RegisterNotationFont();
        QFont font(QString::fromLatin1(kNotationFontFamily));
        // The font's staff space is 300 of its 1760 units to the em.
        font.setPixelSize(std::max(1, (symbol.size * 1760 + 150) / 300));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(symbol.x, symbol.y), QString(QChar(0xF000 + NotationGlyphCode(symbol.size2))));
        break;
    }
    // The round caps reach half the stroke's width beyond both end points.
    case EDrawnSymbol::Stroke:
        painter.setPen(QPen(Qt::black, symbol.size, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPoint(symbol.x, symbol.y), QPoint(symbol.x2, symbol.y2));
        break;
    }
}

} // namespace

RecordPtr DrawStaffPage(const SStaffPageLayout& layout)
{
    return HeldBilevelPage(DrawStaffGrey(layout), layout.dpi);
}

QImage DrawStaffGrey(const SStaffPageLayout& layout)
{
    QImage page(layout.width, layout.height, QImage::Format_Grayscale8);
    page.fill(255);
    {
        // The inner block ends this painter before the border opens another one, as an image can
        // have only one active painter.
        QPainter painter(&page);
        // Keeps the edges of shapes black or white; grey edge pixels would leave a line's
        // thickness to the later threshold.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The three calls turn the page about its centre: the last one applies first to a point
        // and moves the centre to the origin. A positive skew makes the lines rise to the right.
        painter.translate(layout.width / 2.0, layout.height / 2.0);
        painter.rotate(-layout.skewDegrees);
        painter.translate(-layout.width / 2.0, -layout.height / 2.0);
        for (const SDrawnStaff& staff : layout.staves) {
            for (int line = 0; line < staff.lines; ++line) {
                const int y = staff.top + line * staff.spacing;
                int x = staff.left;
                // Gaps must run from left to right, their second value being the first inked
                // column again. A gap of 500 to 520 leaves columns 500 to 519 white.
                for (const auto& gap : staff.gaps) {
                    painter.fillRect(QRect(x, y, gap.first - x, staff.thickness), Qt::black);
                    x = gap.second;
                }
                painter.fillRect(QRect(x, y, staff.right - x, staff.thickness), Qt::black);
            }
        }
        for (const QRect& block : layout.blocks)
            painter.fillRect(block, Qt::black);
        for (const SDrawnSymbol& symbol : layout.symbols)
            DrawSymbol(painter, symbol);
    }
    // Drawn with a fresh painter without the turn, so the border stays parallel to the page's edge
    // on a skewed page.
    if (layout.topBorder > 0) {
        QPainter painter(&page);
        painter.fillRect(QRect(0, 0, layout.width, layout.topBorder), Qt::black);
    }
    // Comes after the drawing so that it works on the finished picture, border included.
    FlipPixelsByChance(page, layout.noise, layout.seed);
    // An inch is 0.0254 m, so 300 dpi gives 11811 dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(layout.dpi / 0.0254));
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    return page;
}

RecordPtr HeldBilevelPage(const QImage& grey, int dpi)
{
    RecordPtr record(NewBilevelRecord(grey, 128));
    // The held convention: paper in set bits.
    InvertRecord(record.get());
    SetImageXDpi(record.get(), dpi);
    SetImageYDpi(record.get(), dpi);
    return record;
}

RecordPtr ScorePageImage(CScore& score, int pageIndex, int dpi)
{
    RegisterNotationFont();
    return HeldBilevelPage(RenderScorePageImage(score, pageIndex, dpi).convertToFormat(QImage::Format_Grayscale8),
                           dpi);
}

// Gives the upper edge of the line's stroke, not its middle; DrawnStaveTable adds the half
// thickness. On a page 2480 wide with a skew of 1 degree, column 248 lies 992 left of the centre,
// which puts the line about 17.3 pixels lower there.
double DrawnLineY(const SStaffPageLayout& layout, const SDrawnStaff& staff, int line, double x)
{
    // Turning the page by the skew about its centre moves a point (x, y0)
    // of the level line to where the drawn line crosses column x.
    const double angle = layout.skewDegrees * kPi / 180.0;
    const double cx = layout.width / 2.0;
    const double cy = layout.height / 2.0;
    const double y0 = staff.top + line * staff.spacing;
    // Counter-clockwise on the screen (y down): a line rising to the right.
    return cy + (y0 - cy) / std::cos(angle) - (x - cx) * std::tan(angle);
}

// Step 0 is the top line, and odd steps are spaces. With top 800, spacing 20 and thickness 2, step
// 3 is 800 + 30 + 0.5, rounded to 831. The skew is left out because the symbols are turned along
// with the staves.
int StepY(const SDrawnStaff& staff, int step)
{
    return static_cast<int>(std::lround(staff.top + step * staff.spacing / 2.0 + (staff.thickness - 1) / 2.0));
}

std::vector<SDrawnSymbol> DrawnRows(const std::vector<const char*>& rows, int left, int top)
{
    std::vector<QRect> blocks;
    AddPicture(blocks, rows, left, top);
    std::vector<SDrawnSymbol> runs;
    for (const QRect& block : blocks) {
        SDrawnSymbol run;
        run.kind = EDrawnSymbol::Ledger;
        run.x = block.left();
        // QRect::right() would be one less than this; the ledger case takes x2 as exclusive, so a
        // block 4 wide at x 10 needs x2 14.
        run.x2 = block.left() + block.width();
        run.y = block.top();
        run.size = 1;
        runs.push_back(run);
    }
    return runs;
}

SDrawnSymbol GlyphAtStep(const SDrawnStaff& staff, int glyphId, int x, int step)
{
    SDrawnSymbol symbol;
    symbol.kind = EDrawnSymbol::Glyph;
    symbol.x = x;
    symbol.y = StepY(staff, step);
    symbol.size = staff.spacing;
    symbol.size2 = glyphId;
    return symbol;
}

// The sizes come from the layout but the bits from the page, so the page must have been drawn with
// that same layout.
bool SetUpPageContext(CPageContext& context, const SStaffPageLayout& layout, const ImageRecord& page)
{
    const SResolutionUnits units = ResolutionUnitsFromDpi(layout.dpi);
    context.m_dpi = units.dpi;
    context.m_unit = units.unit;
    context.m_sixth = units.sixth;
    CRleGeometry& geometry = context.m_pageGeometry;
    geometry.width = static_cast<std::uint16_t>(layout.width);
    geometry.height = static_cast<std::uint16_t>(layout.height);
    geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(geometry.width));
    // Widened before the multiplication, because the product outgrows 16 bits: 320 bytes by 3508
    // rows is 1122560.
    geometry.imageBytes = std::uint32_t(geometry.rowBytes) * geometry.height;
    geometry.polarity = 1;
    return context.m_rlePage.Build(geometry, GetImageBits(&page)) == 1;
}

TStaveTable DrawnStaveTable(const SStaffPageLayout& layout)
{
    TStaveTable table;
    for (const SDrawnStaff& drawn : layout.staves) {
        // Staves beyond the table's capacity are dropped.
        if (table.count >= kMaxStaves)
            break;
        TStaveRecord& staff = table.staves[std::size_t(table.count++)];
        staff.left = drawn.left;
        // The drawn right end is exclusive, while the table holds the last inked column.
        staff.right = drawn.right - 1;
        staff.spacing = drawn.spacing;
        staff.lineInk = drawn.lines * drawn.thickness;
        staff.sampleCount = 2;
        // Two samples are enough because the drawn lines are straight, even when skewed.
        for (int end = 0; end < 2; ++end) {
            TStaveSample& sample = staff.samples[std::size_t(end)];
            sample.x = end == 0 ? staff.left : staff.right;
            sample.lineCount = std::min(drawn.lines, kMaxStaffLines);
            for (int line = 0; line < sample.lineCount; ++line)
                sample.lineY[std::size_t(line)] = static_cast<std::int32_t>(
                    std::lround(DrawnLineY(layout, drawn, line, sample.x)) + (drawn.thickness - 1) / 2);
        }
    }
    return table;
}

// Takes right as the last column itself, unlike the exclusive right end of a drawn staff, and
// leaves lineInk at its default.
TStaveRecord LevelStaffRecord(int top, int spacing, int left, int right, int lines)
{
    TStaveRecord staff;
    staff.left = left;
    staff.right = right;
    staff.spacing = spacing;
    staff.sampleCount = 2;
    for (int end = 0; end < 2; ++end) {
        TStaveSample& sample = staff.samples[std::size_t(end)];
        sample.x = end == 0 ? left : right;
        sample.lineCount = std::min(lines, kMaxStaffLines);
        for (int line = 0; line < sample.lineCount; ++line)
            sample.lineY[std::size_t(line)] = top + spacing * line;
    }
    return staff;
}

std::vector<SDrawnStaff> EvenStaves(const SStaffPageLayout& layout, int count, int firstTop, int distance,
                                    int spacing, int thickness)
{
    std::vector<SDrawnStaff> staves;
    for (int i = 0; i < count; ++i) {
        SDrawnStaff staff;
        // distance runs from top line to top line: firstTop 800 and distance 600 give 800, 1400
        // and so on.
        staff.top = firstTop + i * distance;
        staff.spacing = spacing;
        staff.thickness = thickness;
        // A tenth of the width stays free on both sides: a width of 2480 gives staves from 248 to
        // 2232.
        staff.left = layout.width / 10;
        staff.right = layout.width - layout.width / 10;
        staves.push_back(staff);
    }
    return staves;
}

} // namespace ov::test
