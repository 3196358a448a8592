/*
 * Keeps a bit mask of passes, lowest bit first, and rewrites it so that each pass in a given union
 * widens into several consecutive bits.
 */
#include "Score/Measures/PassMask.h"

#include <algorithm>
#include <cstdint>

namespace ov {

namespace {

constexpr int kPassMaskBits = 32;

} // namespace

void SPassMask::Init()
{
    played = 0xFFFFFFFF;
    repeated = 0;
    repeatCount = 0;
}

DWORD SPassMask::Expand(DWORD repeatedUnion, int passes) const
{
    // Wider than 32 bits so that a shift by the whole width stays defined.
    std::uint64_t result = 0;
    const int width = std::min(std::max(repeatCount, 2), kPassMaskBits);
    for (int bit = std::min(passes, kPassMaskBits) - 1; bit >= 0; --bit) {
        const std::uint64_t mask = std::uint64_t{ 1 } << bit;
        const std::uint64_t old = (played & mask) != 0 ? 1 : 0;
        if ((repeatedUnion & mask) != 0) {
            result = (result << width) | old;
            // The widened pass keeps its played bit lowest; its repeats fill the bits above. With
            // width 2, two passes, played 0b11 and union 0b01, the result is 0b111 if repeated is
            // 0b01, 0b101 if 0.
            if ((repeated & mask) != 0)
                result |= ((std::uint64_t{ 1 } << width) - 1) & ~std::uint64_t{ 1 };
        } else {
            result = (result << 1) | old;
        }
        result &= 0xFFFFFFFFu;
    }
    return static_cast<DWORD>(result);
}

} // namespace ov
