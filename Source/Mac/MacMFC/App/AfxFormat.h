#pragma once

// Placeholder formatting of message texts and field extraction. A
// placeholder is a percent sign followed by a digit 1 to 9 (arguments 0 to 8)
// or a capital letter A to Z (arguments 9 to 34).

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CString;

// The format with each placeholder replaced by its argument: a null argument
// inserts nothing, an index not below the count inserts "?". A percent sign
// before any other byte is an ordinary byte. A null format gives "".
void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, LPCSTR const* rglpsz, int nString);

// The format is the string resource nIDS (CString::LoadString); when it does
// not load, the result is left unchanged.
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);

// Field iSubString of a text whose fields are separated by chSep. A null
// text returns FALSE and leaves the result alone; a field that does not
// exist (also a negative index) empties the result and returns FALSE.
BOOL AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep);

} // namespace ov
