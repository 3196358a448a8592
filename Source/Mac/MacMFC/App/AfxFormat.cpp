/*
 * Fills message texts with arguments and cuts single fields out of separated texts.
 * AfxFormatStrings does the formatting in two passes, one to measure and one to write, and both
 * ask PlaceholderIndex what counts as a placeholder. The two resource variants load their format
 * and pass it on with one or two arguments.
 */
#include "Mac/MacMFC/App/AfxFormat.h"

#include "Mac/MacMFC/Collections/String.h"

#include <cstring>

namespace ov {

namespace {

// The argument index of the placeholder at p, or -1 when p does not start one.
int PlaceholderIndex(const char* p)
{
    if (p[0] != '%')
        return -1;
    // "%1" gives 0, "%9" gives 8 and "%A" gives 9. A percent sign at the end of the text is
    // followed by the terminating zero, which matches neither range, so nothing beyond it is read.
    if (p[1] >= '1' && p[1] <= '9')
        return p[1] - '1';
    if (p[1] >= 'A' && p[1] <= 'Z')
        return p[1] - 'A' + 9;
    return -1;
}

} // namespace

void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString)
{
    if (lpszFormat == nullptr)
        lpszFormat = "";
    if (rglpsz == nullptr || nString < 0)
        nString = 0;

    // This pass must count exactly what the second one writes, since the buffer is sized from it.
    int total = 0;
    for (const char* p = lpszFormat; *p != '\0';) {
        const int index = PlaceholderIndex(p);
        if (index < 0) {
            ++total;
            ++p;
            continue;
        }
        if (index >= nString)
            total += 1;
        else if (rglpsz[index] != nullptr)
            total += static_cast<int>(std::strlen(rglpsz[index]));
        // A placeholder is two bytes long, whatever its argument adds.
        p += 2;
    }

    // Built apart from rString, so that a format or an argument that points
    // into rString stays valid while it is read.
    CString result;
    if (total == 0) {
        rString = result;
        return;
    }
    char* out = result.GetBuffer(total);
    for (const char* p = lpszFormat; *p != '\0';) {
        const int index = PlaceholderIndex(p);
        if (index < 0) {
            *out++ = *p++;
            continue;
        }
        if (index >= nString) {
            *out++ = '?';
        } else if (rglpsz[index] != nullptr) {
            const std::size_t length = std::strlen(rglpsz[index]);
            std::memcpy(out, rglpsz[index], length);
            out += length;
        }
        p += 2;
    }
    result.ReleaseBuffer(total);
    rString = result;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1)
{
    CString format;
    if (!format.LoadString(nIDS))
        return;
    LPCSTR arguments[] = {lpsz1};
    AfxFormatStrings(rString, format, arguments, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2)
{
    CString format;
    if (!format.LoadString(nIDS))
        return;
    LPCSTR arguments[] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, format, arguments, 2);
}

BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep)
{
    if (lpszFullString == nullptr)
        return FALSE;
    if (iSubString < 0) {
        rString.Empty();
        return FALSE;
    }
    // Only bytes of the text separate fields: a zero separator never matches.
    const char* field = lpszFullString;
    // The search range ends before the terminating zero, which is how a zero separator finds
    // nothing.
    const char* end = field + std::strlen(field);
    for (int i = 0; i < iSubString; ++i) {
        const void* sep = std::memchr(field, chSep, static_cast<std::size_t>(end - field));
        if (sep == nullptr) {
            rString.Empty();
            return FALSE;
        }
        field = static_cast<const char*>(sep) + 1;
    }
    // The last field has no separator after it and runs to the end. In "a,b,,c" field 2 is empty
    // but exists, so it returns TRUE; field 4 does not.
    const void* sep = std::memchr(field, chSep, static_cast<std::size_t>(end - field));
    const char* fieldEnd = sep != nullptr ? static_cast<const char*>(sep) : end;
    // The field is copied into a new string before the assignment, so the text may lie inside
    // rString.
    rString = CString(field, static_cast<int>(fieldEnd - field));
    return TRUE;
}

} // namespace ov
