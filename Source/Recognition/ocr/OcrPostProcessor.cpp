// The post-processor's run and what it leaves for the interpreter: lines
// without words, the line results and the line infos.

#include "Recognition/ocr/OcrPostProcessor.h"

#include "Recognition/ocr/OcrRecognizer.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

// The Mac OS Roman bytes of ä, Ä, ü, Ü, ö, Ö and ß.
constexpr unsigned char kWordBytes[] = {0x8A, 0x80, 0x9F, 0x86, 0x9A, 0x85, 0xA7};

bool IsWordCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '&' || c == '%')
        return true;
    // The cast matters where char is signed: 0x8A would otherwise compare as -118 and never match.
    return std::find(std::begin(kWordBytes), std::end(kWordBytes), static_cast<unsigned char>(c)) !=
           std::end(kWordBytes);
}

bool SLineBefore(const TOcrSymbol& a, const TOcrSymbol& b)
{
    return a.sLine < b.sLine;
}

} // namespace

bool HasWordCharacter(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (IsWordCharacter(text[i]))
            return true;
    }
    return false;
}

// Without a recogniser the results pointer is null too, which Run tests before anything else. Only
// pointers are kept, so the recogniser must outlive this object.
COcrPostProcessor::COcrPostProcessor(COcrRecognizer* recognizer)
    : m_pRecognizer(recognizer), m_pResults(recognizer != nullptr ? &recognizer->GetResults() : nullptr)
{
}

// The order counts: AssignLines sets the line numbers that the later steps group by, and the words
// must exist before the line results are built from them.
void COcrPostProcessor::Run()
{
    if (m_pResults == nullptr)
        return;
    AssignLines();
    std::vector<TOcrSymbol>& symbols = m_pResults->GetSymbols();
    // Stable, so symbols of one line keep their order from left to right.
    std::stable_sort(symbols.begin(), symbols.end(), SLineBefore);
    MarkLinesWithoutWords();
    MergeNeighbours();
    RemoveDuplicates();
    ApplyChordRules();
    BuildWords();
    BuildLineResults();
    BuildLineInfos();
}

// Searches by number because the lines were sorted by baseline after numbering, so line n need not
// be at index n - 1. The pointer holds only while the lines stay unchanged.
const COcrLineStats* COcrPostProcessor::FindLine(int n) const
{
    const auto line =
        std::find_if(m_lines.begin(), m_lines.end(), [n](const COcrLineStats& stats) { return stats.nLine == n; });
    return line == m_lines.end() ? nullptr : &*line;
}

// Takes each run of equal line numbers as one line, so a line's symbols must be adjacent. A line
// reading only "-" and "." is rejected whole.
void COcrPostProcessor::MarkLinesWithoutWords()
{
    std::vector<TOcrSymbol>& symbols = m_pResults->GetSymbols();
    std::size_t start = 0;
    while (start < symbols.size()) {
        std::size_t end = start + 1;
        while (end < symbols.size() && symbols[end].Line == symbols[start].Line)
            ++end;
        const bool hasWords = std::any_of(symbols.begin() + static_cast<std::ptrdiff_t>(start),
                                          symbols.begin() + static_cast<std::ptrdiff_t>(end),
                                          [](const TOcrSymbol& symbol) { return HasWordCharacter(symbol.Recognized); });
        if (!hasWords) {
            for (std::size_t i = start; i < end; ++i)
                symbols[i].Group = -1;
        }
        start = end;
    }
}

void COcrPostProcessor::BuildLineResults()
{
    std::vector<TOcrSymbol>& words = m_pResults->GetWords();
    // Words before this position are left alone; the limit keeps the start within the list.
    const auto first = words.begin() + static_cast<std::ptrdiff_t>(std::min(m_nFirstWord, words.size()));
    std::stable_sort(first, words.end(), SLineBefore);
    std::vector<TOcrLine>& lines = m_pResults->GetLines();
    for (auto word = first; word != words.end(); ++word) {
        // The first word is tested before std::prev, which has no earlier word of this run to look
        // at.
        if (word == first || word->Line != std::prev(word)->Line)
            lines.emplace_back();
        lines.back().push_back(*word);
    }
}

// Unlike the line results, which are appended, the infos are cleared first. Each line gets one,
// even if it produced no words.
void COcrPostProcessor::BuildLineInfos()
{
    std::vector<TOcrLineInfo>& infos = m_pResults->GetLineInfos();
    infos.clear();
    for (const COcrLineStats& line : m_lines)
        infos.push_back(MakeLineInfo(line, line.LineHeight()));
}

} // namespace ov
