// Barline candidates inside a staff: whether a run of dark columns found
// across a staff is a barline of it, thin or thick, or a stroke at the
// staff's start. A cascade of profile measurements around the run: the
// line in the run's window, its free ends above and below the staff, the
// ink beside it (note heads, repeat dots, beams), its straightness and its
// contrast. Staves joined to a neighbour (group test) and staves standing
// alone (lone-staff test) differ in a few steps.

#include "Recognition/staves/BarlineAnalysis.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Widens [first, end) over the neighbouring entries of the profile that
// reach the level, inside [0, n).
void ExtendRun(const std::int16_t* profile, int n, int level, int& first, int& end)
{
    while (first > 0 && profile[first - 1] >= level)
        --first;
    while (end < n && profile[end] >= level)
        ++end;
}

// The first entry reaching the level, searched from the centre outwards
// (the right side first at each distance), the left side not below
// `lowest`; -1 when none.
int SearchFromCentre(const std::int16_t* profile, int n, int level, int lowest)
{
    const int centre = n / 2;
    for (int step = 0; centre + step < n || centre - step >= lowest; ++step) {
        const int right = centre + step;
        const int left = centre - step;
        if (right < n && profile[right] >= level)
            return right;
        if (left >= lowest && left < n && profile[left] >= level)
            return left;
    }
    return -1;
}

// The ink a tie or slur crossing a line of [x, x + width), or ending on it
// at the staff's end R, adds beside it over the staff lines' own ink k:
// measured one column off each side (on the left alone at the staff's
// end) over rows [top, bottom), at most two strokes' worth (2u) so that a
// head leaning on the line still shows. Only a line running unbroken from
// the top staff line to the bottom one (lineTop, lineBottom) earns it: the
// upright strokes of a sharp or natural are shorter, and the strokes
// crossing them are no tie.
int CrossingInk(CBarlineAnalysis& recognizer, int x, int width, int top, int bottom, int lineTop, int lineBottom,
                int k, int R)
{
    const int u = recognizer.m_context.m_unit;
    if (recognizer.m_context.ColumnStatsInPage(x, lineTop, x + width, lineBottom).maximum < lineBottom - lineTop - u)
        return 0;
    const auto besideAt = [&](int column) { return recognizer.m_context.ColumnStatsInPage(column, top, column + 1, bottom).maximum; };
    const int leftBeside = besideAt(x - 1 - u / 2);
    const int rightBeside = std::abs(x + width - R) < 2 * u ? leftBeside : besideAt(x + width + u / 2);
    return std::clamp(std::min(leftBeside, rightBeside) - k, 0, 2 * u);
}

struct SRunTest {
    int j = 0;
    int f = 0;
    int margin = 0;
    bool topFree = false;
    bool bottomFree = false;
    bool lone = false;
};

// The group test and the lone-staff test in one cascade.
int ClassifyStaffRun(CBarlineAnalysis& recognizer, const SRunTest& test, TBarline& entry)
{
    const auto reject = [&entry]() {
        entry.kind = kBarlineEmpty;
        return 0;
    };
    const auto answer = [&entry](int kind) {
        entry.kind = static_cast<std::int16_t>(kind);
        return kind;
    };
    const auto setRect = [&entry](int x0, int y0, int x1, int y1) {
        entry.x0 = static_cast<std::int16_t>(x0);
        entry.y0 = static_cast<std::int16_t>(y0);
        entry.x1 = static_cast<std::int16_t>(x1);
        entry.y1 = static_cast<std::int16_t>(y1);
    };
    const TStaveTable* table = recognizer.m_pStaveTable.get();
    const TStaveRecord* staff = table != nullptr ? table->Current() : nullptr;
    const TCandidateRuns& runs = recognizer.m_candidateRuns;
    const int count = std::clamp(runs.Count(), 0, TCandidateRuns::kMaxRuns);
    const int j = test.j;
    if (staff == nullptr || j < 0 || j >= count)
        return reject();

    const int u = recognizer.m_context.m_unit;
    const int s = staff->spacing;
    const int k = staff->lineInk;
    const int L = staff->left;
    const int R = staff->right;
    const int a = test.margin;
    const bool high = recognizer.m_context.m_dpi > 192;
    const bool lone = test.lone;
    const int x = runs.runs[std::size_t(j)][0];
    const int w = runs.runs[std::size_t(j)][1];
    const bool hasPrevious = j > 0;
    const bool hasNext = j + 1 < count;
    const int xp = hasPrevious ? runs.runs[std::size_t(j - 1)][0] + runs.runs[std::size_t(j - 1)][1] : 0;
    const int xn = hasNext ? runs.runs[std::size_t(j + 1)][0] : 0;
    TStaveSample section;
    section.x = x;
    GetCurrentStaffLinesAt(*table, section);
    if (section.lineCount < 1)
        return reject();
    const int top = section.TopLine();
    const int bot = section.BottomLine();
    const int mid = (top + bot) / 2;

    // 1. The run's window, between its neighbours.
    int gl = x - a / 2;
    if (hasPrevious)
        gl = std::max(gl, xp);
    int gr = x + w + a / 2;
    if (hasNext)
        gr = std::min(gr, xn);
    if (gl >= gr) {
        const int m = std::max(1, u / 2);
        const int widenedLeft = gr - m;
        gr = gl + m;
        gl = widenedLeft;
    }
    const CShortRect G = recognizer.m_context.ClipToPage(gl, top - u, gr, bot + u);
    const int g = G.bottom - G.top;
    // The line's own ink that the contrast test compares with.
    int reference = 0;

    // 2. A clean full-height line away from the staff start.
    if (x > L + 4 * a) {
        const auto lines = recognizer.m_context.ColumnStatsInPage(x - a / 2, top, x + w + a / 2, bot);
        std::vector<std::int16_t> profile;
        const CShortRect wide = recognizer.m_context.ClipToPage(x - a / 2, top - a, x + w + a / 2, bot + a);
        const auto around = recognizer.m_context.ColumnStatsInPage(wide.left, wide.top, wide.right, wide.bottom, &profile);
        reference = lines.maximum;
        const int n = int(profile.size());
        if (std::abs(around.maximum - g) <= u + u / 2 && std::abs(lines.maximum - (g - 2 * u)) <= u) {
            const int highLevel = around.maximum - 2 * u;
            const int found = SearchFromCentre(profile.data(), n, highLevel, n / 4);
            if (found >= 0) {
                int first = found;
                int end = found + 1;
                ExtendRun(profile.data(), n, highLevel, first, end);
                const int wh = end - first;
                const int x0 = wide.left + first;
                // The low run measures the line's own edges: a tie crossing
                // it or ending on it at the staff's end leaves a plateau of
                // ink beside it that is no part of it.
                const int halfUnit = (u + 1) / 2;
                const int lowLevel = lone ? k + k / 4
                                          : std::max(k + k / 4, around.mean)
                                                + CrossingInk(recognizer, x0, wh, top - halfUnit, bot + halfUnit, top,
                                                              bot, k, R);
                ExtendRun(profile.data(), n, lowLevel, first, end);
                const int wl = end - first;
                const int z = (wl + wh) / 2;
                if (wl - wh < u + u / 2 && z < 4 * u) {
                    setRect(x0, top - u, x0 + z, bot + u);
                    const int kind = z < 2 * u ? kBarlineThin : kBarlineThick;
                    const TBarlineList* list = recognizer.m_pCurrentBarlines;
                    if (test.f > 1 && test.f <= kBarlineListEntries && list != nullptr
                        && std::abs(x0 - list->entries[std::size_t(test.f - 1)].x0) < u)
                        return reject();
                    return answer(kind);
                }
            }
        }
    }

    // 3. The line in the run's window.
    if (G.right - G.left >= 2000)
        return reject();
    std::vector<std::int16_t> profileG;
    const auto statsG = recognizer.m_context.ColumnStatsInPage(G.left, G.top, G.right, G.bottom, &profileG);
    const int maxG = statsG.maximum;
    int d = 2 * k - k / 4;
    if (s < k)
        d += u / 2;
    if (high && 2 * s >= d)
        d = 2 * s;
    int xl = 0;
    int wl = 0;
    int kind = recognizer.FindLineInProfile(G, d, maxG, statsG.mean, profileG.data(), lone ? 0 : -1, xl, wl);
    if (kind == -1)
        return reject();
    // 4. The line's rectangle, as high as the window's darkest column.
    setRect(xl, top - u, xl + wl, G.top + maxG);
    // One column of the line holds one run of ink from within a quarter
    // space of the first line to within a quarter space of the last.
    bool unbroken = false;
    for (int column = xl; column < xl + wl && !unbroken; ++column) {
        int runTop = mid;
        int runEnd = 0;
        unbroken = recognizer.m_context.m_rlePage.GetColumnRun(column, runTop, runEnd) == kRleInkRun && runTop <= top + s / 4
                   && runEnd > bot - s / 4;
    }
    if (lone) {
        // A lone staff's barline runs over the whole staff. The trace
        // bridges gaps, so a stem from a head on the first line (its thick
        // print adding to the stem's length) reaches the last line over the
        // gap where the stem ends: the line must also run unbroken.
        TLinePoint upper;
        TLinePoint lower;
        recognizer.m_context.m_rlePage.TraceVerticalLine(recognizer.m_context.ClipToPage(xl - u, top - u, xl + wl + u, bot + u), s / 2 + 1,
                                               upper, lower);
        if (std::abs(lower.y - upper.y) < 4 * s - s / 2 || !unbroken)
            kind = 0;
    } else if (!unbroken && xl - 4 * u >= L && maxG >= s + s / 2 + k) {
        // A staff of a system whose barlines are not joined across the gaps
        // finds its barlines alone, and its barline runs through every line
        // as well: a stem from a head on the first line stops short of the
        // last, and two such stems at one place in every staff (voices
        // starting a half note together) were taken for a barline there.
        return reject();
    }
    // 5. Near the staff start the width decides.
    if (!lone && xl - 4 * u < L)
        kind = wl < std::max(2 * u, k / 2) ? kBarlineThin : kBarlineThick;
    else if (lone && xl - 2 * u < L && wl >= 4 * u)
        kind = kBarlineThick;
    else if (kind == 0)
        return reject();
    // 6. A line at the staff start.
    if (xl - 2 * u < L)
        return answer(maxG < k + 2 * s ? kBarlineUnclassed : kind);
    // 7. A short line is at most a doubtful thin one.
    if (maxG < s + s / 2 + k) {
        if (kind != kBarlineThin)
            return reject();
        kind = kBarlineUnclassed;
    }
    // 8. Tall enough, and not just behind the staff start.
    if (maxG < g / 2 - g / 8 || (xl > L + s / 2 && xl < L + 2 * s))
        return reject();
    // 9. Free ends above and below the staff.
    const int e = u < 4 ? 2 : u / 2;
    const bool topEnd = (!lone && test.topFree) || recognizer.m_context.RowStatsInPage(xl - u, top - 8 * u, xl + wl + e, top + u).minimum == 0;
    const bool bottomEnd = recognizer.m_context.RowStatsInPage(xl - u, bot - u, xl + wl + e, bot + 8 * u).minimum == 0;
    const bool onlyTop = !lone && test.bottomFree;
    if (onlyTop ? !topEnd : !(topEnd && bottomEnd))
        return reject();
    if (!high)
        return answer(kind);
    // 10. White bands above and below: the line does not go on into a beam
    //     or stem beyond the staff.
    if (lone || (!test.topFree && !test.bottomFree)) {
        const CShortRect above = recognizer.m_context.ClipToPage(xl, top - u - s, xl + wl, top);
        const CShortRect below = recognizer.m_context.ClipToPage(xl, bot, xl + wl, bot + u + s);
        const int whiteAbove =
            above.bottom - above.top - recognizer.m_context.ColumnStatsInPage(above.left, above.top, above.right, above.bottom).maximum;
        const int whiteBelow =
            below.bottom - below.top - recognizer.m_context.ColumnStatsInPage(below.left, below.top, below.right, below.bottom).maximum;
        reference = whiteBelow;
        if (std::min(whiteAbove, whiteBelow) <= u)
            return reject();
    }
    // 11. The sides: no heads or other ink leaning on the line.
    const int halfUnit = (u + 1) / 2;
    const int sideTop = lone ? top + u : top - halfUnit;
    const int sideBottom = lone ? bot - u : bot + halfUnit;
    const auto leftSide = recognizer.m_context.ColumnStatsInPage(xl - 2 * u, sideTop, xl, sideBottom);
    const auto rightSide = recognizer.m_context.ColumnStatsInPage(xl + wl, sideTop, xl + wl + 2 * u, sideBottom);
    const int nl = leftSide.minimum;
    const int nr = rightSide.minimum;
    const int z = std::abs(nl - nr);
    bool weighSides = z >= u;
    if (lone) {
        if (std::max(nl, nr) > k + k / 2)
            return reject();
    } else {
        // Ties and slurs crossing the line add a few rows of ink beside it
        // that are no head: that ink raises the limits.
        const int crossing = CrossingInk(recognizer, xl, wl, sideTop, sideBottom, top, bot, k, R);
        const int c6 = std::max((6 * k + 3) / 5, (4 * s + 3) / 5) + crossing;
        const int c7 = std::max(k, s) + crossing;
        const int close = u + halfUnit;
        const bool previousClose = hasPrevious && x - xp < close;
        const bool nextClose = hasNext && xn - x - w < close;
        if (nl > (previousClose ? c7 : c6) || nr > (nextClose ? c7 : c6))
            return reject();
        if (previousClose || nextClose) {
            weighSides = false;
            if (previousClose ? (nl < nr && nr - nl < s && z >= u) : (nr < nl && nl - nr < s && z >= u))
                return reject();
        } else {
            const int c8 = k < 1 || k > (s + 1) / 2 ? 2 * u : (k + 3) / 5;
            if (z >= std::max(u + u / 2, c8) && std::abs(xl - R) > u && std::abs(xl + wl - R) > u)
                return reject();
        }
    }
    if (weighSides) {
        if (std::abs(xl + wl - R) < 2 * u) {
            // A final barline: its own ink over the staff decides.
            const int own = recognizer.m_context.ColumnStatsInPage(xl - u / 2, top, xl + wl + u / 2, bot).maximum;
            return own > s + k + k / 2 ? answer(kind) : reject();
        }
        if (z > u + u / 2) {
            if (k - z / 4 - u < std::max(nl, nr))
                return reject();
        } else if (std::max(leftSide.maximum, rightSide.maximum) < (bot - top) / 2) {
            kind = kBarlineUnclassed;
        }
    }
    // 12. Repeat dots on one side only where the line ends free.
    const auto sideMinima = [&](int rowTop, int rowBottom, int width, int& left, int& right) {
        left = recognizer.m_context.ColumnStatsInPage(xl - width, rowTop, xl, rowBottom).minimum;
        right = recognizer.m_context.ColumnStatsInPage(xl + wl, rowTop, xl + wl + width, rowBottom).minimum;
    };
    const auto hasEmptyRow = [&](int rowTop, int rowBottom) {
        const CShortRect rows = recognizer.m_context.ClipToPage(xl - u, rowTop, xl + wl + u, rowBottom);
        return rows.IsEmpty() || recognizer.m_context.RowStatsInPage(rows.left, rows.top, rows.right, rows.bottom).minimum == 0;
    };
    int leftMin = 0;
    int rightMin = 0;
    sideMinima(top - s, mid + s / 2, u, leftMin, rightMin);
    if (std::abs(leftMin - rightMin) > k / 2 && !hasEmptyRow(top - s / 2, top + u))
        return reject();
    if (lone) {
        sideMinima(mid + s / 2, bot + s, u, leftMin, rightMin);
        if (std::abs(leftMin - rightMin) > u)
            return reject();
    } else {
        sideMinima(mid - s / 2, bot + s, u, leftMin, rightMin);
        if (std::abs(leftMin - rightMin) > k / 2 && !hasEmptyRow(bot - u, bot + s / 2))
            return reject();
    }
    // 13. Straight: even sides and a dark line in both halves of the staff.
    const bool finalAtEnd = !lone && j == count - 1 && std::abs(xl + wl - R) <= u;
    if (!finalAtEnd) {
        const auto halfPasses = [&](int rowTop, int rowBottom, int sideLimit, int rise, bool strict) {
            int lt = 0;
            int rt = 0;
            sideMinima(rowTop, rowBottom, u, lt, rt);
            reference = recognizer.m_context.ColumnStatsInPage(xl, rowTop, xl + wl, rowBottom).maximum;
            const int lift = reference - std::max(lt, rt);
            return std::abs(lt - rt) <= sideLimit && (strict ? lift >= rise : lift > rise);
        };
        if (!halfPasses(top, mid, u, 2 * u, true))
            return reject();
        if (!halfPasses(mid, bot, k / 2, k / 2, false)) {
            int lq = 0;
            int rq = 0;
            if (!lone)
                sideMinima((mid + bot) / 2, bot, u, lq, rq);
            if (lone || std::abs(lq - rq) > k / 2)
                return reject();
        }
    }
    // 14. Contrast at both ends of the staff.
    const int q = (bot - top) / 4;
    int contrasts = 0;
    for (const int bandTop : {bot - q, top}) {
        const auto band = recognizer.m_context.ColumnStatsInPage(xl - u / 2, bandTop, xl + wl + u / 2, bandTop + q);
        int contrast = band.maximum - band.minimum;
        if (q - reference > 2 * u)
            contrast = q;
        else if (contrast < u)
            return reject();
        contrasts += contrast;
    }
    if (contrasts < u)
        return reject();
    return answer(kind);
}

} // namespace

int CBarlineAnalysis::FindLineInProfile(const CShortRect& window, int level, int maximum, int mean,
                                       const std::int16_t* profile, int missing, int& x, int& width) const
{
    const int u = m_context.m_unit;
    const int n = window.right - window.left;
    const int h = window.bottom - window.top;
    x = 0;
    width = 0;
    if (n <= 0 || profile == nullptr)
        return missing;
    const int found = SearchFromCentre(profile, n, level, 0);
    if (found < 0)
        return missing;
    int first = found;
    int end = found + 1;
    ExtendRun(profile, n, level, first, end);
    // Ink spread over the window rather than one line.
    if (maximum < h / 2 + 4 * u) {
        int atMaximum = 0;
        int aboveMean = 0;
        for (int i = 0; i < n; ++i) {
            atMaximum += profile[i] >= maximum - u / 2 ? 1 : 0;
            aboveMean += profile[i] >= mean + u ? 1 : 0;
        }
        if (aboveMean - atMaximum > u / 2) {
            x = window.left + first;
            width = aboveMean;
            return 0;
        }
    }
    int low = level - level / 16;
    if (m_context.m_dpi <= 192)
        low /= 16;
    ExtendRun(profile, n, low, first, end);
    x = window.left + first;
    width = end - first;
    if (width < 2 * u)
        return kBarlineThin;
    if (width >= 4 * u)
        return 0;
    int tall = 0;
    for (int i = first; i < end; ++i)
        tall += profile[i] >= h - 3 * u ? 1 : 0;
    return std::abs(width - tall) <= u && tall > 2 * u - u / 2 ? kBarlineThick : 0;
}

int CBarlineAnalysis::ClassifyBarlineRun(int j, int f, int margin, TBarline& entry, bool topFree, bool bottomFree)
{
    return ClassifyStaffRun(*this, {j, f, margin, topFree, bottomFree, false}, entry);
}

int CBarlineAnalysis::ClassifyLoneBarlineRun(int j, int f, int margin, TBarline& entry)
{
    return ClassifyStaffRun(*this, {j, f, margin, false, false, true}, entry);
}

} // namespace ov
