#pragma once

// CENFWriter: the big-endian byte stream that score files, the score
// clipboard and copies of parts are written to. It appends numbers, strings,
// id lists and blobs to a growable memory buffer, frames records, and
// finally saves the buffer to its file.
//
// What the format cannot hold is refused, never written corrupt: a record
// (other than the score record), string or blob longer than its 16-bit
// length field, or a record opened while another is open, makes the writer
// failed (the offending record is dropped, the item not written); a failed
// writer does not save.
//
// A writer belongs to the one save, copy or paste that created it and is
// used by that thread only.
//
// The settings store writes the score's settings blocks through it as an
// IPropertyStreamWriter.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Resources/Properties/PropertyStream.h"

#include <string>
#include <vector>

namespace ov {

class CENFReader;

class CENFWriter final : public IPropertyStreamWriter {
public:
    static constexpr int kInitialCapacity = 102400;

    // A writer for the file at path; an empty path for a writer that stays
    // in memory.
    explicit CENFWriter(LPCSTR path = "");
    ~CENFWriter();

    CENFWriter(const CENFWriter&) = delete;
    CENFWriter& operator=(const CENFWriter&) = delete;

    // An n-byte native number from source in big-endian order. With n of 0
    // or less nothing is written and the position moves by n (never before
    // the start).
    void WriteBigEndian(const void* source, int n) override;
    // n bytes unchanged.
    void WriteRaw(const void* source, int n);
    // A blob: the 16-bit length, then the bytes.
    void WriteBlob(const void* source, int length) override;
    // A string's encoding byte, 16-bit length and bytes.
    void WriteStringBytes(const void* source, int length, int encoding);
    // A string, always stored as UTF-8 (encoding 3): text held in another
    // encoding is converted first.
    void WriteString(const CString& text, int encoding) override;
    void WriteString(const std::string& text, int encoding);
    // An id list: the 16-bit count, then the 32-bit ids.
    void WriteIdList(const std::vector<DWORD>& ids);

    // Starts the record of an object: kind, a length of 0 to be filled in,
    // and id. Records do not nest.
    void OpenRecord(DWORD kind, DWORD id);
    // Fills in the open record's length (head included). A record longer
    // than 65535 bytes is refused: it is taken out again and the writer
    // fails. The score record ('scor') is the exception: no reader uses its
    // length, which is stored modulo 65536.
    void CloseRecord();
    // The signature "ENF " and the version 586.
    void WriteHeader();

    // Writes the bytes to the file through a temporary file in the same
    // folder that replaces the old file in one rename, so a failed save
    // leaves the old file as it was. False when the writer has failed, a
    // record is still open, or the file cannot be written; the buffer stays
    // as it was.
    BOOL SaveToFile();
    // Gives the reader a copy of the bytes written so far and returns their
    // count.
    int CopyBufferTo(CENFReader& reader) const;

    // True once something was refused; nothing of this writer should then be
    // kept (a save fails, a copy is abandoned).
    bool HasFailed() const { return m_bFailed; }
    const CString& GetPath() const { return m_strPath; }
    int GetPosition() const { return m_position; }
    int GetCapacity() const { return static_cast<int>(m_buffer.size()); }
    const BYTE* GetData() const { return m_buffer.data(); }

private:
    // Makes room for n more bytes: doubles the buffer while position + n
    // would reach its end.
    void Reserve(int n);
    void Append(const void* source, int n);
    void Move(int n);
    void WriteLength(int length);
    // Whether a length fits its 16-bit field; otherwise the writer fails.
    bool CheckLength(long long length, const char* what);
    void Fail();

    std::vector<BYTE> m_buffer;
    int m_position = 0;
    int m_openRecord = -1;
    DWORD m_openKind = 0;
    CString m_strPath;
    bool m_bFailed = false;
};

} // namespace ov
