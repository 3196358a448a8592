#pragma once

// The staff-position codes of note heads and rests as stored: a staff step
// in the low 16 bits and the staff selector bits 0x2F0000 (CNoteChunk,
// CRestChunk). Codes are laid out times 256 (one step), so only these bits
// keep that product, plus a stem's length, inside 32 bits.

namespace ov {

constexpr int kStaffPositionCodeBits = 0x2FFFFF;

// Whether a stored code holds no bit outside a step and its staff selector.
constexpr bool IsStaffPositionCode(int code)
{
    return (code & ~kStaffPositionCodeBits) == 0;
}

} // namespace ov
