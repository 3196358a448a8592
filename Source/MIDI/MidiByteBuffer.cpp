/*
 * Reads and writes MIDI file bytes at one shared cursor, which stays between 0 and the length. The
 * writers all go through Write, which calls Reserve to lengthen the vector before copying. A
 * failed read or write leaves the cursor where it was.
 */
#include "MIDI/MidiByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace ov {

namespace {

// A quantity of more than four bytes is no Standard MIDI File value.
constexpr int kMaxVarLenBytes = 4;

} // namespace

CMidiByteBuffer::CMidiByteBuffer(int count, const BYTE* bytes)
{
    if (count > 0 && bytes != nullptr)
        m_bytes.assign(bytes, bytes + count);
}

bool CMidiByteBuffer::Reserve(int count)
{
    if (count <= GetRemaining())
        return true;
    try {
        // The new size counts from the cursor, not the end: cursor 6, length 8 and count 5 give 11
        // bytes. Growing may move the storage, so pointers from GetData do not outlast it.
        m_bytes.resize(static_cast<std::size_t>(m_cursor) + static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

void CMidiByteBuffer::SetPosition(int position)
{
    m_cursor = std::clamp(position, 0, GetLength());
}

void CMidiByteBuffer::Truncate(int count)
{
    if (count < 0 || count >= GetLength())
        return;
    m_bytes.resize(static_cast<std::size_t>(count));
    m_cursor = std::min(m_cursor, count);
}

bool CMidiByteBuffer::Read(int count, BYTE* destination)
{
    // Comparing with the remaining bytes avoids a sum of cursor and count that could overflow.
    if (count < 0 || count > GetRemaining())
        return false;
    if (count > 0)
        std::memcpy(destination, m_bytes.data() + m_cursor, static_cast<std::size_t>(count));
    m_cursor += count;
    return true;
}

int CMidiByteBuffer::ReadVarLen()
{
    int value = 0;
    for (int read = 0; read < kMaxVarLenBytes && m_cursor < GetLength(); ++read) {
        const BYTE byte = m_bytes[static_cast<std::size_t>(m_cursor++)];
        // Each byte shifts the earlier ones up by 7 bits: 0x81 0x48 gives 1, then 128 + 72 = 200.
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            break;
    }
    return value;
}

bool CMidiByteBuffer::WriteByte(BYTE value)
{
    return Write(1, &value);
}

bool CMidiByteBuffer::Write(int count, const BYTE* bytes)
{
    if (count <= 0)
        return true;
    if (!Reserve(count))
        return false;
    std::memcpy(m_bytes.data() + m_cursor, bytes, static_cast<std::size_t>(count));
    m_cursor += count;
    return true;
}

bool CMidiByteBuffer::WriteVarLen(DWORD value)
{
    // A 32-bit value needs at most five groups of 7 bits.
    BYTE groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<BYTE>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 5);
    BYTE bytes[5];
    // The groups were collected lowest first, so they are turned round here: 200 gives groups 72
    // and 1, written as 0x81 0x48.
    for (int index = 0; index < count; ++index)
        bytes[index] = static_cast<BYTE>(groups[count - 1 - index] | (index + 1 < count ? 0x80 : 0));
    return Write(count, bytes);
}

bool CMidiByteBuffer::WriteBE16(WORD value)
{
    const BYTE bytes[2] = {static_cast<BYTE>(value >> 8), static_cast<BYTE>(value)};
    return Write(2, bytes);
}

bool CMidiByteBuffer::WriteBE32(DWORD value)
{
    const BYTE bytes[4] = {static_cast<BYTE>(value >> 24), static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8),
        static_cast<BYTE>(value)};
    return Write(4, bytes);
}

} // namespace ov
