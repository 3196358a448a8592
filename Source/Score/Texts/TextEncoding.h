#pragma once

// Conversion of stored strings between the encodings of score files and the
// program's internal UTF-8. Encoding codes: 1 ISO 8859-1, 2 Japanese (the
// variant is detected), 3 and every other value UTF-8. Every function is safe
// to call from the loading task's worker thread.

#include <string>

namespace ov {

class CString;

constexpr int kEncodingLatin1 = 1;
constexpr int kEncodingJapanese = 2;
constexpr int kEncodingUtf8 = 3;

// 8-bit text in the given encoding as UTF-8; empty when no codec for the
// encoding is available. Japanese text (encoding 2) may be Shift-JIS, EUC-JP
// or ISO-2022-JP: the variant is recognised from the bytes.
std::string DecodeToUtf8Text(const std::string& text, int encoding);
// UTF-8 text encoded in the given encoding (Shift-JIS for 2); empty when no
// codec for the encoding is available.
std::string EncodeUtf8Text(const std::string& text, int encoding);

// Text from one encoding into another, through UTF-8 when neither is UTF-8.
std::string ConvertTextEncoding(const std::string& text, int from, int to);
CString ConvertTextEncoding(const CString& text, int from, int to);

} // namespace ov
