/*
 * Decides which of the registered positions along a stem carry a note head and keeps a set of
 * heads that do not overlap. Positions must be added before FindHeads runs; it measures a window
 * at each through FindHeadAt, stores the note and its density under one index in two parallel
 * arrays, and ends with ResolveOverlaps. That step groups overlapping results and lets
 * ChooseSubset and IsBetter pick the members to keep. The ink counts borrow the staff's work
 * buffers, so each must be used before the next overwrites it.
 */
#include "Recognition/classification/StemHeadCandidates.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>

namespace ov {

namespace {

// A head's core holds at least this much ink, per mille.
constexpr int kCoreInk = 700;

// The middle column, or the left one of the middle two: x 100 gives 101 for a width of 3 and of 4.
int Centre(int x, int width)
{
    return (2 * x + width - 1) / 2;
}

// The ink of columns first .. first + width - 1 of the counts.
int WindowSum(const std::int16_t* counts, int first, int width)
{
    int sum = 0;
    for (int i = first; i < first + width; ++i)
        sum += counts[i];
    return sum;
}

// The densest run of c columns among counts[first .. last), -1 when fewer.
int DensestRun(const std::int16_t* counts, int first, int last, int c)
{
    int best = -1;
    for (int i = first; i + c <= last; ++i)
        best = std::max(best, WindowSum(counts, i, c));
    return best;
}

} // namespace

CStemHeadCandidates::CStemHeadCandidates(const CBox& stem, CLocPage* page, const CLocStaveParams& params)
    : m_stem(stem)
    , m_params(params)
    , m_pPage(page)
    , m_pRle(page != nullptr ? page->GetRlePage() : nullptr)
    , m_space(params.Spacing())
{
    m_results.fill(TLocNote(page));
}

// A code already listed keeps its first y, and positions beyond kMaxPositions are ignored.
void CStemHeadCandidates::AddPosition(int code, int y)
{
    if (m_positionCount >= kMaxPositions)
        return;
    for (int i = 0; i < m_positionCount; ++i) {
        if (m_positions[std::size_t(i)].code == code)
            return;
    }
    m_positions[std::size_t(m_positionCount++)] = {code, y};
}

void CStemHeadCandidates::FindHeads()
{
    m_resultCount = 0;
    if (m_pRle == nullptr || m_space <= 0)
        return;
    for (int i = 0; i < m_positionCount; ++i) {
        const SPosition& position = m_positions[std::size_t(i)];
        bool repeated = false;
        for (int j = 0; j < i && !repeated; ++j)
            repeated = m_positions[std::size_t(j)].code == position.code;
        if (repeated)
            continue;
        int sum = 0;
        const CBox head = FindHeadAt(position.y, sum);
        // After a rejected core, sum still holds the window's ink, so the empty box is what tells
        // that there is no head.
        if (head.width <= 0 || head.height <= 0)
            continue;
        TLocNote& note = m_results[std::size_t(m_resultCount)];
        note = TLocNote(m_pPage);
        note.headRect = BoxToRect(head);
        note.leftSide = Centre(head.x, head.width) <= Centre(m_stem.x, m_stem.width) ? 1 : 0;
        note.position = position.code;
        m_densities[std::size_t(m_resultCount)] = static_cast<std::int32_t>(sum * 1000LL / (head.width * head.height));
        ++m_resultCount;
    }
    ResolveOverlaps();
}

CBox CStemHeadCandidates::FindHeadAt(int y, int& sum) const
{
    sum = 0;
    const int s = m_space;
    // With a space of 20, a stem at x 100 three wide and y 50, the strip covers columns 79 to 123
    // and rows 40 to 59. A strip partly off the page gives no head.
    CBox strip{m_stem.x - s - 1, y - s / 2, m_stem.width + 2 * s + 2, s};
    if (m_pPage == nullptr || m_pRle == nullptr || s <= 0 || !m_pPage->IsRectInPage(strip))
        return CBox();
    // A side whose ink does not join the stem is cut to one stem width, so the window cannot
    // settle on separate ink there. In the example above a cut left side starts at 97; with both
    // sides cut, 9 columns remain, too few for a window of 20.
    if (!IsSideAttached(strip, 0)) {
        const int left = std::max(strip.x, m_stem.x - m_stem.width);
        strip.width -= left - strip.x;
        strip.x = left;
    }
    if (!IsSideAttached(strip, 1)) {
        const int right = std::min(strip.x + strip.width - 1, m_stem.x + 2 * m_stem.width - 1);
        strip.width = right - strip.x + 1;
    }
    if (strip.width < s)
        return CBox();
    std::int16_t* counts = m_params.GetWorkBuffer(kStaveWorkBufferProfile);
    // IsSideAttached fills the same buffer, so the strip is counted only after both side checks.
    m_pRle->CountBlackByColumns(strip, counts);
    int first = 0;
    int last = strip.width;
    int start = BestWindow(counts, first, last, s, sum);
    const bool outerLeft = Centre(strip.x + start, s) < Centre(m_stem.x, m_stem.width);
    const int valley = FindValley(counts + start, s, strip.height, outerLeft);
    if (valley >= 0) {
        const int v = strip.x + start + valley;
        const int stemRight = m_stem.x + m_stem.width - 1;
        // A head narrows to a tip where it meets the stem: a valley with
        // less than a run of the valley's width between it and the stem
        // lies at that junction, not between two heads.
        const int run = (2 * s + 7) / 14;
        bool changed = false;
        // What lies beyond the valley, seen from the stem, is dropped and the window sought again.
        // With a space of 20 the run is 3, so a stem on columns 100 to 102 needs a valley at 96 or
        // less or at 106 or more. If less than a space of columns remains, the earlier window and
        // sum stand.
        if (v < m_stem.x && m_stem.x - (v + 1) >= run) {
            first = v - strip.x;
            changed = true;
        } else if (v > stemRight && v - 1 - stemRight >= run) {
            last = v - strip.x + 1;
            changed = true;
        }
        if (changed && last - first >= s)
            start = BestWindow(counts, first, last - first, s, sum);
    }
    const CBox window{strip.x + start, strip.y, s, strip.height};
    // The core is the middle half each way: 10 by 10 in a window of 20 by 20, where it needs 70
    // ink pixels.
    const int quarterW = (window.width + 2) / 4;
    const int quarterH = (window.height + 2) / 4;
    const CBox core{window.x + quarterW, window.y + quarterH, 2 * quarterW, 2 * quarterH};
    const long long area = static_cast<long long>(core.width) * core.height;
    if (area <= 0)
        return CBox();
    // The core count reads rows or columns into the buffer; the window's
    // sum was taken before.
    const long long ink = m_pRle->CountBlackInRect(core, m_params.GetWorkBuffer(kStaveWorkBufferSecondProfile));
    if (ink * 1000 / area < kCoreInk)
        return CBox();
    return window;
}

// A side is attached when no short run of columns next to the stem is less than about a third
// black. For a height of 20 it checks 7 columns in runs of 3, each needing 21 of its 60 pixels.
bool CStemHeadCandidates::IsSideAttached(const CBox& strip, int side) const
{
    const int h = strip.height;
    const int d = (2 * h + 3) / 6;
    CBox band{0, strip.y, 0, h};
    if (side == 0) {
        band.x = std::max(strip.x, m_stem.x - d);
        band.width = m_stem.x - band.x;
    } else {
        band.x = m_stem.x + m_stem.width;
        band.width = std::min(d, strip.x + strip.width - band.x);
    }
    const int c = (2 * h + 7) / 14;
    // A band too narrow for one run shows no gap, so the side counts as attached and the strip is
    // left uncut.
    if (band.width <= 0 || h <= 0 || band.width < c || c <= 0 || m_pRle == nullptr)
        return true;
    std::int16_t* counts = m_params.GetWorkBuffer(kStaveWorkBufferProfile);
    m_pRle->CountBlackByColumns(band, counts);
    for (int i = 0; i + c <= band.width; ++i) {
        if (WindowSum(counts, i, c) * 1000LL / (static_cast<long long>(c) * h) < 334)
            return false;
    }
    return true;
}

// Ties go to the leftmost window. Starting from -1 lets a window without ink be chosen; when none
// fits, the result is first with a sum of 0.
int CStemHeadCandidates::BestWindow(const std::int16_t* counts, int first, int n, int width, int& sum)
{
    int best = first;
    sum = -1;
    for (int i = first; i + width <= first + n; ++i) {
        const int ink = WindowSum(counts, i, width);
        if (ink > sum) {
            sum = ink;
            best = i;
        }
    }
    sum = std::max(sum, 0);
    return best;
}

// The emptiest run of about a seventh of the columns is a valley only if denser runs lie on both
// sides. The result is an index into the counts as passed, so the caller adds the window's start;
// -1 means none.
int CStemHeadCandidates::FindValley(const std::int16_t* counts, int n, int h, bool outerLeft)
{
    const int c = (2 * n + 7) / 14;
    if (c <= 0 || h <= 0 || n < 3 * c)
        return -1;
    int valleyStart = 0;
    int valleySum = WindowSum(counts, 0, c);
    for (int i = 1; i + c <= n; ++i) {
        const int ink = WindowSum(counts, i, c);
        if (ink < valleySum) {
            valleySum = ink;
            valleyStart = i;
        }
    }
    const int valley = valleyStart + c / 2;
    const long long unit = static_cast<long long>(c) * h;
    const int valleyDensity = static_cast<int>(valleySum * 1000LL / unit);
    const int leftRun = DensestRun(counts, 0, valley, c);
    const int rightRun = DensestRun(counts, valley + 1, n, c);
    if (leftRun < 0 || rightRun < 0 || leftRun * 1000LL / unit < 500 || rightRun * 1000LL / unit < 500)
        return -1;
    // The drop is measured against the side away from the stem. With runs 3 wide and 20 high, a
    // valley of 24 pixels is 400 and needs an outer run of 39 pixels, which is 650.
    const int outer = static_cast<int>((outerLeft ? leftRun : rightRun) * 1000LL / unit);
    if (outer - valleyDensity < 250)
        return -1;
    return valley;
}

// The share is taken of a's area. Boxes from FindHeadAt are one space square, so the argument
// order does not matter for them: at a space of 20, heads in the same columns overlap when 17 rows
// apart, sharing 60 of 400 pixels, but not at 18.
bool CStemHeadCandidates::Overlaps(const CBox& a, const CBox& b)
{
    const long long area = static_cast<long long>(a.width) * a.height;
    return area > 0 && RectOverlapArea(a, b) * 1000LL >= 150 * area;
}

CBox CStemHeadCandidates::ResultBox(int n) const
{
    return RectToBox(m_results[std::size_t(n)].headRect);
}

// Each pass settles the group of the first unhandled result and then closes the gaps. The handled
// flags move along with the records, because closing up changes their indices.
void CStemHeadCandidates::ResolveOverlaps()
{
    std::array<bool, kMaxPositions> handled{};
    for (;;) {
        int first = 0;
        while (first < m_resultCount && handled[std::size_t(first)])
            ++first;
        if (first >= m_resultCount)
            break;
        std::vector<int> group = {first};
        // Membership spreads through neighbours, so two results that do not touch can share a
        // group through a third. The scan restarts after each addition, as the new member may
        // reach a result passed over before.
        for (bool grown = true; grown;) {
            grown = false;
            for (int j = first + 1; j < m_resultCount && !grown; ++j) {
                if (handled[std::size_t(j)] || std::find(group.begin(), group.end(), j) != group.end())
                    continue;
                for (int member : group) {
                    if (Overlaps(ResultBox(j), ResultBox(member))) {
                        group.push_back(j);
                        grown = true;
                        break;
                    }
                }
            }
        }
        std::sort(group.begin(), group.end());
        const std::vector<int> kept = ChooseSubset(group);
        // The kept members take the group's first places in order, the
        // others the rest, marked for removal.
        std::vector<TLocNote> notes;
        std::vector<std::int32_t> densities;
        for (int member : kept) {
            notes.push_back(m_results[std::size_t(member)]);
            densities.push_back(m_densities[std::size_t(member)]);
        }
        for (int member : group) {
            if (std::find(kept.begin(), kept.end(), member) == kept.end()) {
                notes.push_back(m_results[std::size_t(member)]);
                densities.push_back(-1);
            }
        }
        // The records were copied out first because source and target places can coincide. If a
        // group of 0 and 2 keeps 2, that record moves to place 0 and place 2 is marked -1, which
        // no measured density takes.
        for (std::size_t k = 0; k < group.size(); ++k) {
            m_results[std::size_t(group[k])] = notes[k];
            m_densities[std::size_t(group[k])] = densities[k];
            handled[std::size_t(group[k])] = true;
        }
        // Close up over the dropped records.
        int out = 0;
        for (int i = 0; i < m_resultCount; ++i) {
            if (m_densities[std::size_t(i)] == -1)
                continue;
            m_results[std::size_t(out)] = m_results[std::size_t(i)];
            m_densities[std::size_t(out)] = m_densities[std::size_t(i)];
            handled[std::size_t(out)] = handled[std::size_t(i)];
            ++out;
        }
        for (int i = out; i < m_resultCount; ++i) {
            m_results[std::size_t(i)] = TLocNote(m_pPage);
            m_densities[std::size_t(i)] = 0;
            handled[std::size_t(i)] = false;
        }
        m_resultCount = out;
    }
}

// Subsets are tried from large to small, and those with an overlapping pair are skipped. A group
// of two or more is never tried whole, since an overlap formed it, and at most four members are
// kept. A single member is valid by itself, so a group with members does not come back empty.
std::vector<int> CStemHeadCandidates::ChooseSubset(const std::vector<int>& group) const
{
    const int n = static_cast<int>(group.size());
    std::vector<int> best;
    std::vector<int> bestDensities;
    int largestValid = 0;
    for (int size = std::min(4, std::max(1, n - 1)); size >= 1; --size) {
        // Only the largest size that fits and the size one below it compete, so a smaller set can
        // still win on density.
        if (largestValid > 0 && size < largestValid - 1)
            break;
        if (size > n)
            continue;
        // Combinations of `size` member positions in lexicographic order.
        std::vector<int> pick(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i)
            pick[std::size_t(i)] = i;
        for (;;) {
            bool valid = true;
            for (int a = 0; a < size && valid; ++a) {
                for (int b = a + 1; b < size && valid; ++b)
                    valid = !Overlaps(ResultBox(group[std::size_t(pick[std::size_t(a)])]),
                                      ResultBox(group[std::size_t(pick[std::size_t(b)])]));
            }
            if (valid) {
                largestValid = std::max(largestValid, size);
                std::vector<int> densities;
                for (int p : pick)
                    densities.push_back(m_densities[std::size_t(group[std::size_t(p)])]);
                if (IsBetter(bestDensities, densities)) {
                    bestDensities = densities;
                    best.clear();
                    for (int p : pick)
                        best.push_back(group[std::size_t(p)]);
                }
            }
            // Advances the rightmost position that has room and resets those after it: with 2 of 4
            // members, 0 3 is followed by 1 2.
            int i = size - 1;
            while (i >= 0 && pick[std::size_t(i)] == n - size + i)
                --i;
            if (i < 0)
                break;
            ++pick[std::size_t(i)];
            for (int j = i + 1; j < size; ++j)
                pick[std::size_t(j)] = pick[std::size_t(j - 1)] + 1;
        }
    }
    return best;
}

bool CStemHeadCandidates::IsBetter(const std::vector<int>& best, const std::vector<int>& candidate)
{
    if (candidate.empty())
        return false;
    if (best.empty())
        return true;
    const auto [bestLo, bestHi] = std::minmax_element(best.begin(), best.end());
    const auto [newLo, newHi] = std::minmax_element(candidate.begin(), candidate.end());
    // A lead of more than 100 per mille in the densest member decides first, whatever the sizes.
    if (*newHi > *bestHi + 100)
        return true;
    if (*newHi < *bestHi - 100)
        return false;
    // A smaller set does not replace an even one: 900 alone loses to 820 and 780, whose spread is
    // 40. Against 820 and 600, with a spread of 220, the means decide, and 820 alone beats 710.
    if (candidate.size() < best.size() && *bestHi - *bestLo < 100)
        return false;
    if (candidate.size() > best.size() && *newHi - *newLo < 100)
        return true;
    long long bestSum = 0;
    long long newSum = 0;
    for (int d : best)
        bestSum += d;
    for (int d : candidate)
        newSum += d;
    return newSum / static_cast<long long>(candidate.size()) > bestSum / static_cast<long long>(best.size());
}

} // namespace ov
