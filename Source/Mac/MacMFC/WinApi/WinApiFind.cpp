/*
 * Lists a folder once, keeps the matching names in a heap context and reports one entry per call.
 * FindFirstFileA builds the context and fetches its first record through FindNextFileA; the caller
 * repeats FindNextFileA until FALSE and then frees the context with FindClose. Attributes, sizes
 * and times are read at each step, not when the folder is listed. ReadFindFileData fills the same
 * record for a single path without a context.
 */
#include "Mac/MacMFC/WinApi/WinApiFind.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstring>
#include <memory>

namespace ov {

namespace {

// A marker to compare against, not to dereference: a failed search returns this instead of null.
FindContext* InvalidContext()
{
    return static_cast<FindContext*>(INVALID_HANDLE_VALUE);
}

bool IsUsable(const FindContext* context)
{
    return context != nullptr && context != InvalidContext();
}

bool IsDots(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The limit counts UTF-8 bytes and leaves room for at least one zero; the rest of the buffer is
// cleared so that no earlier name shows through.
void CopyName(const QByteArray& name, char (&out)[MAX_PATH])
{
    const int length = qMin(name.size(), MAX_PATH - 1);
    std::memcpy(out, name.constData(), static_cast<size_t>(length));
    std::memset(out + length, 0, static_cast<size_t>(MAX_PATH - length));
}

bool FillEntry(const QFileInfo& info, FindFileData* data)
{
    if (!info.exists())
        return false;
    // Further bits are added to the base value, so a read-only file gives 0x81 and a hidden folder
    // 0x12. Test single bits rather than comparing the whole value.
    DWORD attributes = info.isDir() ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (info.isHidden())
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (!info.isWritable())
        attributes |= FILE_ATTRIBUTE_READONLY;
    data->dwFileAttributes = attributes;
    data->ftCreationTime = info.metadataChangeTime().toUTC();
    data->ftLastAccessTime = info.lastRead().toUTC();
    data->ftLastWriteTime = info.lastModified().toUTC();
    data->nFileSize = static_cast<ULONGLONG>(info.size());
    data->dwReserved = 0;
    CopyName(info.fileName().toUtf8(), data->cFileName);
    data->cAlternateFileName[0] = '\0';
    return true;
}

} // namespace

FindContext* FindFirstFileA(LPCSTR pattern, FindFileData* data)
{
    if (pattern == nullptr)
        return InvalidContext();
    const char* lastSlash = std::strrchr(pattern, '/');
    if (lastSlash == nullptr)
        return InvalidContext();

    auto context = std::make_unique<FindContext>();
    // The slash is kept so that folder and name join directly into a path: "/tmp/a*.txt" splits
    // into "/tmp/" and "a*.txt".
    context->folder = QByteArray(pattern, static_cast<int>(lastSlash - pattern + 1));
    const char* namePattern = lastSlash + 1;
    // The default filter leaves hidden and system entries out; the default
    // order is by name, ignoring case.
    const QDir folder(QString::fromUtf8(context->folder));
    for (const QString& entry : folder.entryList()) {
        const QByteArray name = entry.toUtf8();
        if (MatchWildcard(name.constData(), namePattern))
            context->names.append(name);
    }
    // Also fails for null data or when the first match has vanished since the listing; the
    // unique_ptr then frees the context.
    if (!FindNextFileA(context.get(), data))
        return InvalidContext();
    return context.release();
}

BOOL FindNextFileA(FindContext* context, FindFileData* data)
{
    if (!IsUsable(context) || data == nullptr || context->current >= context->names.size())
        return FALSE;
    const QByteArray path = context->folder + context->names.at(context->current);
    if (!FillEntry(QFileInfo(QString::fromUtf8(path)), data))
        return FALSE;
    // Advances only after a filled record, so a vanished entry is tried again by the next call.
    ++context->current;
    return TRUE;
}

BOOL FindClose(FindContext* context)
{
    if (!IsUsable(context))
        return FALSE;
    delete context;
    return TRUE;
}

BOOL ReadFindFileData(LPCSTR path, FindFileData* data)
{
    if (path == nullptr || data == nullptr)
        return FALSE;
    return FillEntry(QFileInfo(QString::fromUtf8(path)), data) ? TRUE : FALSE;
}

BOOL MatchWildcard(const char* name, const char* pattern)
{
    if (name == nullptr || pattern == nullptr || IsDots(name))
        return FALSE;
    for (;;) {
        // With the name used up, only stars may remain in the pattern, since a star also matches
        // nothing.
        if (*name == '\0') {
            while (*pattern == '*')
                ++pattern;
            return *pattern == '\0' ? TRUE : FALSE;
        }
        if (*pattern == '\0')
            return FALSE;
        if (*pattern != '*') {
            if (*pattern != '?' && *pattern != *name)
                return FALSE;
            ++name;
            ++pattern;
            continue;
        }
        while (*pattern == '*')
            ++pattern;
        if (*pattern == '\0')
            return TRUE;
        // Points at the star just passed, so a failed try can resume there with the star taking
        // more. For "abcbd" and "a*bd", the try at "bcbd" fails on 'c'; the search goes on in
        // "cbd" and matches at the last "bd".
        const char* lastStar = pattern - 1;
        // The character after the stars anchors the next try; it is looked
        // for literally, also when it is '?'.
        const char* found = std::strchr(name, *pattern);
        if (found == nullptr)
            return FALSE;
        if (MatchWildcard(found, pattern))
            return TRUE;
        name = found + 1;
        pattern = lastStar;
        if (IsDots(name))
            return FALSE;
    }
}

} // namespace ov
