#pragma once

// Big-endian numbers of the score-file records, read and written by width:
// the record bodies of the grid and its neighbours use these. A read past
// the data gives 0 (the reader is corrupt then, CENFReader).

#include "Mac/MacMFC/WinTypes.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"

namespace ov {

inline BYTE ReadEnfU8(CENFReader& reader)
{
    BYTE value = 0;
    reader.ReadBigEndian(&value, 1);
    return value;
}

inline WORD ReadEnfU16(CENFReader& reader)
{
    WORD value = 0;
    reader.ReadBigEndian(&value, 2);
    return value;
}

inline DWORD ReadEnfU32(CENFReader& reader)
{
    DWORD value = 0;
    reader.ReadBigEndian(&value, 4);
    return value;
}

inline int ReadEnfI32(CENFReader& reader)
{
    return static_cast<int>(ReadEnfU32(reader));
}

inline void WriteEnfU8(CENFWriter& writer, int value)
{
    const auto byte = static_cast<BYTE>(value);
    writer.WriteBigEndian(&byte, 1);
}

inline void WriteEnfU16(CENFWriter& writer, int value)
{
    const auto word = static_cast<WORD>(value);
    writer.WriteBigEndian(&word, 2);
}

inline void WriteEnfU32(CENFWriter& writer, DWORD value)
{
    writer.WriteBigEndian(&value, 4);
}

inline void WriteEnfI32(CENFWriter& writer, int value)
{
    WriteEnfU32(writer, static_cast<DWORD>(value));
}

} // namespace ov
