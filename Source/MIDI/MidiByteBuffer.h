#pragma once

// CMidiByteBuffer: the growable byte buffer through which MIDI events read
// and write their file bytes: a cursor moves over the bytes; writing at the
// cursor overwrites and extends the valid bytes, reading never passes their
// end. Multi-byte numbers are big-endian, as Standard MIDI Files have them.
//
// The buffer owns its bytes. One thread at a time.

#include "Mac/MacMFC/Collections/String.h"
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
    // Moves the cursor, clamped to the valid bytes.
    void SetPosition(int position);
    // Cuts the valid bytes to the count (never lengthens); the cursor stays
    // within them.
    void Truncate(int count);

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
    // Big-endian: high byte first.
    bool WriteBE16(WORD value);
    bool WriteBE32(DWORD value);

    // ---- files ----
    // Writes every valid byte to the path: with overwrite the file is
    // replaced as a whole only once all bytes are written (a failure
    // leaves the old file), otherwise they are appended. False, with the
    // reason in the error text, when the file cannot be written.
    bool SaveFile(const CString& path, bool overwrite);
    // The reason of the last failure; empty when none.
    const CString& GetErrorText() const { return m_errorText; }

private:
    std::vector<BYTE> m_bytes;
    int m_cursor = 0;
    CString m_errorText;
};

} // namespace ov
