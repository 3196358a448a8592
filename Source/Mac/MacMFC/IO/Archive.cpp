/*
 * Stores or loads values, strings and object graphs through one buffer in front of a CFile. While
 * storing, the bytes from m_lpBufStart to m_lpBufCur await writing; while loading, those from
 * m_lpBufCur to m_lpBufMax are read ahead but not yet consumed. Classes and objects share one
 * numbering that starts at 1, and a repeated one is written as its number alone. Loading must
 * therefore hand out numbers in exactly the order that storing did.
 */
#include "Mac/MacMFC/IO/Archive.h"

#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/File.h"
#include "Mac/MacMFC/Object.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace ov {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "archives hold little-endian values in the machine's order");

namespace {

constexpr UINT kMinBufferSize = 128;
constexpr WORD kNullTag = 0;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// Class names longer than this are not read (nor resolved).
constexpr WORD kMaxClassNameLength = 64;

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile)
    , m_nMode(nMode)
{
    if (pFile == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    m_strFileName = pFile->GetFilePath();
    // A supplied buffer below 128 bytes is left unused and one of 128 bytes is allocated instead;
    // a negative size also becomes 128. ReadValue and WriteValue rely on a single value fitting
    // the buffer.
    const bool ownBuffer = lpBuf == nullptr || nBufSize < static_cast<int>(kMinBufferSize);
    m_nBufSize = std::max(kMinBufferSize, static_cast<UINT>(std::max(nBufSize, 0)));
    if (ownBuffer) {
        m_lpBufStart = new BYTE[m_nBufSize];
    } else {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
        m_bUserBuf = TRUE;
    }
    m_lpBufMax = m_lpBufStart + m_nBufSize;
    // For loading, the position at the end means nothing is unread, so the first read goes to the
    // file; for storing, the whole buffer is free.
    m_lpBufCur = IsLoading() ? m_lpBufMax : m_lpBufStart;
}

CArchive::~CArchive()
{
    // After Close the file is null and nothing is flushed again. An exception must not leave a
    // destructor, so a failed write is dropped here; call Close to learn of it.
    if (m_pFile != nullptr && (m_nMode & bNoFlushOnDelete) == 0) {
        try {
            Flush();
        } catch (CException* e) {
            e->Delete();
        }
    }
    m_pFile = nullptr;
    if (!m_bUserBuf)
        delete[] m_lpBufStart;
}

UINT CArchive::GetObjectSchema()
{
    // The schema can be taken once: the call resets it to -1, which a second call then returns.
    const UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

void CArchive::Close()
{
    // When Flush throws, the file stays attached.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Flush()
{
    if (IsLoading()) {
        // Moves the file back over bytes read ahead but not consumed, so that its position matches
        // what the archive has delivered: with 4096 buffered and 100 consumed it seeks by -3996.
        if (m_lpBufMax != m_lpBufCur)
            File().Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax;
        return;
    }
    if (m_lpBufCur != m_lpBufStart)
        File().Write(m_lpBufStart, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
    m_lpBufCur = m_lpBufStart;
}

// The count is what is needed beyond the unread bytes. With 1 byte unread and a DWORD wanted,
// ReadValue asks for 3; the unread byte moves to the front and reading goes on until at least 4
// are held or the file ends.
void CArchive::FillBuffer(UINT nBytesNeeded)
{
    RequireLoading();
    CFile& file = File();
    const UINT unread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    const ULONGLONG totalNeeded = static_cast<ULONGLONG>(unread) + nBytesNeeded;
    // The ranges may overlap, which memcpy does not allow.
    std::memmove(m_lpBufStart, m_lpBufCur, unread);
    UINT held = unread;
    while (held < totalNeeded && held < m_nBufSize) {
        // Asks for all the free space, not just the need, so later small reads are served from
        // memory.
        const UINT got = file.Read(m_lpBufStart + held, m_nBufSize - held);
        if (got == 0)
            break;
        held += got;
    }
    // Set before the check, so the bytes that were held remain readable after the exception.
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + held;
    if (held < totalNeeded)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Returns the number of bytes delivered and, unlike ReadValue, does not throw at the end of the
// file. With a 4096-byte buffer, 100 bytes unread and 10000 wanted, 100 come from the buffer, 8192
// straight from the file and 1708 through a refill.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (lpBuf == nullptr || nMax == 0)
        return 0;
    RequireLoading();
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT remaining = nMax;

    const UINT fromBuffer = std::min(remaining, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
    std::memcpy(out, m_lpBufCur, fromBuffer);
    m_lpBufCur += fromBuffer;
    out += fromBuffer;
    remaining -= fromBuffer;
    if (remaining == 0)
        return nMax;

    // Whole buffers' worth go straight from the file.
    const UINT direct = remaining - remaining % m_nBufSize;
    if (direct > 0) {
        const UINT got = File().Read(out, direct);
        out += got;
        remaining -= got;
        if (got < direct)
            return nMax - remaining;
    }

    // The rest through the buffer, which is empty here.
    UINT held = 0;
    while (held < remaining) {
        // May fetch more than remaining; the surplus stays in the buffer for the next read.
        const UINT got = File().Read(m_lpBufStart + held, m_nBufSize - held);
        if (got == 0)
            break;
        held += got;
    }
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + held;
    const UINT fromRefill = std::min(remaining, held);
    std::memcpy(out, m_lpBufCur, fromRefill);
    m_lpBufCur += fromRefill;
    remaining -= fromRefill;
    return nMax - remaining;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (nMax == 0)
        return;
    RequireStoring();
    if (lpBuf == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    const auto* in = static_cast<const BYTE*>(lpBuf);
    // Flushes only when another byte needs room, so a buffer that has just been filled waits for
    // the next write or flush.
    while (nMax > 0) {
        if (m_lpBufCur == m_lpBufMax)
            Flush();
        const UINT part = std::min(nMax, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        std::memcpy(m_lpBufCur, in, part);
        m_lpBufCur += part;
        in += part;
        nMax -= part;
    }
}

DWORD_PTR CArchive::ReadCount()
{
    RequireLoading();
    const WORD shortCount = ReadWord();
    const DWORD count = shortCount == 0xFFFF ? ReadDword() : shortCount;
    // Takes each counted element to need at least one byte, so a damaged count throws here before
    // a caller reserves memory for it.
    RequireRemaining(count);
    return count;
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    RequireStoring();
    // 65534 takes two bytes; 65535 takes six, the marker 0xFFFF and then the count as a DWORD.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(dwCount);
    }
}

// Gives an object the next number without writing or reading anything. Null only prepares the map.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsLoading()) {
        EnsureLoadMap();
        if (pOb != nullptr) {
            // Called before the entry is added, so that reaching the limit leaves the map as it
            // was. The map's size must stay equal to m_nMapCount, because numbers are used as
            // positions in it.
            NextMapIndex();
            LoadEntry entry;
            entry.pObject = const_cast<CObject*>(pOb);
            m_loadMap.push_back(entry);
        }
        return;
    }
    EnsureStoreMap();
    if (pOb != nullptr)
        m_storeMap.insert(pOb, NextMapIndex());
}

void CArchive::WriteObject(const CObject* pOb)
{
    RequireStoring();
    EnsureStoreMap();
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    const auto known = m_storeMap.constFind(pOb);
    if (known != m_storeMap.constEnd()) {
        WriteReference(known.value(), 0);
        return;
    }
    // The class takes its number before the object: in a new archive the first object's class is 1
    // and the object is 2.
    WriteClass(pOb->GetRuntimeClass());
    // Entered before Serialize, so an object that leads back to itself is written as a reference
    // instead of recursing without end.
    m_storeMap.insert(pOb, NextMapIndex());
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    RequireStoring();
    if (pClassRef == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    EnsureStoreMap();
    const auto known = m_storeMap.constFind(pClassRef);
    if (known != m_storeMap.constEnd()) {
        WriteReference(known.value(), kBigClassTag);
        return;
    }
    const WORD nameLength = static_cast<WORD>(std::strlen(pClassRef->m_lpszClassName));
    *this << kNewClassTag;
    *this << static_cast<WORD>(pClassRef->m_wSchema);
    *this << nameLength;
    Write(pClassRef->m_lpszClassName, nameLength);
    m_storeMap.insert(pClassRef, NextMapIndex());
}

// Reads one tag and returns the class it names. For null or an object already met it returns null
// and leaves the object's number in pObTag; a caller passing no pObTag accepts classes only.
const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    RequireLoading();
    EnsureLoadMap();
    const WORD tag = ReadWord();

    const CRuntimeClass* pClassRef = nullptr;
    UINT schema = 0;
    // Tested first, because 0xFFFF also has the class bit set.
    if (tag == kNewClassTag) {
        schema = ReadWord();
        const WORD nameLength = ReadWord();
        // At most 63 bytes are read into the zeroed array of 64, so the name stays terminated for
        // strcmp.
        if (nameLength >= kMaxClassNameLength)
            Throw(CArchiveException::badClass);
        char name[kMaxClassNameLength] = {};
        if (Read(name, nameLength) != nameLength)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        // A class is known by name only when it is the one asked for, is
        // created by class and has the stored schema.
        if (pClassRefRequested == nullptr || pClassRefRequested->m_pfnCreateObject == nullptr
            || std::strcmp(name, pClassRefRequested->m_lpszClassName) != 0
            || schema != pClassRefRequested->m_wSchema)
            Throw(CArchiveException::badClass);
        pClassRef = pClassRefRequested;
        NextMapIndex();
        LoadEntry entry;
        entry.pClass = pClassRef;
        entry.nSchema = schema;
        m_loadMap.push_back(entry);
    } else {
        // Widens the short form by moving the class bit from bit 15 to bit 31: 0x8003 becomes
        // 0x80000003, class 3, while 0x0005 stays object 5.
        const DWORD obTag = tag == kBigObjectTag ? ReadDword()
                                                  : ((static_cast<DWORD>(tag & kClassTag) << 16) | (tag & 0x7FFF));
        if ((obTag & kBigClassTag) == 0) {
            if (pObTag == nullptr)
                Throw(CArchiveException::badIndex);
            *pObTag = obTag;
            return nullptr;
        }
        const DWORD index = obTag & ~kBigClassTag;
        // Number 0 is null, and an entry without a class belongs to an object.
        if (index == 0 || index >= m_loadMap.size() || m_loadMap[index].pClass == nullptr)
            Throw(CArchiveException::badIndex);
        pClassRef = m_loadMap[index].pClass;
        schema = m_loadMap[index].nSchema;
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);
    if (pSchema != nullptr)
        *pSchema = schema;
    else
        m_nObjectSchema = schema;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    RequireLoading();
    UINT schema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &schema, &obTag);

    if (pClassRef == nullptr) {
        if (obTag == 0)
            return nullptr;
        // An entry that has a class cannot serve as an object.
        if (obTag >= m_loadMap.size() || m_loadMap[obTag].pClass != nullptr)
            Throw(CArchiveException::badIndex);
        CObject* pOb = m_loadMap[obTag].pObject;
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }

    // Held here until the return, so that an exception on the way deletes the object.
    std::unique_ptr<CObject> object(pClassRef->CreateObject());
    if (!object)
        Throw(CArchiveException::badClass);
    // Taken before MapObject adds the entry, so it is the new object's position.
    const size_t index = m_loadMap.size();
    // Mapped before Serialize, matching WriteObject; a reference back to this object then resolves
    // while it is still being read.
    MapObject(object.get());
    // Objects nested in Serialize come through here too; restoring the value gives the outer
    // object its own schema back.
    const UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        object->Serialize(*this);
    } catch (...) {
        // The half-read object goes; a later reference to it reads as null.
        m_loadMap[index].pObject = nullptr;
        m_nObjectSchema = savedSchema;
        throw;
    }
    m_nObjectSchema = savedSchema;
    return object.release();
}

CArchive& CArchive::operator<<(bool value)
{
    return *this << static_cast<BYTE>(value ? 1 : 0);
}

CArchive& CArchive::operator>>(bool& value)
{
    BYTE byte = 0;
    *this >> byte;
    value = byte != 0;
    return *this;
}

CArchive& CArchive::operator<<(const CString& text)
{
    RequireStoring();
    const auto length = static_cast<DWORD>(text.GetLength());
    // Lengths up to 254 take one byte, 255 to 65533 take three and longer ones seven. 65534 needs
    // the long form because 0xFFFE in the word marks 16-bit text.
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
    }
    Write(static_cast<const char*>(text), length);
    return *this;
}

CArchive& CArchive::operator<<(const char* text)
{
    return *this << CString(text);
}

CArchive& CArchive::operator>>(CString& text)
{
    RequireLoading();
    BYTE shortLength = 0;
    *this >> shortLength;
    DWORD length = shortLength;
    if (shortLength == 0xFF) {
        const WORD wordLength = ReadWord();
        // 0xFFFE marks text of 16-bit characters, which this program never writes.
        if (wordLength == 0xFFFE)
            Throw(CArchiveException::genericException);
        length = wordLength == 0xFFFF ? ReadDword() : wordLength;
    }
    if (length > static_cast<DWORD>(std::numeric_limits<int>::max()))
        Throw(CArchiveException::genericException);
    // Checked before the buffer is allocated, so a damaged length cannot demand memory for bytes
    // the file does not hold.
    RequireRemaining(length);
    CString loaded;
    char* buffer = loaded.GetBufferSetLength(static_cast<int>(length));
    if (Read(buffer, length) != length)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    loaded.ReleaseBuffer(static_cast<int>(length));
    // Assigned only after a complete read; on failure the caller's text is unchanged.
    text = loaded;
    return *this;
}

// Copies a value in one piece, so nSize must not exceed the buffer size; Write splits longer data.
void CArchive::WriteValue(const void* pValue, UINT nSize)
{
    RequireStoring();
    if (nSize > static_cast<UINT>(m_lpBufMax - m_lpBufCur))
        Flush();
    std::memcpy(m_lpBufCur, pValue, nSize);
    m_lpBufCur += nSize;
}

// Delivers the whole value or throws; a value straddling the buffer's end is joined by FillBuffer.
void CArchive::ReadValue(void* pValue, UINT nSize)
{
    RequireLoading();
    const UINT unread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (nSize > unread)
        FillBuffer(nSize - unread);
    std::memcpy(pValue, m_lpBufCur, nSize);
    m_lpBufCur += nSize;
}

WORD CArchive::ReadWord()
{
    WORD value = 0;
    ReadValue(&value, sizeof(value));
    return value;
}

DWORD CArchive::ReadDword()
{
    DWORD value = 0;
    ReadValue(&value, sizeof(value));
    return value;
}

void CArchive::RequireLoading() const
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
}

void CArchive::RequireStoring() const
{
    if (IsLoading())
        Throw(CArchiveException::readOnly);
}

CFile& CArchive::File() const
{
    // Null after Close, so later use that reaches the file throws.
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
    return *m_pFile;
}

// Counts the unread buffer and the rest of the file together: with 10 bytes buffered and 20 left
// in the file, 30 passes and 31 throws.
void CArchive::RequireRemaining(ULONGLONG nCount) const
{
    const auto buffered = static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur);
    if (nCount <= buffered)
        return;
    const CFile& file = File();
    const ULONGLONG length = file.GetLength();
    const ULONGLONG position = file.GetPosition();
    // A position beyond the end counts as nothing left, since the unsigned difference would wrap.
    const ULONGLONG inFile = length > position ? length - position : 0;
    if (nCount - buffered > inFile)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

DWORD CArchive::NextMapIndex()
{
    // The limit keeps numbers clear of bit 31, which marks classes.
    if (m_nMapCount >= kMaxMapCount)
        Throw(CArchiveException::badIndex);
    return m_nMapCount++;
}

void CArchive::EnsureLoadMap()
{
    if (m_nMapCount != 0)
        return;
    // Entry 0 stands for null, so real numbers start at 1.
    m_loadMap.assign(1, LoadEntry());
    m_nMapCount = 1;
}

void CArchive::EnsureStoreMap()
{
    if (m_nMapCount != 0)
        return;
    m_storeMap.insert(nullptr, 0);
    m_nMapCount = 1;
}

void CArchive::WriteReference(DWORD nIndex, DWORD dwBigFlag)
{
    // Class 3 becomes 0x8003. Numbers from 0x7FFF need the long form: as an object that value is
    // the long-form marker, and with the class bit it would read as the new-class tag 0xFFFF.
    if (nIndex < kBigObjectTag) {
        *this << static_cast<WORD>(dwBigFlag != 0 ? (kClassTag | nIndex) : nIndex);
    } else {
        *this << kBigObjectTag;
        *this << (dwBigFlag | nIndex);
    }
}

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

} // namespace ov
