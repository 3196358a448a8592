#pragma once

// Statistics of a column profile (16-bit counts indexed from 0) taken over
// a rectangle: its histogram with the highest count and the dominant value
// (staff finding reads a staff's line ink from it), the cumulative
// histogram, and threshold scans from the end of a profile. No state.

#include "Recognition/ShortRect.h"

#include <cstdint>
#include <vector>

namespace ov {

// Words 0 to 3 the rectangle (left, top, right, bottom), word 6 the
// caller's reference value, word 7 the highest count, word 8 + v the number
// of profile entries equal to v. At least kMinWords long.
struct CProfileHistogram {
    static constexpr int kMinWords = 4096;
    static constexpr int kReferenceWord = 6;
    static constexpr int kHighestWord = 7;
    static constexpr int kFirstCountWord = 8;
    std::vector<std::uint16_t> words = std::vector<std::uint16_t>(kMinWords, 0);
};

// Counts the right - left profile entries into the histogram (entries
// outside 0 .. bottom - top are skipped) and answers the highest count
// among the values 2 .. bottom - top - 1; 0 when the rectangle is under 3
// or over 32,759 rows high.
int BuildProfileHistogram(const CShortRect& rect, const std::int16_t* profile, CProfileHistogram& histogram);
// The profile value of the histogram's dominant peak above the reference
// value (4087 when the reference leaves nothing to search).
int FindHistogramPeak(const CProfileHistogram& histogram);
// counts[k] = the number of columns x (first x <= x < end x, x inside the
// rectangle) whose profile value is at least k, for k in 0 .. bottom - top
// - 1; nothing is written when bottom < top. 0.
int CountProfileAtLeast(const CShortRect& rect, int firstX, int endX, const std::int16_t* profile,
                        std::int16_t* counts);
// base + the last index i of profile[0 .. end - base - 1] with profile[i]
// >= threshold (LastIndexAtLeast) or < threshold (LastIndexBelow); base - 1
// when none.
int LastIndexAtLeast(int threshold, int base, int end, const std::int16_t* profile);
int LastIndexBelow(int threshold, int base, int end, const std::int16_t* profile);

} // namespace ov
