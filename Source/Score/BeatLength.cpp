/*
 * Computes a note length by repeated halving: a dotted eighth (unit 5) is 0x2000 + 0x1000 =
 * 0x3000.
 */
#include "Score/BeatLength.h"

namespace ov {

int BeatLength(int unit, int dots)
{
    int base = 0x4000;
    switch (unit) {
    case 1:
        base = 0x20000;
        break;
    case 2:
        base = 0x10000;
        break;
    case 3:
        base = 0x8000;
        break;
    default:
        if (unit >= 5)
            base = 0x4000 >> ((unit - 4) % 32);
        break;
    }
    int length = base;
    // Stops once the term reaches 0, however many dots remain.
    for (int term = base / 2; dots > 0 && term > 0; --dots, term /= 2)
        length += term;
    return length;
}

} // namespace ov
