#include "Score/Texts/JapaneseTextDetection.h"

#include <cstddef>

namespace ov {

namespace {

constexpr unsigned char kEscape = 0x1B;

bool InRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

unsigned char ByteAt(const std::string& text, std::size_t index)
{
    return static_cast<unsigned char>(text[index]);
}

// ISO-2022-JP is 7-bit and switches character sets with ESC $ or ESC (.
bool HasIso2022Escapes(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (ByteAt(text, i) == kEscape && (text[i + 1] == '$' || text[i + 1] == '('))
            return true;
    }
    return false;
}

// EUC-JP: two bytes of 0xA1..0xFE, half-width kana as 0x8E + 0xA1..0xDF, and
// the supplementary set as 0x8F + two bytes of 0xA1..0xFE.
bool IsWellFormedEucJp(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = ByteAt(text, i);
        std::size_t length = 1;
        if (lead >= 0x80) {
            length = lead == 0x8F ? 3 : 2;
            if (i + length > text.size())
                return false;
            if (lead == 0x8E) {
                if (!InRange(ByteAt(text, i + 1), 0xA1, 0xDF))
                    return false;
            } else if (lead == 0x8F || InRange(lead, 0xA1, 0xFE)) {
                for (std::size_t k = 1; k < length; ++k) {
                    if (!InRange(ByteAt(text, i + k), 0xA1, 0xFE))
                        return false;
                }
            } else {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

QByteArray DetectJapaneseCodecName(const std::string& text)
{
    if (HasIso2022Escapes(text))
        return QByteArrayLiteral("ISO-2022-JP");
    bool hasHighBytes = false;
    for (const char ch : text)
        hasHighBytes = hasHighBytes || static_cast<unsigned char>(ch) >= 0x80;
    // Shift-JIS text nearly always has lead bytes 0x81..0x9F, which EUC-JP
    // never uses outside its two prefixes; well-formed EUC-JP is rarely an
    // accident.
    if (hasHighBytes && IsWellFormedEucJp(text))
        return QByteArrayLiteral("EUC-JP");
    return QByteArrayLiteral("Shift_JIS");
}

} // namespace ov
