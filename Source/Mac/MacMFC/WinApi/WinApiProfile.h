#pragma once

// Profile values named by a string resource of the form
// "Section\nEntry\nDefault" (for example "Settings\nLines\n25"), read and
// written through the application's profile (CWinApp). Without an
// application object reads give their defaults and writes FALSE.
// GUI thread only.

#include "Mac/MacMFC/Collections/String.h"

namespace ov {

// The three parts of the resource text, split at its first two line
// feeds; a part without a line feed after it is also the next part (so
// "A" gives "A", "A", "A"). A missing resource gives three empty parts.
void SplitProfileResource(UINT nIDString, CString& section, CString& entry, CString& defaultText);

// The default of an integer entry: the decimal digits read from the last
// character back, a '-' negating what was read and ending the reading.
// Other characters are not refused, so only plain numbers mean something;
// the value wraps at 32 bits.
int ParseProfileIntDefault(LPCSTR lpszDefault);

// The integer of section and entry, or the resource's default.
int GetProfileIntByID(UINT nIDString);
// Writes the integer; whether the profile took it.
BOOL WriteProfileIntByID(UINT nIDString, int nValue);

// A rectangle is stored as 16 bytes: left, top, right and bottom as signed
// 32-bit little-endian values. Records of 8 bytes (four signed 16-bit
// values) are read too. FALSE, with the rectangle unchanged, when there is
// no entry or its record is shorter than 8 bytes.
BOOL GetProfileRectByID(UINT nIDString, RECT* pRect);
// Whether the profile took the rectangle.
BOOL WriteProfileRectByID(UINT nIDString, const RECT& rect);

} // namespace ov
