#pragma once

// The summed page statistics of a recognition run, kept by the score
// document after a successful run for the summary after recognition.

#include <cstdint>
#include <limits>

namespace ov {

struct SRecognitionStatistics {
    std::int32_t systems = 0;
    std::int32_t pages = 0;
    // The largest staff count of a system, how many systems had it and the
    // page where it was first reached.
    std::int32_t largestStaffCount = 0;
    std::int32_t largestCountSystems = 0;
    std::int32_t largestCountPage = 0;
    // The same for the smallest count; the largest int when there was no
    // system.
    std::int32_t smallestStaffCount = std::numeric_limits<std::int32_t>::max();
    std::int32_t smallestCountSystems = 0;
    std::int32_t smallestCountPage = 0;
};

} // namespace ov
