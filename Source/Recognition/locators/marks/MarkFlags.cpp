/*
 * Turns a mark flag into its box index.
 */
#include "Recognition/locators/marks/MarkFlags.h"

namespace ov {

int MarkBitIndex(std::uint32_t flag)
{
    for (int i = 0; i < 16; ++i) {
        // Equality, not masking: 0x300 matches no bit.
        if (flag == (1u << i))
            return i;
    }
    return -1;
}

} // namespace ov
