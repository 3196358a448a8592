// CString: modification in place. Every operation makes the buffer its own
// before writing, so strings sharing the old buffer keep their text.

#include "Mac/MacMFC/Collections/String.h"

#include "Mac/MacMFC/Collections/StringBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace ov {

namespace {

// Case mapping and white space of the C locale, whatever locale the process
// runs in: the bytes of UTF-8 sequences must never be remapped.
char AsciiUpper(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Leaves bytes outside 'A' to 'Z' as they are, so a UTF-8 sequence passes through intact.
char AsciiLower(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

} // namespace

// The range runs over the stored length, so letters behind an embedded zero byte are mapped too.
void CString::MakeUpper()
{
    CopyBeforeWrite();
    std::transform(m_pchData, m_pchData + GetData()->length, m_pchData, AsciiUpper);
}

void CString::MakeLower()
{
    CopyBeforeWrite();
    std::transform(m_pchData, m_pchData + GetData()->length, m_pchData, AsciiLower);
}

// Works over the stored length, so oldCh may be the byte 0: it matches embedded zero bytes but not
// the terminator. The length stays the same even when newCh is 0.
int CString::Replace(char oldCh, char newCh)
{
    if (oldCh == newCh)
        return 0;
    CopyBeforeWrite();
    int count = 0;
    for (char* p = m_pchData; p != m_pchData + GetData()->length; ++p) {
        if (*p == oldCh) {
            *p = newCh;
            ++count;
        }
    }
    return count;
}

// Works in two passes: the first counts the matches to get the final size, the second rewrites the
// text in place. For "abab" with "ab" replaced by "xyz", count is 2, the growth (3 - 2) * 2 = 2
// and the new length 6. Both passes must step through the text alike, or the buffer size would not
// fit the rewrite. A null newText removes the matches.
int CString::Replace(const char* oldText, const char* newText)
{
    if (oldText == nullptr || *oldText == '\0')
        return 0;
    // Private copies: either text may point into this string's buffer,
    // which the replacement moves or frees.
    const std::string pattern(oldText);
    const std::string replacement(newText ? newText : "");
    const int patternLength = static_cast<int>(pattern.size());
    const int replacementLength = stringbuffer::CheckedLength(replacement.size());

    // Count the occurrences; at a zero byte inside the text the search goes
    // on behind it.
    int count = 0;
    const char* end = m_pchData + GetData()->length;
    for (const char* p = m_pchData; p < end; p += std::strlen(p) + 1) {
        // Matches do not overlap, as the search resumes behind each one: "aaa" holds "aa" once.
        for (const char* found; (found = std::strstr(p, pattern.c_str())) != nullptr;
             p = found + patternLength)
            ++count;
    }
    if (count == 0)
        return 0;

    const int oldLength = GetData()->length;
    // Computed in 64 bits, because many matches with a long replacement can exceed an int before
    // CheckedLength sees the total.
    const std::int64_t grown = static_cast<std::int64_t>(replacementLength - patternLength) * count;
    const int newLength = stringbuffer::CheckedLength(static_cast<std::size_t>(oldLength + grown));
    CStringData* data = GetData();
    if (data->refs > 1 || data->alloc < newLength) {
        // The text is copied whole before it is rewritten in place, so a
        // shared text that shrinks needs room for all of it first.
        CString larger;
        larger.AllocBuffer(std::max(newLength, oldLength));
        std::memcpy(larger.m_pchData, m_pchData, static_cast<std::size_t>(oldLength) + 1);
        larger.GetData()->length = oldLength;
        // The swap hands the old buffer to the local string, whose destructor gives up this
        // string's hold on it.
        std::swap(m_pchData, larger.m_pchData);
    }

    int length = oldLength;
    for (char* p = m_pchData; p < m_pchData + length; p += std::strlen(p) + 1) {
        // Resumes behind the inserted text, so a replacement that contains the pattern is not
        // matched again; replacing "a" by "aa" therefore ends.
        for (char* found; (found = std::strstr(p, pattern.c_str())) != nullptr;
             p = found + replacementLength) {
            // The bytes behind the match, without the terminator. In "abab" the first match leaves
            // 4 - 0 - 2 = 2 bytes, which move from index 2 to 3 and give "xyzab". Source and
            // target can overlap, hence memmove.
            const int rest = length - static_cast<int>(found - m_pchData) - patternLength;
            std::memmove(found + replacementLength, found + patternLength, static_cast<std::size_t>(rest));
            std::memcpy(found, replacement.data(), replacement.size());
            length += replacementLength - patternLength;
            // The move above leaves the terminator out, and the next strstr and strlen depend on
            // it, so it is set after every replacement.
            m_pchData[length] = '\0';
        }
    }
    GetData()->length = length;
    return count;
}

// An index outside the text is clamped, so a negative one inserts at the front and a large one
// appends.
int CString::Insert(int index, const char* text)
{
    const int length = GetData()->length;
    if (text == nullptr || *text == '\0')
        return length;
    const std::string inserted(text); // text may point into this buffer
    const int insertedLength = stringbuffer::CheckedLength(inserted.size());
    const int newLength = stringbuffer::SumLength(length, insertedLength);
    index = std::clamp(index, 0, length);

    CStringData* data = GetData();
    if (data->refs > 1 || data->alloc < newLength) {
        CString larger;
        larger.AllocBuffer(newLength);
        std::memcpy(larger.m_pchData, m_pchData, static_cast<std::size_t>(length) + 1);
        std::swap(m_pchData, larger.m_pchData);
    }
    // Opens the gap from the tail, terminator included. Inserting "XY" at 2 in "abcd" moves the
    // three bytes "cd" and zero to index 4, then fills 2 and 3.
    std::memmove(m_pchData + index + insertedLength, m_pchData + index,
                 static_cast<std::size_t>(length - index) + 1);
    std::memcpy(m_pchData + index, inserted.data(), inserted.size());
    GetData()->length = newLength;
    return newLength;
}

// A negative index becomes 0 without shortening count: Delete(-2, 3) on "abcdef" leaves "def" and
// returns 6.
int CString::Delete(int index, int count)
{
    const int length = GetData()->length;
    index = std::max(index, 0);
    if (count <= 0 || index >= length)
        return length;
    // Compared with the remaining length rather than through index + count, which could overflow
    // for a huge count.
    count = std::min(count, length - index);
    CopyBeforeWrite();
    std::memmove(m_pchData + index, m_pchData + index + count,
                 static_cast<std::size_t>(length - index - count) + 1);
    GetData()->length = length - count;
    return length;
}

// The copy comes first because p must point into the buffer that is then changed. The scan needs
// no length check, as the terminator is not white space.
void CString::TrimLeft()
{
    CopyBeforeWrite();
    const char* p = m_pchData;
    while (IsSpace(*p))
        ++p;
    const int removed = static_cast<int>(p - m_pchData);
    if (removed == 0)
        return;
    const int length = GetData()->length - removed;
    std::memmove(m_pchData, p, static_cast<std::size_t>(length) + 1);
    GetData()->length = length;
}

// Finds the start of the last run of white space in one forward scan; any other byte resets the
// mark. For "a b  " the mark is set at 1, cleared at 'b' and set again at 3, the new length. The
// scan stops at the first zero byte.
void CString::TrimRight()
{
    CopyBeforeWrite();
    char* trailing = nullptr;
    for (char* p = m_pchData; *p != '\0'; ++p) {
        if (!IsSpace(*p))
            trailing = nullptr;
        else if (trailing == nullptr)
            trailing = p;
    }
    if (trailing == nullptr)
        return;
    *trailing = '\0';
    GetData()->length = static_cast<int>(trailing - m_pchData);
}

// Bounded by the length rather than the terminator, since ch may itself be the byte 0.
void CString::TrimLeft(char ch)
{
    CopyBeforeWrite();
    const int length = GetData()->length;
    int removed = 0;
    while (removed < length && m_pchData[removed] == ch)
        ++removed;
    if (removed == 0)
        return;
    std::memmove(m_pchData, m_pchData + removed, static_cast<std::size_t>(length - removed) + 1);
    GetData()->length = length - removed;
}

// Scans like TrimRight above. A result of 0 has two meanings: nothing was removed, or the text
// consisted of ch alone and is now empty.
int CString::TrimRight(char ch)
{
    CopyBeforeWrite();
    char* trailing = nullptr;
    for (char* p = m_pchData; *p != '\0'; ++p) {
        if (*p != ch)
            trailing = nullptr;
        else if (trailing == nullptr)
            trailing = p;
    }
    if (trailing == nullptr)
        return 0;
    *trailing = '\0';
    GetData()->length = static_cast<int>(trailing - m_pchData);
    return GetData()->length;
}

} // namespace ov
