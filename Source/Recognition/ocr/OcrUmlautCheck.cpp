// The second reading of the umlaut letters by Tesseract, one character at a
// time from the page's OCR picture.

#include "Recognition/ocr/OcrMacRoman.h"
#include "Recognition/ocr/OcrNetworkCorrection.h"
#include "Recognition/ocr/OcrPage.h"
#include "Recognition/ocr/RecognitionAPI.h"
#include "Recognition/ocr/TextOcr.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace ov {

namespace {

// ä, Ä, ö, Ö, ü, Ü and ß.
constexpr unsigned char kUmlautLetters[] = {0x8A, 0x80, 0x9A, 0x85, 0x9F, 0x86, 0xA7};

bool IsUmlautLetter(const CString& text)
{
    // The cast is needed where char is signed: byte 0x8A would otherwise compare as a negative
    // number and match nothing in the table.
    return text.GetLength() == 1 && std::find(std::begin(kUmlautLetters), std::end(kUmlautLetters),
                                               static_cast<unsigned char>(text[0])) != std::end(kUmlautLetters);
}

CString Byte(unsigned char byte)
{
    const char c = static_cast<char>(byte);
    return CString(&c, 1);
}

} // namespace

// Meant for a glyph already taken for an umlaut letter, so a plain "a" means the dots were missed.
// Whole texts are compared: "a" becomes ä, while "au" is just converted.
CString UmlautFromTesseract(const CString& utf8)
{
    const std::pair<const char*, unsigned char> readings[] = {
        {"a", 0x8A}, {"&", 0x8A}, {"0", 0x9A}, {"O", 0x9A}, {"Q", 0x9A},         {"U", 0x86},
        {"u", 0x9F}, {"m", 0x9F}, {"\xC2\xA3", 0x9F}, {"B", 0xA7},
    };
    for (const auto& [text, byte] : readings) {
        if (utf8 == text)
            return Byte(byte);
    }
    return Utf8ToMacRoman(utf8);
}

bool TakeUmlautReading(TOcrSymbol& symbol, const std::vector<TOcrSymbol>& read)
{
    // The raw reading is compared, before the table is applied. For ä, a reading of "a" therefore
    // counts as different: the letter stays ä, but Group and Alternative are taken over and the
    // result is true.
    if (read.size() != 1 || Utf8ToMacRoman(read.front().Recognized) == symbol.Recognized)
        return false;
    const TOcrSymbol& answer = read.front();
    symbol.Recognized = UmlautFromTesseract(answer.Recognized);
    symbol.Group = answer.Group;
    symbol.Alternative = answer.Alternative;
    return true;
}

void CheckUmlauts(const SOcrPictures& pictures, std::vector<TOcrSymbol>& symbols)
{
    // Looking for an umlaut letter first avoids taking an engine for pages without one.
    if (pictures.pOcrPicture == nullptr ||
        std::none_of(symbols.begin(), symbols.end(),
                     [](const TOcrSymbol& symbol) { return IsUmlautLetter(symbol.Recognized); }))
        return;
    tesseract_ocr::RecognitionAPI api(CTextOcr::GetTesseractDataFolder(), true);
    if (!api.HasEngine())
        return;
    api.SetMargins(0, 0);
    api.SetPageSegMode(tesseract_ocr::kSingleChar);
    for (TOcrSymbol& symbol : symbols) {
        if (!IsUmlautLetter(symbol.Recognized))
            continue;
        api.SetImage(pictures.pOcrPicture, symbol.rect);
        // A fresh record for each letter: CollectSymbols appends, and leftovers would break the
        // test for exactly one symbol. When recognition fails, the first reading stands.
        COcrResults read;
        if (!api.Recognize(nullptr))
            continue;
        api.CollectSymbols(read);
        TakeUmlautReading(symbol, read.GetSymbols());
    }
    api.Clear();
}

} // namespace ov
