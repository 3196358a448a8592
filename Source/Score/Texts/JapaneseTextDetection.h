#pragma once

// Recognises which Japanese encoding 8-bit text is in, for stored strings of
// encoding 2 ("x-JISAutoDetect"), a codec that Qt builds without ICU lack and
// that ICU treats as plain Shift-JIS.

#include <QByteArray>

#include <string>

namespace ov {

// The Qt codec name of the text's encoding: "ISO-2022-JP" when it holds that
// encoding's escape sequences, "EUC-JP" when every byte above 0x7F is part of
// a well-formed EUC-JP sequence, otherwise "Shift_JIS". Pure ASCII reads the
// same in all three and gives "Shift_JIS".
QByteArray DetectJapaneseCodecName(const std::string& text);

} // namespace ov
