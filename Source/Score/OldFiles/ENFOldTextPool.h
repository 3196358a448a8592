#pragma once

// CENFOldTextPool: the text pool of one record block of an old score file
// (below version 512). A text or lyric record names its text by an offset o
// counted back from the pool's end: at position size - o stands a handle of
// two little-endian signed 16-bit values, the distance back to the text's
// string block and the text-style index. The string block holds six header
// bytes (the sixth the flags of the first lyric syllable), then the
// characters, ISO 8859-1, ending at a zero byte.
//
// Every position is checked against the pool: an offset, a handle or a
// string block outside it is refused (false), never read.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CENFReader;

class CENFOldTextPool {
public:
    // Replaces the pool by the next size bytes of the reader.
    void Read(CENFReader& reader, int size);
    int GetSize() const { return static_cast<int>(m_bytes.size()); }

    // The text (UTF-8) up to its first zero byte, or to the pool's end, and
    // its style index; in files before version 298 an index above 1 moves up
    // by the three built-in styles added then.
    bool GetText(WORD version, int offset, CString& text, int& style) const;
    // The syllables of a lyric line and their separators ('-', '_' or ' '),
    // in order. An empty syllable ending in a hyphen or an extender becomes
    // that character.
    bool GetLyrics(int offset, std::vector<CString>& syllables, std::vector<char>& separators) const;

private:
    // The position of the string block's first character and the style, or
    // false when the offset or the block lies outside the pool.
    bool FindBlock(int offset, int& characters, int& style) const;
    int LittleEndianShort(int position) const;

    std::vector<BYTE> m_bytes;
};

} // namespace ov
