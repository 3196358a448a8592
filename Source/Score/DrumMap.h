#pragma once

// CDrumMap: which General MIDI percussion key each staff position of a
// percussion staff stands for, by the number of lines the staff shows. Five
// rows (1 to 5 lines) of 25 entries; entry k is the key at the own-staff
// position code 0x87FF8 + k (entry 8 is the bottom line of a five-line
// staff); 0 means no key.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CENFReader;
class CENFWriter;

class CDrumMap {
public:
    static constexpr int kRows = 5;
    static constexpr int kEntries = 25;
    static constexpr int kFirstPosition = 0x87FF8;

    // The default map.
    CDrumMap();

    // Clears every entry and fills the default rows.
    void SetDefault();
    bool Equals(const CDrumMap& other) const;

    // The key of the row for that line count ((lines - 1) mod 5, so six lines
    // use the one-line row) at the position code; 0 outside the 25 positions
    // and for a line count below 1.
    BYTE GetKey(int lines, int position) const;

    // 125 bytes, row by row, in files of version 576 and later; older files
    // hold only the five-line row (25 bytes), and the other rows keep what
    // they held.
    void Read(CENFReader& reader);
    // 125 bytes, row by row.
    void Write(CENFWriter& writer) const;

private:
    BYTE m_keys[kRows][kEntries];
};

} // namespace ov
