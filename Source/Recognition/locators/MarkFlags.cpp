/*
 * Translates a word of mark flags into the per-stem mark bytes, and a single flag into its bit
 * number. The articulation bytes start at 0 and are overwritten pair by pair, so the order of the
 * tests decides between conflicting flags.
 */
#include "Recognition/locators/MarkFlags.h"

namespace ov {

TStemMarks StemMarksOfFlags(std::uint32_t flags)
{
    TStemMarks marks;
    marks.articulations.fill(0);
    struct SPair {
        std::uint32_t above;
        std::uint32_t below;
        CArticulationSet::EByte byte;
    };
    // The strong accent takes the record's third mark byte.
    static constexpr SPair kPairs[] = {
        {kMarkStaccatoAbove, kMarkStaccatoBelow, CArticulationSet::kStaccato},
        {kMarkAccentAbove, kMarkAccentBelow, CArticulationSet::kAccent},
        {kMarkStrongAccentAbove, kMarkStrongAccentBelow, CArticulationSet::kSoftAccent},
        {kMarkTenutoAbove, kMarkTenutoBelow, CArticulationSet::kTenuto},
        {kMarkInvertedMordentAbove, kMarkInvertedMordentBelow, CArticulationSet::kInvertedMordent},
        {kMarkMordentAbove, kMarkMordentBelow, CArticulationSet::kMordent},
    };
    // The byte carries the side: -1 above, 1 below. With both flags set, below wins because it is
    // tested last.
    for (const SPair& pair : kPairs) {
        if ((flags & pair.above) != 0)
            marks.articulations[pair.byte] = -1;
        if ((flags & pair.below) != 0)
            marks.articulations[pair.byte] = 1;
    }
    // As signed bytes these are -2 for up and -1 for down; down wins when both are set.
    if ((flags & kMarkUpBow) != 0)
        marks.articulations[CArticulationSet::kBowing] = static_cast<signed char>(0xFE);
    if ((flags & kMarkDownBow) != 0)
        marks.articulations[CArticulationSet::kBowing] = static_cast<signed char>(0xFF);
    if ((flags & kMarkFermataAbove) != 0)
        marks.fermata = kFermataAbove;
    if ((flags & kMarkFermataBelow) != 0)
        marks.fermata = kFermataBelow;
    return marks;
}

// The flag must be exactly one of the low 16 bits: 8 gives 3, while 0 or a combination such as 3
// gives -1.
int MarkBitIndex(std::uint32_t flag)
{
    for (int i = 0; i < 16; ++i) {
        if (flag == (1u << i))
            return i;
    }
    return -1;
}

} // namespace ov
