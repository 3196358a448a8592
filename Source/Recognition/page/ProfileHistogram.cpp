/*
 * Turns a column profile into a histogram held in one word array and searches it for a dominant
 * value, with separate threshold scans over the profile itself. Building clears the reference and
 * highest-count words, so a caller fills both in after BuildProfileHistogram and before
 * FindHistogramPeak, which reads them. The remaining functions work on the profile directly and
 * keep nothing between calls.
 */
#include "Recognition/page/ProfileHistogram.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kMaxHistogramRows = 32759;
// The peak search starts from this word down.
constexpr int kTopWord = 4095;

} // namespace

int BuildProfileHistogram(const CShortRect& rect, const std::int16_t* profile, CProfileHistogram& histogram)
{
    const int h = rect.bottom - rect.top;
    const int last = CProfileHistogram::kFirstCountWord + std::max(h, 0);
    std::vector<std::uint16_t>& words = histogram.words;
    // The array only grows, so a histogram can be reused; words past the last value keep older
    // counts, and the peak search stops at the rectangle's height to stay clear of them.
    if (words.size() < std::size_t(std::max(last + 1, CProfileHistogram::kMinWords)))
        words.resize(std::max(last + 1, CProfileHistogram::kMinWords), 0);
    std::fill(words.begin() + 4, words.begin() + last + 1, std::uint16_t(0));
    words[0] = static_cast<std::uint16_t>(rect.left);
    words[1] = static_cast<std::uint16_t>(rect.top);
    words[2] = static_cast<std::uint16_t>(rect.right);
    words[3] = static_cast<std::uint16_t>(rect.bottom);
    for (int i = 0; i < rect.right - rect.left; ++i) {
        const int v = profile[i];
        // The range test keeps the index within the words sized above.
        if (v >= 0 && v <= h)
            ++words[CProfileHistogram::kFirstCountWord + v];
    }
    if (h < 3 || h > kMaxHistogramRows)
        return 0;
    int highest = 0;
    // Values 0 and 1 and the full height are left out, so blank and fully inked columns do not set
    // the highest count.
    for (int v = 2; v <= h - 1; ++v)
        highest = std::max<int>(highest, words[CProfileHistogram::kFirstCountWord + v]);
    return highest;
}

int FindHistogramPeak(const CProfileHistogram& histogram)
{
    const std::vector<std::uint16_t>& words = histogram.words;
    const int a = static_cast<std::int16_t>(words[CProfileHistogram::kReferenceWord]);
    const int b = words[CProfileHistogram::kHighestWord];
    const int rows = static_cast<std::int16_t>(words[3]) - static_cast<std::int16_t>(words[1]);
    const int end = std::min<int>(rows + CProfileHistogram::kFirstCountWord, int(words.size()));
    int e = kTopWord;
    // The level starts at three quarters of the highest count and drops by an eighth before each
    // scan. With a highest count of 40 it starts at 30, and the scans use 25, 20 and 15 unless the
    // peak falls to the reference limit first.
    int c = b - (b >> 2);
    while (e > a + (a >> 2) + CProfileHistogram::kFirstCountWord && c >= (b >> 1)) {
        c -= b >> 3;
        // Word 10 counts the value 2, the lowest value BuildProfileHistogram considers for its
        // highest count.
        int i = 10;
        while (i < end && words[i] <= c)
            ++i;
        int peak = e;
        if (i + 1 < end) {
            peak = i + 1;
            for (int j = i + 2; j < end && words[j] > c; ++j) {
                if (words[j] > words[peak])
                    peak = j;
            }
        }
        e = peak == e ? e - 1 : peak;
        // Below 8 the level never falls and every round would find the
        // same peak again.
        if ((b >> 3) == 0)
            break;
    }
    return e - CProfileHistogram::kFirstCountWord;
}

int CountProfileAtLeast(const CShortRect& rect, int firstX, int endX, const std::int16_t* profile,
                        std::int16_t* counts)
{
    if (rect.bottom < rect.top)
        return 0;
    const int rows = rect.bottom - rect.top;
    std::fill(counts, counts + rows, std::int16_t(0));
    for (int x = std::max<int>(firstX, rect.left); x < endX && x < rect.right; ++x) {
        const int value = profile[x - rect.left];
        // A value of 3 raises counts 0 to 3, which makes the counts cumulative; a negative value
        // raises none.
        for (int k = 0; k < rows && k <= value; ++k)
            ++counts[k];
    }
    return 0;
}

int LastIndexAtLeast(int threshold, int base, int end, const std::int16_t* profile)
{
    // Index 0 belongs to position base. With base 10, end 15, profile 1 5 7 2 0 and threshold 5,
    // the scan stops at index 2 and answers 12; running out leaves i at -1, hence base - 1.
    int i = end - base - 1;
    while (i >= 0 && profile[i] < threshold)
        --i;
    return base + i;
}

int LastIndexBelow(int threshold, int base, int end, const std::int16_t* profile)
{
    int i = end - base - 1;
    while (i >= 0 && profile[i] >= threshold)
        --i;
    return base + i;
}

} // namespace ov
