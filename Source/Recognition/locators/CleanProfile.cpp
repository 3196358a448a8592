/*
 * Repairs a profile in place: an optional pass turns doubtful values into gaps, then one sweep
 * fills the gaps from their neighbours.
 */
#include "Recognition/locators/CleanProfile.h"

#include <cstdlib>

namespace ov {

namespace {

void MarkOutliers(std::int16_t* v, int n, int limit)
{
    for (int i = 0; i < n; ++i) {
        if (v[i] > limit)
            v[i] = -1;
        // In 10, 20, 11 the 20 becomes a gap and is skipped, so 11 is not compared with the -1
        // just written.
        if (i + 1 < n && std::abs(v[i + 1] - v[i]) > 5) {
            v[i + 1] = -1;
            ++i;
        }
    }
    // An isolated start: a value after a gap that the next value does not
    // carry on.
    for (int i = 1; i < n; ++i) {
        if (v[i - 1] < 0 && v[i] >= 0) {
            const int after = i + 1 < n ? v[i + 1] : -1;
            // Drops a value whose successor is below two thirds of it: 9 before 5 goes (15 < 18),
            // 9 before 6 stays.
            if (after < 0 || 3 * after < 2 * v[i])
                v[i] = -1;
        }
    }
    // The same test from the other end, for values just before a gap.
    for (int i = n - 2; i >= 0; --i) {
        if (v[i + 1] < 0 && v[i] >= 0) {
            const int before = i > 0 ? v[i - 1] : -1;
            if (before < 0 || 3 * before < 2 * v[i])
                v[i] = -1;
        }
    }
}

} // namespace

void CleanProfile(std::int16_t* v, int n, int limit, bool clean)
{
    if (v == nullptr || n <= 0)
        return;
    if (clean)
        MarkOutliers(v, n, limit);
    int i = 0;
    while (i < n) {
        if (v[i] >= 0) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && v[i] < 0)
            ++i;
        const int before = start > 0 ? v[start - 1] : 0;
        if (i < n) {
            const int after = v[i];
            const int span = i - start + 1;
            // For 4, -1, -1, 10 the span is 3, giving 6 and 8.
            for (int k = start; k < i; ++k)
                v[k] = static_cast<std::int16_t>(before + (after - before) * (k - start + 1) / span);
        } else {
            // After a last value of 7, a trailing gap becomes 3, 0, 0.
            for (int k = start; k < n; ++k)
                v[k] = static_cast<std::int16_t>(k == start ? before / 2 : 0);
        }
    }
}

} // namespace ov
