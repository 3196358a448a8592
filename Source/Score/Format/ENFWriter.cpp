/*
 * Builds the score stream in memory, then hands it to a file or to a reader. Each write lands at
 * m_position, which marks the end of the valid bytes; the vector itself is larger. A record's
 * length is not known while its body is being written, so OpenRecord remembers where the record
 * starts and CloseRecord patches the length in afterwards. A refusal sets m_bFailed, which nothing
 * here resets, so one item that does not fit blocks the later save.
 */
#include "Score/Format/ENFWriter.h"

#include "Mac/MacMFC/IO/File.h"
#include "Score/Format/ENFFormat.h"
#include "Score/Format/ENFReader.h"
#include "Score/ScoreLogging.h"
#include "Score/Texts/TextEncoding.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstring>

namespace ov {

CENFWriter::CENFWriter(LPCSTR path) : m_buffer(kInitialCapacity), m_strPath(path) {}

CENFWriter::~CENFWriter() = default;

void CENFWriter::Fail()
{
    m_bFailed = true;
}

void CENFWriter::Reserve(int n)
{
    std::size_t capacity = m_buffer.size();
    // The comparison leaves at least one spare byte: at position 102396, 4 more bytes would just
    // fit in 102400, yet the capacity becomes 204800. The loop covers an n that one doubling
    // cannot hold.
    while (static_cast<std::size_t>(m_position) + static_cast<std::size_t>(n) >= capacity)
        capacity *= 2;
    m_buffer.resize(capacity);
}

void CENFWriter::Append(const void* source, int n)
{
    Reserve(n);
    std::memcpy(m_buffer.data() + m_position, source, static_cast<std::size_t>(n));
    m_position += n;
}

void CENFWriter::Move(int n)
{
    // Reached with n of 0 or less: from position 3, -5 gives 0. The bytes stepped over stay in the
    // buffer until the next write overwrites them.
    m_position = std::max(0, m_position + n);
}

void CENFWriter::WriteBigEndian(const void* source, int n)
{
    if (n <= 0) {
        Move(n);
        return;
    }
    Reserve(n);
    const auto* bytes = static_cast<const BYTE*>(source);
    // Reversing gives big-endian order because native numbers are little-endian: 586 lies in
    // memory as 4A 02 and is stored as 02 4A.
    std::reverse_copy(bytes, bytes + n, m_buffer.data() + m_position);
    m_position += n;
}

void CENFWriter::WriteRaw(const void* source, int n)
{
    if (n > 0)
        Append(source, n);
}

// Takes a long long so that a container's size can be tested before it is narrowed to int.
bool CENFWriter::CheckLength(long long length, const char* what)
{
    if (length >= 0 && length <= kMaxStoredLength)
        return true;
    qCWarning(lcScore) << what << "of" << length << "bytes does not fit its 16-bit length; the data is not saved";
    Fail();
    return false;
}

void CENFWriter::WriteLength(int length)
{
    const auto value = static_cast<WORD>(length);
    WriteBigEndian(&value, 2);
}

void CENFWriter::WriteBlob(const void* source, int length)
{
    // Tested before the first byte goes out, so a refused blob leaves no stray length behind. A
    // length of 0 passes and stores just the two length bytes.
    if (!CheckLength(length, "a blob"))
        return;
    WriteLength(length);
    WriteRaw(source, length);
}

void CENFWriter::WriteStringBytes(const void* source, int length, int encoding)
{
    if (!CheckLength(length, "a string"))
        return;
    const auto encodingByte = static_cast<BYTE>(encoding);
    WriteBigEndian(&encodingByte, 1);
    WriteLength(length);
    WriteRaw(source, length);
}

void CENFWriter::WriteString(const std::string& text, int encoding)
{
    const std::string utf8 = encoding == kEncodingUtf8 ? text : ConvertTextEncoding(text, encoding, kEncodingUtf8);
    // The UTF-8 size counts, not that of the original text, since conversion can lengthen it.
    if (!CheckLength(static_cast<long long>(utf8.size()), "a string"))
        return;
    WriteStringBytes(utf8.data(), static_cast<int>(utf8.size()), kEncodingUtf8);
}

void CENFWriter::WriteString(const CString& text, int encoding)
{
    WriteString(std::string(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength())), encoding);
}

void CENFWriter::WriteIdList(const std::vector<DWORD>& ids)
{
    // The limit applies to the count, not to the bytes; the ids also add 4 bytes each to the
    // enclosing record, which CloseRecord measures.
    if (!CheckLength(static_cast<long long>(ids.size()), "an id list"))
        return;
    WriteLength(static_cast<int>(ids.size()));
    for (const DWORD id : ids)
        WriteBigEndian(&id, 4);
}

void CENFWriter::OpenRecord(DWORD kind, DWORD id)
{
    if (m_openRecord >= 0) {
        qCWarning(lcScore) << "record" << KindToText(kind).c_str() << "opened inside another record";
        Fail();
        // Closing the earlier record first gives it a valid length before m_openRecord is
        // overwritten.
        CloseRecord();
    }
    m_openRecord = m_position;
    m_openKind = kind;
    const WORD placeholder = 0;
    WriteBigEndian(&kind, 4);
    WriteBigEndian(&placeholder, 2);
    WriteBigEndian(&id, 4);
}

void CENFWriter::CloseRecord()
{
    if (m_openRecord < 0)
        return;
    const int length = m_position - m_openRecord;
    // The score record is read in place and the records after it begin
    // where its body ends, so its stored length is never used: it keeps the
    // low 16 bits, and a score with many settings or text styles still
    // saves.
    if (m_openKind != kScoreRecordKind && !CheckLength(length, "a record")) {
        // Moving back to the record's start discards its head and body, so the next record would
        // follow the previous one directly.
        m_position = m_openRecord;
    } else {
        const auto value = static_cast<WORD>(length);
        // The length field follows the 4-byte kind. A score record of 70000 bytes stores 70000 -
        // 65536 = 4464, as 11 70.
        m_buffer[static_cast<std::size_t>(m_openRecord) + 4] = static_cast<BYTE>(value >> 8);
        m_buffer[static_cast<std::size_t>(m_openRecord) + 5] = static_cast<BYTE>(value & 0xFF);
    }
    m_openRecord = -1;
}

void CENFWriter::WriteHeader()
{
    WriteBigEndian(&kENFSignature, 4);
    WriteBigEndian(&kENFVersion, 2);
}

BOOL CENFWriter::SaveToFile()
{
    if (m_bFailed || m_openRecord >= 0) {
        qCWarning(lcScore) << "the score data is incomplete and is not saved to" << m_strPath.ToQString();
        return FALSE;
    }
    // A user's file whose name begins with ":" is a file, not a resource.
    const QString name = CFile::IsResourcePath(m_strPath) ? QStringLiteral("./") + m_strPath.ToQString()
                                                          : m_strPath.ToQString();
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcScore) << "cannot save" << name << file.errorString();
        return FALSE;
    }
    // Writes m_position bytes, not the whole capacity. A short write skips the commit, so the old
    // file is not replaced.
    if (file.write(reinterpret_cast<const char*>(m_buffer.data()), m_position) != m_position || !file.commit()) {
        qCWarning(lcScore) << "cannot save" << name << file.errorString();
        file.cancelWriting();
        return FALSE;
    }
    return TRUE;
}

int CENFWriter::CopyBufferTo(CENFReader& reader) const
{
    // The unused tail of the buffer is left out. A failed writer is copied too, so HasFailed has
    // to be asked separately.
    reader.ResetBuffer(std::vector<BYTE>(m_buffer.begin(), m_buffer.begin() + m_position));
    return m_position;
}

} // namespace ov
