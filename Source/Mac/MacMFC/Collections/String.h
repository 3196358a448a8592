#pragma once

// CString: the framework's reference-counted, copy-on-write byte string.
// Text is UTF-8 in 8-bit characters. The object is exactly one pointer to
// the first character of a heap buffer (header before it), so a CString
// stands wherever a zero-terminated character pointer is wanted.
//
// Reference counts are plain integers: a string and the strings sharing its
// buffer belong to one thread at a time; hand a deep copy to another thread.

#include "Mac/MacMFC/WinTypes.h"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

class QString;

namespace ov {

// Header of a string buffer; the characters follow it in the same block,
// alloc + 1 bytes of them, with a zero byte at index length.
struct CStringData
{
    LONG refs;   // 1 for one holder, more when shared; -1 only for the shared empty buffer
    LONG length; // bytes of text, the terminating zero not counted
    LONG alloc;  // capacity in bytes, the terminating zero not counted

    char* data() { return reinterpret_cast<char*>(this + 1); }
};

class CString;

namespace detail {

// Arguments of CString::Format: a CString passes its character pointer (an
// object cannot cross "..."); other class objects are refused at compile time.
inline const char* FormatArg(const CString& text);

template <typename T>
const T& FormatArg(const T& value)
{
    static_assert(!std::is_class<T>::value,
                  "pass text to CString::Format as a CString or a const char*");
    return value;
}

template <typename... Args>
constexpr bool AnyClassArg = (std::is_class<Args>::value || ...);

} // namespace detail

class CString
{
public:
    CString();
    CString(const CString& source);
    CString(const char* text);              // null or "" gives the empty string
    CString(const char* bytes, int count);  // count bytes as they are, zero bytes kept; count <= 0 gives ""
    explicit CString(char ch, int repeat = 1);
    CString(const wchar_t* text);           // wide text converted to UTF-8; null gives ""
    CString(const QString& text);
    CString(const std::string& text);       // up to the first zero byte
    ~CString();

    const CString& operator=(const CString& source);
    const CString& operator=(const char* text);
    const CString& operator=(char ch);      // length 1, also for the byte 0

    // Conversions out.
    operator const char*() const { return m_pchData; }
    QString ToQString() const;              // all length bytes
    std::string ToStdString() const;        // up to the first zero byte
    std::wstring ToStdWString() const;      // all length bytes

    int GetLength() const { return GetData()->length; }
    BOOL IsEmpty() const { return GetData()->length == 0; }
    // The byte at the index; 0 for an index outside 0 to length.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    // Stores a byte at an index below the length; other indexes change nothing.
    void SetAt(int index, char ch);

    // Byte comparison (strcmp); CompareNoCase folds ASCII letters only.
    // A null pointer compares as the empty text.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;

    // Concatenation in place; appending a string to itself is safe.
    const CString& operator+=(const CString& text);
    const CString& operator+=(const char* text);
    const CString& operator+=(char ch);
    void AppendChar(char ch);

    friend CString operator+(const CString& left, const CString& right);
    friend CString operator+(const CString& left, const char* right);
    friend CString operator+(const char* left, const CString& right);
    friend CString operator+(const CString& left, char right);
    friend CString operator+(char left, const CString& right);

    // Buffer access. GetBuffer returns a private buffer of at least the
    // requested capacity (negative counts as 0); after writing, ReleaseBuffer
    // sets the length (-1: up to the first zero byte; clamped to the capacity).
    char* GetBuffer(int minCapacity);
    char* GetBuffer();
    char* GetBufferSetLength(int newLength);
    void ReleaseBuffer(int newLength = -1);
    void Empty();

    // Searching; -1 when nothing is found.
    int Find(char ch) const;                          // the byte 0 gives the length
    int Find(char ch, int start) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // Extraction; counts and indexes are clamped.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const char* charSet) const;
    // The next token at or after position, skipping leading delimiters; the
    // position moves behind the token, or to -1 (with "" returned) at the end.
    CString Tokenize(const char* delimiters, int& position) const;

    // Modification in place.
    void MakeUpper();                                 // ASCII letters only
    void MakeLower();
    int Replace(char oldCh, char newCh);              // number of replacements
    int Replace(const char* oldText, const char* newText);
    int Insert(int index, const char* text);          // returns the new length
    int Delete(int index, int count = 1);             // returns the length before the call
    void TrimLeft();                                  // white space: " \t\n\v\f\r"
    void TrimRight();
    void TrimLeft(char ch);
    int TrimRight(char ch);                           // the new length, 0 when nothing was removed

    // printf-style formatting (C library conversions). Odd or malformed
    // conversions in the format are written out as text; "%n" writes
    // nothing. Format then turns every carriage return into a line feed.
    void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The format is the text that LoadString gives for the id.
    void Format(UINT formatId, ...);

    // CString arguments are passed on as their character pointers.
    template <typename... Args, typename = std::enable_if_t<detail::AnyClassArg<Args...>>>
    void Format(const char* format, const Args&... args)
    {
        Format(format, detail::FormatArg(args)...);
    }
    template <typename... Args, typename = std::enable_if_t<detail::AnyClassArg<Args...>>>
    void Format(UINT formatId, const Args&... args)
    {
        Format(formatId, detail::FormatArg(args)...);
    }

    // Id 128 gives the application title; ids 500 to 507 other than 501
    // return FALSE and leave the string as it is; any other id gives the
    // string table's text ("" without an entry).
    BOOL LoadString(UINT id);

private:
    friend class CStringInspector; // tests look at buffer counts and capacity

    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    void Init();
    void AllocBuffer(int length);
    void Release();
    static void Release(CStringData* data);
    void AllocCopy(CString& dest, int copyLength, int copyIndex) const;
    void AssignCopy(int length, const char* bytes);
    void ConcatCopy(int length1, const char* bytes1, int length2, const char* bytes2);
    void ConcatInPlace(int length, const char* bytes);
    void CopyBeforeWrite();
    void FormatResourceV(UINT formatId, va_list args);

    char* m_pchData;
};

inline const char* detail::FormatArg(const CString& text)
{
    return text;
}

// Byte comparison of the zero-terminated texts.
bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, const char* right);
bool operator==(const char* left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, const char* right);
bool operator!=(const char* left, const CString& right);
bool operator<(const CString& left, const CString& right);
bool operator<(const CString& left, const char* right);
bool operator<(const char* left, const CString& right);
bool operator>(const CString& left, const CString& right);
bool operator>(const CString& left, const char* right);
bool operator>(const char* left, const CString& right);
bool operator<=(const CString& left, const CString& right);
bool operator<=(const CString& left, const char* right);
bool operator<=(const char* left, const CString& right);
bool operator>=(const CString& left, const CString& right);
bool operator>=(const CString& left, const char* right);
bool operator>=(const char* left, const CString& right);

// Case-insensitive comparison of two texts, folding ASCII letters only
// (negative, 0 or positive); a null pointer compares as the empty text.
int StrCompareNoCase(const char* left, const char* right);

// Text conversions through Qt strings. Invalid UTF-8 becomes U+FFFD; none fails.
std::string UTF32ToUTF8(const std::u32string& text);
std::u32string UTF8ToUTF32(const std::string& text);
std::wstring UTF8ToWide(std::string_view utf8);
// Conversion callbacks of the logging set-up; they always return true.
bool ConvertUTF8ToWide(const char* utf8, std::size_t length, std::wstring* out);
bool ConvertWideToUTF8(const wchar_t* wide, std::size_t length, std::string* out);

} // namespace ov
