// CString: comparison. Case-sensitive comparison is byte order of the
// zero-terminated texts; the case-insensitive one folds ASCII letters only,
// as the C library does in its default locale.

#include "Mac/MacMFC/Collections/String.h"

#include <cstring>

namespace ov {

namespace {

// Lets null stand for the empty text, since strcmp and the byte loop below both read through their
// pointers.
const char* NonNull(const char* text)
{
    return text ? text : "";
}

// CString operands arrive through their conversion to const char*, so the stored length plays no
// part: texts that differ only behind a zero byte compare as equal.
int Cmp(const char* left, const char* right)
{
    return std::strcmp(NonNull(left), NonNull(right));
}

int FoldAscii(unsigned char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch;
}

} // namespace

// Walks both texts in step and returns the first folded difference. "ab" against "AC" passes the
// a's and gives 'b' - 'c' = -1. The bytes are read as unsigned, so those of UTF-8 sequences sort
// above ASCII whether or not char is signed.
int StrCompareNoCase(const char* left, const char* right)
{
    const unsigned char* l = reinterpret_cast<const unsigned char*>(NonNull(left));
    const unsigned char* r = reinterpret_cast<const unsigned char*>(NonNull(right));
    for (;; ++l, ++r) {
        const int difference = FoldAscii(*l) - FoldAscii(*r);
        // A difference of 0 with *l at its terminator means that *r is at its terminator too, so
        // one test ends both texts and neither is read past its end.
        if (difference != 0 || *l == '\0')
            return difference;
    }
}

int CString::Compare(const char* text) const
{
    return Cmp(m_pchData, text);
}

int CString::CompareNoCase(const char* text) const
{
    return StrCompareNoCase(m_pchData, text);
}

// The overloads with a const char* operand are needed as exact matches: a CString converts to a
// pointer and a pointer to a CString, so with the two-CString form alone, comparing a string with
// a literal would be ambiguous.
bool operator==(const CString& left, const CString& right) { return Cmp(left, right) == 0; }
bool operator==(const CString& left, const char* right) { return Cmp(left, right) == 0; }
bool operator==(const char* left, const CString& right) { return Cmp(left, right) == 0; }
bool operator!=(const CString& left, const CString& right) { return Cmp(left, right) != 0; }
bool operator!=(const CString& left, const char* right) { return Cmp(left, right) != 0; }
bool operator!=(const char* left, const CString& right) { return Cmp(left, right) != 0; }
bool operator<(const CString& left, const CString& right) { return Cmp(left, right) < 0; }
bool operator<(const CString& left, const char* right) { return Cmp(left, right) < 0; }
bool operator<(const char* left, const CString& right) { return Cmp(left, right) < 0; }
bool operator>(const CString& left, const CString& right) { return Cmp(left, right) > 0; }
bool operator>(const CString& left, const char* right) { return Cmp(left, right) > 0; }
bool operator>(const char* left, const CString& right) { return Cmp(left, right) > 0; }
bool operator<=(const CString& left, const CString& right) { return Cmp(left, right) <= 0; }
bool operator<=(const CString& left, const char* right) { return Cmp(left, right) <= 0; }
bool operator<=(const char* left, const CString& right) { return Cmp(left, right) <= 0; }
bool operator>=(const CString& left, const CString& right) { return Cmp(left, right) >= 0; }
bool operator>=(const CString& left, const char* right) { return Cmp(left, right) >= 0; }
bool operator>=(const char* left, const CString& right) { return Cmp(left, right) >= 0; }

} // namespace ov
