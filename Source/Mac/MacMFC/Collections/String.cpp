/*
 * Implements a reference-counted string whose copies share one buffer until one of them is
 * changed. m_pchData points at the characters, and a header with the reference count, length and
 * capacity lies directly before them. Code that changes text first makes sure that the buffer is
 * unshared and large enough, and otherwise moves to a new one. Empty strings share a static buffer
 * with a negative count, which is neither counted nor freed.
 */
#include "Mac/MacMFC/Collections/String.h"

#include "Mac/MacMFC/Collections/StringBuffer.h"
#include "Mac/MacMFC/WinApi/Interlocked.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ov {

namespace {

// Every empty string points at this buffer. It is constant-initialised, so
// strings in static objects may use it whatever the initialisation order.
struct EmptyStringBuffer
{
    CStringData header;
    char text[1];
};

// The count of -1 marks the buffer as not counted, and the capacity of 0 sends any text of one
// character or more to a fresh allocation.
EmptyStringBuffer g_emptyBuffer = {{-1, 0, 0}, {0}};

static_assert(offsetof(EmptyStringBuffer, text) == sizeof(CStringData),
              "the characters follow the header directly");

} // namespace

namespace stringbuffer {

CStringData* EmptyData()
{
    return &g_emptyBuffer.header;
}

int TextLength(const char* text)
{
    return text ? CheckedLength(std::strlen(text)) : 0;
}

int CheckedLength(std::size_t length)
{
    if (length > static_cast<std::size_t>(kMaxLength))
        throw std::length_error("CString longer than 2 GB");
    return static_cast<int>(length);
}

int SumLength(int length1, int length2)
{
    // Adding as size_t lets the sum pass the int range, so CheckedLength can reject it.
    return CheckedLength(static_cast<std::size_t>(length1) + static_cast<std::size_t>(length2));
}

} // namespace stringbuffer

using stringbuffer::EmptyData;
using stringbuffer::TextLength;

// --- Allocation and release ---

void CString::Init()
{
    m_pchData = g_emptyBuffer.text;
}

// Overwrites m_pchData without releasing the old buffer, so a caller that owns one must keep its
// header and release it afterwards. The length is set at once, but the characters are still to be
// filled in by the caller.
void CString::AllocBuffer(int length)
{
    if (length <= 0) {
        Init();
        return;
    }
    // The extra byte holds the terminator and is not part of alloc.
    void* block = ::operator new(sizeof(CStringData) + static_cast<std::size_t>(length) + 1);
    CStringData* data = static_cast<CStringData*>(block);
    data->refs = 1;
    data->length = length;
    data->alloc = length;
    data->data()[length] = '\0';
    m_pchData = data->data();
}

void CString::Release(CStringData* data)
{
    if (data == EmptyData())
        return;
    // Whoever brings the count to 0 frees the block, header and text together.
    if (InterlockedDecrement(&data->refs) <= 0)
        ::operator delete(data);
}

void CString::Release()
{
    Release(GetData());
    Init();
}

// The old buffer of dest is not released, so dest must not own one. The range is not checked
// against this string's length.
void CString::AllocCopy(CString& dest, int copyLength, int copyIndex) const
{
    if (copyLength <= 0) {
        dest.Init();
        return;
    }
    dest.AllocBuffer(copyLength);
    std::memcpy(dest.m_pchData, m_pchData + copyIndex, static_cast<std::size_t>(copyLength));
}

void CString::AssignCopy(int length, const char* bytes)
{
    CStringData* data = GetData();
    if (data->refs > 1 || data->alloc < length) {
        // The source may lie in the old buffer: allocate and copy before
        // letting go of it.
        CString fresh;
        // If this allocation throws, the string keeps its old text. After the swap, the destructor
        // of fresh releases the old buffer.
        fresh.AllocBuffer(length);
        if (length > 0)
            std::memcpy(fresh.m_pchData, bytes, static_cast<std::size_t>(length));
        std::swap(m_pchData, fresh.m_pchData);
        return;
    }
    // Only a length of 0 gets here with the static buffer, which is then already right.
    if (data == EmptyData())
        return;
    // A null text (length 0) is the empty text: nothing to move.
    if (length > 0)
        std::memmove(m_pchData, bytes, static_cast<std::size_t>(length));
    data->length = length;
    m_pchData[length] = '\0';
}

// Leaves m_pchData alone when both parts are empty and otherwise replaces it without a release. It
// therefore suits a new, empty result, or a caller such as ConcatInPlace that still holds the old
// header.
void CString::ConcatCopy(int length1, const char* bytes1, int length2, const char* bytes2)
{
    const int total = stringbuffer::SumLength(length1, length2);
    if (total == 0)
        return;
    AllocBuffer(total);
    if (length1 > 0)
        std::memcpy(m_pchData, bytes1, static_cast<std::size_t>(length1));
    if (length2 > 0)
        std::memcpy(m_pchData + length1, bytes2, static_cast<std::size_t>(length2));
}

void CString::ConcatInPlace(int length, const char* bytes)
{
    if (length <= 0)
        return;
    CStringData* data = GetData();
    const int total = stringbuffer::SumLength(data->length, length);
    // With "abc" and room for 8, adding "de" writes in place and sets the length to 5. With room
    // for 3, a new buffer of exactly 5 is made, so the next append allocates again.
    if (data->refs <= 1 && data->alloc >= total) {
        std::memmove(m_pchData + data->length, bytes, static_cast<std::size_t>(length));
        data->length = total;
        m_pchData[total] = '\0';
        return;
    }
    // The old buffer is released only after the copy, so the source may be
    // this string's own text.
    ConcatCopy(data->length, data->data(), length, bytes);
    Release(data);
}

void CString::CopyBeforeWrite()
{
    CStringData* data = GetData();
    // The static empty buffer also passes here with its count of -1, so callers must rule it out
    // before they write.
    if (data->refs <= 1)
        return;
    AllocBuffer(data->length);
    std::memcpy(m_pchData, data->data(), static_cast<std::size_t>(data->length));
    Release(data);
}

// --- Construction and assignment ---

CString::CString()
{
    Init();
}

CString::CString(const CString& source)
{
    CStringData* data = source.GetData();
    if (data->refs >= 0) {
        m_pchData = source.m_pchData;
        InterlockedIncrement(&data->refs);
    } else {
        // AssignCopy inspects the current buffer, so the string must be a valid empty one first.
        Init();
        AssignCopy(TextLength(source.m_pchData), source.m_pchData);
    }
}

CString::CString(const char* text)
{
    const int length = TextLength(text);
    AllocBuffer(length);
    if (length > 0)
        std::memcpy(m_pchData, text, static_cast<std::size_t>(length));
}

// Copies exactly count bytes, zero bytes included, so the source needs no terminator.
CString::CString(const char* bytes, int count)
{
    if (bytes == nullptr || count <= 0) {
        Init();
        return;
    }
    AllocBuffer(count);
    std::memcpy(m_pchData, bytes, static_cast<std::size_t>(count));
}

CString::CString(char ch, int repeat)
{
    AllocBuffer(repeat);
    if (repeat > 0)
        std::memset(m_pchData, ch, static_cast<std::size_t>(repeat));
}

CString::~CString()
{
    Release(GetData());
}

const CString& CString::operator=(const CString& source)
{
    if (m_pchData == source.m_pchData)
        return *this;
    CStringData* sourceData = source.GetData();
    if (sourceData->refs < 0) {
        AssignCopy(sourceData->length, source.m_pchData);
    } else {
        // No text is copied: a source with a count of 1 ends at 2, with both strings on the same
        // buffer.
        InterlockedIncrement(&sourceData->refs);
        Release(GetData());
        m_pchData = source.m_pchData;
    }
    return *this;
}

const CString& CString::operator=(const char* text)
{
    AssignCopy(TextLength(text), text);
    return *this;
}

const CString& CString::operator=(char ch)
{
    CStringData* data = GetData();
    // A capacity of 0 catches the static empty buffer, which must not be written to.
    if (data->refs > 1 || data->alloc <= 0) {
        Release();
        AllocBuffer(1);
        data = GetData();
    }
    m_pchData[0] = ch;
    m_pchData[1] = '\0';
    data->length = 1;
    return *this;
}

// --- Element access ---

char CString::GetAt(int index) const
{
    // An index equal to the length is allowed and reads the terminator.
    if (index < 0 || index > GetData()->length)
        return '\0';
    return m_pchData[index];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetData()->length)
        return;
    // The index test has already excluded empty strings, so the buffer written below is a heap
    // one.
    CopyBeforeWrite();
    m_pchData[index] = ch;
}

// --- Buffer access ---

char* CString::GetBuffer(int minCapacity)
{
    minCapacity = std::max(minCapacity, 0);
    CStringData* data = GetData();
    if (data->refs <= 1 && data->alloc >= minCapacity)
        return m_pchData;
    const int length = data->length;
    // The capacity never drops below the text: asking for 2 on a shared string of 5 characters
    // allocates 5.
    const int capacity = std::max(minCapacity, length);
    // Reached when a shared heap buffer holds no text and no room is asked for.
    if (capacity == 0) {
        Release();
        return m_pchData;
    }
    AllocBuffer(capacity);
    std::memcpy(m_pchData, data->data(), static_cast<std::size_t>(length) + 1);
    // AllocBuffer set the length to the whole capacity, so the real text length is put back.
    GetData()->length = length;
    Release(data);
    return m_pchData;
}

char* CString::GetBuffer()
{
    return GetBuffer(GetData()->length);
}

// Characters between the old and the new length are not initialised; the caller has to fill them.
char* CString::GetBufferSetLength(int newLength)
{
    newLength = std::max(newLength, 0);
    GetBuffer(newLength);
    if (GetData() != EmptyData()) {
        GetData()->length = newLength;
        m_pchData[newLength] = '\0';
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int newLength)
{
    CopyBeforeWrite();
    // Fetched after CopyBeforeWrite, which may have switched to another buffer, even the static
    // empty one.
    CStringData* data = GetData();
    if (data == EmptyData())
        return;
    // The search stops at the capacity, so text that fills the buffer without a terminator is
    // still measured within bounds.
    if (newLength == -1)
        newLength = static_cast<int>(strnlen(m_pchData, static_cast<std::size_t>(data->alloc)));
    // With a capacity of 8, a length of 20 becomes 8 and one of -2 becomes 0.
    newLength = std::clamp(newLength, 0, static_cast<int>(data->alloc));
    data->length = newLength;
    m_pchData[newLength] = '\0';
}

void CString::Empty()
{
    if (GetData()->refs < 0)
        return;
    // The capacity is given up too; other strings sharing the buffer keep their text.
    Release();
}

// --- Concatenation ---

const CString& CString::operator+=(const CString& text)
{
    ConcatInPlace(text.GetData()->length, text.m_pchData);
    return *this;
}

const CString& CString::operator+=(const char* text)
{
    ConcatInPlace(TextLength(text), text);
    return *this;
}

const CString& CString::operator+=(char ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

void CString::AppendChar(char ch)
{
    const int length = GetData()->length;
    if (length >= stringbuffer::kMaxLength)
        throw static_cast<int>(0x80000003); // invalid argument: the length cannot grow
    // Makes the buffer unshared with room for one more character; the terminator goes into the
    // byte beyond the capacity.
    GetBuffer(length + 1);
    m_pchData[length] = ch;
    m_pchData[length + 1] = '\0';
    GetData()->length = length + 1;
}

CString operator+(const CString& left, const CString& right)
{
    CString result;
    // The result still points at the static empty buffer, so ConcatCopy has nothing to release,
    // and two empty operands leave it empty.
    result.ConcatCopy(left.GetData()->length, left.m_pchData, right.GetData()->length, right.m_pchData);
    return result;
}

CString operator+(const CString& left, const char* right)
{
    CString result;
    result.ConcatCopy(left.GetData()->length, left.m_pchData, TextLength(right), right);
    return result;
}

CString operator+(const char* left, const CString& right)
{
    CString result;
    result.ConcatCopy(TextLength(left), left, right.GetData()->length, right.m_pchData);
    return result;
}

CString operator+(const CString& left, char right)
{
    CString result;
    // The character is passed as a text of length 1, so even a zero character is appended and
    // counted.
    result.ConcatCopy(left.GetData()->length, left.m_pchData, 1, &right);
    return result;
}

CString operator+(char left, const CString& right)
{
    CString result;
    result.ConcatCopy(1, &left, right.GetData()->length, right.m_pchData);
    return result;
}

} // namespace ov
