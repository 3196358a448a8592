/*
 * Turns a buffer filled from a file, a resource, a writer or memory into numbers, strings, blobs,
 * id lists and record heads. The read methods share one position and compare their size with the
 * bytes left before they touch the buffer; a failed check ends in SetCorrupt, which moves the
 * position to the end. ReadRecordHead remembers where a record ends for ReadRecordRest and
 * EndRecord. A buffer that begins with a file header needs ReadHeader first, because the version
 * decides how strings are read.
 */
#include "Score/Format/ENFReader.h"

#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/File.h"
#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreLogging.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace ov {

namespace {

// The whole of an open file, or false when it cannot be read whole or does
// not fit the reader's 32-bit size.
bool ReadWholeFile(CFile& file, std::vector<BYTE>& bytes)
{
    const ULONGLONG length = file.GetLength();
    if (length >= static_cast<ULONGLONG>(INT_MAX))
        return false;
    bytes.resize(static_cast<std::size_t>(length));
    // An empty file counts as read; there is nothing to fetch, and the data pointer of an empty
    // vector may be null.
    if (length == 0)
        return true;
    return file.Read(bytes.data(), static_cast<UINT>(length)) == static_cast<UINT>(length);
}

// The big-endian 32-bit number at the bytes.
DWORD BigEndianU32(const BYTE* bytes)
{
    return static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16 | static_cast<DWORD>(bytes[2]) << 8
        | bytes[3];
}

bool OpenAndReadWhole(LPCSTR name, std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(name, CFile::modeRead | CFile::typeBinary))
        return false;
    try {
        return ReadWholeFile(file, bytes);
    } catch (CException* error) {
        // MFC exceptions are caught by pointer, and the handler that ends one has to delete it.
        error->Delete();
        return false;
    }
}

} // namespace

CENFReader::CENFReader(LPCSTR path, IScoreDocument* document) : m_strPath(path), m_pDocument(document) {}

// The version set here makes ReadStringBytes expect an encoding byte before each string.
// ReadHeader must not be called on such a reader: it would take the first six copied bytes for a
// header.
CENFReader::CENFReader(const CENFWriter& writer, IScoreDocument* document)
    : m_pDocument(document), m_signature(kENFSignature), m_version(kENFVersion)
{
    writer.CopyBufferTo(*this);
}

CENFReader::CENFReader(const BYTE* data, int size, IScoreDocument* document) : m_pDocument(document)
{
    // With no data the buffer stays empty, and the first read of a byte or more marks the reader
    // corrupt.
    if (data != nullptr && size > 0)
        m_buffer.assign(data, data + size);
}

CENFReader::~CENFReader() = default;

void CENFReader::ResetBuffer(std::vector<BYTE> bytes)
{
    // The corrupt mark and the open record belong to the old bytes and go with them; signature and
    // version stay until ReadHeader replaces them.
    m_buffer = std::move(bytes);
    m_position = 0;
    m_recordEnd = -1;
    m_bCorrupt = false;
}

BOOL CENFReader::Load()
{
    // CFile opens names beginning with ":" as resources; spelled as a path
    // into the current folder such a name reaches the file on the disk.
    const CString name = CFile::IsResourcePath(m_strPath) ? CString("./") + m_strPath : m_strPath;
    std::vector<BYTE> bytes;
    if (!OpenAndReadWhole(name, bytes)) {
        qCWarning(lcScore) << "cannot read the score file" << m_strPath.ToQString();
        ResetBuffer({});
        return FALSE;
    }
    ResetBuffer(std::move(bytes));
    return TRUE;
}

BOOL CENFReader::LoadResource()
{
    std::vector<BYTE> bytes;
    if (!CFile::IsResourcePath(m_strPath) || !OpenAndReadWhole(m_strPath, bytes)) {
        qCWarning(lcScore) << "no score resource" << m_strPath.ToQString();
        ResetBuffer({});
        return FALSE;
    }
    ResetBuffer(std::move(bytes));
    return TRUE;
}

void CENFReader::SetCorrupt()
{
    // Logged once and before the position moves, so the message names the place of the first
    // fault.
    if (!m_bCorrupt)
        qCWarning(lcScore) << "corrupt score data at byte" << m_position << "of" << GetSize();
    m_bCorrupt = true;
    m_position = GetSize();
}

bool CENFReader::Require(int n)
{
    // Comparing with the bytes left avoids the sum m_position + n, which could overflow an int.
    if (n <= GetRemaining())
        return true;
    SetCorrupt();
    return false;
}

void CENFReader::Take(void* destination, int n)
{
    if (n <= 0)
        return;
    if (!Require(n)) {
        std::memset(destination, 0, static_cast<std::size_t>(n));
        return;
    }
    std::memcpy(destination, m_buffer.data() + m_position, static_cast<std::size_t>(n));
    m_position += n;
}

void CENFReader::Move(int n)
{
    // Only negative moves reach here: a position before the start is a fault
    // of the caller, kept from reading outside the buffer.
    if (m_position + n < 0) {
        SetCorrupt();
        return;
    }
    m_position += n;
}

void CENFReader::ReadHeader()
{
    ReadBigEndian(&m_signature, 4);
    ReadBigEndian(&m_version, 2);
}

void CENFReader::ReadBigEndian(void* destination, int n)
{
    if (n <= 0) {
        Move(n);
        return;
    }
    // Every number of every record comes here: the widths of the records'
    // numbers are read whole, other widths byte by byte in reverse order.
    auto* bytes = static_cast<BYTE*>(destination);
    if (n > GetRemaining()) {
        SetCorrupt();
        // A length or count that cannot be read thus becomes 0, and loops that run up to it do
        // nothing.
        std::memset(bytes, 0, static_cast<std::size_t>(n));
        return;
    }
    const BYTE* source = m_buffer.data() + m_position;
    m_position += n;
    if (n == 1) {
        *bytes = *source;
    } else if (n == 2) {
        // The bytes 02 4A give 0x024A, which is 586. The copy through memcpy lets the destination
        // have any alignment.
        const auto value = static_cast<WORD>(source[0] << 8 | source[1]);
        std::memcpy(bytes, &value, sizeof value);
    } else if (n == 4) {
        const DWORD value = BigEndianU32(source);
        std::memcpy(bytes, &value, sizeof value);
    } else {
        // The last source byte, the lowest in value, goes to the lowest address, which is the
        // native order of a little-endian machine.
        for (int index = n - 1; index >= 0; --index)
            *bytes++ = source[index];
    }
}

void CENFReader::ReadRaw(void* destination, int n)
{
    if (n <= 0) {
        Move(n);
        return;
    }
    Take(destination, n);
}

void CENFReader::ReadBytes(void* destination, int n)
{
    ReadRaw(destination, n);
}

void CENFReader::Skip(long long n)
{
    if (n <= 0)
        return;
    // Compared as a long long before the cast below, so a huge n cannot wrap to a small step.
    if (n > GetRemaining()) {
        SetCorrupt();
        return;
    }
    m_position += static_cast<int>(n);
}

WORD CENFReader::ReadLength()
{
    WORD length = 0;
    ReadBigEndian(&length, 2);
    return length;
}

void CENFReader::ReadBlob(std::vector<BYTE>& bytes)
{
    const int length = ReadLength();
    bytes.clear();
    // Checked before the vector grows, so a length that runs past the data leaves it empty instead
    // of filled with zeros.
    if (!Require(length))
        return;
    bytes.resize(static_cast<std::size_t>(length));
    Take(bytes.data(), length);
}

void CENFReader::ReadBlobInto(void* destination, int capacity)
{
    const int length = ReadLength();
    if (length > capacity) {
        SetCorrupt();
        return;
    }
    // A blob shorter than the capacity leaves the rest of the buffer as it was, and the caller is
    // not told the length.
    if (Require(length))
        Take(destination, length);
}

void CENFReader::ReadIdList(std::vector<DWORD>& ids)
{
    const int count = ReadLength();
    ids.clear();
    // The count is at most 65535, so the product is at most 262140 and fits an int.
    if (!Require(count * 4))
        return;
    ids.resize(static_cast<std::size_t>(count));
    const BYTE* source = m_buffer.data() + m_position;
    for (DWORD& id : ids) {
        id = BigEndianU32(source);
        source += 4;
    }
    m_position += count * 4;
}

int CENFReader::ReadStringBytes(std::string& bytes)
{
    // Strings stored before version 583 name no encoding and are taken as ISO 8859-1.
    BYTE encoding = kEncodingLatin1;
    if (m_version >= kFirstVersionWithEncoding)
        ReadBigEndian(&encoding, 1);
    const int length = ReadLength();
    bytes.clear();
    if (Require(length)) {
        bytes.assign(reinterpret_cast<const char*>(m_buffer.data() + m_position), static_cast<std::size_t>(length));
        m_position += length;
    }
    return encoding;
}

void CENFReader::ReadString(std::string& text, int wantedEncoding)
{
    std::string bytes;
    const int encoding = ReadStringBytes(bytes);
    // Without a zero byte find returns npos, the largest size, and min keeps the whole string.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    if (encoding == wantedEncoding) {
        text = bytes;
        return;
    }
    text = ConvertTextEncoding(bytes, encoding, wantedEncoding);
    // A text that grew in the conversion (ISO 8859-1 to UTF-8 doubles
    // accented letters) is cut to what a string can store again, at a whole
    // character, so that whatever loads can be saved.
    if (text.size() > static_cast<std::size_t>(kMaxStoredLength)) {
        std::size_t length = kMaxStoredLength;
        if (wantedEncoding == kEncodingUtf8) {
            // text[length] is the first byte to be cut off. If it is a UTF-8 continuation byte,
            // the cut would split a character: with a two-byte character at 65534 and 65535,
            // length drops to 65534 and both bytes go.
            while (length > 0 && (static_cast<BYTE>(text[length]) & 0xC0) == 0x80)
                --length;
        }
        qCWarning(lcScore) << "a text of" << text.size() << "bytes after its conversion is cut to" << length;
        text.resize(length);
    }
}

void CENFReader::ReadString(CString& text, int wantedEncoding)
{
    std::string converted;
    ReadString(converted, wantedEncoding);
    text = CString(converted.data(), static_cast<int>(converted.size()));
}

void CENFReader::ReadStringInto(char* buffer, int n, int wantedEncoding)
{
    std::string bytes;
    const int encoding = ReadStringBytes(bytes);
    // Tested only after the string has been read, so the position passes it even when the buffer
    // takes nothing.
    if (n <= 0)
        return;
    const auto size = static_cast<std::size_t>(n);
    if (encoding != wantedEncoding) {
        // The whole text is converted, then cut to the buffer: cut first, a
        // text that grew past the buffer (ISO 8859-1 to UTF-8 doubles
        // accented letters) kept the bytes of its old encoding.
        bytes.resize(std::min(bytes.size(), bytes.find('\0')));
        bytes = ConvertTextEncoding(bytes, encoding, wantedEncoding);
        // A text of exactly n bytes meets neither branch and is copied without a terminator.
        if (bytes.size() < size) {
            bytes.push_back('\0');
        } else if (bytes.size() > size) {
            // For n = 4 and a UTF-8 text of "abc" plus a two-byte letter, bytes[4] is a
            // continuation byte, so length drops to 3 and a zero fills the fourth place.
            std::size_t length = size;
            if (wantedEncoding == kEncodingUtf8) {
                while (length > 0 && (static_cast<BYTE>(bytes[length]) & 0xC0) == 0x80)
                    --length;
            }
            bytes.resize(length);
            bytes.resize(size, '\0');
        }
    }
    std::memcpy(buffer, bytes.data(), std::min(bytes.size(), size));
}

bool CENFReader::ReadRecordHead(DWORD& kind, WORD& length, DWORD& id)
{
    const int start = m_position;
    kind = 0;
    length = 0;
    id = 0;
    if (!Require(kRecordHeadSize))
        return false;
    const BYTE* head = m_buffer.data() + m_position;
    kind = BigEndianU32(head);
    length = static_cast<WORD>(head[4] << 8 | head[5]);
    id = BigEndianU32(head + 6);
    m_position += kRecordHeadSize;
    // The stored length includes the head, so it is measured from start: a record at byte 100 of
    // length 34 ends at 134. When it is refused, kind, length and id keep the values read, so
    // callers must test the result.
    if (length < kRecordHeadSize || length > GetSize() - start) {
        qCWarning(lcScore) << "record" << KindToText(kind).c_str() << "of length" << length << "at byte" << start
                           << "does not fit the data";
        SetCorrupt();
        return false;
    }
    // One end is held at a time; another head read before EndRecord replaces it.
    m_recordEnd = start + length;
    return true;
}

void CENFReader::ReadRecordRest(std::vector<BYTE>& bytes)
{
    // Outside a record the rest runs to the end of the data.
    const int end = m_recordEnd < 0 ? GetSize() : m_recordEnd;
    bytes.clear();
    if (end <= m_position)
        return;
    bytes.resize(static_cast<std::size_t>(end - m_position));
    Take(bytes.data(), end - m_position);
}

void CENFReader::EndRecord()
{
    // This also moves back when a body reader went past the record's end. A corrupt reader stays
    // where it is, at the end after SetCorrupt, so that the next ReadRecordHead fails.
    if (m_recordEnd >= 0 && !m_bCorrupt)
        m_position = m_recordEnd;
    m_recordEnd = -1;
}

} // namespace ov
