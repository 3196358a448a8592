/*
 * Encodes notes and rests as two-character codes and turns a string of such codes into words
 * loaded from the string resources. Patterns grow by one code per appended chunk; the description
 * counts equal codes and names each distinct one once. Both directions share the two letter bases,
 * so writing and reading must change together.
 */
#include "Score/Staves/RhythmPattern.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Format/ScoreKind.h"

#include <map>
#include <string>
#include <utility>

namespace ov {

namespace {

constexpr int kNoteLetterBase = 64;
constexpr int kRestLetterBase = 96;
// The duration words: 25101 "double" to 25109 "128th".
constexpr UINT kFirstValueWord = 25101;
constexpr int kValueWordCount = 9;
constexpr UINT kNoteWord = 25110;
constexpr UINT kNotesWord = 25111;
constexpr UINT kRestWord = 25112;
constexpr UINT kRestsWord = 25113;
constexpr UINT kDottedWord = 25114;
constexpr UINT kAndWord = 25129;

bool IsRestLetter(unsigned char letter)
{
    return letter >= kRestLetterBase;
}

// The duration word of the letter; empty for a letter of no known value
// (the string ids around the words belong to other texts).
CString ValueWord(unsigned char letter)
{
    // Notes and rests come back to the same code: letter 67 gives 67 - 64 = 3 and letter 99 gives
    // 99 - 96 = 3, so both load string 25103.
    const int code = letter - (IsRestLetter(letter) ? kRestLetterBase : kNoteLetterBase);
    if (code < 1 || code > kValueWordCount)
        return CString();
    return LoadResString(kFirstValueWord + static_cast<UINT>(code - 1));
}

} // namespace

void AppendRhythmCode(CString& pattern, const CChunk& chunk)
{
    const auto* voice = dynamic_cast<const CDurationChunk*>(&chunk);
    if (voice == nullptr)
        return;
    AppendRhythmCodeOf(pattern, voice->GetKind() == MakeKind("rest"), voice->GetDurationCode(), voice->GetDots());
}

void AppendRhythmCodeOf(CString& pattern, bool rest, int durationCode, int dots)
{
    // The terminator is needed because the array is appended as a C string. A note of code 4 with
    // one dot adds "D1", the matching rest "d1".
    const char code[] = {static_cast<char>((rest ? kRestLetterBase : kNoteLetterBase) + durationCode),
                         static_cast<char>('0' + dots), '\0'};
    pattern += code;
}

CString DescribeRhythmPattern(const CString& pattern)
{
    const std::string codes = pattern.ToStdString();
    std::map<std::pair<unsigned char, unsigned char>, int> counts;
    for (std::size_t at = 0; at + 1 < codes.size(); at += 2)
        ++counts[{static_cast<unsigned char>(codes[at]), static_cast<unsigned char>(codes[at + 1])}];
    CString text;
    std::size_t index = 0;
    for (const auto& [code, count] : counts) {
        if (!text.IsEmpty())
            text += index + 1 == counts.size() ? CString(" ") + LoadResString(kAndWord) + " " : CString(", ");
        const CString value = ValueWord(code.first);
        if (!value.IsEmpty())
            text += value + " ";
        if (code.second > '0')
            text += LoadResString(kDottedWord) + " ";
        const bool rest = IsRestLetter(code.first);
        // The count is not written out and only selects the plural: "C0C0d1" gives the plural for
        // C0 and the singular for d1.
        text += LoadResString(rest ? (count > 1 ? kRestsWord : kRestWord) : (count > 1 ? kNotesWord : kNoteWord));
        ++index;
    }
    return text;
}

} // namespace ov
