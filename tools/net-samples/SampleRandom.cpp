/*
 * Makes normal deviates from pairs of uniform draws, and new seeds from a seed and a counter
 * without touching any engine's state.
 */
#include "net-samples/SampleRandom.h"

#include <cmath>

namespace ov::samples {

double CSampleRandom::Gauss()
{
    // 1 - u keeps the logarithm's argument above zero.
    const double u = 1.0 - Uniform(0.0, 1.0);
    const double v = Uniform(0.0, 1.0);
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

std::uint32_t CSampleRandom::Derive(std::uint32_t seed, std::uint32_t counter)
{
    // Seed in the upper half, counter in the lower: different pairs enter the mixing as different
    // numbers.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32 | counter) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z ^ (z >> 32));
}

} // namespace ov::samples
