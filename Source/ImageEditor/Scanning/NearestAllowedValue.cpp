/*
 * Finds the permitted scanner option value closest to a wanted one, by a binary search in a sorted
 * list or by clamping to a range. Layouts too short to read, and unconstrained options, give an
 * empty result.
 */
#include "ImageEditor/Scanning/NearestAllowedValue.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

std::optional<int32_t> FindNearestAllowedValue(EAllowedValues kind, std::vector<int32_t> values,
                                               int32_t wanted)
{
    if (kind == EAllowedValues::List)
    {
        if (values.size() < 2)
            return std::nullopt;
        // The count and nominal value stay in front, outside the sort and the search.
        const auto first = values.begin() + 2;
        std::sort(first, values.end());
        const auto above = std::lower_bound(first, values.end(), wanted);
        if (above == values.end())
            return values.back();
        if (above == first)
            return *above;
        const auto below = above - 1;
        // Differences in 64 bits: the values span the whole 32-bit range.
        const int64_t upDistance = int64_t{*above} - wanted;
        const int64_t downDistance = int64_t{wanted} - *below;
        // With 100, 200 and 300 allowed, 150 is 50 from both neighbours and gives 200.
        return upDistance <= downDistance ? *above : *below;
    }
    if (kind == EAllowedValues::Range)
    {
        if (values.size() < 4)
            return std::nullopt;
        const int32_t minimum = values[0];
        const int32_t maximum = values[2];
        if (minimum > maximum)
            return std::nullopt;
        return std::clamp(wanted, minimum, maximum);
    }
    return std::nullopt;
}

} // namespace ov
