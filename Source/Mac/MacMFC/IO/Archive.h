#pragma once

// CArchive: a buffered binary archive over a CFile that either loads or
// stores for its whole life. Values go in the machine's byte order
// (little-endian); counts and object references use the framework's compact
// tags. Failures raise CArchiveException (file errors pass through as
// CFileException), both thrown by pointer for the catcher to delete.
//
// Loading never trusts the data: every value is checked against the bytes
// the buffer and the file still hold, counts larger than the bytes that
// remain are refused, and a truncated archive raises endOfFile.
//
// One thread per archive; the file stays open for its owner.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <QHash>

#include <type_traits>
#include <vector>

namespace ov {

class CDocument;
class CFile;
class CObject;
struct CRuntimeClass;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // The buffer is the caller's when lpBuf is given and nBufSize is at
    // least 128; otherwise the archive allocates one of nBufSize bytes, and
    // at least 128.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive unless the mode holds bNoFlushOnDelete (a
    // failure of that flush is dropped: call Close to see it); never raises.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the class whose object is being loaded, for its
    // Serialize; reading it resets it to -1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Flushes and lets go of the file.
    void Close();
    // Storing: writes what the buffer holds. Loading: moves the file back
    // over the bytes not yet read and empties the buffer.
    void Flush();
    // Loading: makes at least nBytesNeeded bytes more than those unread
    // available in the buffer, or raises endOfFile.
    void FillBuffer(UINT nBytesNeeded);

    // Up to nMax bytes; fewer only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Element counts: 16 bits, or 0xFFFF and 32 bits from 0xFFFF on. A
    // loaded count is at most the number of bytes left to read.
    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Object references. A stored object is written once, after a record of
    // its class (its schema and name, or the index of a class already
    // written); later references to it are its index. Loading creates the
    // object through its class's creation function when the record names
    // the required class (objects of an already loaded class need no name),
    // and gives back already loaded objects by index.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // The class of the next reference, with its schema. When the reference
    // is an object index instead, returns null and gives the index through
    // pObTag (raises badIndex without pObTag).
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                                   DWORD* pObTag = nullptr);
    // Enters an object into the reference map under the next index.
    void MapObject(const CObject* pOb);

    // Numbers of every arithmetic type, in their own size; bool as one byte.
    template <typename T, std::enable_if_t<std::is_arithmetic<T>::value, int> = 0>
    CArchive& operator<<(T value)
    {
        WriteValue(&value, sizeof(T));
        return *this;
    }
    template <typename T, std::enable_if_t<std::is_arithmetic<T>::value, int> = 0>
    CArchive& operator>>(T& value)
    {
        ReadValue(&value, sizeof(T));
        return *this;
    }
    CArchive& operator<<(bool value);
    CArchive& operator>>(bool& value);

    // Text: its length (one byte below 255; else 0xFF and 16 bits below
    // 0xFFFE; else 0xFF, 0xFFFF and 32 bits), then its bytes.
    CArchive& operator<<(const CString& text);
    // Without it a character pointer would be written as a bool.
    CArchive& operator<<(const char* text);
    CArchive& operator>>(CString& text);

    CArchive& operator<<(const CObject* pOb)
    {
        WriteObject(pOb);
        return *this;
    }
    CArchive& operator>>(CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }

    // The document being archived, set by the document that builds the
    // archive, and its flag (TRUE until the document clears it).
    CDocument* m_pDocument = nullptr;
    BOOL m_bForceFlat = TRUE;

private:
    // One index of the loading map: a class (with the schema its record
    // gave) or an object; index 0 is null.
    struct LoadEntry {
        const CRuntimeClass* pClass = nullptr;
        CObject* pObject = nullptr;
        UINT nSchema = 0;
    };

    void WriteValue(const void* pValue, UINT nSize);
    void ReadValue(void* pValue, UINT nSize);
    WORD ReadWord();
    DWORD ReadDword();
    void RequireLoading() const;
    void RequireStoring() const;
    CFile& File() const;
    // Raises endOfFile unless nCount bytes remain to be read.
    void RequireRemaining(ULONGLONG nCount) const;
    DWORD NextMapIndex();
    void EnsureLoadMap();
    void EnsureStoreMap();
    void WriteReference(DWORD nIndex, DWORD dwBigFlag);
    [[noreturn]] void Throw(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    CString m_strFileName;
    BOOL m_bUserBuf = FALSE;
    UINT m_nBufSize;
    BYTE* m_lpBufStart = nullptr;
    BYTE* m_lpBufCur = nullptr;
    BYTE* m_lpBufMax = nullptr;

    DWORD m_nMapCount = 0;                  // entries of the map in use, 0 before the first reference
    std::vector<LoadEntry> m_loadMap;       // loading: by index
    QHash<const void*, DWORD> m_storeMap;   // storing: class or object to index
};

} // namespace ov
