/*
 * Looks for beam ink at the two ends of one stem and turns what it finds into beam-line records.
 * FindBeams asks FindAtEnd for each end, which per thickness takes a level seed, tilts it, cuts a
 * piece from either side, follows the pieces outward, joins their far ends and tests the ink
 * beyond the result. Measuring goes through Density and CountAlong, which share the staff's
 * profile buffer and two column windows made on demand. A score of -1 marks a band that was not
 * found or not measured.
 */
#include "Recognition/classification/StemEndBeamFinder.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/beams/BeamLine.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ov {

namespace {

// n / d rounded half away from zero; d > 0.
int RoundedQuotient(long long n, long long d)
{
    // Integer division truncates toward zero, so half the divisor is added with the sign of n: -3
    // / 2 becomes (-6 - 2) / 4 = -2.
    const long long sign = n < 0 ? -1 : (n > 0 ? 1 : 0);
    return static_cast<int>((2 * n + sign * d) / (2 * d));
}

// tan of 0, 2, 4 .. 38 degrees as the search stores them.
constexpr std::array<float, 20> kSlopes = {0.0f,    0.0349f, 0.0699f, 0.1051f,   0.1405f,   0.1763f,  0.2126f,
                                           0.2493f, 0.2867f, 0.3249f, 0.364f,    0.404f,    0.4452f,  0.4877f,
                                           0.5317f, 0.57735f, 0.624869f, 0.6745085f, 0.7265425f, 0.781285f};

// The densities a beam holds and an outer band may hold, per mille.
constexpr int kBeamInk = 800;
constexpr int kOuterInkLimit = 400;

TScoredBand Band(int leftX, int leftY, int rightX, int rightY, int thickness, int score = -1)
{
    return {CSlantBand(leftX, leftY, rightX, rightY, thickness), score};
}

// The band with its left end moved to column x along its line.
CSlantBand WithLeft(const CSlantBand& band, int x)
{
    return CSlantBand(x, CStemEndBeamFinder::YAt(band, x), band.GetRightX(), band.GetRightY(), band.GetThickness());
}

CSlantBand WithRight(const CSlantBand& band, int x)
{
    return CSlantBand(band.GetLeftX(), band.GetLeftY(), x, CStemEndBeamFinder::YAt(band, x), band.GetThickness());
}

} // namespace

CStemEndBeamFinder::CStemEndBeamFinder(const CLocStem& stem, CLocPage* page, CLocStaveParams& params)
    : m_stem(stem)
    , m_pPage(page)
    , m_params(params)
    , m_pRle(page != nullptr ? page->GetRlePage() : nullptr)
    , m_space(params.Spacing())
{
}

// Columns outside the band are allowed and lie on the extended line; ExtendPiece depends on this
// for its next position. A band from (10, 50) to (20, 55) gives 58 at column 25.
int CStemEndBeamFinder::YAt(const CSlantBand& band, int x)
{
    const int left = band.GetLeftX();
    const int right = band.GetRightX();
    if (right == left)
        return band.GetLeftY();
    const long long rise = band.GetRightY() - band.GetLeftY();
    // Reversed ends negate both numerator and divisor, because RoundedQuotient needs a positive
    // divisor.
    if (right < left)
        return band.GetLeftY() + RoundedQuotient(-rise * (x - left), left - right);
    return band.GetLeftY() + RoundedQuotient(rise * (x - left), right - left);
}

// The caller must have checked m_pRle, as CountAlong does. The window stays for the finder's
// lifetime, so the trials at one end share its column sums.
CRleColumnWindow& CStemEndBeamFinder::Window(int end) const
{
    std::unique_ptr<CRleColumnWindow>& window = m_windows[end];
    if (window == nullptr) {
        // The trials of an end reach two spaces along either side of the
        // stem and their slopes and thicknesses about two and a half up and
        // down from the end's row.
        const CBox stem = RectToBox(m_stem.stemRect);
        const int reach = 3 * m_space;
        const int row = end == 0 ? stem.y : stem.y + stem.height;
        window = std::make_unique<CRleColumnWindow>(
            m_pRle, CBox{stem.x - reach, row - reach, stem.width + 2 * reach, 2 * reach});
    }
    return *window;
}

int CStemEndBeamFinder::CountAlong(const CSlantBand& band) const
{
    if (m_pRle == nullptr)
        return 0;
    TLineBand line;
    line.x0 = band.GetLeftX();
    line.y0 = band.GetLeftY();
    line.x1 = band.GetRightX();
    line.y1 = band.GetRightY();
    line.thickness = band.GetThickness();
    // The per-column counts go to the buffer, one entry a column: a band
    // longer than the page is wide is not counted.
    if (line.x1 - line.x0 + 1 > m_pPage->GetPageWidth())
        return 0;
    std::int16_t* buffer = m_params.GetWorkBuffer(kStaveWorkBufferProfile);
    for (int end = 0; end < 2; ++end) {
        CRleColumnWindow& window = Window(end);
        if (window.Holds(line))
            return std::max(0, window.CountAlongLine(line, buffer));
    }
    return std::max(0, m_pRle->CountBlackAlongLine(line, buffer));
}

// Thickness is counted per column, so the area is columns times thickness whatever the slope: 84
// ink pixels in a band 20 wide and 5 thick give 840.
int CStemEndBeamFinder::Density(const CSlantBand& band) const
{
    const long long area = static_cast<long long>(band.GetRightX() - band.GetLeftX() + 1) * band.GetThickness();
    if (area <= 0)
        return 0;
    return static_cast<int>(CountAlong(band) * 1000LL / area);
}

// The bounding box is tested, so a sloped band with one corner off the page is refused as a whole.
// This also stops the walk in ExtendPiece at the page's edge.
bool CStemEndBeamFinder::IsMeasurable(const CSlantBand& band) const
{
    if (m_pPage == nullptr)
        return false;
    const CBox box = band.GetBoundingRect();
    return box.width > 0 && box.height > 0 && box.x >= 0 && box.y >= 0
        && box.x + box.width <= m_pPage->GetPageWidth() && box.y + box.height <= m_pPage->GetPageHeight();
}

// The ends are a third of a space, raised to the least beam run, and two thirds of a space; the
// other two are spread evenly between them. A space of 20 with a least run of 4 gives 6, 8, 11 and
// 13.
void CStemEndBeamFinder::GetThicknesses(int thickness[4]) const
{
    const int least = m_params.GetMinBeamRun();
    const int t0 = std::max(least, m_space / 3);
    const int t3 = (4 * m_space + 3) / 6;
    thickness[0] = t0;
    thickness[1] = t0 + (2 * (t3 - t0) + 3) / 6;
    thickness[2] = t0 + (4 * (t3 - t0) + 3) / 6;
    thickness[3] = t3;
}

void CStemEndBeamFinder::FindBeams(CLocBeamLine& top, CLocBeamLine& bottom)
{
    top.Clear();
    bottom.Clear();
    // Without a page, a stem or a staff space there is nothing to search.
    if (m_pRle == nullptr || m_stem.stemRect.IsRectEmpty() || m_space <= 0)
        return;
    const TScoredBand found[2] = {FindAtEnd(0), FindAtEnd(1)};
    CLocBeamLine* records[2] = {&top, &bottom};
    for (int end = 0; end < 2; ++end) {
        if (found[end].score >= 0)
            *records[end] = CLocBeamLine::FromBand(found[end].band, m_pPage);
    }
    // One stem keeps a beam at one end only. Lengths count columns, so 60 against 60 drops the top
    // record while 61 at the top drops the bottom one.
    if (top.valid != 0 && bottom.valid != 0) {
        if (bottom.x2 - bottom.x1 + 1 >= top.x2 - top.x1 + 1)
            top.Clear();
        else
            bottom.Clear();
    }
}

TScoredBand CStemEndBeamFinder::FindAtEnd(int end) const
{
    struct SCandidate {
        TScoredBand band;
        int outer = -1;
    };
    std::vector<SCandidate> candidates;
    const int least = m_params.GetMinBeamRun();
    int thicknesses[4];
    GetThicknesses(thicknesses);
    for (int t : thicknesses) {
        // When the least beam run exceeds two thirds of a space, the later thicknesses fall below
        // it and are raised again here.
        const TScoredBand seed = FindSeedPiece(std::max(t, least), end);
        if (seed.score < 0)
            continue;
        const TScoredBand fitted = FitSlope(seed, end);
        if (Density(fitted.band) < kBeamInk)
            continue;
        // The pieces walk away from each other. Only the far end of each result enters the join,
        // so the joined slope comes from those two points and not from the fitted slope.
        const TScoredBand left = ExtendPiece(EndPiece(fitted, -1), end, -1);
        const TScoredBand right = ExtendPiece(EndPiece(fitted, +1), end, +1);
        TScoredBand joined = Band(left.band.GetLeftX(), left.band.GetLeftY(), right.band.GetRightX(),
                                  right.band.GetRightY(), (left.Thickness() + right.Thickness()) / 2);
        if (joined.Right() - joined.Left() + 1 < 2 * m_space)
            continue;
        int outer = -1;
        if (CheckOuterBand(joined, end, outer))
            candidates.push_back({joined, outer});
    }
    if (candidates.empty())
        return TScoredBand();
    SCandidate chosen = candidates.front();
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const SCandidate& p = candidates[i];
        bool take = false;
        if (p.outer > kOuterInkLimit)
            take = false;
        else if (chosen.outer > kOuterInkLimit)
            take = true;
        else {
            // A density lead of more than 100 per mille decides at once. Within it a later
            // candidate wins when over a space longer, or when thicker and at most a space
            // shorter: with a space of 20, 60 columns of thickness 6 at 850 give way to 50 columns
            // of thickness 8 at 800. The rule is not transitive, so the order of the candidates
            // affects the result.
            const int dd = chosen.band.score - p.band.score;
            if (dd < -100)
                take = true;
            else if (dd > 100)
                take = false;
            else {
                const int g = (chosen.band.Right() - chosen.band.Left()) - (p.band.Right() - p.band.Left());
                take = g < -m_space || (g <= m_space && chosen.band.Thickness() < p.band.Thickness());
            }
        }
        if (take)
            chosen = p;
    }
    return chosen.band;
}

TScoredBand CStemEndBeamFinder::FindSeedPiece(int t, int end) const
{
    const CBox stem = RectToBox(m_stem.stemRect);
    const int third = m_space / 3;
    // The rows run from a third of a space outside the stem's end to a third inside it: for a top
    // at 100 and a space of 20, 94 to 104 in steps of 2.
    const int firstRow = end == 0 ? stem.y - third : stem.y + stem.height - t - third - 2;
    const int lastRow = end == 0 ? stem.y + third - 1 : stem.y + stem.height - t + third - 1;
    TScoredBand best;
    for (int left : {stem.x + stem.width - m_space, stem.x}) {
        for (int row = firstRow; row <= lastRow; row += 2) {
            const CSlantBand band(left, row, left + m_space - 1, row, t);
            if (!IsMeasurable(band))
                continue;
            const int d = Density(band);
            if (d >= kBeamInk && d > best.score)
                best = {band, d};
        }
    }
    if (best.score < 0)
        return best;
    // Density alone does not admit a seed: its box must also hold 1.6 times m_lineInk, 160 pixels
    // when that is 100. A reference of 0 gives no seed and would otherwise be a divisor.
    const int reference = m_params.m_lineInk;
    if (reference == 0)
        return TScoredBand();
    const long long ink = m_pRle->CountBlackInRect(best.band.GetBoundingRect(),
                                                    m_params.GetWorkBuffer(kStaveWorkBufferProfile));
    if (ink * 1000 / reference < 1600)
        return TScoredBand();
    return best;
}

// Trials are anchored at the seed's end by the stem and reach twice its length outward, which
// gives small slopes distinct rises. The winner is cut back to the seed's columns and measured
// again, since the long trial's density does not describe the remaining half.
TScoredBand CStemEndBeamFinder::FitSlope(const TScoredBand& seed, int end) const
{
    if (seed.Right() - seed.Left() <= 0)
        return seed;
    const int t = seed.Thickness();
    const int d = (2 * m_space + 3) / 6;
    const int firstRow = end == 0 ? m_stem.stemRect.top : m_stem.stemRect.bottom - t - d;
    const int lastRow = end == 0 ? m_stem.stemRect.top + d : m_stem.stemRect.bottom - t;
    const int length = 2 * (seed.Right() - seed.Left()) + 2;
    const CBox box = seed.band.GetBoundingRect();
    const bool leftOfStem = 2 * (box.x + box.width / 2) < m_stem.stemRect.left + m_stem.stemRect.right;
    TScoredBand best;
    // Neighbouring slopes of a short band round to one rise: each band is
    // measured once (a later equal density would not replace it).
    std::vector<int> rises;
    for (int row = firstRow; row <= lastRow; row += 2) {
        rises.clear();
        for (float slope : kSlopes) {
            for (int sign : {-1, 1}) {
                // A positive v drops to the right on either side of the stem: the left trial
                // subtracts it at its far end, the right trial adds it. A length of 40 at slope
                // 0.1763 gives 7.05, so a rise of 7.
                const int v = static_cast<int>(float(sign) * float(length) * slope + 0.5f);
                if (std::find(rises.begin(), rises.end(), v) != rises.end())
                    continue;
                rises.push_back(v);
                const CSlantBand trial = leftOfStem
                    ? CSlantBand(seed.Right() - length + 1, row - v, seed.Right(), row, t)
                    : CSlantBand(seed.Left(), row, seed.Left() + length - 1, row + v, t);
                if (!IsMeasurable(trial))
                    continue;
                const int density = Density(trial);
                if (density > best.score)
                    best = {trial, density};
            }
        }
    }
    if (best.score < 0)
        return seed;
    const CSlantBand cut = leftOfStem ? WithLeft(best.band, seed.Left()) : WithRight(best.band, seed.Right());
    if (!IsMeasurable(cut))
        return seed;
    return {cut, Density(cut)};
}

// For a space of 20 the piece has 13 columns: a band over 100 to 119 yields 100 to 112 or 107 to
// 119. The inner end's row is read off the band's line to keep its slope.
TScoredBand CStemEndBeamFinder::EndPiece(const TScoredBand& band, int side) const
{
    const int p = (4 * m_space + 3) / 6;
    if (p <= 0 || band.Thickness() <= 0 || band.Right() < band.Left())
        return TScoredBand();
    CSlantBand piece;
    if (side > 0) {
        const int x = band.Right() - p + 1;
        piece = CSlantBand(x, YAt(band.band, x), band.Right(), band.band.GetRightY(), band.Thickness());
    } else {
        const int x = band.Left() + p - 1;
        piece = CSlantBand(band.Left(), band.band.GetLeftY(), x, YAt(band.band, x), band.Thickness());
    }
    return {piece, Density(piece)};
}

// After a successful walk the result may cover only the last stretch, not the starting piece, so a
// caller can rely on its outer end and thickness but not on its inner end.
TScoredBand CStemEndBeamFinder::ExtendPiece(const TScoredBand& piece, int end, int direction) const
{
    if (piece.score < kBeamInk)
        return piece;
    const int margin = std::max(1, (m_space + 5) / 10);
    // Half the columns, rounded up: a piece of 13 moves by 7, so neighbouring positions share 6
    // columns.
    const int step = direction * ((piece.Right() - piece.Left() + 2) / 2);
    const int t = piece.Thickness();
    TScoredBand current = piece;
    TScoredBand final;
    bool stepped = false;
    for (;;) {
        const int left = current.Left() + step;
        const int right = current.Right() + step;
        const int rise = current.band.GetRightY() - current.band.GetLeftY();
        const int y0 = YAt(current.band, left);
        TScoredBand best{current.band, 0};
        for (int dy = -margin; dy <= margin; ++dy) {
            const CSlantBand trial(left, y0 + dy, right, y0 + dy + rise, t);
            if (!IsMeasurable(trial))
                continue;
            const int density = Density(trial);
            bool better = density > best.score + 10;
            // Densities within 10 per mille count as equal, and the trial lying further out wins:
            // the higher one at the top end, the lower one at the bottom end.
            if (!better && density >= best.score - 10) {
                better = end == 0 ? trial.GetTopY() < best.band.GetTopY()
                                  : trial.GetBottomY() + t > best.band.GetBottomY() + best.Thickness();
            }
            if (better)
                best = {trial, density};
        }
        // The walk goes on while a position holds beam ink. It ends at the page's edge at the
        // latest, where no trial is measurable and the score stays 0.
        if (best.score >= kBeamInk) {
            current = best;
            stepped = true;
            continue;
        }
        // A weaker last position may still contain the beam's end, so it is joined to the last
        // good one and the trimming below finds the column.
        if (best.score >= 1) {
            final = direction < 0 ? Band(best.Left(), best.band.GetLeftY(), current.Right(),
                                         current.band.GetRightY(), t)
                                  : Band(current.Left(), current.band.GetLeftY(), best.Right(),
                                         best.band.GetRightY(), t);
        } else {
            final = current;
        }
        break;
    }
    if (!stepped)
        return piece;
    const int columns = piece.Right() - piece.Left() + 1;
    if (columns < 3)
        return current;
    // The reference is the mean ink of the three-column windows along the starting piece, 11 of
    // them for 13 columns, so the trimming compares the beam with its own ink and not with a full
    // band.
    long long sum = 0;
    for (int i = 0; i <= columns - 3; ++i) {
        const int x = piece.Left() + i;
        sum += CountAlong(CSlantBand(x, YAt(piece.band, x), x + 2, YAt(piece.band, x + 2), t));
    }
    const long long reference = sum / (columns - 2);
    if (reference == 0)
        return current;
    const CSlantBand& f = final.band;
    // The scan starts near the middle of the final span and moves outward until a window holds
    // under 80 per cent of the reference. For a span of 100 to 130 going right it starts at 114; a
    // drop at 120 puts the new end at 121, the window's middle column.
    int g = f.GetLeftX() + (f.GetRightX() - f.GetLeftX()) / 2 - 1;
    const int stop = direction > 0 ? f.GetRightX() - 2 : f.GetLeftX();
    while (direction > 0 ? g < stop : g > stop) {
        const CSlantBand window(g, YAt(f, g), g + 2, YAt(f, g + 2), t);
        if (CountAlong(window) * 1000LL / reference < kBeamInk)
            break;
        g += direction > 0 ? 1 : -1;
    }
    const CSlantBand trimmed = direction > 0 ? WithRight(f, g + 1) : WithLeft(f, g + 1);
    return {trimmed, -1};
}

bool CStemEndBeamFinder::CheckOuterBand(TScoredBand& band, int end, int& outer) const
{
    band.score = Density(band.band);
    // The neighbour lies above the band at the top end and below it at the bottom end. It must fit
    // the page too, so a band closer to the edge than its own thickness is rejected.
    const int shift = end == 0 ? -band.Thickness() : band.Thickness();
    const CSlantBand moved(band.Left(), band.band.GetLeftY() + shift, band.Right(), band.band.GetRightY() + shift,
                           band.Thickness());
    outer = -1;
    if (!IsMeasurable(band.band) || !IsMeasurable(moved)) {
        band.score = -1;
        return false;
    }
    const CBox box = moved.GetBoundingRect();
    const int middle = box.x + box.width / 2;
    // The halves are judged apart because ink gathered in one could hide in an average: 600 and
    // 100 average 350, yet the 600 rejects the band.
    const CSlantBand halves[2] = {WithRight(moved, middle - 1), WithLeft(moved, middle)};
    for (const CSlantBand& half : halves) {
        if (half.GetRightX() >= half.GetLeftX())
            outer = std::max(outer, Density(half));
    }
    if (outer > kOuterInkLimit) {
        band.score = -1;
        outer = -1;
        return false;
    }
    return true;
}

} // namespace ov
