/*
 * Walks the matches of a pattern while staying one entry ahead of the caller. FindFile fetches the
 * first match into m_pNextInfo; FindNextFile swaps it into m_pFoundInfo and reads the following
 * one, which is how it can tell whether more remain. The entry getters read m_pFoundInfo, so they
 * have nothing to report until FindNextFile has run after FindFile.
 */
#include "Mac/MacMFC/IO/FileFind.h"

#include "Mac/MacMFC/IO/File.h"
#include "Mac/MacMFC/WinApi/WinApiFind.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <cstring>
#include <utility>

namespace ov {

IMPLEMENT_DYNAMIC(CFileFind, CObject)

namespace {

BOOL ToCTime(const FindFileData* entry, QDateTime FindFileData::*field, CTime& refTime)
{
    if (entry == nullptr)
        return FALSE;
    refTime = CTimeFromFileTime(entry->*field);
    return TRUE;
}

BOOL ToDateTime(const FindFileData* entry, QDateTime FindFileData::*field, QDateTime* pTimeStamp)
{
    if (entry == nullptr || pTimeStamp == nullptr)
        return FALSE;
    *pTimeStamp = entry->*field;
    return TRUE;
}

} // namespace

CFileFind::CFileFind() = default;

CFileFind::~CFileFind()
{
    // During destruction the virtual CloseContext resolves to this class's version, so a derived
    // override does not run here.
    Close();
}

CString CFileFind::GetFileName() const
{
    return m_pFoundInfo ? CString(m_pFoundInfo->cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    CString path = m_strRoot;
    const char last = path.IsEmpty() ? '\0' : path[path.GetLength() - 1];
    if (last != '/' && last != '\\')
        path += m_chDirSeparator;
    return path + GetFileName();
}

CString CFileFind::GetFileTitle() const
{
    return CString();
}

CString CFileFind::GetFileURL() const
{
    return CString("file://") + GetFilePath();
}

CString CFileFind::GetRoot() const
{
    return m_strRoot;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    return ToCTime(m_pFoundInfo.get(), &FindFileData::ftLastWriteTime, refTime);
}

BOOL CFileFind::GetLastWriteTime(QDateTime* pTimeStamp) const
{
    return ToDateTime(m_pFoundInfo.get(), &FindFileData::ftLastWriteTime, pTimeStamp);
}

BOOL CFileFind::GetLastAccessTime(CTime& refTime) const
{
    return ToCTime(m_pFoundInfo.get(), &FindFileData::ftLastAccessTime, refTime);
}

BOOL CFileFind::GetLastAccessTime(QDateTime* pTimeStamp) const
{
    return ToDateTime(m_pFoundInfo.get(), &FindFileData::ftLastAccessTime, pTimeStamp);
}

BOOL CFileFind::GetCreationTime(CTime& refTime) const
{
    return ToCTime(m_pFoundInfo.get(), &FindFileData::ftCreationTime, refTime);
}

BOOL CFileFind::GetCreationTime(QDateTime* pTimeStamp) const
{
    return ToDateTime(m_pFoundInfo.get(), &FindFileData::ftCreationTime, pTimeStamp);
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    // One common bit is enough; a mask of two attributes matches an entry that has either.
    return m_pFoundInfo && (m_pFoundInfo->dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const
{
    if (!IsDirectory())
        return FALSE;
    const char* name = m_pFoundInfo->cFileName;
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD)
{
    Close();
    if (pstrName == nullptr)
        pstrName = "*.*";
    if (std::strlen(pstrName) >= static_cast<size_t>(MAX_PATH))
        return FALSE;
    m_pNextInfo = std::make_unique<FindFileData>();
    FindContext* context = FindFirstFileA(pstrName, m_pNextInfo.get());
    // The failure value must not reach m_hContext, because Close passes any non-null handle there
    // to CloseContext.
    if (context == INVALID_HANDLE_VALUE) {
        Close();
        return FALSE;
    }
    m_hContext = context;
    const char* slash = std::strrchr(pstrName, '/');
    const char* backslash = std::strrchr(pstrName, '\\');
    const char* separator = slash;
    // The later of the two separators ends the folder part: "/a/b\*.txt" gives the root "/a/b".
    if (backslash != nullptr && (separator == nullptr || backslash > separator))
        separator = backslash;
    m_strRoot = separator != nullptr ? CString(pstrName, static_cast<int>(separator - pstrName)) : CString(pstrName);
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_hContext == nullptr || m_bPastLast)
        return FALSE;
    // The swap below needs a second buffer to read into; after the first call the two buffers just
    // trade places.
    if (!m_pFoundInfo)
        m_pFoundInfo = std::make_unique<FindFileData>();
    std::swap(m_pFoundInfo, m_pNextInfo);
    if (FindNextFileA(m_hContext, m_pNextInfo.get()))
        return TRUE;
    // The last entry stays current after this FALSE. The flag makes further calls return before
    // the swap, which would otherwise replace it with the spent buffer.
    m_bPastLast = TRUE;
    return FALSE;
}

BOOL CFileFind::IsDirectory() const
{
    if (!m_pFoundInfo || m_hContext == nullptr)
        return FALSE;
    // The file system is asked at the time of the call, and a link to a folder counts as a folder.
    // The folder comes from the search context, so the answer is FALSE once the search is closed.
    QByteArray path = m_hContext->folder;
    if (!path.endsWith('/'))
        path += '/';
    path += m_pFoundInfo->cFileName;
    return QFileInfo(QString::fromUtf8(path)).isDir() ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_pFoundInfo.reset();
    m_pNextInfo.reset();
    m_bPastLast = FALSE;
    if (m_hContext != nullptr) {
        CloseContext();
        m_hContext = nullptr;
    }
}

void CFileFind::CloseContext()
{
    FindClose(m_hContext);
}

} // namespace ov
