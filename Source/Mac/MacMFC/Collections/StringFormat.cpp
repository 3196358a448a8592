// CString: printf-style formatting and string resources.
//
// Formats often come from translated texts, so a format is not trusted: it
// is checked conversion by conversion before the C library sees it, and the
// result is measured before it is written, so it always fits its buffer.

#include "Mac/MacMFC/Collections/String.h"

#include "Mac/MacMFC/Collections/ResString.h"

#include <QtCore/QLoggingCategory>

#include <cstdio>
#include <cstring>
#include <string>

namespace ov {

namespace {

Q_LOGGING_CATEGORY(lcString, "ov.mfc.string")

// The title of the application; string id 128 stands for it.
constexpr char kApplicationTitle[] = "Orvella";
constexpr UINT kApplicationTitleId = 128;

bool Contains(const char* set, char ch)
{
    return ch != '\0' && std::strchr(set, ch) != nullptr;
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// Whether a size prefix may go with a conversion character.
bool SizeFitsConversion(const std::string& size, char conversion)
{
    if (conversion == 'n')
        return true;
    if (Contains("diouxX", conversion))
        return size.empty() || size == "hh" || size == "h" || size == "l" || size == "ll" || size == "j"
               || size == "z" || size == "t";
    if (Contains("eEfFgGaA", conversion))
        return size.empty() || size == "l" || size == "L";
    if (conversion == 'c' || conversion == 's')
        return size.empty() || size == "h" || size == "l";
    if (Contains("CSp", conversion))
        return size.empty();
    return false;
}

// One conversion starting at the percent sign: flags, width, precision,
// size prefix, conversion character. Returns the byte behind it, or null
// when the conversion is incomplete or unknown to the C library.
const char* ParseConversion(const char* percent, bool& starArgument, char& conversion)
{
    const char* p = percent + 1;
    starArgument = false;
    while (Contains("-+ #0", *p))
        ++p;
    if (*p == '*') {
        starArgument = true;
        ++p;
    } else {
        while (IsDigit(*p))
            ++p;
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            starArgument = true;
            ++p;
        } else {
            while (IsDigit(*p))
                ++p;
        }
    }
    std::string size;
    while (Contains("hlLjzt", *p) && size.size() < 2)
        size += *p++;
    conversion = *p;
    if (conversion == '\0' || !SizeFitsConversion(size, conversion))
        return nullptr;
    return p + 1;
}

// The format as the C library may safely run it: an incomplete or unknown
// conversion (a lone percent sign at the end, "%ll d", "%I64d", "%y") is
// written out as text and takes no argument; "%n" takes its pointer
// argument but writes nothing through it.
std::string SafeFormat(const char* format)
{
    std::string safe;
    safe.reserve(std::strlen(format) + 8);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            safe += *p++;
            continue;
        }
        if (p[1] == '%') {
            safe += "%%";
            p += 2;
            continue;
        }
        bool starArgument = false;
        char conversion = '\0';
        const char* end = ParseConversion(p, starArgument, conversion);
        if (end == nullptr || (conversion == 'n' && starArgument)) {
            safe += "%%";
            ++p;
            continue;
        }
        if (conversion == 'n')
            safe += "%.0s"; // consumes the pointer, reads and writes nothing
        else
            safe.append(p, end);
        p = end;
    }
    return safe;
}

} // namespace

void CString::FormatV(const char* format, va_list args)
{
    const std::string safeFormat = SafeFormat(format ? format : "");

    va_list measureArgs;
    va_copy(measureArgs, args);
    const int needed = std::vsnprintf(nullptr, 0, safeFormat.c_str(), measureArgs);
    va_end(measureArgs);

    // Formatted into a buffer of its own: the arguments may point into this
    // string's current buffer.
    CString result;
    if (needed < 0) {
        qCWarning(lcString) << "Cannot format" << safeFormat.c_str() << "(text not convertible)";
    } else if (needed > 0) {
        result.AllocBuffer(needed);
        std::vsnprintf(result.m_pchData, static_cast<std::size_t>(needed) + 1, safeFormat.c_str(), args);
        result.GetData()->length = static_cast<LONG>(std::strlen(result.m_pchData));
    }
    *this = result;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    Replace('\r', '\n');
}

void CString::Format(UINT formatId, ...)
{
    va_list args;
    va_start(args, formatId);
    FormatResourceV(formatId, args);
    va_end(args);
}

void CString::FormatResourceV(UINT formatId, va_list args)
{
    CString format;
    format.LoadString(formatId);
    FormatV(format, args);
    Replace('\r', '\n');
}

BOOL CString::LoadString(UINT id)
{
    if (id == kApplicationTitleId) {
        *this = kApplicationTitle;
        return TRUE;
    }
    // Reserved ids without a text of their own.
    if (id >= 500 && id <= 507 && id != 501)
        return FALSE;
    *this = LoadResString(id);
    return TRUE;
}

} // namespace ov
