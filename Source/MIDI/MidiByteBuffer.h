#pragma once

// CMidiByteBuffer: the growable byte buffer through which MIDI events read
// and write their file bytes: a cursor moves over the bytes; writing at the
// cursor overwrites and extends the valid bytes, reading never passes their
// end. Multi-byte numbers are big-endian, as Standard MIDI Files have them.
//
// The buffer owns its bytes. One thread at a time.

#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

class CMidiByteBuffer {
public:
    // Empty.
    CMidiByteBuffer() = default;
    // A copy of the bytes, cursor at the start.
    CMidiByteBuffer(int count, const BYTE* bytes);

    const BYTE* GetData() const { return m_bytes.data(); }
    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    int GetPosition() const { return m_cursor; }
    int GetRemaining() const { return GetLength() - m_cursor; }

    // At least count bytes between the cursor and the end of the valid
    // bytes; false when memory cannot be had.
    bool Reserve(int count);

    // ---- reading (the cursor moves past what was read) ----
    // False, cursor unchanged, when fewer than count bytes remain.
    bool Read(int count, BYTE* destination);
    // A variable-length quantity: 7 bits a byte, most significant first, a
    // set top bit meaning that another byte follows; it ends at the last
    // byte of the buffer, and after four bytes.
    int ReadVarLen();

    // ---- writing (false when the buffer cannot grow) ----
    bool WriteByte(BYTE value);
    bool Write(int count, const BYTE* bytes);
    // Groups of 7 bits, most significant first, every byte but the last
    // with its top bit set (0 is one zero byte).
    bool WriteVarLen(DWORD value);

private:
    std::vector<BYTE> m_bytes;
    int m_cursor = 0;
};

} // namespace ov
