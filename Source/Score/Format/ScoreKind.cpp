/*
 * Spells a record kind as text, highest byte first: 0x73636F72 gives "scor"; unprintable bytes
 * stay '?'.
 */
#include "Score/Format/ScoreKind.h"

namespace ov {

std::string KindToText(DWORD kind)
{
    std::string text(4, '?');
    for (int i = 0; i < 4; ++i) {
        const auto ch = static_cast<char>((kind >> (24 - 8 * i)) & 0xFF);
        if (ch >= 0x20 && ch < 0x7F)
            text[i] = ch;
    }
    return text;
}

} // namespace ov
