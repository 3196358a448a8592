/*
 * Scales integers and clears or copies memory and rectangles; no state is kept between calls.
 */
#include "Mac/MacMFC/WinApi/WinApiMemory.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace ov {

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    // 7 x 3 / 2 is 10.5 and rounds to 11; -10.5 rounds to -11.
    const double quotient =
        static_cast<double>(static_cast<std::int64_t>(nNumber) * nNumerator) / static_cast<double>(nDenominator);
    const double rounded = std::round(quotient);
    // Checked before the cast, because converting an out-of-range double to int is undefined.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(rounded);
}

void ZeroMemory(void* destination, std::size_t length)
{
    // Zero length skips memset, which may not be given a null pointer even then.
    if (length > 0)
        std::memset(destination, 0, length);
}

void* CopyMemory(void* destination, const void* source, std::size_t length)
{
    if (length > 0)
        std::memcpy(destination, source, length);
    return destination;
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc)
{
    if (lprcDst == nullptr || lprcSrc == nullptr)
        return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

} // namespace ov
