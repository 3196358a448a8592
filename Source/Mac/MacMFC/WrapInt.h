#pragma once

// Coordinate arithmetic of the geometry classes. Win32 adds and subtracts
// coordinates in 32 bits with wrap-around; these helpers do the same without
// the undefined behaviour of signed overflow in C++.

#include "Mac/MacMFC/WinTypes.h"

namespace ov::detail {

constexpr LONG WrapAdd(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(b));
}

constexpr LONG WrapSub(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<DWORD>(a) - static_cast<DWORD>(b));
}

constexpr LONG WrapNeg(LONG a)
{
    return static_cast<LONG>(0u - static_cast<DWORD>(a));
}

} // namespace ov::detail
