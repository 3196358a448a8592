#include "ImageEditor/Records/StaffLineRuns.h"

#include "ImageEditor/Records/ImageRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace ov {

namespace {

// Every this many columns is read for the runs, of at most this height;
// fewer runs of the commonest height than this measure nothing.
constexpr int kColumnStep = 8;
constexpr int kMaxRun = 128;
constexpr int kLeastRunEvidence = 50;
// A staff's spaces take at least one paper run in this many.
constexpr int kStaffPaperShare = 4;

using TRunCounts = std::array<long long, kMaxRun + 1>;

bool IsInk(const std::uint8_t* row, int x)
{
    return (row[x >> 3] & (0x80 >> (x & 7))) == 0;
}

int Mode(const TRunCounts& counts)
{
    const auto most = std::max_element(counts.begin() + 1, counts.end());
    return *most >= kLeastRunEvidence ? static_cast<int>(most - counts.begin()) : 0;
}

} // namespace

SStaffLineRuns MeasureStaffLineRuns(const ImageRecord* bilevel)
{
    if (bilevel == nullptr || bilevel->block == nullptr || GetImageKind(bilevel) != kImageBilevel)
        return {};
    TRunCounts inkRuns{};
    TRunCounts paperRuns{};
    const int width = GetImageWidth(bilevel);
    const int height = GetImageHeight(bilevel);
    for (int x = width / 8; x < width - width / 8; x += kColumnStep) {
        int run = 0;
        bool ink = false;
        bool inkAbove = false;
        for (int y = 0; y < height; ++y) {
            const bool here = IsInk(GetImageRow(bilevel, y), x);
            if (here == ink) {
                ++run;
                continue;
            }
            if (run <= kMaxRun && (ink || inkAbove))
                ++(ink ? inkRuns : paperRuns)[std::size_t(run)];
            inkAbove = inkAbove || ink;
            ink = here;
            run = 1;
        }
    }
    SStaffLineRuns runs;
    runs.thickness = Mode(inkRuns);
    runs.gap = Mode(paperRuns);
    long long paperTotal = 0;
    for (const long long count : paperRuns)
        paperTotal += count;
    runs.staffLike = runs.gap > 0 && paperRuns[std::size_t(runs.gap)] * kStaffPaperShare >= paperTotal;
    return runs;
}

} // namespace ov
