#include "net-samples/StaffSignPage.h"

#include "net-samples/DrawnShapesPage.h"
#include "net-samples/GlyphSources.h"
#include "net-samples/HandDrawnSigns.h"
#include "net-samples/MarkGlyphPage.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/TrainingPage.h"

#include <QPainterPath>
#include <QRegularExpression>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ov::samples {

namespace {

// Whether the face is bold (and not italic), by its file name.
bool IsBoldUprightFace(const GlyphFont& font)
{
    static const QRegularExpression bold(QStringLiteral("(bold|-Bd|_RB\\.|Demi|Heavy)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression italic(QStringLiteral("(italic|oblique|ita\\.|_RBI|_RI)"), QRegularExpression::CaseInsensitiveOption);
    return bold.match(font.path).hasMatch() && !italic.match(font.path).hasMatch();
}

} // namespace

// The path scaled to `height` pixels of ink, slanted, its ink box's left
// edge at x and its middle row at y.
QPainterPath PlaceSign(const QPainterPath& path, double height, double slant, double x, double y)
{
    const QRectF bounds = path.boundingRect();
    if (path.isEmpty() || bounds.height() <= 0)
        return {};
    const double scale = height / bounds.height();
    QPainterPath placed = QTransform().shear(slant, 0.0).scale(scale, scale).translate(-bounds.left(), -bounds.center().y()).map(path);
    const QRectF box = placed.boundingRect();
    return placed.translated(x - box.left(), y);
}

// A bracket: a thick bar from a space above the top line to a space below
// the bottom line, with a hook curling right at each end.
QPainterPath SignBracketPath(double s, CSampleRandom& random)
{
    const double bar = s * random.Uniform(0.4, 0.7);
    const double height = s * random.Uniform(5.6, 6.4);
    const double hook = s * random.Uniform(0.9, 1.4);
    QPainterPath path;
    path.addRect(0.0, 0.0, bar, height);
    QPainterPath top;
    top.moveTo(0.0, 0.0);
    top.quadTo(hook * 0.6, 0.0, hook, -s * 0.6);
    top.quadTo(hook * 0.7, s * 0.15, 0.0, s * 0.35);
    top.closeSubpath();
    path.addPath(top);
    path.addPath(QTransform().translate(0.0, height).scale(1.0, -1.0).map(top));
    return path.simplified();
}

// A number of a time signature at 100 pixels: the notation font's time
// digits side by side, or the digits of a text face, bold most of the time.
QPainterPath TimeNumberOutline(int number, const std::vector<const GlyphFont*>& musicFonts, const std::vector<const GlyphFont*>& textFonts,
                               CSampleRandom& random)
{
    const QString digits = QString::number(number);
    if (random.Chance(0.35)) {
        for (const GlyphFont* font : musicFonts) {
            if (!IsNotationFont(*font))
                continue;
            QPainterPath path;
            double right = 0;
            for (const QChar digit : digits) {
                const QPainterPath glyph = NotationOutline(*font, digit.digitValue(), 100.0);
                if (glyph.isEmpty())
                    return {};
                const QRectF bounds = glyph.boundingRect();
                path.addPath(glyph.translated(right - bounds.left() + (path.isEmpty() ? 0.0 : 6.0), 0.0));
                right = path.boundingRect().right();
            }
            return path;
        }
    }
    std::vector<const GlyphFont*> faces;
    const bool bold = random.Chance(0.75);
    for (const GlyphFont* font : textFonts)
        if (!bold || IsBoldUprightFace(*font))
            faces.push_back(font);
    if (faces.empty())
        return {};
    return TextOutline(*faces[static_cast<std::size_t>(random.Int(0, static_cast<int>(faces.size()) - 1))], digits, 100.0);
}

namespace {

constexpr double kSignPageWidth = 1600.0;
// Staff steps (0 the top line, 1 the space under it, ...): the middle line.
constexpr int kSignMiddleStep = 4;

// Characters of the music fonts by Unicode, and the notation font's ids.
constexpr char32_t kSignUnicodeOneBarRepeat = 0x1D10D;
constexpr char32_t kSignUnicodeTwoBarRepeat = 0x1D10E;
constexpr char32_t kSignUnicodeCommonTime = 0x1D134;
constexpr char32_t kSignUnicodeCutTime = 0x1D135;
constexpr int kSignNotationMeasureRepeat = 118;
constexpr int kSignNotationCommonTime = 41;
constexpr int kSignNotationCutTime = 42;

struct StaffMusicSign {
    char32_t character;
    int notationId; // -1 when the notation font has none
    double low; // ink height, staff spaces
    double high;
};

constexpr StaffMusicSign kSignAccidentals[] = {
    { 0x266F, 31, 2.4, 3.0 }, // sharp
    { 0x266D, 35, 2.0, 2.5 }, // flat
    { 0x266E, 39, 2.4, 3.0 }, // natural
};
constexpr StaffMusicSign kSignRests[] = {
    { 0x1D13D, 46, 2.6, 3.2 }, // quarter
    { 0x1D13E, 47, 1.6, 2.2 }, // eighth
    { 0x1D13F, 48, 2.6, 3.2 }, // sixteenth
};
constexpr StaffMusicSign kSignClefs[] = {
    { 0x1D11E, 24, 6.2, 7.2 }, // G
    { 0x1D122, 25, 3.0, 3.6 }, // F
    { 0x1D121, 26, 3.8, 4.2 }, // C
};
// The numbers of the time-signature number classes (class 171 + n).
constexpr int kSignTimeNumbers[] = { 2, 3, 4, 5, 6, 7, 8, 9, 12 };
constexpr int kRejectTimeCode = 171;

// Key signature steps of the sharps and of the flats in the G clef.
constexpr int kSignSharpSteps[] = { 0, 3, -1, 2, 5, 1, 4 };
constexpr int kSignFlatSteps[] = { 4, 1, 5, 2, 6, 3, 7 };

// The shapes a page may set.
enum class ESign {
    OneBarRepeat,
    CommonTime,
    CutTime,
    Slash,
    TwoBarRepeat,
    Percent,
    Accidental,
    Rest,
    DottedRest,
    Clef,
    LetterC,
    KeySignature,
    Bracket,
    Dot,
    Comma,
    LetterPiece,
    SmallHead,
};

// The other shapes of the measure-repeat check and of the semicircle check.
constexpr ESign kSignRepeatOthers[] = { ESign::Slash, ESign::TwoBarRepeat, ESign::Percent, ESign::Accidental, ESign::Rest };
// A rest (dotted or not) or an accidental beside a note stands in the
// middle spaces as a semicircle does (a sixteenth rest's hooks and slanting
// stem were read as a hand's cut time, a scanned dotted quarter rest as its
// common time).
constexpr ESign kSignSemicircleOthers[] = { ESign::Clef,   ESign::LetterC,    ESign::KeySignature, ESign::Bracket,
                                            ESign::Rest,   ESign::DottedRest, ESign::Accidental };
// The other shapes of the dot confirmation.
constexpr ESign kSignDotOthers[] = { ESign::Comma, ESign::LetterPiece, ESign::SmallHead };

struct SignFonts {
    const std::vector<const GlyphFont*>& music;
    const std::vector<const GlyphFont*>& text;
    // The hands that write the time signs and clefs; none: the fonts do.
    const std::vector<int>& hands;
};

// A writer of one of the hands, with a style of its own.
SHandStyle PickHandStyle(const SignFonts& fonts, CSampleRandom& random)
{
    const int hand = fonts.hands[static_cast<std::size_t>(random.Int(0, static_cast<int>(fonts.hands.size()) - 1))];
    return RandomHandStyle(hand, random);
}

// The clef kinds of the hand-drawn clefs, as kSignClefs lists them.
constexpr int kSignHandClefKinds[] = { 1, 2, 4 };

// A thick slash rising to the right, `width` x `height`, top left at (0, 0).
QPainterPath SignSlashPath(double left, double width, double height, double thickness)
{
    QPainterPath slash;
    slash.moveTo(left, height);
    slash.lineTo(left + thickness, height);
    slash.lineTo(left + width, 0.0);
    slash.lineTo(left + width - thickness, 0.0);
    slash.closeSubpath();
    return slash;
}

// A measure-repeat sign drawn in code: `slashes` thick slashes, a dot at
// the upper left and one at the lower right (none for a bare slash).
QPainterPath SignRepeatPath(int slashes, bool dots, double s, CSampleRandom& random)
{
    const double width = s * random.Uniform(1.1, 1.7);
    const double height = s * random.Uniform(1.8, 2.3);
    const double thickness = s * random.Uniform(0.35, 0.55);
    const double radius = s * random.Uniform(0.18, 0.28);
    const double gap = s * random.Uniform(0.25, 0.45);
    const double left = dots ? 2.4 * radius : 0.0;
    QPainterPath path;
    for (int index = 0; index < slashes; ++index)
        path.addPath(SignSlashPath(left + index * (thickness + gap), width, height, thickness));
    if (dots) {
        const double right = left + width + (slashes - 1) * (thickness + gap);
        path.addEllipse(QPointF(radius * 1.1, height * 0.28), radius, radius);
        path.addEllipse(QPointF(right + radius * 1.3, height * 0.72), radius, radius);
    }
    return path;
}

const StaffMusicSign& PickSign(const StaffMusicSign* signs, int count, CSampleRandom& random)
{
    return signs[random.Int(0, count - 1)];
}

// Draws the sign at x on the staff; answers its truth (box empty when
// nothing was drawn) and its width in pixels.
TrainingSymbol DrawSign(CTrainingPage& page, int staffIndex, ESign sign, const SignFonts& fonts, double x, CSampleRandom& random,
                        double& width)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    const double slant = random.Uniform(-0.06, 0.06);
    auto stepY = [&](int step) { return staff.LineY(0, x + s) + step * s / 2.0; };
    // Now and then a voice moves a sign a step up or down.
    const int middle = kSignMiddleStep + (random.Chance(0.2) ? random.Int(-1, 1) : 0);
    TrainingSymbol symbol;
    symbol.code = kInkMark;
    symbol.staff = staffIndex;
    symbol.source = ESampleSource::Font;
    QPainterPath path;
    switch (sign) {
    case ESign::OneBarRepeat:
        symbol.code = kSignOneBarRepeat;
        if (random.Chance(0.35)) {
            symbol.source = ESampleSource::Drawn;
            path = PlaceSign(SignRepeatPath(1, true, s, random), s * random.Uniform(1.8, 2.3), slant, x, stepY(middle));
        } else {
            path = PlaceSign(MarkMusicOutline(fonts.music, kSignUnicodeOneBarRepeat, kSignNotationMeasureRepeat, random), s * random.Uniform(1.8, 2.5),
                         slant, x, stepY(middle));
        }
        break;
    case ESign::CommonTime:
        symbol.code = kSignCommonTime;
        if (!fonts.hands.empty()) {
            symbol.source = ESampleSource::Drawn;
            path = PlaceSign(HandDrawnTimeSign(false, PickHandStyle(fonts, random)), s * random.Uniform(1.8, 2.4), 0.0, x,
                             stepY(kSignMiddleStep));
            break;
        }
        path = PlaceSign(MarkMusicOutline(fonts.music, kSignUnicodeCommonTime, kSignNotationCommonTime, random), s * random.Uniform(1.8, 2.2), slant, x,
                     stepY(kSignMiddleStep));
        break;
    case ESign::CutTime:
        symbol.code = kSignCutTime;
        if (!fonts.hands.empty()) {
            symbol.source = ESampleSource::Drawn;
            path = PlaceSign(HandDrawnTimeSign(true, PickHandStyle(fonts, random)), s * random.Uniform(2.6, 3.4), 0.0, x,
                             stepY(kSignMiddleStep));
            break;
        }
        path = PlaceSign(MarkMusicOutline(fonts.music, kSignUnicodeCutTime, kSignNotationCutTime, random), s * random.Uniform(2.6, 3.4), slant, x,
                     stepY(kSignMiddleStep));
        break;
    case ESign::Slash:
        symbol.source = ESampleSource::Drawn;
        path = random.Chance(0.7) ? PlaceSign(SignRepeatPath(1, false, s, random), s * random.Uniform(1.8, 2.5), slant, x, stepY(middle))
                                  : PlaceSign(WordOutline(fonts.text, QStringLiteral("/"), random.Chance(0.5), random), s * random.Uniform(1.8, 2.6),
                                          slant, x, stepY(middle));
        break;
    case ESign::TwoBarRepeat:
        if (random.Chance(0.5)) {
            symbol.source = ESampleSource::Drawn;
            path = PlaceSign(SignRepeatPath(2, true, s, random), s * random.Uniform(1.8, 2.3), slant, x, stepY(middle));
        } else {
            path = PlaceSign(MarkMusicOutline(fonts.music, kSignUnicodeTwoBarRepeat, -1, random), s * random.Uniform(1.8, 2.5), slant, x,
                         stepY(middle));
        }
        break;
    case ESign::Percent:
        path = PlaceSign(WordOutline(fonts.text, QStringLiteral("%"), random.Chance(0.3), random), s * random.Uniform(1.6, 2.4), slant, x,
                     stepY(middle));
        break;
    case ESign::Accidental: {
        const StaffMusicSign& accidental = PickSign(kSignAccidentals, static_cast<int>(std::size(kSignAccidentals)), random);
        path = PlaceSign(MarkMusicOutline(fonts.music, accidental.character, accidental.notationId, random),
                     s * random.Uniform(accidental.low, accidental.high), slant, x, stepY(random.Int(1, 7)));
        break;
    }
    case ESign::Rest: {
        const StaffMusicSign& rest = PickSign(kSignRests, static_cast<int>(std::size(kSignRests)), random);
        path = PlaceSign(MarkMusicOutline(fonts.music, rest.character, rest.notationId, random), s * random.Uniform(rest.low, rest.high), slant,
                     x, stepY(middle));
        break;
    }
    case ESign::DottedRest: {
        const StaffMusicSign& rest = PickSign(kSignRests, static_cast<int>(std::size(kSignRests)), random);
        path = PlaceSign(MarkMusicOutline(fonts.music, rest.character, rest.notationId, random), s * random.Uniform(rest.low, rest.high), slant,
                         x, stepY(middle));
        if (path.isEmpty())
            break;
        // The dot in a space, a little right of the rest.
        const double radius = s * random.Uniform(0.15, 0.25);
        const int space = 2 * random.Int(1, 2) + 1;
        path.addEllipse(QPointF(path.boundingRect().right() + s * random.Uniform(0.2, 0.5) + radius, stepY(space)), radius, radius);
        break;
    }
    case ESign::Clef: {
        const int pick = random.Int(0, static_cast<int>(std::size(kSignClefs)) - 1);
        const StaffMusicSign& clef = kSignClefs[pick];
        // The G clef's middle lies a little under the middle line, the F
        // clef's in the upper half, the C clef's on the middle line.
        const int step = pick == 0 ? 5 : pick == 1 ? 3 : kSignMiddleStep;
        if (!fonts.hands.empty()) {
            symbol.source = ESampleSource::Drawn;
            const QPainterPath outline = HandDrawnClef(kSignHandClefKinds[pick], PickHandStyle(fonts, random));
            path = PlaceSign(outline, s * random.Uniform(clef.low, clef.high), slant, x, stepY(step));
            break;
        }
        path = PlaceSign(MarkMusicOutline(fonts.music, clef.character, clef.notationId, random), s * random.Uniform(clef.low, clef.high), slant,
                     x, stepY(step));
        break;
    }
    case ESign::LetterC:
        path = PlaceSign(WordOutline(fonts.text, random.Chance(0.5) ? QStringLiteral("C") : QStringLiteral("c"), random.Chance(0.3), random),
                     s * random.Uniform(1.4, 2.4), slant, x, stepY(kSignMiddleStep));
        break;
    case ESign::KeySignature: {
        const bool sharps = random.Chance(0.5);
        const StaffMusicSign& accidental = kSignAccidentals[sharps ? 0 : 1];
        const int count = random.Int(2, 5);
        const double height = s * random.Uniform(accidental.low, accidental.high);
        double at = x;
        for (int index = 0; index < count; ++index) {
            const QPainterPath glyph = MarkMusicOutline(fonts.music, accidental.character, accidental.notationId, random);
            // A flat's body, not its middle, sits on the step.
            const int step = sharps ? kSignSharpSteps[index] : kSignFlatSteps[index] - 1;
            const QPainterPath placed = PlaceSign(glyph, height, slant, at, stepY(step));
            if (placed.isEmpty())
                break;
            path.addPath(placed);
            at = placed.boundingRect().right() + s * random.Uniform(0.1, 0.3);
        }
        break;
    }
    case ESign::Bracket:
        symbol.source = ESampleSource::Drawn;
        path = PlaceSign(SignBracketPath(s, random), s * random.Uniform(5.6, 6.4), 0.0, x, stepY(kSignMiddleStep));
        break;
    case ESign::Dot: {
        symbol.code = kSignDot;
        symbol.source = ESampleSource::Drawn;
        const double radius = s * random.Uniform(0.16, 0.3);
        path.addEllipse(QPointF(x + radius, stepY(random.Int(-2, 10))), radius * random.Uniform(0.9, 1.1), radius);
        break;
    }
    case ESign::Comma:
        path = PlaceSign(WordOutline(fonts.text, QStringLiteral(","), random.Chance(0.3), random), s * random.Uniform(0.5, 0.9), slant, x,
                         stepY(random.Int(-2, 10)));
        break;
    case ESign::LetterPiece: {
        // A corner or a stroke's end of a letter, as a break leaves it.
        const QString letters = QStringLiteral("aceghmnorsuvwxyz");
        const QPainterPath letter = PlaceSign(WordOutline(fonts.text, letters.mid(random.Int(0, letters.size() - 1), 1), random.Chance(0.3), random),
                                              s * random.Uniform(1.6, 2.4), slant, x, stepY(random.Int(0, 8)));
        if (letter.isEmpty())
            break;
        const QRectF bounds = letter.boundingRect();
        const double side = s * random.Uniform(0.4, 0.7);
        const QRectF window(random.Uniform(bounds.left(), std::max(bounds.left(), bounds.right() - side)),
                            random.Uniform(bounds.top(), std::max(bounds.top(), bounds.bottom() - side)), side, side);
        QPainterPath clip;
        clip.addRect(window);
        path = letter.intersected(clip);
        break;
    }
    case ESign::SmallHead: {
        const double width = s * random.Uniform(0.6, 0.85);
        path = DrawnHeadPath(x + width / 2.0, stepY(random.Int(-2, 10)), width, width * random.Uniform(0.65, 0.8), random.Uniform(10, 30),
                             random.Chance(0.2), random.Uniform(0.55, 0.7));
        symbol.source = ESampleSource::Drawn;
        break;
    }
    }
    width = path.isEmpty() ? s : path.boundingRect().width();
    if (!path.isEmpty())
        symbol.box = page.FillPath(path);
    if (!symbol.box.isEmpty()) {
        const int centre = (2 * symbol.box.left() + symbol.box.width() - 1) / 2;
        const int top = static_cast<int>(std::lround(staff.LineY(0, centre)));
        const int bottom = static_cast<int>(std::lround(staff.LineY(static_cast<int>(staff.lineYs.size()) - 1, centre)));
        symbol.related = QRect(QPoint(symbol.box.left(), top), QPoint(symbol.box.right(), bottom));
    }
    return symbol;
}

// A barline through the staff at x.
void DrawSignBarline(CTrainingPage& page, const TrainingStaff& staff, double x, CSampleRandom& random)
{
    QPainterPath line;
    line.moveTo(x, staff.LineY(0, x));
    line.lineTo(x, staff.LineY(static_cast<int>(staff.lineYs.size()) - 1, x));
    page.StrokePath(line, std::max(1.0, staff.spacing * random.Uniform(0.08, 0.16)));
}

// The staff's lines (top line to bottom line) at the middle column of the
// columns from left to right.
QRect StaffLinesAt(const TrainingStaff& staff, int left, int right)
{
    const int centre = (left + right) / 2;
    const int top = static_cast<int>(std::lround(staff.LineY(0, centre)));
    const int bottom = static_cast<int>(std::lround(staff.LineY(static_cast<int>(staff.lineYs.size()) - 1, centre)));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The truth code of a time-signature number: 171 + n for the numbers of
// the classes, other ink for the rest.
int TimeNumberCode(int number)
{
    return std::find(std::begin(kSignTimeNumbers), std::end(kSignTimeNumbers), number) != std::end(kSignTimeNumbers)
               ? kRejectTimeCode + number
               : kInkMark;
}

// A stack of two numbers between the top and middle line and the middle
// and bottom line at x; each number a symbol whose related box spans the
// stack's columns and the staff's lines. Answers the stack's width.
double DrawTimeStack(CTrainingPage& page, int staffIndex, int upper, int lower, const SignFonts& fonts, double x, CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    const double slant = random.Uniform(-0.04, 0.04);
    const QPainterPath outlines[2] = { TimeNumberOutline(upper, fonts.music, fonts.text, random), TimeNumberOutline(lower, fonts.music, fonts.text, random) };
    if (outlines[0].isEmpty() || outlines[1].isEmpty())
        return s;
    QPainterPath placed[2];
    double width = 0;
    for (int half = 0; half < 2; ++half) {
        const double y = staff.LineY(0, x + s) + (half == 0 ? 2 : 6) * s / 2.0;
        placed[half] = PlaceSign(outlines[half], s * random.Uniform(1.85, 2.1), slant, 0.0, y);
        width = std::max(width, placed[half].boundingRect().width());
    }
    QRect boxes[2];
    for (int half = 0; half < 2; ++half)
        boxes[half] = page.FillPath(placed[half].translated(x + (width - placed[half].boundingRect().width()) / 2.0, 0.0));
    if (boxes[0].isEmpty() || boxes[1].isEmpty())
        return width;
    const QRect stack = boxes[0] | boxes[1];
    const int numbers[2] = { upper, lower };
    for (int half = 0; half < 2; ++half) {
        TrainingSymbol symbol;
        symbol.code = TimeNumberCode(numbers[half]);
        symbol.box = boxes[half];
        symbol.related = StaffLinesAt(staff, stack.left(), stack.right());
        symbol.staff = staffIndex;
        symbol.source = ESampleSource::Font;
        page.AddSymbol(symbol);
    }
    return width;
}

// Other ink on the upper or the lower half of the staff where a time
// signature's number would stand: a letter, an accidental, a head.
double DrawTimeHalfOther(CTrainingPage& page, int staffIndex, const SignFonts& fonts, double x, CSampleRandom& random)
{
    const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
    const double s = staff.spacing;
    const double y = staff.LineY(0, x + s) + (random.Chance(0.5) ? 2 : 6) * s / 2.0;
    const double pick = random.Uniform(0.0, 1.0);
    QPainterPath path;
    if (pick < 0.5) {
        const QString letters = QStringLiteral("ABCDEFGHKLMNPRSTabcdefghkmnprstxz");
        path = PlaceSign(WordOutline(fonts.text, letters.mid(random.Int(0, letters.size() - 1), 1), random.Chance(0.2), random),
                         s * random.Uniform(1.4, 2.1), 0.0, x, y);
    } else if (pick < 0.8) {
        const StaffMusicSign& accidental = PickSign(kSignAccidentals, static_cast<int>(std::size(kSignAccidentals)), random);
        path = PlaceSign(MarkMusicOutline(fonts.music, accidental.character, accidental.notationId, random),
                         s * random.Uniform(accidental.low, accidental.high), 0.0, x, y);
    } else {
        const double width = s * random.Uniform(1.15, 1.45);
        path = DrawnHeadPath(x + width / 2.0, y, width, s * random.Uniform(0.85, 1.0), random.Uniform(10, 30), random.Chance(0.4),
                             random.Uniform(0.55, 0.8));
    }
    if (path.isEmpty())
        return s;
    TrainingSymbol symbol;
    symbol.code = kInkMark;
    symbol.box = page.FillPath(path);
    symbol.staff = staffIndex;
    symbol.source = pick < 0.8 ? ESampleSource::Font : ESampleSource::Drawn;
    if (symbol.box.isEmpty())
        return s;
    symbol.related = StaffLinesAt(staff, symbol.box.left(), symbol.box.right());
    page.AddSymbol(symbol);
    return symbol.box.width();
}

// Staves of time-signature numbers: stacks whose upper numbers take the
// classes in turn, lower numbers mostly 2, 4 and 8, now and then a number
// of no class (0, 1, 13, 16) or other ink on a half of the staff.
void FillTimeStaves(CTrainingPage& page, int staves, double spacing, double band, const SignFonts& fonts, CSampleRandom& random)
{
    constexpr int kOtherNumbers[] = { 0, 1, 13, 16 };
    constexpr int kLowerNumbers[] = { 2, 4, 8 };
    int turn = random.Int(0, static_cast<int>(std::size(kSignTimeNumbers)) - 1);
    auto other = [&] { return kOtherNumbers[random.Int(0, static_cast<int>(std::size(kOtherNumbers)) - 1)]; };
    for (int index = 0; index < staves; ++index) {
        const int staffIndex = AddRandomStaff(page, spacing * 4.0 + index * band, spacing, random);
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
        for (double x = staff.left + spacing * 2.0; x < staff.right - spacing * 8.0;) {
            double width = spacing;
            if (random.Chance(0.2)) {
                width = DrawTimeHalfOther(page, staffIndex, fonts, x, random);
            } else {
                const int upper = random.Chance(0.12) ? other() : kSignTimeNumbers[static_cast<std::size_t>(turn++) % std::size(kSignTimeNumbers)];
                const double pick = random.Uniform(0.0, 1.0);
                const int lower = pick < 0.1 ? other()
                                  : pick < 0.6 ? kLowerNumbers[random.Int(0, static_cast<int>(std::size(kLowerNumbers)) - 1)]
                                               : kSignTimeNumbers[static_cast<std::size_t>(random.Int(0, static_cast<int>(std::size(kSignTimeNumbers)) - 1))];
                width = DrawTimeStack(page, staffIndex, upper, lower, fonts, x, random);
            }
            x += width + spacing * random.Uniform(1.5, 3.0);
            if (random.Chance(0.3)) {
                DrawSignBarline(page, staff, x, random);
                x += spacing * random.Uniform(1.5, 3.0);
            }
        }
    }
}

} // namespace

CTrainingPage MakeStaffSignPage(const std::vector<const GlyphFont*>& musicFonts,
                                const std::vector<const GlyphFont*>& textFonts, const std::vector<int>& codes, int staves,
                                CSampleRandom& random, const std::vector<int>& hands)
{
    std::vector<ESign> classes;
    std::vector<ESign> others;
    bool timeNumbers = false;
    for (const int code : codes) {
        if (code > kRejectTimeCode && TimeNumberCode(code - kRejectTimeCode) == code)
            timeNumbers = true;
        if (code == kSignOneBarRepeat) {
            classes.push_back(ESign::OneBarRepeat);
            others.insert(others.end(), std::begin(kSignRepeatOthers), std::end(kSignRepeatOthers));
        } else if (code == kSignDot) {
            classes.push_back(ESign::Dot);
            others.insert(others.end(), std::begin(kSignDotOthers), std::end(kSignDotOthers));
        } else if (code == kSignCommonTime || code == kSignCutTime) {
            classes.push_back(code == kSignCommonTime ? ESign::CommonTime : ESign::CutTime);
            if (std::find(others.begin(), others.end(), kSignSemicircleOthers[0]) == others.end())
                others.insert(others.end(), std::begin(kSignSemicircleOthers), std::end(kSignSemicircleOthers));
        }
    }
    const double spacing = random.Uniform(kStaffMinSpacing, kStaffMaxSpacing);
    const double band = spacing * 11.0;
    CTrainingPage page(static_cast<int>(kSignPageWidth), static_cast<int>(band * staves + spacing * 2.0));
    const SignFonts fonts { musicFonts, textFonts, hands };
    if (timeNumbers) {
        FillTimeStaves(page, staves, spacing, band, fonts, random);
        return page;
    }
    if (classes.empty())
        return page;
    // The classes take turns with the other shapes: each class as often as
    // the other shapes together.
    const int turns = static_cast<int>(classes.size()) + (others.empty() ? 0 : 1);
    int turn = random.Int(0, turns - 1);
    for (int index = 0; index < staves; ++index) {
        const int staffIndex = AddRandomStaff(page, spacing * 4.0 + index * band, spacing, random);
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(staffIndex)];
        for (double x = staff.left + spacing * 2.0; x < staff.right - spacing * 8.0; ++turn) {
            const int which = turn % turns;
            const ESign sign = which < static_cast<int>(classes.size())
                                   ? classes[static_cast<std::size_t>(which)]
                                   : others[static_cast<std::size_t>(random.Int(0, static_cast<int>(others.size()) - 1))];
            double width = spacing;
            const TrainingSymbol symbol = DrawSign(page, staffIndex, sign, fonts, x, random, width);
            if (!symbol.box.isEmpty())
                page.AddSymbol(symbol);
            x += width + spacing * random.Uniform(1.5, 3.0);
            if (random.Chance(0.3)) {
                DrawSignBarline(page, staff, x, random);
                x += spacing * random.Uniform(1.5, 3.0);
            }
        }
    }
    return page;
}

} // namespace ov::samples
