#pragma once

// The mark flags of a note group: one bit per mark and side found by the
// mark pass, each with its box (the stem export turns them into the stem
// chunk's articulations and fermata: StemArticulations.h).

#include "Recognition/ShortRect.h"
#include "Recognition/locators/marks/StemArticulations.h"

#include <array>
#include <cstdint>

namespace ov {

// The mark flag bits.
constexpr std::uint32_t kMarkUpBow = 0x1;
constexpr std::uint32_t kMarkDownBow = 0x2;
constexpr std::uint32_t kMarkFermataAbove = kStemMarkFermataAbove;
constexpr std::uint32_t kMarkFermataBelow = kStemMarkFermataBelow;
constexpr std::uint32_t kMarkAccentAbove = 0x10;
constexpr std::uint32_t kMarkAccentBelow = 0x20;
constexpr std::uint32_t kMarkStrongAccentAbove = 0x40;
constexpr std::uint32_t kMarkStrongAccentBelow = 0x80;
constexpr std::uint32_t kMarkTenutoAbove = 0x100;
constexpr std::uint32_t kMarkTenutoBelow = 0x200;
constexpr std::uint32_t kMarkStaccatoAbove = 0x400;
constexpr std::uint32_t kMarkStaccatoBelow = 0x800;
constexpr std::uint32_t kMarkInvertedMordentAbove = 0x1000;
constexpr std::uint32_t kMarkInvertedMordentBelow = 0x2000;
constexpr std::uint32_t kMarkMordentAbove = 0x4000;
constexpr std::uint32_t kMarkMordentBelow = 0x8000;

// A rest chunk's fermata values.
constexpr int kFermataNone = 0;
constexpr int kFermataAbove = 0xFF;
constexpr int kFermataBelow = 1;

// The size values of one search: u and v (for a note group the staff's
// line ink and reference head width, for a rest the staff space and the
// rest's width) and the staff's top and bottom line at the group.
struct TMarkUnits {
    int u = 0;
    int v = 0;
    int yTop = 0;
    int yBottom = 0;
};

// Box k belongs to flag bit k.
using TMarkBoxes = std::array<TRect16, 16>;

// The bit's index (0 .. 15) of a single-bit flag, -1 otherwise.
int MarkBitIndex(std::uint32_t flag);

} // namespace ov
