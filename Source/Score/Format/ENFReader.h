#pragma once

// CENFReader: the big-endian byte stream that score files, the score
// clipboard and copies of parts are read from. It holds the whole file in
// one memory buffer and reads numbers, strings, id lists and blobs from a
// moving position.
//
// Every read stays inside the buffer. A read that would pass the end (a
// truncated file, a count larger than the bytes left) reads nothing: its
// destination is zeroed, the position moves to the end and the reader
// becomes corrupt for good, which fails the load with "File corrupted"
// (string 162). Body readers may go on reading after that; they get zeros.
//
// A reader belongs to the one load, paste or copy that created it and is
// used by that thread only (loads run on a worker thread).
//
// The settings store reads the score's settings blocks through it as an
// IPropertyStreamReader.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Resources/Properties/PropertyStream.h"
#include "Score/Parts/DrumMap.h"

#include <string>
#include <vector>

namespace ov {

class CENFWriter;
class IScoreDocument;

class CENFReader final : public IPropertyStreamReader {
public:
    // A reader for the file at path (read by Load or LoadResource), for the
    // document (not owned; none for the score clipboard).
    CENFReader(LPCSTR path, IScoreDocument* document);
    // A reader over a copy of what the writer has written so far. The copied
    // bytes carry no header: the reader reports the signature "ENF " and
    // version 586 as if one had been read.
    CENFReader(const CENFWriter& writer, IScoreDocument* document);
    // A reader over a copy of size bytes held in memory, read like a file
    // (header first).
    CENFReader(const BYTE* data, int size, IScoreDocument* document);
    ~CENFReader();

    CENFReader(const CENFReader&) = delete;
    CENFReader& operator=(const CENFReader&) = delete;

    // Reads the whole file named by the path from the disk. The name always
    // names a file, even one beginning with ":" (a user's file is never taken
    // for one of the program's resources). False when the file cannot be
    // opened or read whole, or is 2 GB or larger; the reader is then empty.
    BOOL Load();
    // Reads one of the program's own resources, named by a path beginning
    // with ":" (":/templates/..."). False for any other name and for a
    // resource that does not exist.
    BOOL LoadResource();

    // The 32-bit signature and the 16-bit version; the caller checks them.
    void ReadHeader();

    // An n-byte big-endian number into native byte order at destination
    // (which holds n bytes). With n of 0 or less nothing is read and the
    // position moves by n (it never moves before the start).
    void ReadBigEndian(void* destination, int n) override;
    // n bytes unchanged; n of 0 or less moves the position by n. ReadRaw and
    // ReadBytes differ only in name, both serve the reader of old files.
    void ReadRaw(void* destination, int n);
    void ReadBytes(void* destination, int n);
    // Moves forward over n bytes (nothing for n of 0 or less); when fewer are
    // left the reader becomes corrupt.
    void Skip(long long n);
    // A blob (16-bit length, bytes) into a vector sized to its length.
    void ReadBlob(std::vector<BYTE>& bytes) override;
    // A blob into a caller buffer of capacity bytes. A blob longer than the
    // buffer makes the reader corrupt and leaves the buffer untouched.
    void ReadBlobInto(void* destination, int capacity);
    // An id list (16-bit count, 32-bit ids) into a vector sized to the count.
    void ReadIdList(std::vector<DWORD>& ids);
    // A string (encoding byte from version 583, 16-bit length, bytes) up to
    // its first zero byte, converted from its stored encoding to the wanted
    // one when they differ. A converted text longer than a string can store
    // (65535 bytes) is cut at the last whole character within that length.
    void ReadString(CString& text, int wantedEncoding) override;
    void ReadString(std::string& text, int wantedEncoding);
    // A string into a fixed buffer of n bytes: min(n, length) bytes are
    // copied without a terminator, the other bytes keep what they held, and
    // the position moves past the whole string. When the encodings differ,
    // the string's text (to its first zero) is converted first: a result
    // shorter than n bytes is copied with its terminator, a longer one is
    // cut to n bytes (in UTF-8 before the first character that does not fit
    // whole) and the rest of the n bytes is zero.
    void ReadStringInto(char* buffer, int n, int wantedEncoding);

    // The 10-byte head of the record at the position: kind, length (head
    // included) and id. False, and the reader corrupt, when fewer than 10
    // bytes are left, the length is below 10 or the record runs past the end
    // of the buffer. On success the record's end is remembered until
    // EndRecord.
    bool ReadRecordHead(DWORD& kind, WORD& length, DWORD& id);
    // The bytes from the position to the end of the current record.
    void ReadRecordRest(std::vector<BYTE>& bytes);
    // Moves to the end of the current record, however much of its body was
    // read, and forgets the record.
    void EndRecord();

    // True once a read has run past the end of the buffer or a record head
    // was invalid; the load then fails.
    bool IsCorrupt() const { return m_bCorrupt; }
    // Marks the data as corrupt (for checks of the body readers) and moves
    // to the end, so that further reads get zeros.
    void SetCorrupt();

    const CString& GetPath() const { return m_strPath; }
    IScoreDocument* GetDocument() const { return m_pDocument; }
    DWORD GetSignature() const { return m_signature; }
    WORD GetVersion() const override { return m_version; }
    int GetSize() const { return static_cast<int>(m_buffer.size()); }
    int GetPosition() const { return m_position; }
    // Bytes between the position and the end of the buffer.
    int GetRemaining() const { return GetSize() - m_position; }
    // The drum map of files older than version 576 (the default until their
    // score record replaces it); their staves copy it.
    CDrumMap& GetFileDrumMap() { return m_fileDrumMap; }

private:
    friend class CENFWriter; // CopyBufferTo hands over the written bytes

    // Whether n more bytes lie inside the buffer; otherwise the reader
    // becomes corrupt.
    bool Require(int n);
    // n bytes from the position into destination, or zeros past the end.
    void Take(void* destination, int n);
    void Move(int n);
    WORD ReadLength();
    // The stored encoding and the bytes of a string.
    int ReadStringBytes(std::string& bytes);
    void ResetBuffer(std::vector<BYTE> bytes);

    std::vector<BYTE> m_buffer;
    CString m_strPath;
    int m_position = 0;
    IScoreDocument* m_pDocument;
    DWORD m_signature = 0;
    WORD m_version = 0;
    CDrumMap m_fileDrumMap;
    int m_recordEnd = -1; // -1 outside a record
    bool m_bCorrupt = false;
};

} // namespace ov
