#pragma once

// CRecentFileList: the most-recently-used file list, kept in the profile
// (one section, entries named by a format with their number from 1) and
// shown in the File menu from the item of the first recent-file command
// on. Entry 0 is the most recent; an empty entry is free, and the entries
// after the first free one are empty too. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"

#include <vector>

namespace ov {

class CCmdUI;

class CRecentFileList {
public:
    // nSize entries, all empty. The menu numbers entries from nStart + 1;
    // the display length is not applied.
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize, int nMaxDispLen);
    virtual ~CRecentFileList();

    CRecentFileList(const CRecentFileList&) = delete;
    CRecentFileList& operator=(const CRecentFileList&) = delete;

    // Empties the entry and moves the later ones up; an index outside the
    // list changes nothing.
    virtual void Remove(int nIndex);
    // Puts the absolute form of the path first; the same path (in any
    // letter case) moves up from where it was, otherwise the last entry
    // drops out. A null path, one of MAX_PATH or more bytes or one that
    // cannot be made absolute raises a CFileException (badPath, no file
    // name) and leaves the list unchanged.
    virtual void Add(LPCSTR lpszPathName);
    // The entry's full path; FALSE for an empty entry or an index outside
    // the list. The folder, its length and the flag are not used.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Shows the entries in the menu of the command state (for the first
    // recent-file command): one item per entry, "<n> <path>", replacing the
    // earlier ones; without entries the command shows the menu's own text
    // and is disabled.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    // Reads the entries from the application's profile.
    virtual void ReadList();
    // Rewrites the section from the entries; empty entries leave no trace.
    virtual void WriteList();

    int GetSize() const { return m_nSize; }
    // The entry (empty when free); the index must be within the list.
    const CString& operator[](int nIndex) const { return m_arrNames[static_cast<std::size_t>(nIndex)]; }

private:
    CString EntryName(int nNumber) const;

    int m_nSize;
    std::vector<CString> m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    // The text of the first recent-file item as the menu template had it.
    CString m_strOriginal;
};

} // namespace ov
