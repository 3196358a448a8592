#pragma once

// Where settings items keep their values between runs: the application
// object's profile, section "Settings", one entry per item named by the
// item's id in lower-case hexadecimal (id 8299 is the entry "206b"). The
// application's and every document's items share this one id space.
// Without an application object reads give their defaults and writes do
// nothing. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <vector>

namespace ov {

constexpr char kSettingsSection[] = "Settings";

// The entry name of the id: "%x".
CString PropertyProfileEntry(UINT id);

// The stored integer taken as unsigned 32-bit; the default when missing.
UINT GetPropertyProfileInt(UINT id, int defaultValue);
void WritePropertyProfileInt(UINT id, int value);
// The stored text; the default when missing.
CString GetPropertyProfileString(UINT id, const CString& defaultText);
void WritePropertyProfileString(UINT id, const CString& text);
// The stored bytes into the vector; false, the vector untouched, when the
// entry is missing.
bool GetPropertyProfileBinary(UINT id, std::vector<BYTE>& bytes);
// Stores the bytes. The profile holds no empty byte entry, so no bytes
// remove the entry: the next load then finds it missing.
void WritePropertyProfileBinary(UINT id, const BYTE* data, UINT size);

} // namespace ov
