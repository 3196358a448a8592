/*
 * Holds a file's bytes in one growable array with a single cursor shared by reading and writing.
 * Readers check what remains before they advance, and every writer ends in Write, which overwrites
 * from the cursor and enlarges the array when needed. To read back what was just written, the
 * cursor must first be set back with SetPosition. Loading and saving handle the whole array
 * wherever the cursor stands. Multi-byte numbers are put together by shifts, so the host's byte
 * order does not matter.
 */
#include "MIDI/Files/MidiByteBuffer.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QString>

#include <algorithm>
#include <cstring>
#include <limits>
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

void CMidiByteBuffer::SetPosition(int offset)
{
    // The end itself is a valid position: writing there appends.
    m_cursor = std::clamp(offset, 0, GetLength());
}

void CMidiByteBuffer::SetError(UINT stringId)
{
    m_error.Format(stringId);
}

bool CMidiByteBuffer::LoadFile()
{
    QFile file(QString::fromUtf8(static_cast<LPCSTR>(m_path)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // Offsets are ints throughout, so a larger file is refused before any memory is taken. The
    // array gets its full size first because the file is read straight into it.
    if (size < 0 || size > std::numeric_limits<int>::max() || !Resize(static_cast<int>(size)))
        return false;
    return size == 0 || file.read(reinterpret_cast<char*>(m_bytes.data()), size) == size;
}

bool CMidiByteBuffer::SaveFile(bool overwrite)
{
    const QString path = QString::fromUtf8(static_cast<LPCSTR>(m_path));
    QByteArray before;
    // Without overwrite the new bytes are appended: the old content is read first and written
    // ahead of them, so 100 old and 40 new bytes give a file of 140.
    if (!overwrite) {
        QFile existing(path);
        if (existing.exists()) {
            if (!existing.open(QIODevice::ReadOnly)) {
                m_error = CString(existing.errorString());
                return false;
            }
            before = existing.readAll();
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure at
    // an earlier step leaves the existing file as it was.
    QSaveFile file(path);
    const auto length = static_cast<qint64>(m_bytes.size());
    if (file.open(QIODevice::WriteOnly) && file.write(before) == before.size()
        && (length == 0 || file.write(reinterpret_cast<const char*>(m_bytes.data()), length) == length)
        && file.commit())
        return true;
    m_error = CString(file.errorString());
    return false;
}

bool CMidiByteBuffer::Resize(int count)
{
    try {
        if (count <= 0) {
            // Swapping with an empty vector gives the storage back, which clear() would not.
            std::vector<BYTE>().swap(m_bytes);
        } else if (count > GetCapacity()) {
            // At least doubling the capacity keeps a long run of small writes from copying the
            // array each time: at capacity 100, a count of 101 reserves 200. The sum is done in
            // long long because twice a large int would overflow.
            m_bytes.reserve(static_cast<std::size_t>(std::max(2 * static_cast<long long>(GetCapacity()),
                                                              static_cast<long long>(count))));
            m_bytes.resize(static_cast<std::size_t>(count));
        } else if (count >= GetCapacity() / 2) {
            m_bytes.resize(static_cast<std::size_t>(count));
        } else {
            // Below half the capacity the bytes move to a smaller vector to free memory: at
            // capacity 100, a count of 30 copies, while 50 resizes in place.
            std::vector<BYTE> smaller(m_bytes.begin(), m_bytes.begin() + std::min(count, GetLength()));
            smaller.resize(static_cast<std::size_t>(count));
            m_bytes.swap(smaller);
        }
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // Shrinking can leave the cursor beyond the end, so it is pulled back.
    m_cursor = std::min(m_cursor, GetLength());
    return true;
}

bool CMidiByteBuffer::Reserve(int count)
{
    if (count <= GetRemaining())
        return true;
    // Only the part beyond the end is added: at cursor 10 of 12 bytes, reserving 5 makes the
    // length 15.
    return Resize(m_cursor + count);
}

bool CMidiByteBuffer::Read(int count, BYTE* destination)
{
    // All or nothing: a short buffer copies no bytes and leaves the cursor where it was.
    if (count < 0 || count > GetRemaining())
        return false;
    if (count > 0)
        std::memcpy(destination, m_bytes.data() + m_cursor, static_cast<std::size_t>(count));
    m_cursor += count;
    return true;
}

bool CMidiByteBuffer::ReadChunkHeader(DWORD identifier, DWORD& length)
{
    if (GetRemaining() <= 7)
        return false;
    const int start = m_cursor;
    BYTE bytes[8];
    Read(8, bytes);
    const DWORD found = static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16
        | static_cast<DWORD>(bytes[2]) << 8 | bytes[3];
    if (found != identifier) {
        // The cursor goes back so that the caller can try another identifier at the same place;
        // length is not touched.
        m_cursor = start;
        return false;
    }
    length = static_cast<DWORD>(bytes[4]) << 24 | static_cast<DWORD>(bytes[5]) << 16
        | static_cast<DWORD>(bytes[6]) << 8 | bytes[7];
    return true;
}

int CMidiByteBuffer::ReadLE32()
{
    BYTE bytes[4];
    // A failed read gives 0 just as a stored zero does, so a caller that must tell them apart
    // checks the remaining bytes first.
    if (!Read(4, bytes))
        return 0;
    return static_cast<int>(static_cast<DWORD>(bytes[3]) << 24 | static_cast<DWORD>(bytes[2]) << 16
                            | static_cast<DWORD>(bytes[1]) << 8 | bytes[0]);
}

CString CMidiByteBuffer::ReadString(int count)
{
    if (count <= 0 || count > GetRemaining())
        return CString();
    CString text(reinterpret_cast<const char*>(m_bytes.data() + m_cursor), count);
    m_cursor += count;
    return text;
}

bool CMidiByteBuffer::ReadVarLen(int& value)
{
    value = 0;
    for (int read = 0; read < kMaxVarLenBytes; ++read) {
        if (m_cursor >= GetLength())
            return false;
        const BYTE byte = m_bytes[static_cast<std::size_t>(m_cursor++)];
        // Each byte adds seven bits, high group first: 0x81 0x48 gives 1 * 128 + 72 = 200. Four
        // bytes make 28 bits, so the int cannot turn negative. On failure the cursor stays behind
        // the bytes already taken.
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

int CMidiByteBuffer::ReadVarLen()
{
    int value = 0;
    // This form reports no error: at the end of the buffer or after four bytes it returns what it
    // has gathered so far.
    for (int read = 0; read < kMaxVarLenBytes && m_cursor < GetLength(); ++read) {
        const BYTE byte = m_bytes[static_cast<std::size_t>(m_cursor++)];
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

bool CMidiByteBuffer::WriteString(const CString& text)
{
    // Only the characters are written, with no length and no closing zero.
    return Write(text.GetLength(), reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text)));
}

bool CMidiByteBuffer::WriteBE16(WORD value)
{
    const BYTE bytes[2] = { static_cast<BYTE>(value >> 8), static_cast<BYTE>(value & 0xFF) };
    return Write(2, bytes);
}

bool CMidiByteBuffer::WriteBE32(DWORD value)
{
    return WriteBE16(static_cast<WORD>(value >> 16)) && WriteBE16(static_cast<WORD>(value & 0xFFFF));
}

bool CMidiByteBuffer::WriteVarLen(DWORD value)
{
    BYTE groups[5];
    int count = 0;
    // The groups come out lowest first, and a do loop is used so that 0 still yields one byte.
    // Five groups are enough for 32 bits.
    do {
        groups[count++] = static_cast<BYTE>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 5);
    BYTE bytes[5];
    for (int index = 0; index < count; ++index)
        bytes[index] = static_cast<BYTE>(groups[count - 1 - index] | (index + 1 < count ? 0x80 : 0));
    return Write(count, bytes);
}

} // namespace ov
