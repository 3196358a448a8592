#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ov {

// How a scanner option constrains its values.
enum class EAllowedValues
{
    None,   // any value, or the constraint is unknown
    List,   // count, nominal value, then the allowed values (any order)
    Range,  // minimum, nominal value, maximum, step
};

// The allowed value nearest to `wanted` for an option constrained by `kind`
// over `values` (laid out as the kind says). A list picks the nearer
// neighbour of `wanted` (the larger on a tie) or its largest value when all
// are smaller; a range clamps. Empty when the constraint cannot be used.
std::optional<int32_t> FindNearestAllowedValue(EAllowedValues kind, std::vector<int32_t> values,
                                               int32_t wanted);

} // namespace ov
