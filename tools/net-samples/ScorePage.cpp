/*
 * Makes a labelled training page by drawing the same imported score twice: once as it prints, for
 * the page image, and once with a colour for each drawing call, for the truth. The coloured pixels
 * are gathered into ink per call, and that ink becomes the boxes of the symbols recorded on the
 * printed page. Both drawings must therefore have the same size and layout. Staff rows are
 * recorded before symbols, since each symbol refers to its staff by the index that recording
 * returned.
 */
#include "net-samples/ScorePage.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"
#include "net-samples/GeneratedScore.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/ScoreTruthContext.h"
#include "net-samples/TrainingPage.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace ov::samples {

namespace {

constexpr int kRepeatDot = 15;
constexpr std::size_t kFiveLines = 5;

// The call colour index of a pixel; -1 for a colour no call has (paper,
// black ink, the blend at an edge).
int ColourIndex(QRgb pixel)
{
    int index = 0;
    int scale = 1;
    for (const int channel : { qRed(pixel), qGreen(pixel), qBlue(pixel) }) {
        const int level = (channel - CScoreTruthContext::kColourFirst) / CScoreTruthContext::kColourStep;
        // The lower bound is tested by itself because integer division rounds towards zero and
        // would turn a channel just below the first level into level 0. A channel between two
        // steps is a blend and has no index.
        if (channel < CScoreTruthContext::kColourFirst || (channel - CScoreTruthContext::kColourFirst) % CScoreTruthContext::kColourStep != 0 || level >= CScoreTruthContext::kColourLevels)
            return -1;
        // The channels are digits of a number in base kColourLevels, red lowest: levels 2, 1, 0
        // give 2 + 1 * kColourLevels. The context must number its colours in the same order.
        index += level * scale;
        scale *= CScoreTruthContext::kColourLevels;
    }
    return index;
}

// Page 0 of the laid-out score drawn through the context as it prints.
QImage DrawFirstPage(CScore& score, CScoreTruthContext& dc, int dpi)
{
    PrepareScorePrinting(score, dc, dpi);
    const std::vector<CENFPage*>& pages = score.GetPages();
    if (pages.empty())
        return {};
    const CRect rect = dc.GetPageRectDevice(dc.FindPageIndex(pages.front()));
    if (rect.Width() < 1 || rect.Height() < 1)
        return {};
    QImage image(rect.Width(), rect.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The block ends the device context's life before the image is converted and read.
        CDC deviceContext(nullptr, new QPainter(&image));
        PrintScorePage(dc, deviceContext, *pages.front());
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// Ink found for one drawing call. Only one member is filled: points when the call is marked apart,
// box otherwise.
struct CallInk {
    QRect box;
    std::vector<QPoint> points; // for calls whose pieces are symbols apart
};

// The pieces (8-connected) of the points, each piece's box.
std::vector<QRect> Pieces(const std::vector<QPoint>& points)
{
    QRect all;
    for (const QPoint& point : points)
        all |= QRect(point, point);
    // Mask over the common bounding box: 0 for no ink, 1 for ink not yet reached, 2 for ink
    // already in a piece. With no points the box is 0 by 0 and the result is empty.
    std::vector<int> mask(static_cast<std::size_t>(all.width()) * all.height(), 0);
    auto at = [&](int x, int y) -> int& { return mask[static_cast<std::size_t>(y - all.top()) * all.width() + (x - all.left())]; };
    for (const QPoint& point : points)
        at(point.x(), point.y()) = 1;
    std::vector<QRect> pieces;
    std::vector<QPoint> stack;
    for (const QPoint& start : points) {
        if (at(start.x(), start.y()) != 1)
            continue;
        QRect box(start, start);
        at(start.x(), start.y()) = 2;
        stack.push_back(start);
        // An explicit stack replaces recursion, whose depth would grow with the size of the piece.
        // A point is marked 2 when pushed, not when popped, so it enters the stack once.
        while (!stack.empty()) {
            const QPoint point = stack.back();
            stack.pop_back();
            box |= QRect(point, point);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint next(point.x() + dx, point.y() + dy);
                    // The bounds test must come first, since the mask has no cells outside the
                    // bounding box.
                    if (all.contains(next) && at(next.x(), next.y()) == 1) {
                        at(next.x(), next.y()) = 2;
                        stack.push_back(next);
                    }
                }
            }
        }
        pieces.push_back(box);
    }
    return pieces;
}

// Each call's ink: the pixels of its colour inside its window that have a
// neighbour of the same colour (a lone pixel of that colour is the blend
// of another colour's edge).
std::vector<CallInk> CollectInk(const QImage& truth, const std::vector<CScoreTruthContext::Call>& calls)
{
    std::vector<CallInk> ink(calls.size());
    std::vector<std::vector<int>> byColour(CScoreTruthContext::kTruthColours);
    // Colours repeat after kTruthColours calls, so one colour can stand for several calls; the
    // window test below tells them apart.
    for (std::size_t index = 0; index < calls.size(); ++index)
        byColour[index % CScoreTruthContext::kTruthColours].push_back(static_cast<int>(index));
    for (int y = 0; y < truth.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(truth.constScanLine(y));
        const QRgb* above = y > 0 ? reinterpret_cast<const QRgb*>(truth.constScanLine(y - 1)) : nullptr;
        const QRgb* below = y + 1 < truth.height() ? reinterpret_cast<const QRgb*>(truth.constScanLine(y + 1)) : nullptr;
        for (int x = 0; x < truth.width(); ++x) {
            const QRgb pixel = row[x] & 0xFFFFFF;
            // Paper and black ink make up much of a page, so they are passed over before the
            // colour arithmetic. The mask above has removed the alpha byte, which would otherwise
            // spoil these comparisons.
            if (pixel == 0xFFFFFF || pixel == 0)
                continue;
            const int colour = ColourIndex(pixel);
            if (colour < 0)
                continue;
            const bool paired = (x > 0 && (row[x - 1] & 0xFFFFFF) == pixel) || (x + 1 < truth.width() && (row[x + 1] & 0xFFFFFF) == pixel)
                                || (above && (above[x] & 0xFFFFFF) == pixel) || (below && (below[x] & 0xFFFFFF) == pixel);
            if (!paired)
                continue;
            // The search does not stop at the first match: where windows of calls with the same
            // colour overlap, the pixel counts for each of them.
            for (const int index : byColour[static_cast<std::size_t>(colour)]) {
                const CScoreTruthContext::Call& call = calls[static_cast<std::size_t>(index)];
                if (!call.window.contains(x, y))
                    continue;
                CallInk& found = ink[static_cast<std::size_t>(index)];
                if (call.apart)
                    found.points.emplace_back(x, y);
                else
                    found.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// Whether a piece of a barline's ink is one of its repeat dots: no
// larger than a staff space either way, neither side under half the other.
bool IsRepeatDot(const QRect& piece, double spacing)
{
    // With a spacing of 20, a 10 x 9 piece passes, while a 3 x 20 stroke fails because twice its
    // width, 6, is less than 20. A spacing of 0, used for a call without a known row, lets no
    // piece through.
    return piece.width() <= spacing && piece.height() <= spacing && 2 * piece.width() >= piece.height()
           && 2 * piece.height() >= piece.width();
}

// A time signature's digits as its two numbers: the pieces above the
// middle line make the upper number, the others the lower; each number's
// related box spans the signature's columns and the staff's lines.
void AddTimeNumbers(CTrainingPage& page, TrainingSymbol symbol, const CScoreTruthContext::Call& call, const std::vector<QRect>& pieces,
                    const std::vector<double>& lineYs)
{
    // Needs five line ys from top to bottom; the caller checks the number. With lines at 100, 110,
    // 120, 130 and 140, a digit on rows 101 to 118 has its centre at 109.5, above 120, and joins
    // the upper number. Several digits, as in 12, unite into one box.
    const double middle = lineYs[kFiveLines / 2];
    QRect upper, lower;
    for (const QRect& piece : pieces)
        ((piece.top() + piece.bottom()) / 2.0 < middle ? upper : lower) |= piece;
    // Both numbers must have left ink, or neither is recorded.
    if (upper.isEmpty() || lower.isEmpty())
        return;
    const QRect all = upper | lower;
    symbol.related = QRect(QPoint(all.left(), static_cast<int>(std::lround(lineYs.front()))),
                           QPoint(all.right(), static_cast<int>(std::lround(lineYs.back()))));
    symbol.code = call.code;
    // The symbol is the function's own copy, so it is reused for the second number with staff,
    // source and related box unchanged.
    symbol.box = upper;
    page.AddSymbol(symbol);
    symbol.code = call.lowerCode;
    symbol.box = lower;
    page.AddSymbol(symbol);
}

// The first and last dark column of the staff's top line (the row of its
// y and the rows beside it, whichever reaches further).
void StaffExtent(const QImage& grey, int lineY, double& left, double& right)
{
    // These starting values mean that nothing was found; if no dark pixel turns up, the staff is
    // taken to span the whole image width.
    int first = grey.width();
    int last = -1;
    for (int y = std::max(0, lineY - 1); y <= std::min(grey.height() - 1, lineY + 1); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    left = last >= 0 ? first : 0;
    right = last >= 0 ? last : grey.width() - 1;
}

} // namespace

CTrainingPage MakeScorePageFromXml(const QByteArray& musicXml, int dpi, QString* error)
{
    // Every failure gives a 1 x 1 page without symbols, so callers can tell it by the missing
    // symbols or by the reason.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return CTrainingPage(1, 1);
    };
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/ov-net-score-XXXXXX.xml"));
    // The importer opens the file by name, so the text must be flushed to disk first. The
    // temporary file is removed when this function returns.
    if (!file.open() || file.write(musicXml) != musicXml.size() || !file.flush())
        return fail("cannot write the generated score: " + file.errorString());
    CHeadlessScoreDocument document;
    CScore score;
    CString reason;
    if (!ImportMusicXml(score, document, CString(file.fileName()), &reason))
        return fail("the generated score was not imported: " + reason.ToQString());

    CScoreTruthContext printing(&score.GetTextStyles());
    const QImage printed = DrawFirstPage(score, printing, dpi);
    CScoreTruthContext truth(&score.GetTextStyles());
    truth.SetTruthColours(true);
    const QImage coloured = DrawFirstPage(score, truth, dpi);
    // Boxes measured in the coloured drawing are used as they are on the printed one, which holds
    // only if the two sizes agree.
    if (printed.isNull() || coloured.size() != printed.size())
        return fail("the generated score has no page to draw");

    CTrainingPage page(printed.width(), printed.height());
    page.Image() = printed.convertToFormat(QImage::Format_Grayscale8);
    std::map<int, int> staffOfRow;
    for (const auto& [row, lines] : truth.Rows()) {
        TrainingStaff staff;
        // The line's y is cut to a whole row; the function also looks one row above and below, so
        // 120.7 is searched on rows 119 to 121.
        StaffExtent(page.Image(), static_cast<int>(lines.lineYs.front()), staff.left, staff.right);
        staff.spacing = lines.spacing;
        // The thickness is estimated, not measured: a tenth of the spacing but at least one pixel,
        // so 25 gives 2.5 and 8 gives 1.
        staff.thickness = std::max(1.0, lines.spacing / 10.0);
        staff.lineYs = lines.lineYs;
        staffOfRow[row] = page.RecordStaff(staff);
    }
    const std::vector<CScoreTruthContext::Call>& calls = truth.Calls();
    // The ink runs parallel to the calls, so an index into one, including a call's partner, serves
    // for the other.
    const std::vector<CallInk> ink = CollectInk(coloured, calls);
    for (std::size_t index = 0; index < calls.size(); ++index) {
        const CScoreTruthContext::Call& call = calls[index];
        TrainingSymbol symbol;
        if (call.partner >= 0)
            symbol.related = ink[static_cast<std::size_t>(call.partner)].box;
        symbol.code = call.code;
        symbol.freeEnd = call.freeEnd;
        symbol.source = ESampleSource::Rendered;
        const auto staff = staffOfRow.find(call.row);
        // A call whose row was not recorded gets staff -1.
        symbol.staff = staff != staffOfRow.end() ? staff->second : -1;
        const std::vector<QRect> boxes = call.apart ? Pieces(ink[index].points) : std::vector<QRect> { ink[index].box };
        const auto row = truth.Rows().find(call.row);
        const double spacing = row != truth.Rows().end() ? row->second.spacing : 0.0;
        // A second code marks a time signature, which yields two symbols instead of one per box.
        // It is recorded only on a five-line staff, whose middle line divides the numbers.
        if (call.lowerCode != 0) {
            if (row != truth.Rows().end() && row->second.lineYs.size() == kFiveLines)
                AddTimeNumbers(page, symbol, call, boxes, row->second.lineYs);
            continue;
        }
        for (const QRect& box : boxes) {
            // A call that left no ink of its own colour gives no symbol.
            if (box.isEmpty())
                continue;
            symbol.box = box;
            // A barline call can also draw repeat dots; each dot-shaped piece gets the dot's class
            // and the other pieces keep the barline's. The code is set anew for every box, so a
            // dot does not affect the next piece.
            symbol.code = call.code == kInkBarline && IsRepeatDot(box, spacing) ? kRepeatDot : call.code;
            page.AddSymbol(symbol);
        }
    }
    return page;
}

CTrainingPage MakeScorePage(CSampleRandom& random, QString* error, const ScoreExtras& extras)
{
    // The resolution is drawn in a statement of its own, before the score, because the order in
    // which arguments are evaluated is not fixed. Swapping the two draws would change the page
    // that a given seed produces.
    const int dpi = random.Int(kScorePageMinDpi, kScorePageMaxDpi);
    return MakeScorePageFromXml(GenerateScoreXml(random, extras), dpi, error);
}

} // namespace ov::samples
