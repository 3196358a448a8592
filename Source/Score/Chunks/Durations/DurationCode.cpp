// The played lengths of the duration codes.

#include "Score/Chunks/Durations/DurationCode.h"

namespace ov {

long long AddDurationDots(long long length, int dots)
{
    long long addition = length;
    for (int dot = 0; dot < dots; ++dot) {
        addition /= 2;
        length += addition;
    }
    return length;
}

int DurationCodeTicks(int code, int dots)
{
    return static_cast<int>(AddDurationDots(kDurationDoubleWholeTicks >> (code - 1), dots));
}

} // namespace ov
