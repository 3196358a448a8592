/*
 * Looks up the exact time signature in a small table and otherwise goes by the denominator alone,
 * so 4/4 gives 1 but 5/4 gives 2.
 */
#include "Score/Measures/BeamGroups.h"

namespace ov {

namespace {

struct SBeamGroupEntry {
    int numerator;
    int denominator;
    int beats;
};

constexpr SBeamGroupEntry kBeamGroupEntries[] = {
    { 2, 4, 1 }, { 3, 4, 1 }, { 4, 4, 1 }, { 6, 4, 3 }, { 3, 8, 3 },
    { 4, 8, 2 }, { 6, 8, 3 }, { 8, 8, 2 }, { 9, 8, 3 }, { 12, 8, 3 },
};

} // namespace

int GetBeamGroupBeats(int numerator, int denominator)
{
    for (const SBeamGroupEntry& entry : kBeamGroupEntries) {
        if (entry.numerator == numerator && entry.denominator == denominator)
            return entry.beats;
    }
    // Signatures missing from the table end here: 5/8 gives 3 and 7/16 the default 2.
    switch (denominator) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return 2;
    }
}

} // namespace ov
