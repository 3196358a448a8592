/*
 * Converts recognition texts between Mac OS Roman bytes and UTF-8, passing through QString both
 * ways. The results conversion rewrites both readings of each symbol, word and line item in place.
 */
#include "Recognition/ocr/OcrMacRoman.h"

#include "Recognition/ocr/OcrResults.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

namespace ov {

namespace {

QTextCodec& MacRoman()
{
    // Looked up by name on the first call only; Qt owns the codec, so nothing here deletes it.
    static QTextCodec* codec = QTextCodec::codecForName("Apple Roman");
    return *codec;
}

CString FromBytes(const QByteArray& bytes)
{
    return CString(bytes.constData(), bytes.size());
}

QByteArray BytesOf(const CString& text)
{
    return QByteArray(static_cast<const char*>(text), text.GetLength());
}

void ConvertTexts(TOcrSymbol& symbol)
{
    symbol.Recognized = MacRomanToUtf8(symbol.Recognized);
    symbol.Alternative = MacRomanToUtf8(symbol.Alternative);
}

} // namespace

CString MacRomanToUtf8(const CString& text)
{
    return FromBytes(MacRoman().toUnicode(BytesOf(text)).toUtf8());
}

CString Utf8ToMacRoman(const CString& text)
{
    return FromBytes(MacRoman().fromUnicode(QString::fromUtf8(BytesOf(text))));
}

// Run once per set of results: a second pass would read the two UTF-8 bytes of "ä" as two Mac OS
// Roman characters.
void ConvertResultsToUtf8(COcrResults& results)
{
    for (TOcrSymbol& symbol : results.GetSymbols())
        ConvertTexts(symbol);
    for (TOcrSymbol& word : results.GetWords())
        ConvertTexts(word);
    for (TOcrLine& line : results.GetLines()) {
        for (TOcrSymbol& item : line)
            ConvertTexts(item);
    }
}

} // namespace ov
