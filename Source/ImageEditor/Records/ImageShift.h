#pragma once

// Shifting one row or one column of a packed picture in place (rows padded
// to 32 bits, pixels of fewer than 8 bits most significant first): the
// steps of the shear rotation of held pages. Pixels shifted out are lost.
// Vacated pixels become set bits for pictures of fewer than 8 bits per
// pixel (the paper of a held bilevel page) and 0 for deeper ones. Any
// thread; one call at a time per picture.

#include <cstdint>

namespace ov {

// The mask of the padding bits in the last 32-bit word of a row of the width
// at the bit count, as that word lies in memory (read with memcpy).
std::uint32_t RowPaddingMask(int width, int bitsPerPixel);

// Shifts the row's `width` pixels by `shift` (positive toward the end of the
// row); 1, 2 or 4 bits per pixel, or whole bytes (8, 16, 24, 32). The
// padding of the row's last word given by `paddingMask` stays set below 8
// bits per pixel and is cleared otherwise. A shift of 0 does nothing.
void ShiftImageRow(std::uint8_t* row, int width, int bitsPerPixel, int shift, std::uint32_t paddingMask);

// Shifts column `column` of the picture whose first row in memory starts at
// `bits` along its `rows` rows of `stride` bytes by `shift` rows (positive
// toward later rows in memory). 1, 2, 4, 8, 16 and 24 bits per pixel; other
// depths are left unchanged. A shift of 0 does nothing.
void ShiftImageColumn(std::uint8_t* bits, int column, int bitsPerPixel, int rows, int stride, int shift);

// Shifts the `count` columns from `first` on as ShiftImageColumn shifts
// each, the columns' bytes moved together (a shear moves runs of columns
// by one shift).
void ShiftImageColumns(std::uint8_t* bits, int first, int count, int bitsPerPixel, int rows, int stride, int shift);

} // namespace ov
