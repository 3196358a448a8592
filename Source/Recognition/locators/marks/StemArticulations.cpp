#include "Recognition/locators/marks/StemArticulations.h"

namespace ov {

namespace {

// Byte `slot` becomes `first` when bit a is set, else `second` when bit b
// is; unchanged without either.
void SetPair(CArticulationSet& set, std::size_t slot, std::uint32_t bits, int a, signed char first, int b,
             signed char second)
{
    if ((bits & (1u << a)) != 0)
        set[slot] = first;
    else if ((bits & (1u << b)) != 0)
        set[slot] = second;
}

} // namespace

CArticulationSet MarkBitsToArticulations(std::uint32_t bits)
{
    CArticulationSet set = CArticulationSet::CreateDefault();
    SetPair(set, CArticulationSet::kBowing, bits, 1, -1, 0, -2);
    SetPair(set, CArticulationSet::kAccent, bits, 5, 1, 4, -1);
    SetPair(set, CArticulationSet::kSoftAccent, bits, 7, 1, 6, -1);
    SetPair(set, CArticulationSet::kTenuto, bits, 9, 1, 8, -1);
    SetPair(set, CArticulationSet::kStaccato, bits, 11, 1, 10, -1);
    SetPair(set, CArticulationSet::kMordent, bits, 13, 1, 12, -1);
    SetPair(set, CArticulationSet::kInvertedMordent, bits, 15, 1, 14, -1);
    return set;
}

} // namespace ov
