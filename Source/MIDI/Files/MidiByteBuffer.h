#pragma once

// CMidiByteBuffer: the growable byte buffer through which Standard MIDI
// Files are loaded and saved whole and MIDI events read and write their
// file bytes: a cursor moves over the bytes; writing at the cursor
// overwrites and extends the valid bytes, reading never passes their end.
// Multi-byte numbers are big-endian, as Standard MIDI Files have them,
// except the little-endian lengths of RIFF chunks. The cursor offset is the
// position a reader reports with its error text.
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
    // Empty, for the file at the path.
    explicit CMidiByteBuffer(const CString& path) : m_path(path) {}
    // A copy of the bytes, cursor at the start.
    CMidiByteBuffer(int count, const BYTE* bytes);

    const BYTE* GetData() const { return m_bytes.data(); }
    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    int GetCapacity() const { return static_cast<int>(m_bytes.capacity()); }
    int GetPosition() const { return m_cursor; }
    int GetRemaining() const { return GetLength() - m_cursor; }
    // Moves the cursor to an offset (clamped to the valid bytes).
    void SetPosition(int offset);
    const CString& GetPath() const { return m_path; }
    const CString& GetError() const { return m_error; }
    // The error text becomes the text of the string resource.
    void SetError(UINT stringId);

    // The whole file at the path; the cursor stays. False when it cannot
    // be read.
    bool LoadFile();
    // All valid bytes to the path through a temporary file in the same
    // folder and an atomic rename, so that a failure leaves the old file;
    // without overwrite they follow the bytes the file already has. False,
    // with the reason as the error text, when it cannot be written.
    bool SaveFile(bool overwrite);

    // The valid bytes become n (none for n <= 0): above the capacity the
    // storage grows to the larger of twice the capacity and n; down to half
    // the capacity it is kept; below half it shrinks to n. A cursor beyond
    // n is pulled back to n. False only when memory cannot be had.
    bool Resize(int count);
    // At least count bytes between the cursor and the end of the valid
    // bytes; false when memory cannot be had.
    bool Reserve(int count);

    // ---- reading (the cursor moves past what was read) ----
    // False, cursor unchanged, when fewer than count bytes remain.
    bool Read(int count, BYTE* destination);
    // A chunk header: more than 7 bytes must remain; a big-endian identifier
    // (four characters, the first in the top byte) and length. A different
    // identifier leaves the cursor where it was and answers false.
    bool ReadChunkHeader(DWORD identifier, DWORD& length);
    // Little-endian; 0, cursor unchanged, when fewer than 4 bytes remain.
    int ReadLE32();
    // The next count bytes as they are; empty, cursor unchanged, for a
    // count not above 0 or beyond the bytes left.
    CString ReadString(int count);
    // A variable-length quantity: 7 bits a byte, most significant first, a
    // set top bit meaning that another byte follows; it ends at the last
    // byte of the buffer, and after four bytes.
    int ReadVarLen();
    // The same, false when the quantity runs past the last byte or a
    // fourth byte still announces another (no Standard MIDI File value has
    // five); the cursor then stands after what was read.
    bool ReadVarLen(int& value);

    // ---- writing (false when the buffer cannot grow) ----
    bool WriteByte(BYTE value);
    bool Write(int count, const BYTE* bytes);
    // The text's bytes without a terminating zero.
    bool WriteString(const CString& text);
    bool WriteBE16(WORD value);
    bool WriteBE32(DWORD value);
    // Groups of 7 bits, most significant first, every byte but the last
    // with its top bit set (0 is one zero byte).
    bool WriteVarLen(DWORD value);

private:
    std::vector<BYTE> m_bytes;
    int m_cursor = 0;
    CString m_path;
    CString m_error;
};

} // namespace ov
