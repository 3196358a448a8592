#pragma once

// Little-endian fields of the BITMAPINFOHEADER at the start of a record's
// block (and of bitmap files and DIBs in memory): byte offsets and readers
// and writers that do not care about alignment or the host's byte order.

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace ov {

constexpr int kDibSize = 0;
constexpr int kDibWidth = 4;
constexpr int kDibHeight = 8;
constexpr int kDibPlanes = 12;
constexpr int kDibBitCount = 14;
constexpr int kDibCompression = 16;
constexpr int kDibSizeImage = 20;
constexpr int kDibXPelsPerMeter = 24;
constexpr int kDibYPelsPerMeter = 28;
constexpr int kDibClrUsed = 32;
constexpr int kDibClrImportant = 36;

inline std::int32_t ReadDibInt32(const std::uint8_t* at)
{
    return qFromLittleEndian<std::int32_t>(at);
}

inline std::uint16_t ReadDibUInt16(const std::uint8_t* at)
{
    return qFromLittleEndian<std::uint16_t>(at);
}

inline void WriteDibInt32(std::uint8_t* at, std::int32_t value)
{
    qToLittleEndian<std::int32_t>(value, at);
}

inline void WriteDibUInt16(std::uint8_t* at, std::uint16_t value)
{
    qToLittleEndian<std::uint16_t>(value, at);
}

// Bytes of a row of the width at the bit count, padded to 4 bytes.
inline std::int64_t DibStride(std::int64_t width, int bits)
{
    return ((width * bits + 31) >> 3) & ~std::int64_t(3);
}

} // namespace ov
