// CString: searching and extraction. These never modify the string; the
// zero-terminated searches see only the text before the first zero byte.

#include "Mac/MacMFC/Collections/String.h"

#include "Mac/MacMFC/Collections/StringBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ov {

// strchr counts the terminator as part of the text, so searching for the byte 0 finds the first
// zero byte instead of failing.
int CString::Find(char ch) const
{
    const char* found = std::strchr(m_pchData, ch);
    return found ? static_cast<int>(found - m_pchData) : -1;
}

// A start equal to the length is refused here, while the text search below accepts it.
int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetData()->length)
        return -1;
    const char* found = std::strchr(m_pchData + start, ch);
    return found ? static_cast<int>(found - m_pchData) : -1;
}

// The result counts from the beginning of the string, not from start. An empty sub is found at
// start itself, even when that is the length.
int CString::Find(const char* sub, int start) const
{
    if (sub == nullptr || start < 0 || start > GetData()->length)
        return -1;
    const char* found = std::strstr(m_pchData + start, sub);
    return found ? static_cast<int>(found - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const
{
    const char* found = std::strrchr(m_pchData, ch);
    return found ? static_cast<int>(found - m_pchData) : -1;
}

int CString::FindOneOf(const char* charSet) const
{
    if (charSet == nullptr)
        return -1;
    const char* found = std::strpbrk(m_pchData, charSet);
    return found ? static_cast<int>(found - m_pchData) : -1;
}

// A count that covers the whole text returns a copy of this string, which shares its buffer,
// instead of copying bytes.
CString CString::Left(int count) const
{
    const int length = GetData()->length;
    if (count >= length)
        return *this;
    CString result;
    AllocCopy(result, std::max(count, 0), 0);
    return result;
}

CString CString::Right(int count) const
{
    const int length = GetData()->length;
    if (count >= length)
        return *this;
    count = std::max(count, 0);
    CString result;
    AllocCopy(result, count, length - count);
    return result;
}

// For a first beyond the end the count goes negative; the two-argument form turns that into an
// empty string. Clamping first keeps the subtraction from overflowing.
CString CString::Mid(int first) const
{
    return Mid(first, GetData()->length - std::max(first, 0));
}

CString CString::Mid(int first, int count) const
{
    const int length = GetData()->length;
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first > length)
        return CString();
    // Added in 64 bits, so a huge count meaning "the rest" cannot overflow: Mid(2, 0x7FFFFFFF) on
    // "abcdef" cuts count to 4 and gives "cdef".
    if (static_cast<std::int64_t>(first) + count > length)
        count = length - first;
    if (first == 0 && count == length)
        return *this;
    CString result;
    AllocCopy(result, count, first);
    return result;
}

CString CString::SpanIncluding(const char* charSet) const
{
    if (charSet == nullptr)
        return CString();
    return Left(static_cast<int>(std::strspn(m_pchData, charSet)));
}

// Start with position 0 and call until it is -1. On "a,,b" with "," the calls give "a" (position
// 2), "b" (position 5), then "" with -1. Null delimiters return the whole text and leave position
// alone.
CString CString::Tokenize(const char* delimiters, int& position) const
{
    if (delimiters == nullptr)
        return *this;
    const int length = GetData()->length;
    // A negative position is the end marker a previous call left.
    if (position < 0 || position >= length) {
        position = -1;
        return CString();
    }
    const int start = position + static_cast<int>(std::strspn(m_pchData + position, delimiters));
    if (start >= length) {
        position = -1;
        return CString();
    }
    const int end = start + static_cast<int>(std::strcspn(m_pchData + start, delimiters));
    // Steps over the delimiter that ended the token. After a last token this is length + 1, which
    // the next call's range check turns into -1.
    position = end + 1;
    return Mid(start, end - start);
}

} // namespace ov
