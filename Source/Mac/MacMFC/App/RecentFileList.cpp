/*
 * Keeps a fixed number of recent paths in an array, newest first, and carries them between the
 * application's profile and a menu. ReadList fills the array, Add and Remove reorder it in memory,
 * and WriteList stores it, so changes last only once WriteList has run. The used entries stay
 * packed at the front, which lets UpdateMenu stop at the first empty one.
 */
#include "Mac/MacMFC/App/RecentFileList.h"

#include "Mac/MacMFC/App/AfxPath.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/CmdUI.h"

#include <algorithm>
#include <cstring>

namespace ov {

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                                 int /*nMaxDispLen*/)
    : m_nSize(std::max(nSize, 0))
    , m_arrNames(static_cast<std::size_t>(m_nSize))
    , m_strSectionName(lpszSection)
    , m_strEntryFormat(lpszEntryFormat)
    , m_nStart(nStart)
{
}

CRecentFileList::~CRecentFileList() = default;

CString CRecentFileList::EntryName(int nNumber) const
{
    CString name;
    name.Format(static_cast<const char*>(m_strEntryFormat), nNumber);
    return name;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    const auto index = static_cast<std::size_t>(nIndex);
    m_arrNames[index].Empty();
    // Rotating left by one from the emptied slot carries it to the end: removing index 1 from A,
    // B, C, D leaves A, C, D and an empty entry.
    std::rotate(m_arrNames.begin() + static_cast<std::ptrdiff_t>(index),
                m_arrNames.begin() + static_cast<std::ptrdiff_t>(index) + 1, m_arrNames.end());
}

void CRecentFileList::Add(LPCSTR lpszPathName)
{
    char absolute[MAX_PATH];
    if (lpszPathName == nullptr || std::strlen(lpszPathName) >= static_cast<std::size_t>(MAX_PATH) ||
        !AfxFullPath(absolute, lpszPathName))
        AfxThrowFileException(CFileException::badPath);
    // Tested only after the path check, so a bad path raises the exception even when the list has
    // no entries.
    if (m_nSize == 0)
        return;
    // Slot stop is overwritten by the shift below. Adding C to A, B, C, D gives stop 2 and the
    // result C, A, B, D; a new path leaves stop at 3 and D drops out. The last entry needs no
    // comparison, since a match there gives the same stop.
    int stop = m_nSize - 1;
    if (m_nSize >= 2) {
        for (int i = 0; i < m_nSize - 1; ++i) {
            // File names differ by case here, as they do when documents open.
            if (m_arrNames[static_cast<std::size_t>(i)].Compare(absolute) == 0) {
                stop = i;
                break;
            }
        }
    }
    for (int i = stop; i > 0; --i)
        m_arrNames[static_cast<std::size_t>(i)] = m_arrNames[static_cast<std::size_t>(i - 1)];
    m_arrNames[0] = absolute;
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR, int, BOOL) const
{
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[static_cast<std::size_t>(nIndex)].IsEmpty())
        return FALSE;
    strName = m_arrNames[static_cast<std::size_t>(nIndex)];
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr)
        return;
    // Captured once, before the insertions below replace the item that carries this text; later
    // calls would read a path instead.
    if (m_strOriginal.IsEmpty() && pCmdUI->m_pMenu != nullptr)
        pCmdUI->m_pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    CMenu* menu = pCmdUI->m_pMenu;
    if (menu == nullptr)
        return;
    for (int i = 0; i < m_nSize; ++i)
        menu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        if (!GetDisplayName(name, i, nullptr, 0))
            break;
        CString text;
        // The number wraps at 16: with m_nStart 0, the entry at index 14 shows 15 and the one at
        // index 15 shows 0.
        text.Format("%d ", static_cast<int>((m_nStart + static_cast<UINT>(i) + 1) & 0xF));
        text += name;
        menu->InsertMenu(pCmdUI->m_nIndex, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID, text);
        ++pCmdUI->m_nIndex;
        ++pCmdUI->m_nID;
    }
    // Steps back to the last inserted item: three entries inserted from index 5 leave the index at
    // 8, then 7. Entry 0 isn't empty here, so at least one item went in.
    --pCmdUI->m_nIndex;
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    for (int i = 0; i < m_nSize; ++i)
        m_arrNames[static_cast<std::size_t>(i)] = app->GetProfileString(m_strSectionName, EntryName(i + 1), "");
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // A null entry name deletes the whole section, so entries from an earlier, longer list don't
    // survive.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        const CString& entry = m_arrNames[static_cast<std::size_t>(i)];
        if (!entry.IsEmpty())
            app->WriteProfileString(m_strSectionName, EntryName(i + 1), entry);
    }
}

} // namespace ov
