#pragma once

// CFileFind: the entries of one folder whose names match a wildcard pattern,
// one at a time, in the order of the folder listing (names ascending,
// ignoring case). Hidden entries, "." and ".." are never reported.
//
//   CFileFind finder;
//   BOOL more = finder.FindFile("/some/folder/*.*");
//   while (more) {
//       more = finder.FindNextFile();   // FALSE: the current entry is the last
//       ... finder.GetFilePath(), finder.IsDirectory() ...
//   }
//
// Nothing here raises. One thread per object.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Time.h"
#include "Mac/MacMFC/WinTypes.h"

#include <memory>

class QDateTime;

namespace ov {

struct FindContext;
struct FindFileData;

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    ~CFileFind() override;

    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // The current entry's name; empty before the first FindNextFile.
    virtual CString GetFileName() const;
    // The root, '/' unless the root ends in one, and the name.
    virtual CString GetFilePath() const;
    // Empty: the program asks only for names and paths.
    virtual CString GetFileTitle() const;
    // "file://" and the path.
    virtual CString GetFileURL() const;
    // The folder part of the pattern, without its final separator.
    virtual CString GetRoot() const;
    // The current entry's times (as a CTime, or in UTC); FALSE without a
    // current entry or destination.
    virtual BOOL GetLastWriteTime(CTime& refTime) const;
    virtual BOOL GetLastWriteTime(QDateTime* pTimeStamp) const;
    virtual BOOL GetLastAccessTime(CTime& refTime) const;
    virtual BOOL GetLastAccessTime(QDateTime* pTimeStamp) const;
    virtual BOOL GetCreationTime(CTime& refTime) const;
    virtual BOOL GetCreationTime(QDateTime* pTimeStamp) const;
    // Whether the current entry has any of the FILE_ATTRIBUTE_ bits.
    virtual BOOL MatchesMask(DWORD dwMask) const;
    // A folder named "." or ".."; never TRUE for a search's entries.
    virtual BOOL IsDots() const;
    // Starts a search (ending any earlier one) for a pattern of a folder,
    // '/' and a name pattern ("*.*" when null, which finds nothing: it names
    // no folder). FALSE when the pattern is MAX_PATH bytes or longer or
    // nothing matches.
    virtual BOOL FindFile(LPCSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Makes the next entry current; returns whether another entry follows
    // it. FALSE without a search, and again after the last entry.
    virtual BOOL FindNextFile();

    BOOL IsDirectory() const;
    // Ends the search.
    void Close();

protected:
    virtual void CloseContext();

    std::unique_ptr<FindFileData> m_pFoundInfo;
    std::unique_ptr<FindFileData> m_pNextInfo;
    FindContext* m_hContext = nullptr;
    CString m_strRoot;
    // Paths on this platform take only '/'.
    char m_chDirSeparator = '/';

private:
    BOOL m_bPastLast = FALSE;
};

} // namespace ov
