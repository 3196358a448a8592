#pragma once

// CSampleRandom: the seeded random source of the sample generator. Built on
// the 32-bit Mersenne Twister, whose sequence the C++ standard fixes, with
// its own mapping to ranges (the standard distributions differ between
// library implementations), so one seed gives the same pages everywhere.

#include <cstdint>
#include <random>

namespace ov::samples {

class CSampleRandom {
public:
    explicit CSampleRandom(std::uint32_t seed) : m_engine(seed) {}

    std::uint32_t Next() { return static_cast<std::uint32_t>(m_engine()); }
    // Uniform in [low, high).
    double Uniform(double low, double high) { return low + (high - low) * (Next() / 4294967296.0); }
    // Uniform in [low, high], both ends included; low when high < low.
    int Int(int low, int high)
    {
        if (high <= low)
            return low;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
        return low + static_cast<int>((static_cast<std::uint64_t>(Next()) * span) >> 32);
    }
    bool Chance(double probability) { return Uniform(0.0, 1.0) < probability; }
    // Normal with mean 0 and deviation 1 (Box-Muller).
    double Gauss();

    // A seed derived from a seed and a counter, well mixed (SplitMix-style),
    // for pages that must not share their streams.
    static std::uint32_t Derive(std::uint32_t seed, std::uint32_t counter);

private:
    std::mt19937 m_engine;
};

} // namespace ov::samples
