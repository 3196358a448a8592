/*
 * Converts counted 8-bit text to a QString, through Qt for Latin-1 and UTF-8 and byte by byte for
 * symbols.
 */
#include "Mac/MacMFC/GDI/GdiText.h"

namespace ov {

namespace {

constexpr ushort kSymbolBase = 0xF000;

} // namespace

QString DecodeDrawingText(const char* text, int count, TextCoding coding)
{
    if (!text || count < 1)
        return QString();
    switch (coding) {
    case TextCoding::Latin1:
        return QString::fromLatin1(text, count);
    case TextCoding::Utf8:
        return QString::fromUtf8(text, count);
    case TextCoding::Symbol:
        break;
    }
    QString symbols(count, QChar());
    // The unsigned cast keeps high bytes positive: 0xB7 becomes U+F0B7, where a signed char would
    // give U+EFB7.
    for (int i = 0; i < count; ++i)
        symbols[i] = QChar(static_cast<ushort>(kSymbolBase + static_cast<unsigned char>(text[i])));
    return symbols;
}

} // namespace ov
