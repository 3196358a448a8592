#pragma once

// How the 8-bit text handed to device contexts and fonts becomes characters.

#include <QtCore/QString>

namespace ov {

enum class TextCoding {
    Latin1, // each byte is the character of its value
    Utf8,
    Symbol, // each byte b is the private-use character U+F000 + b (symbol fonts)
};

// The first count bytes of text as characters; none for no text or a count
// below 1.
QString DecodeDrawingText(const char* text, int count, TextCoding coding);

} // namespace ov
