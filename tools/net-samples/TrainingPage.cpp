/*
 * Paints antialiased ink onto a greyscale raster and measures what landed there. Filled and
 * stroked paths share one routine that draws on a scratch image, takes the ink's box from it and
 * merges it into the page by darkest pixel, whereas staff lines are painted straight onto the
 * page. Staves are kept in a list whose positions serve as their indices. The measuring methods
 * read the current pixels, so their answers change with whatever was drawn before.
 */
#include "net-samples/TrainingPage.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace ov::samples {

// The tilt uses the unclamped distance and so continues past both ends, while the clamped t keeps
// the bow at 0 there. With left 100, right 300, skew 0.01 and bend 4, x = 200 gives t = 0.5 and
// adds 1 + 4 = 5 pixels to the line's y. `line` must be a valid index of lineYs.
double TrainingStaff::LineY(int line, double x) const
{
    // At least 1, so that a staff of no length does not divide by zero.
    const double width = std::max(1.0, right - left);
    const double t = std::clamp((x - left) / width, 0.0, 1.0);
    return lineYs[static_cast<std::size_t>(line)] + skew * (x - left) + bend * 4.0 * t * (1.0 - t);
}

CTrainingPage::CTrainingPage(int width, int height)
    : m_image(std::max(1, width), std::max(1, height), QImage::Format_Grayscale8)
{
    m_image.fill(255);
}

int CTrainingPage::AddStaff(const TrainingStaff& staff)
{
    // Each line a polyline of short pieces, so that skew and bend show.
    const double step = std::max(4.0, staff.spacing);
    for (int line = 0; line < static_cast<int>(staff.lineYs.size()); ++line) {
        QPainterPath path;
        path.moveTo(staff.left, staff.LineY(line, staff.left));
        // The step is at least 4 pixels, so the loop ends even with a spacing of 0; the end point
        // is added separately because the steps need not land on it.
        for (double x = staff.left + step; x < staff.right; x += step)
            path.lineTo(x, staff.LineY(line, x));
        path.lineTo(staff.right, staff.LineY(line, staff.right));
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(0, 0, 0), staff.thickness, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    m_staves.push_back(staff);
    return static_cast<int>(m_staves.size()) - 1;
}

// Draws nothing, but takes its index from the same sequence as AddStaff.
int CTrainingPage::RecordStaff(const TrainingStaff& staff)
{
    m_staves.push_back(staff);
    return static_cast<int>(m_staves.size()) - 1;
}

QRect CTrainingPage::FillPath(const QPainterPath& path, int grey)
{
    return DrawInk(path, 0.0, grey);
}

QRect CTrainingPage::StrokePath(const QPainterPath& path, double width, int grey)
{
    return DrawInk(path, width, grey);
}

QRect CTrainingPage::DrawInk(const QPainterPath& path, double strokeWidth, int grey)
{
    // The ink is drawn on a white scratch image of the path's bounds first,
    // so that its own pixels (not those of the ink already on the page) give
    // the box; the scratch is then laid onto the page by darkest pixel.
    const double margin = strokeWidth / 2.0 + 2.0;
    // The margin leaves room for half the pen and the antialiased edge; clipping to the page keeps
    // the row writes below within the image.
    const QRect area = path.boundingRect().adjusted(-margin, -margin, margin, margin).toAlignedRect().intersected(m_image.rect());
    if (area.isEmpty())
        return {};
    QImage scratch(area.size(), QImage::Format_Grayscale8);
    scratch.fill(255);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(-area.left(), -area.top());
        const QColor ink(grey, grey, grey);
        if (strokeWidth > 0) {
            painter.setPen(QPen(ink, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
        }
        painter.drawPath(path);
    }
    int left = area.width(), top = area.height(), right = -1, bottom = -1;
    for (int y = 0; y < area.height(); ++y) {
        const uchar* from = scratch.constScanLine(y);
        uchar* to = m_image.scanLine(area.top() + y) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            // Paler edge pixels reach the page but do not widen the box, and ink of grey 128 or
            // lighter yields an empty one.
            if (from[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            to[x] = std::min(to[x], from[x]);
        }
    }
    if (right < 0)
        return {};
    // Both corners are inclusive: columns 3 to 5 make a width of 3.
    return QRect(QPoint(area.left() + left, area.top() + top), QPoint(area.left() + right, area.top() + bottom));
}

QRect CTrainingPage::InkBox(const QRect& within, int threshold) const
{
    const QRect area = within.intersected(m_image.rect());
    int left = m_image.width(), top = m_image.height(), right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = m_image.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x] < threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0 || area.isEmpty())
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The share is of the part on the page: a rectangle half outside it whose visible half is all dark
// gives 1.0, not 0.5.
double CTrainingPage::DarkShare(const QRect& rect, int threshold) const
{
    const QRect area = rect.intersected(m_image.rect());
    if (area.isEmpty())
        return 0.0;
    long dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = m_image.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            dark += row[x] < threshold ? 1 : 0;
    }
    return static_cast<double>(dark) / (static_cast<double>(area.width()) * area.height());
}

} // namespace ov::samples
