// Device contexts: text output, text measuring and text metrics.

#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/GDI/ColorRef.h"
#include "Mac/MacMFC/GDI/Font.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ov {

namespace {

// The width of the text pen: a CPen of width 0.
constexpr qreal kTextPenWidth = 0.9;
// Orientations of text, in tenths of a degree.
constexpr LONG kHorizontal = 0;
constexpr LONG kUpwards = 900;

// Rounds towards zero: 7.9 gives 7 and -7.9 gives -7.
int Truncate(float value)
{
    return static_cast<int>(value);
}

} // namespace

// Narrows the painter's clip to the box, in device coordinates, within the context's own clip. It
// works on a copy, so m_clipRegion stays as it was and the caller can go back to it with
// ApplyClipRegion(m_clipRegion).
void CDC::ApplyTextClip(const CRect& box)
{
    CRgn textClip;
    if (m_clipRegion.IsNull()) {
        textClip.CreateRectRgn(box.left, box.top, box.right, box.bottom);
    } else {
        textClip.CopyRgn(&m_clipRegion);
        textClip.IntersectWithRect(box);
    }
    // ApplyClipRegion sets no clip at all for a region marked null, so the mark has to be off for
    // the box to take effect.
    textClip.SetNull(false);
    ApplyClipRegion(textClip);
}

// QPainter draws text in the colour of the pen, not the brush. The caller must have checked that
// there is a painter.
void CDC::ApplyTextPen()
{
    m_pOutputPainter->setPen(QPen(ColorRefToQColor(m_textColor), kTextPenWidth));
}

// Works out a horizontal stretch, moves the reference point to the baseline origin and then draws
// in one of three ways: without a font, with a symbol font or with any other font. Null text or a
// negative count is treated as empty text. Without a font there is no stretch or alignment, and
// the painter's current font is used.
BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    if (!m_pOutputPainter)
        return FALSE;
    if (!text || count < 0)
        count = 0;
    QPainter& painter = *m_pOutputPainter;

    // Stretch the text to the font's average character width, if it has one.
    float scale = 1.0F;
    // With lfWidth 6 and 10 bytes measuring 80 pixels, the average is 8 and the scale becomes 6 /
    // 8 = 0.75. Text that measures 0 keeps the scale of 1, which avoids a division by zero.
    if (m_pFont && m_pFont->GetLogFontRecord().lfWidth != 0 && count > 0) {
        const int textWidth = m_pFont->MeasureWidth(&painter, text, count);
        if (textWidth > 0)
            scale = static_cast<float>(m_pFont->GetLogFontRecord().lfWidth)
                    / (static_cast<float>(textWidth) / static_cast<float>(count));
    }

    // The alignment moves the reference point to the baseline origin. The
    // stretch acts along the device's x axis, and only where the text is
    // drawn stretched (not in a symbol font), so only offsets along x grow
    // with it: the text's length for horizontal text, its height for text
    // running upwards.
    QPoint at = ToDevice(x, y);
    if (m_pFont) {
        const LOGFONT& logFont = m_pFont->GetLogFontRecord();
        const bool upwards = logFont.lfOrientation == kUpwards;
        const float xStretch = m_pFont->GetTextCoding() == TextCoding::Symbol ? 1.0F : scale;
        // MeasureWidth knows nothing of the stretch, so it is multiplied in afterwards: 80 pixels
        // at a scale of 0.75 take up 60, and centring moves horizontal text 30 to the left.
        const float length = static_cast<float>(m_pFont->MeasureWidth(&painter, text, count));
        const float along = upwards ? length : length * xStretch;
        switch (m_textAlign & TA_HORIZONTAL_MASK) {
        case TA_CENTER:
            // Text running upwards advances towards smaller y, so its start moves down, by adding,
            // where horizontal text moves left by subtracting.
            if (upwards)
                at.setY(Truncate(static_cast<float>(at.y()) + along * 0.5F));
            else
                at.setX(Truncate(static_cast<float>(at.x()) - along * 0.5F));
            break;
        case TA_RIGHT:
            if (upwards)
                at.setY(Truncate(static_cast<float>(at.y()) + along));
            else
                at.setX(Truncate(static_cast<float>(at.x()) - along));
            break;
        default:
            break;
        }
        const float across = upwards ? xStretch : 1.0F;
        switch (m_textAlign & TA_VERTICAL_MASK) {
        case TA_TOP: {
            // The whole font height stands in for the ascent: lfHeight -12 puts the baseline 12
            // pixels below the reference point. For upward text the tops of the letters face left,
            // so the baseline moves right instead.
            const float ascent = static_cast<float>(std::abs(logFont.lfHeight)) * across;
            if (upwards)
                at.setX(Truncate(static_cast<float>(at.x()) + ascent));
            else
                at.setY(Truncate(static_cast<float>(at.y()) + ascent));
            break;
        }
        case TA_BOTTOM: {
            // A quarter of the font height stands in for the descent: lfHeight -12 lifts the
            // baseline by 3 pixels.
            const float descent = static_cast<float>(std::abs(logFont.lfHeight / 4)) * across;
            if (upwards)
                at.setX(Truncate(static_cast<float>(at.x()) - descent));
            else
                at.setY(Truncate(static_cast<float>(at.y()) - descent));
            break;
        }
        default:
            break;
        }
    }

    const QBrush textBrush(ColorRefToQColor(m_textColor));
    if (!m_pFont) {
        // Set before the save, so the brush stays on the painter while the restore undoes the pen.
        painter.setBrush(textBrush);
        painter.save();
        ApplyTextPen();
        painter.drawText(at, DecodeDrawingText(text, count, TextCoding::Latin1));
        painter.restore();
        return TRUE;
    }
    if (m_pFont->GetTextCoding() == TextCoding::Symbol) {
        painter.setBrush(textBrush);
        // The font is also applied before the save and remains the painter's font after the text
        // is drawn.
        m_pFont->ApplyToPainter(&painter);
        painter.save();
        ApplyTextPen();
        painter.drawText(at, DecodeDrawingText(text, count, TextCoding::Symbol));
        painter.restore();
        return TRUE;
    }

    const LONG orientation = m_pFont->GetLogFontRecord().lfOrientation;
    const QString characters = DecodeDrawingText(text, count, TextCoding::Utf8);
    // The outer state guards the pen and font, the inner one the transformation; each save needs
    // its own restore below.
    painter.save();
    ApplyTextPen();
    painter.setFont(m_pFont->ToQFont(painter.device()));
    painter.save();
    painter.scale(scale, 1.0);
    if (orientation == kUpwards) {
        // Qt applies these to the text in reverse order: shift, rotate, then scale. With the point
        // at (100, 200) and a scale of 0.5, the shift gives (-200, 200), the rotation (200, 200)
        // and the scaling (100, 200), so the text starts exactly at the point.
        painter.rotate(-90.0);
        painter.translate(-at.y(), at.x() / scale);
        painter.drawText(QPointF(0.0, 0.0), characters);
    } else if (orientation == kHorizontal) {
        // The painter's scale also acts on the position, so x is divided by it first: 100 at a
        // scale of 0.5 is drawn at 200 and lands on 100.
        painter.drawText(QPoint(Truncate(static_cast<float>(at.x()) / scale), at.y()), characters);
    }
    painter.restore();
    painter.restore();
    return TRUE;
}

BOOL CDC::TextOutString(int x, int y, const CString& text)
{
    return TextOut(x, y, text, text.GetLength());
}

// Measures the text, shortens it if asked, sets the clip, works out the position, draws and puts
// the clip back. The width used for alignment is that of the text as finally drawn.
int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format)
{
    if (!m_pOutputPainter || !text || !rect || !m_pFont)
        return 0;
    QPainter& painter = *m_pOutputPainter;
    // A negative count means up to the terminator. Otherwise count is an upper limit, and a
    // terminator found earlier still ends the text.
    const int length = static_cast<int>(count < 0 ? std::strlen(text) : qstrnlen(text, static_cast<uint>(count)));
    QByteArray line(text, length);

    CRect box(*rect);
    box.OffsetRect(m_viewportOrg);
    int width = m_pFont->MeasureWidth(&painter, line.constData(), line.size());
    // In a box 100 wide with dots 12 wide, the longest start of the text within 88 pixels is kept.
    // If the box is narrower than the dots, the limit is negative, FitCount returns 0 and only the
    // dots remain.
    if ((format & DT_END_ELLIPSIS) && width > box.Width()) {
        static const char kEllipsis[] = "...";
        const int ellipsisWidth = m_pFont->MeasureWidth(&painter, kEllipsis, 3);
        const int fitting = m_pFont->FitCount(&painter, line.constData(), line.size(), box.Width() - ellipsisWidth);
        line = line.left(fitting) + kEllipsis;
        width = m_pFont->MeasureWidth(&painter, line.constData(), line.size());
    }

    const bool clip = (format & DT_NOCLIP) == 0;
    // Has to come before the save below: ApplyClipRegion pops and pushes a painter state of its
    // own, and inside another save it would pop the wrong one. For the same reason the clip is put
    // back only after the restore.
    if (clip)
        ApplyTextClip(box);

    int x = box.left;
    // Centring in a box from 10 to 110 with a width of 40 gives (10 - 40 + 110) / 2 = 40.
    // DT_CENTER wins if DT_RIGHT is set as well.
    if (format & DT_CENTER)
        x = (box.left - width + box.right) / 2;
    else if (format & DT_RIGHT)
        x = box.right - width;
    const int height = std::abs(m_pFont->GetLogFontRecord().lfHeight);
    // With height 12 and a box from 20 to 50, the baseline is at 29 by default, at 41 for
    // DT_VCENTER and at 44 for DT_BOTTOM. DT_VCENTER wins over DT_BOTTOM.
    int baseline = box.top + (3 * height) / 4;
    if (format & DT_VCENTER)
        baseline = (height + box.top + box.bottom) / 2;
    else if (format & DT_BOTTOM)
        baseline = box.bottom - height / 2;

    painter.save();
    painter.setBrush(QBrush(ColorRefToQColor(m_bkColor)));
    ApplyTextPen();
    m_pFont->ApplyToPainter(&painter);
    painter.drawText(QPoint(x, baseline), QString::fromUtf8(line));
    painter.restore();

    // Returns to the context's own clip; if that is null, the text clip is simply removed.
    if (clip)
        ApplyClipRegion(m_clipRegion);
    return 0;
}

int CDC::DrawTextString(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text, text.GetLength(), rect, format);
}

// When a rectangle is given, its top replaces y, while x still sets the horizontal start.
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int*)
{
    if (!m_pOutputPainter || !m_pFont)
        return FALSE;
    QPainter& painter = *m_pOutputPainter;
    const bool clip = (options & ETO_CLIPPED) != 0 && rect;
    CRect box;
    if (rect) {
        box = *rect;
        box.OffsetRect(m_viewportOrg);
    }
    // Called outside the save and restore below, as in DrawText, because changing the clip pops a
    // painter state.
    if (clip)
        ApplyTextClip(box);

    painter.setBrush(QBrush(ColorRefToQColor(m_textColor)));
    m_pFont->ApplyToPainter(&painter);
    painter.save();
    ApplyTextPen();
    const int top = rect ? box.top : y + m_viewportOrg.y;
    // The baseline lies a full font height below the top: y 20 with lfHeight -12 draws at 32.
    painter.drawText(QPoint(x + m_viewportOrg.x, top + std::abs(m_pFont->GetLogFontRecord().lfHeight)),
                     text.ToQString());
    painter.restore();

    if (clip)
        ApplyClipRegion(m_clipRegion);
    return FALSE;
}

// Works without a painter too, since MeasureWidth then measures without a device. Without a font
// the size is empty.
CSize CDC::GetTextExtent(const CString& text) const
{
    if (!m_pFont)
        return CSize();
    return CSize(m_pFont->MeasureWidth(m_pOutputPainter, text, text.GetLength()),
                 m_pFont->GetLogFontRecord().lfHeight);
}

CSize CDC::GetTextExtentChars(LPCSTR text, int count) const
{
    if (!m_pFont)
        return CSize();
    return CSize(m_pFont->MeasureWidth(m_pOutputPainter, text, count), std::abs(m_pFont->GetLogFontRecord().lfHeight));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!metrics || !m_pFont)
        return FALSE;
    const LOGFONT logFont = m_pFont->GetLogFontRecord();
    // Tested before anything is written, so on FALSE the caller's structure is unchanged.
    if (FaceNameWithStyle(logFont.lfFaceName, logFont.lfItalic != 0, logFont.lfWeight > FW_NORMAL).IsEmpty())
        return FALSE;
    QPaintDevice* device = m_pOutputPainter ? m_pOutputPainter->device() : nullptr;
    // Ascent, descent and widths come from the QFont made for the device, whereas weight, style
    // and pitch below are copied from the record as requested, not as matched by Qt.
    const QFontMetrics fontMetrics(LogFontToQFont(logFont, device), device);
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = logFont.lfHeight;
    metrics->tmAscent = fontMetrics.ascent();
    metrics->tmDescent = fontMetrics.descent();
    const LONG internalLeading = fontMetrics.ascent() + fontMetrics.descent() - logFont.lfHeight;
    metrics->tmInternalLeading = internalLeading < 1 ? 0 : internalLeading;
    metrics->tmExternalLeading = fontMetrics.leading();
    metrics->tmAveCharWidth = fontMetrics.averageCharWidth();
    metrics->tmMaxCharWidth = fontMetrics.maxWidth();
    metrics->tmWeight = logFont.lfWeight;
    metrics->tmItalic = logFont.lfItalic;
    metrics->tmUnderlined = logFont.lfUnderline;
    metrics->tmStruckOut = logFont.lfStrikeOut;
    metrics->tmPitchAndFamily = logFont.lfPitchAndFamily;
    return TRUE;
}

} // namespace ov
