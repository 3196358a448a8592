// The conversions between logical-font records and QFonts, and text
// measuring with a font.

#include "Mac/MacMFC/GDI/Font.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdlib>

namespace ov {

namespace {

// The resolution assumed when there is no device to ask.
constexpr int kFallbackDpi = 96;
// The heaviest weight a QFont takes.
constexpr int kMaxQtWeight = 99;

// A device that reports 0 or less is treated like no device, which keeps LogFontToQFont from
// dividing by zero.
int LogicalDpiY(const QPaintDevice* device)
{
    return device && device->logicalDpiY() > 0 ? device->logicalDpiY() : kFallbackDpi;
}

// Takes the first step whose upper bound is not below the weight, so the steps must stay in
// ascending order: 400 gives 50, but 401 already gives 57.
int QtWeightOf(int windowsWeight)
{
    struct Step {
        int upTo;
        int qtWeight;
    };
    static constexpr Step kSteps[] = {{100, 0}, {200, 12}, {300, 25}, {400, 50},
                                      {500, 57}, {600, 63}, {700, 75}, {800, 81}, {900, 87}};
    for (const Step& step : kSteps) {
        if (windowsWeight <= step.upTo)
            return step.qtWeight;
    }
    // Above 900 the scale goes on in tens: 950 gives 949 / 10 = 94, and 1000 or more ends at 99.
    return std::min((windowsWeight - 1) / 10, kMaxQtWeight);
}

// Mirrors the table in QtWeightOf, so the two must be changed together: 700 becomes 75 there and
// 75 becomes 700 here. Above 87 the formula takes over, with 94 giving 950.
int WindowsWeightOf(int qtWeight)
{
    if (qtWeight < 0)
        return 0;
    if (qtWeight == 0)
        return 100;
    struct Step {
        int upTo;
        int windowsWeight;
    };
    static constexpr Step kSteps[] = {{12, 200}, {25, 300}, {50, 400}, {57, 500},
                                      {63, 600}, {75, 700}, {81, 800}, {87, 900}};
    for (const Step& step : kSteps) {
        if (qtWeight <= step.upTo)
            return step.windowsWeight;
    }
    return (qtWeight + 1) * 10;
}

QPaintDevice* DeviceOf(const QPainter* painter)
{
    return painter ? painter->device() : nullptr;
}

} // namespace

QFont LogFontToQFont(const LOGFONT& logFont, const QPaintDevice* device)
{
    QFont font;
    // The length is bounded by the field, so a name without a terminator is not read past its end.
    font.setFamily(QString::fromUtf8(logFont.lfFaceName, static_cast<int>(qstrnlen(logFont.lfFaceName, LF_FACESIZE))));
    if (logFont.lfWeight > 0)
        font.setWeight(QtWeightOf(logFont.lfWeight));
    const double height = std::abs(static_cast<double>(logFont.lfHeight));
    // A point is 1/72 inch, so a height of -16 at 96 dots per inch gives 16 * 72 / 96 = 12 points.
    // Qt does not accept a point size of 0, hence the test.
    if (height > 0.0)
        font.setPointSizeF(height * 72.0 / LogicalDpiY(device));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}

void QFontToLogFont(const QFont& font, const QPaintDevice* device, LOGFONT* logFont)
{
    if (!logFont)
        return;
    *logFont = LOGFONT{};
    const QByteArray family = font.family().toUtf8();
    // Unlike strncpy, qstrncpy terminates the copy even when it has to cut the name.
    qstrncpy(logFont->lfFaceName, family.constData(), LF_FACESIZE);
    logFont->lfWeight = WindowsWeightOf(font.weight());
    // The cast drops the fraction before the sign is set: 10 points at 96 dots per inch are 13.33
    // pixels, stored as -13.
    logFont->lfHeight = -std::abs(static_cast<LONG>(LogicalDpiY(device) * font.pointSizeF() / 72.0));
    logFont->lfItalic = font.italic() ? 1 : 0;
    logFont->lfUnderline = font.underline() ? 1 : 0;
    logFont->lfStrikeOut = font.strikeOut() ? 1 : 0;
}

CString FaceNameWithStyle(const char* faceName, bool italic, bool bold)
{
    CString name(faceName);
    if (bold && italic)
        name += " Bold Italic";
    else if (italic)
        name += " Italic";
    else if (bold)
        name += " Bold";
    return name;
}

QFont CFont::ToQFont(const QPaintDevice* device) const
{
    return LogFontToQFont(m_logFont, device);
}

void CFont::ApplyToPainter(QPainter* painter) const
{
    if (painter)
        painter->setFont(ToQFont(painter->device()));
}

// ToQFont ignores lfWidth, so this is the natural width of the text; TextOut relies on that when
// it derives its stretch from lfWidth.
int CFont::MeasureWidth(const QPainter* painter, const char* text, int count) const
{
    QPaintDevice* device = DeviceOf(painter);
    const QFontMetrics metrics(ToQFont(device), device);
    return metrics.horizontalAdvance(DecodeDrawingText(text, count, GetTextCoding()));
}

// Measures each prefix as a whole, because kerning can make a text's width differ from the sum of
// its characters. It stops at the first prefix that is too wide, so the cost grows quickly with
// long text. The result is 0 if even the first byte does not fit or count is not positive.
int CFont::FitCount(const QPainter* painter, const char* text, int count, int limit) const
{
    QPaintDevice* device = DeviceOf(painter);
    const QFontMetrics metrics(ToQFont(device), device);
    for (int length = 1; length <= count; ++length) {
        if (metrics.horizontalAdvance(DecodeDrawingText(text, length, GetTextCoding())) > limit)
            return length - 1;
    }
    return std::max(count, 0);
}

} // namespace ov
