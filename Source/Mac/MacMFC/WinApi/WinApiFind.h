#pragma once

// Folder search of the Win32 emulation: the entries of one folder whose names
// match a wildcard pattern, listed through Qt. Paths are UTF-8 and use '/'
// only. A search context belongs to its caller; nothing here is shared.

#include "Mac/MacMFC/WinTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace ov {

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// One entry of a search. Times are in UTC; an entry that has no such time
// holds an invalid date-time.
struct FindFileData {
    DWORD dwFileAttributes = 0;      // FILE_ATTRIBUTE_NORMAL or _DIRECTORY, plus _HIDDEN and _READONLY
    QDateTime ftCreationTime;        // the last change of the entry's metadata
    QDateTime ftLastAccessTime;
    QDateTime ftLastWriteTime;
    ULONGLONG nFileSize = 0;
    ULONGLONG dwReserved = 0;
    char cFileName[MAX_PATH] = {};   // the entry's name, zero-terminated
    char cAlternateFileName[14] = {};
};

// An open search: the folder (with its trailing '/') and the matching names
// in listing order (ascending, ignoring case).
struct FindContext {
    QByteArray folder;
    QList<QByteArray> names;
    int current = 0;
};

// Starts a search and reports its first entry. The pattern is a folder, '/'
// and a name pattern; hidden entries are never listed. Returns the context,
// to be ended with FindClose, or INVALID_HANDLE_VALUE when the pattern holds
// no '/' or nothing matches.
FindContext* FindFirstFileA(LPCSTR pattern, FindFileData* data);

// The next entry; FALSE at the end, for a null or invalid context, and when
// the entry has gone since the listing (the search stays at that entry).
BOOL FindNextFileA(FindContext* context, FindFileData* data);

// Ends a search; FALSE for a null or invalid context.
BOOL FindClose(FindContext* context);

// The entry record of the file or folder at the path, as a search reports it,
// hidden entries included; FALSE when nothing exists there.
BOOL ReadFindFileData(LPCSTR path, FindFileData* data);

// Whether the name matches the pattern, byte for byte with case: '?' takes
// any one character, '*' any run; the character after a '*' is always taken
// literally. "." and ".." never match, and a null name or pattern neither.
BOOL MatchWildcard(const char* name, const char* pattern);

} // namespace ov
