#pragma once

// The own text engine reads the letters beyond ASCII as single Mac OS Roman
// bytes (0x8A ä, 0x80 Ä, 0x9A ö, 0x85 Ö, 0x9F ü, 0x86 Ü, 0xA7 ß) and keeps
// its texts so until it hands its results on in UTF-8, as every engine
// does. The conversions go through Qt's Apple Roman codec.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

class COcrResults;

CString MacRomanToUtf8(const CString& text);
// Characters without a Mac OS Roman byte become "?".
CString Utf8ToMacRoman(const CString& text);
// Recognized and Alternative of every symbol, word and line item.
void ConvertResultsToUtf8(COcrResults& results);

} // namespace ov
