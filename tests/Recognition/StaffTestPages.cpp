#include "Recognition/StaffTestPages.h"

#include "ImageEditor/HeldImage.h"
#include "ImageEditor/ImageRecord.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>

namespace ov::test {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

RecordPtr DrawStaffPage(const SStaffPageLayout& layout)
{
    QImage page(layout.width, layout.height, QImage::Format_Grayscale8);
    page.fill(255);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(layout.width / 2.0, layout.height / 2.0);
        painter.rotate(-layout.skewDegrees);
        painter.translate(-layout.width / 2.0, -layout.height / 2.0);
        for (const SDrawnStaff& staff : layout.staves) {
            for (int line = 0; line < staff.lines; ++line) {
                const int y = staff.top + line * staff.spacing;
                int x = staff.left;
                for (const auto& gap : staff.gaps) {
                    painter.fillRect(QRect(x, y, gap.first - x, staff.thickness), Qt::black);
                    x = gap.second;
                }
                painter.fillRect(QRect(x, y, staff.right - x, staff.thickness), Qt::black);
            }
        }
        for (const QRect& block : layout.blocks)
            painter.fillRect(block, Qt::black);
    }
    if (layout.topBorder > 0) {
        QPainter painter(&page);
        painter.fillRect(QRect(0, 0, layout.width, layout.topBorder), Qt::black);
    }
    if (layout.noise > 0.0) {
        std::mt19937 random(layout.seed);
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        for (int y = 0; y < page.height(); ++y) {
            uchar* row = page.scanLine(y);
            for (int x = 0; x < page.width(); ++x) {
                if (chance(random) < layout.noise)
                    row[x] = static_cast<uchar>(255 - row[x]);
            }
        }
    }
    return HeldBilevelPage(page, layout.dpi);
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

std::vector<SDrawnStaff> EvenStaves(const SStaffPageLayout& layout, int count, int firstTop, int distance,
                                    int spacing, int thickness)
{
    std::vector<SDrawnStaff> staves;
    for (int i = 0; i < count; ++i) {
        SDrawnStaff staff;
        staff.top = firstTop + i * distance;
        staff.spacing = spacing;
        staff.thickness = thickness;
        staff.left = layout.width / 10;
        staff.right = layout.width - layout.width / 10;
        staves.push_back(staff);
    }
    return staves;
}

} // namespace ov::test
