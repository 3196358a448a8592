#pragma once

// The byte streams that settings blocks travel in. The score file's
// big-endian reader and writer implement these interfaces, so the settings
// store reads and writes its blocks without knowing the score model.
// A stream belongs to the one thread that reads or writes it.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CString;

// Text inside the program is UTF-8, and settings store their texts so.
constexpr int kPropertyTextEncoding = 3;
// From this file version on, int and double entries hold 32 bits; before it
// they held one byte.
constexpr WORD kFirstVersionWithWideNumbers = 528;
// From this file version on, font entries hold the record field by field;
// before it they held a blob of the record's memory image.
constexpr WORD kFirstVersionWithFontFields = 526;

class IPropertyStreamReader {
public:
    // An n-byte big-endian number into native byte order at destination
    // (which holds n bytes). A read past the end zeroes the destination, so a
    // truncated block reads as its end marker. With n of 0 or less nothing is
    // read and the position moves by n (back over bytes already read).
    virtual void ReadBigEndian(void* destination, int n) = 0;
    // A blob (16-bit length, that many bytes) into a vector sized to its
    // length; empty when the stream ends before the blob does.
    virtual void ReadBlob(std::vector<BYTE>& bytes) = 0;
    // A string record, converted to the wanted encoding.
    virtual void ReadString(CString& text, int wantedEncoding) = 0;
    // The version of the file being read.
    virtual WORD GetVersion() const = 0;

protected:
    ~IPropertyStreamReader() = default;
};

class IPropertyStreamWriter {
public:
    // An n-byte native number from source in big-endian order.
    virtual void WriteBigEndian(const void* source, int n) = 0;
    // A blob: the 16-bit length, then the bytes.
    virtual void WriteBlob(const void* source, int length) = 0;
    // A string record holding the text, stored in the given encoding.
    virtual void WriteString(const CString& text, int encoding) = 0;

protected:
    ~IPropertyStreamWriter() = default;
};

inline BYTE ReadStreamByte(IPropertyStreamReader& reader)
{
    BYTE value = 0;
    reader.ReadBigEndian(&value, 1);
    return value;
}

inline DWORD ReadStreamDword(IPropertyStreamReader& reader)
{
    DWORD value = 0;
    reader.ReadBigEndian(&value, 4);
    return value;
}

inline void WriteStreamByte(IPropertyStreamWriter& writer, BYTE value)
{
    writer.WriteBigEndian(&value, 1);
}

inline void WriteStreamDword(IPropertyStreamWriter& writer, DWORD value)
{
    writer.WriteBigEndian(&value, 4);
}

} // namespace ov
