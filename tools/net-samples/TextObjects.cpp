#include "net-samples/TextObjects.h"

#include "Recognition/networks/TarvixCImg.h"
#include "Recognition/networks/VerScanner.h"
#include "net-samples/DegradePage.h"
#include "net-samples/SampleFraming.h"
#include "net-samples/TextLinePage.h"
#include "net-samples/TrainingPage.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace ov::samples {

namespace {

// How far from a pixel its owner is sought: degradation moves ink by the
// warp and blur.
constexpr int kOwnerReachClean = 1;
constexpr int kOwnerReachDegraded = 2;
// Shares of an object's pixels: a glyph holding this much of an object is a
// member of it; another glyph may hold up to the trace share and ink of no
// glyph (specks) up to the speck share of an object that is one glyph's.
constexpr double kMemberShare = 0.15;
constexpr double kTraceShare = 0.03;
constexpr double kSpeckShare = 0.10;
// A glyph worn into more pieces than this gives no pieces of no class (the
// pieces of shattered print are strokes of every kind), and a piece of no
// class holds at least this share of its glyph's pixels.
constexpr std::size_t kMostPieces = 3;
constexpr double kLeastPieceShare = 0.15;
// A dot of i, j, !, ?, : or ; is at most this share of its glyph's height.
constexpr double kDotHeightShare = 0.45;
// A piece at most this many pixels wide and high is a speck that, fitted to
// the network's square, is the full stop of small print (and, a pixel
// taller, its comma): it is not trained away from them, as the recogniser's
// merge rules join a piece read as a full stop back into its letter.
constexpr int kSpeckSide = 3;
// A piece this many times longer than wide is a bar, which the recogniser's
// merge rules expect to read as l, I, 1 or | and join into n, u, h, m or D:
// it is not trained away from those.
constexpr double kBarAspect = 2.5;

// A glyph of a degraded page whose objects keep less than this share of the
// width or height of its drawn box, moved as the degradation moved the
// page, and more than this many pixels less, has lost a part of itself (a
// bracket its hooks, a letter a stroke): the erosion takes at most a pixel
// off each side, and what is left no longer shows the glyph's class.
constexpr double kWornSideShare = 0.6;
constexpr int kWornSideLoss = 2;

// Class codes of characters that print draws in pieces.
constexpr int kExclamation = 2;
constexpr int kQuote = 3;
constexpr int kPercent = 6;
constexpr int kComma = 13;
constexpr int kHyphen = 14;
constexpr int kFullStop = 15;
constexpr int kColon = 27;
constexpr int kSemicolon = 28;
constexpr int kEquals = 30;
constexpr int kQuestion = 32;
constexpr int kSmallI = 74;
constexpr int kSmallJ = 75;

struct ObjectTally {
    QRect box;
    int pixels = 0;
    int unowned = 0;
    std::map<int, int> owners; // symbol index -> pixels
};

bool DrawnInPieces(int code)
{
    return code == kExclamation || code == kQuote || code == kPercent || code == kColon || code == kSemicolon || code == kEquals
           || code == kQuestion || code == kSmallI || code == kSmallJ;
}

bool IsSpeck(const QRect& piece)
{
    return piece.width() <= kSpeckSide && piece.height() <= kSpeckSide;
}

bool IsBar(const QRect& piece)
{
    return piece.height() >= kBarAspect * piece.width() || piece.width() >= kBarAspect * piece.height();
}

bool LostSide(int left, int drawn)
{
    return left < kWornSideShare * drawn && left < drawn - kWornSideLoss;
}

bool WornAway(const QRect& left, const QRect& drawn)
{
    return LostSide(left.width(), drawn.width()) || LostSide(left.height(), drawn.height());
}

// Glyphs that print draws in pieces are drawn in two (the percent sign in
// three, whose pieces are not asked about); a glyph in more pieces was cut
// by a gap or worn apart, and its pieces are pieces of strokes, not the
// dot or tail that the recogniser composes it from.
constexpr std::size_t kNaturalPieces = 2;

// The class of a piece of a glyph drawn in pieces, `other` being the
// glyph's other piece; kNoLabel when the recogniser does not ask about it
// alone. Where the dot lies is the glyph's: above the stem of i and j and
// the tail of ;, below the stroke of ! and ?. A semicolon's tail is its
// comma, however round (fitted to the network's square a short tail is as
// wide as high).
int PieceLabel(int code, const QRect& piece, const QRect& other, int glyphHeight)
{
    const bool dotLike = piece.width() * 2 >= piece.height() && piece.height() * 2 >= piece.width()
                         && piece.height() <= kDotHeightShare * glyphHeight;
    const bool upper = piece.bottom() < other.top();
    const bool lower = other.bottom() < piece.top();
    switch (code) {
    case kSmallI:
    case kSmallJ:
        return upper && dotLike ? kFullStop : kNoLabel;
    case kExclamation:
    case kQuestion:
        return lower && dotLike ? kFullStop : kNoLabel;
    case kColon:
        return (upper || lower) && dotLike ? kFullStop : kNoLabel;
    case kSemicolon:
        if (upper)
            return dotLike ? kFullStop : kNoLabel;
        return lower && !IsBar(piece) ? kComma : kNoLabel;
    case kQuote:
        // A straight stroke fitted to the network's square is the bar of l,
        // I, 1 and |; only a shaped one (a wedge, a tear) looks like the
        // comma that the recogniser composes the quote from.
        return IsBar(piece) ? kNoLabel : kComma;
    case kEquals:
        return piece.width() >= piece.height() ? kHyphen : kNoLabel;
    default:
        return kNoLabel;
    }
}

class OwnerFinder {
public:
    OwnerFinder(const QImage& owners, const PageDegradation* degradation)
        : m_owners(owners), m_mapped(degradation != nullptr), m_reach(degradation ? kOwnerReachDegraded : kOwnerReachClean)
    {
        if (degradation)
            m_back = degradation->transform.inverted();
    }

    // The symbol index owning the pixel; -1 for none.
    int At(int x, int y) const
    {
        int ox = x, oy = y;
        if (m_mapped) {
            const QPointF p = m_back.map(QPointF(x + 0.5, y + 0.5));
            ox = static_cast<int>(std::floor(p.x()));
            oy = static_cast<int>(std::floor(p.y()));
        }
        for (int r = 0; r <= m_reach; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r)
                        continue;
                    const int qx = ox + dx, qy = oy + dy;
                    if (qx < 0 || qy < 0 || qx >= m_owners.width() || qy >= m_owners.height())
                        continue;
                    const int owner = OwnerAt(m_owners, qx, qy);
                    if (owner > 0)
                        return owner - 1;
                }
        return -1;
    }

private:
    const QImage& m_owners;
    bool m_mapped;
    int m_reach;
    QTransform m_back;
};

std::vector<ObjectTally> TallyObjects(const QImage& grey, const OwnerFinder& finder)
{
    auto image = std::make_shared<tarvix::Image>(static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()), 1, 1);
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), image->data(0, static_cast<unsigned>(y)));
    tarvix::VerScanner scanner(image, tarvix::Rect {});
    scanner.Run();
    std::vector<ObjectTally> tallies;
    for (const std::shared_ptr<tarvix::VerObject>& object : scanner.Objects()) {
        ObjectTally tally;
        const tarvix::Rect box = object->GetBoundingBox();
        tally.box = QRect(box.x, box.y, box.width, box.height);
        for (const auto& [column, runs] : object->Columns())
            for (const tarvix::VerRun& run : runs)
                for (int y = run.top; y <= run.bottom; ++y) {
                    ++tally.pixels;
                    const int owner = finder.At(column, y);
                    if (owner < 0)
                        ++tally.unowned;
                    else
                        ++tally.owners[owner];
                }
        tallies.push_back(tally);
    }
    return tallies;
}

// Whether the object is the glyph's alone.
bool PureFor(const ObjectTally& tally, int glyph)
{
    const auto found = tally.owners.find(glyph);
    if (found == tally.owners.end())
        return false;
    const int others = tally.pixels - tally.unowned - found->second;
    return others <= kTraceShare * tally.pixels && tally.unowned <= kSpeckShare * tally.pixels;
}

} // namespace

void LabelTextObjects(CTrainingPage& page, const QImage& owners, const PageDegradation* degradation)
{
    const std::vector<TrainingSymbol> glyphs = page.Symbols();
    const OwnerFinder finder(owners, degradation);
    const std::vector<ObjectTally> tallies = TallyObjects(page.Image(), finder);

    // Each glyph's objects; a glyph with a real share of an object that is
    // not its own alone is spoilt.
    std::vector<std::vector<std::size_t>> objectsOf(glyphs.size());
    std::vector<bool> spoilt(glyphs.size(), false);
    std::vector<TrainingSymbol> labelled;
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        const ObjectTally& tally = tallies[i];
        int members = 0;
        for (const auto& [glyph, count] : tally.owners) {
            if (count >= kMemberShare * tally.pixels)
                ++members;
            const bool real = count >= std::max(3.0, kTraceShare * tally.pixels);
            if (PureFor(tally, glyph))
                objectsOf[static_cast<std::size_t>(glyph)].push_back(i);
            else if (real)
                spoilt[static_cast<std::size_t>(glyph)] = true;
        }
        if (members >= 2) {
            TrainingSymbol touching;
            touching.code = kNoClassCode;
            touching.box = tally.box;
            touching.source = ESampleSource::Negative;
            labelled.push_back(touching);
        }
    }

    std::vector<TrainingSymbol> result;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const std::vector<std::size_t>& objects = objectsOf[g];
        if (spoilt[g] || objects.empty())
            continue;
        TrainingSymbol whole = glyphs[g];
        whole.box = QRect();
        for (std::size_t object : objects)
            whole.box = whole.box.united(tallies[object].box);
        if (degradation && WornAway(whole.box, degradation->ApplyToBox(glyphs[g].box)))
            continue;
        result.push_back(whole);
        if (objects.size() < 2)
            continue;
        int glyphPixels = 0;
        for (std::size_t object : objects)
            glyphPixels += tallies[object].pixels;
        for (std::size_t object : objects) {
            const ObjectTally& tally = tallies[object];
            TrainingSymbol piece = glyphs[g];
            piece.box = tally.box;
            if (DrawnInPieces(whole.code)) {
                const QRect& other = tallies[objects[objects[0] == object ? 1 : 0]].box;
                piece.code = objects.size() == kNaturalPieces ? PieceLabel(whole.code, tally.box, other, whole.box.height()) : kNoLabel;
            } else {
                piece.code = objects.size() <= kMostPieces && tally.pixels >= kLeastPieceShare * glyphPixels && !IsBar(tally.box)
                                     && !IsSpeck(tally.box)
                             ? kNoClassCode
                             : kNoLabel;
                piece.source = ESampleSource::Negative;
            }
            if (piece.code != kNoLabel)
                result.push_back(piece);
        }
    }
    result.insert(result.end(), labelled.begin(), labelled.end());
    page.Symbols() = result;
}

} // namespace ov::samples
