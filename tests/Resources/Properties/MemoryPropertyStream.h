/*
 * Provides a writer that appends to a byte vector and a reader that walks one, so that settings
 * code can be tested without a score file. Both reverse the bytes of a number between memory and
 * stream, which takes a little-endian host for the stream to be big-endian. The reader funnels its
 * forward reads through one bounds-checked step that moves the shared position and notes short
 * input. A small builder with chained calls puts together input bytes by hand, including malformed
 * ones the writer would not produce.
 */
#pragma once

// In-memory settings streams for the tests, with the score streams'
// behaviour: big-endian numbers, a read past the end gives zeros and leaves
// the position at the end, blobs have a 16-bit length, and string records
// an encoding byte (from file version 583) and a 16-bit length.

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/Properties/PropertyStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ov {

class CMemoryPropertyWriter final : public IPropertyStreamWriter {
public:
    // Copies from the last byte in memory to the first: the WORD 0x0102 lies as 02 01 and is
    // appended as 01 02.
    void WriteBigEndian(const void* source, int n) override
    {
        const auto* bytes = static_cast<const BYTE*>(source);
        for (int i = n - 1; i >= 0; --i)
            m_bytes.push_back(bytes[i]);
    }
    // The length must be within 0 to 65535, because the prefix holds 16 bits while the body is
    // copied with the full length.
    void WriteBlob(const void* source, int length) override
    {
        WriteLength(length);
        const auto* bytes = static_cast<const BYTE*>(source);
        m_bytes.insert(m_bytes.end(), bytes, bytes + length);
    }
    // The encoding byte is written without regard to a version, so the record matches a reader of
    // version 583 or later. The text bytes go out unconverted.
    void WriteString(const CString& text, int encoding) override
    {
        m_bytes.push_back(static_cast<BYTE>(encoding));
        WriteBlob(static_cast<const char*>(text), text.GetLength());
    }

    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    void WriteLength(int length)
    {
        const auto value = static_cast<WORD>(length);
        WriteBigEndian(&value, 2);
    }

    std::vector<BYTE> m_bytes;
};

class CMemoryPropertyReader final : public IPropertyStreamReader {
public:
    CMemoryPropertyReader(std::vector<BYTE> bytes, WORD version) : m_bytes(std::move(bytes)), m_version(version) {}

    // A count of zero or less moves the position back and leaves the destination alone: at
    // position 6, a count of -4 leads to 2. The position stops at 0.
    void ReadBigEndian(void* destination, int n) override
    {
        if (n <= 0) {
            m_position = std::max(0, m_position + n);
            return;
        }
        auto* bytes = static_cast<BYTE*>(destination);
        // After a short read the destination holds zeros, so there is nothing to reverse.
        if (!Take(bytes, n))
            return;
        std::reverse(bytes, bytes + n);
    }
    // A missing length reads as 0 and gives an empty blob. If the body is shorter than its length,
    // the result is empty too, not a run of zeros.
    void ReadBlob(std::vector<BYTE>& bytes) override
    {
        WORD length = 0;
        ReadBigEndian(&length, 2);
        bytes.assign(length, 0);
        if (!Take(bytes.data(), length))
            bytes.clear();
    }
    void ReadString(CString& text, int /*wantedEncoding*/) override
    {
        // Older versions have no encoding byte. Reading one there would swallow the high byte of
        // the length.
        if (m_version >= 583) {
            BYTE encoding = 0;
            ReadBigEndian(&encoding, 1);
        }
        std::vector<BYTE> bytes;
        ReadBlob(bytes);
        const std::string value(bytes.begin(), bytes.end());
        text = CString(value); // up to the first zero byte
    }
    WORD GetVersion() const override { return m_version; }

    int Position() const { return m_position; }
    bool AtEnd() const { return m_position >= static_cast<int>(m_bytes.size()); }
    // Stays true once set, even after moving back. Reading exactly to the end makes AtEnd true but
    // not this.
    bool RanPastEnd() const { return m_ranPastEnd; }

private:
    // All or nothing: with 3 bytes left, a request for 4 yields four zeros and moves to the end,
    // without handing out the 3.
    bool Take(BYTE* destination, int n)
    {
        // An empty read at the end is no overrun, and the data pointer of an empty vector may be
        // null.
        if (n == 0)
            return true;
        if (n > static_cast<int>(m_bytes.size()) - m_position) {
            std::memset(destination, 0, static_cast<std::size_t>(n));
            m_position = static_cast<int>(m_bytes.size());
            m_ranPastEnd = true;
            return false;
        }
        std::memcpy(destination, m_bytes.data() + m_position, static_cast<std::size_t>(n));
        m_position += n;
        return true;
    }

    std::vector<BYTE> m_bytes;
    WORD m_version;
    int m_position = 0;
    bool m_ranPastEnd = false;
};

// Builds test input bytes: big-endian numbers, raw bytes and text.
class CByteBuilder {
public:
    CByteBuilder& Byte(int value)
    {
        m_bytes.push_back(static_cast<BYTE>(value));
        return *this;
    }
    // Byte keeps the low eight bits, so 0x1234 is appended as 0x12 and then 0x34.
    CByteBuilder& Word(int value)
    {
        return Byte(value >> 8).Byte(value);
    }
    CByteBuilder& Dword(DWORD value)
    {
        return Word(static_cast<int>(value >> 16)).Word(static_cast<int>(value & 0xFFFF));
    }
    // Adds neither a length nor a terminator. A string record needs its prefix built first with
    // Byte and Word.
    CByteBuilder& Text(const std::string& text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    CByteBuilder& Repeat(int value, int count)
    {
        m_bytes.insert(m_bytes.end(), static_cast<std::size_t>(count), static_cast<BYTE>(value));
        return *this;
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

} // namespace ov
