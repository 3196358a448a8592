#pragma once

// WAVE and AIFF files built chunk by chunk for the header probe and the
// encoder tests: little-endian RIFF chunks, big-endian AIFF chunks, each
// odd-sized chunk followed by its pad byte.

#include <QtCore/QByteArray>
#include <QtCore/QtEndian>

#include <cstdint>
#include <vector>

namespace ov::test {

inline QByteArray Number32(std::uint32_t value, bool bigEndian)
{
    QByteArray bytes(4, '\0');
    if (bigEndian)
        qToBigEndian<quint32>(value, bytes.data());
    else
        qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

inline QByteArray Number16(std::uint16_t value, bool bigEndian)
{
    QByteArray bytes(2, '\0');
    if (bigEndian)
        qToBigEndian<quint16>(value, bytes.data());
    else
        qToLittleEndian<quint16>(value, bytes.data());
    return bytes;
}

// A chunk: id, size (the body's unless given), body, pad byte.
inline QByteArray Chunk(const char* id, const QByteArray& body, std::uint32_t size, bool bigEndian)
{
    QByteArray bytes(id, 4);
    bytes += Number32(size, bigEndian);
    bytes += body;
    if (body.size() % 2 != 0)
        bytes += '\0';
    return bytes;
}

inline QByteArray Chunk(const char* id, const QByteArray& body)
{
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()), false);
}

inline QByteArray WaveFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const auto align = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    QByteArray body = Number16(tag, false) + Number16(channels, false) + Number32(rate, false) +
                      Number32(rate * align, false) + Number16(align, false) + Number16(bits, false);
    return Chunk("fmt ", body);
}

inline QByteArray WaveFile(const std::vector<QByteArray>& chunks)
{
    QByteArray body("WAVE");
    for (const QByteArray& chunk : chunks)
        body += chunk;
    return QByteArray("RIFF") + Number32(static_cast<std::uint32_t>(body.size()), false) + body;
}

// The common chunk: channels, frames, sample size and the rate as an
// 80-bit extended number.
inline QByteArray AiffCommon(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t frames)
{
    int exponent = 0;
    while ((rate >> exponent) > 1)
        ++exponent;
    const std::uint64_t mantissa = static_cast<std::uint64_t>(rate) << (63 - exponent);
    QByteArray extended = Number16(static_cast<std::uint16_t>(16383 + exponent), true);
    extended += Number32(static_cast<std::uint32_t>(mantissa >> 32), true);
    extended += Number32(static_cast<std::uint32_t>(mantissa), true);
    const QByteArray body = Number16(channels, true) + Number32(frames, true) + Number16(bits, true) + extended;
    return Chunk("COMM", body, static_cast<std::uint32_t>(body.size()), true);
}

// The sound-data chunk: offset, block size 0, `offset` skipped bytes, the
// samples.
inline QByteArray AiffSound(std::uint32_t offset, const QByteArray& samples)
{
    const QByteArray body = Number32(offset, true) + Number32(0, true) + QByteArray(static_cast<int>(offset), '\0') +
                            samples;
    return Chunk("SSND", body, static_cast<std::uint32_t>(body.size()), true);
}

inline QByteArray AiffFile(const std::vector<QByteArray>& chunks)
{
    QByteArray body("AIFF");
    for (const QByteArray& chunk : chunks)
        body += chunk;
    return QByteArray("FORM") + Number32(static_cast<std::uint32_t>(body.size()), true) + body;
}

} // namespace ov::test
