#include "Recognition/builder/StaffRowMatcher.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace ov {

namespace {

// A clef or line count that differs tells two parts apart; a brace join
// that differs only hints at it (a staff of a braced pair whose partner
// is hidden loses its join).
constexpr int kShapeMismatch = 4;
constexpr int kJoinMismatch = 1;

int Mismatch(const CStaffRowMatcher::SLook& row, const CStaffRowMatcher::SLook& staff)
{
    int cost = 0;
    if (row.clef != 0 && staff.clef != 0 && row.clef != staff.clef)
        cost += kShapeMismatch;
    if (row.lines != staff.lines)
        cost += kShapeMismatch;
    for (const std::int32_t bit : { std::int32_t(0x4), std::int32_t(0x8) })
        if ((row.braceLinks & bit) != (staff.braceLinks & bit))
            cost += kJoinMismatch;
    return cost;
}

// What the page says against a choice first, then how far its rows lie
// from the ones the part linking gives.
using Cost = std::pair<long long, long long>;

Cost Add(const Cost& a, const Cost& b)
{
    return { a.first + b.first, a.second + b.second };
}

} // namespace

std::vector<int> CStaffRowMatcher::Match(const std::vector<SLook>& rows, const std::vector<SLook>& staves,
                                         bool fromBottom)
{
    const int n = static_cast<int>(rows.size());
    const int b = static_cast<int>(staves.size());
    std::vector<int> result;
    if (b == 0)
        return result;
    if (b >= n) {
        for (int i = 0; i < b; ++i)
            result.push_back(i);
        return result;
    }
    // best[i][j]: the staves before i placed in the rows before j, in
    // order. A staff's default row is where the part linking puts it.
    const Cost none{ std::numeric_limits<long long>::max() / 4, 0 };
    std::vector<std::vector<Cost>> best(std::size_t(b + 1), std::vector<Cost>(std::size_t(n + 1), none));
    std::vector<std::vector<bool>> taken(std::size_t(b + 1), std::vector<bool>(std::size_t(n + 1), false));
    for (int j = 0; j <= n; ++j)
        best[0][std::size_t(j)] = Cost{ 0, 0 };
    for (int i = 1; i <= b; ++i) {
        const int fallback = fromBottom ? n - b + i - 1 : i - 1;
        for (int j = i; j <= n; ++j) {
            const Cost skip = best[std::size_t(i)][std::size_t(j - 1)];
            const Cost place = Add(best[std::size_t(i - 1)][std::size_t(j - 1)],
                                   Cost{ Mismatch(rows[std::size_t(j - 1)], staves[std::size_t(i - 1)]),
                                         std::abs(j - 1 - fallback) });
            // The first staves fill the first rows when no row is left over.
            const bool takes = j == i || place < skip;
            best[std::size_t(i)][std::size_t(j)] = takes ? place : skip;
            taken[std::size_t(i)][std::size_t(j)] = takes;
        }
    }
    result.assign(std::size_t(b), 0);
    for (int i = b, j = n; i > 0; --j) {
        if (taken[std::size_t(i)][std::size_t(j)]) {
            result[std::size_t(i - 1)] = j - 1;
            --i;
        }
    }
    return result;
}

} // namespace ov
