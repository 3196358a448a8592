/*
 * Draws clefs and full-size time signatures from hand-drawn outlines. Both overrides take scale
 * and position from the selected staff row and pass a path to FillSign, which paints it on the
 * current DC. Without a row, for a clef with no outline or for a small time signature, the base
 * class draws instead.
 */
#include "Recognition/HandDrawnSignsContext.h"

#include "Mac/MacMFC/GDI/DC.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace ov::test {

namespace {

// The small clefs of clef changes are three quarters of the size.
constexpr double kSmallClefScale = 0.75;
// The staff step of the middle line, counted from the bottom line.
constexpr int kMiddleLineSteps = 4;

} // namespace

void CHandDrawnSignsContext::FillSign(const QPainterPath& path, double spacing, double x, double y)
{
    QPainter* painter = GetDC() != nullptr ? GetDC()->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Scales before moving: with spacing 20 at (100, 300), the path point (1, -2) lands on (120,
    // 260).
    painter->fillPath(QTransform(spacing, 0, 0, spacing, x, y).map(path), QColor(Qt::black));
    painter->restore();
}

void CHandDrawnSignsContext::DrawClefAt(int kind, int x, int anchorStep, bool small)
{
    const StaffRow* row = GetSelectedRow();
    const QPainterPath clef = HandDrawnClef(kind, m_style);
    if (row == nullptr || clef.isEmpty()) {
        CScoreDrawContext::DrawClefAt(kind, x, anchorStep, small);
        return;
    }
    const double spacing = row->spacingExact * (small ? kSmallClefScale : 1.0);
    FillSign(clef, spacing, ToDeviceX(x), StepToY(anchorStep));
}

void CHandDrawnSignsContext::DrawTimeSignatureAt(int x, int numerator, int denominator, bool small)
{
    const StaffRow* row = GetSelectedRow();
    if (row == nullptr || small) {
        CScoreDrawContext::DrawTimeSignatureAt(x, numerator, denominator, small);
        return;
    }
    const double s = row->spacingExact;
    const double centre = ToDeviceX(x);
    // A step is half a space, so with topY 100 and spacing 20 the middle line is at 140.
    const double middle = row->topY + kMiddleLineSteps * s / 2;
    // Denominator 0 stands for a single sign; numerator 2 selects its other form.
    if (denominator == 0) {
        FillSign(HandDrawnTimeSign(numerator == 2, m_style), s, centre, middle);
        return;
    }
    FillSign(HandDrawnTimeNumber(numerator, m_style), s, centre, row->topY);
    FillSign(HandDrawnTimeNumber(denominator, m_style), s, centre, middle);
}

} // namespace ov::test
