#pragma once

// The marks found at a stem, as mark bits (bit i with its rectangle i of
// the stem record), turned into the stem chunk's articulation record.

#include "Score/Chunks/Durations/ArticulationSet.h"

#include <cstdint>

namespace ov {

// Bit 2 and bit 3 of the mark bits: a fermata above and below the stem.
constexpr std::uint32_t kStemMarkFermataAbove = 1u << 2;
constexpr std::uint32_t kStemMarkFermataBelow = 1u << 3;
// The duration chunk's fermata values: the mark byte 255 (above) read as a
// signed byte, and 1 (below).
constexpr int kChunkFermataAbove = -1;
constexpr int kChunkFermataBelow = 1;

// The marks of the bits in a record without marks (the percentages as a new
// record has them): of each pair of bits the first named wins: bowing 255
// (bit 1) or 254 (bit 0); accent 1 (bit 5) or 255 (bit 4); soft accent 1
// (bit 7) or 255 (bit 6); tenuto 1 (bit 9) or 255 (bit 8); staccato 1 (bit
// 11) or 255 (bit 10); mordent 1 (bit 13) or 255 (bit 12); inverted mordent
// 1 (bit 15) or 255 (bit 14). 255 and 254 are the bytes -1 and -2.
CArticulationSet MarkBitsToArticulations(std::uint32_t bits);

} // namespace ov
