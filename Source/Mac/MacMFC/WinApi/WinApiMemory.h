#pragma once

// Win32 arithmetic and memory helpers. Thread-safe. The global memory
// blocks are in GlobalMemory.h.

#include "Mac/MacMFC/WinTypes.h"

#include <cstddef>

namespace ov {

// nNumber x nNumerator / nDenominator with a 64-bit product, rounded to the
// nearest integer, halves away from zero. -1 for a zero denominator and for
// a result that does not fit in 32 bits.
int MulDiv(int nNumber, int nNumerator, int nDenominator);

void ZeroMemory(void* destination, std::size_t length);
// Copies length bytes (the blocks must not overlap); returns the destination.
void* CopyMemory(void* destination, const void* source, std::size_t length);
// Copies the four sides; FALSE (nothing copied) for a null rectangle.
BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);

} // namespace ov
