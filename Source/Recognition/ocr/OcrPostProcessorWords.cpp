// The post-processor's words: the character rules run over every symbol,
// each line is cut into words at the gaps that are wide for its spacing,
// and each word's symbols are joined into one word symbol.

#include "Recognition/ocr/OcrPostProcessor.h"

#include "Recognition/ocr/OcrSymbolTests.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

namespace ov {

namespace {

using TSegment = std::vector<TOcrSymbol>;

// Signs that make a word worth keeping even without a letter or digit.
constexpr const char* kWordSigns = "%&?!/=();:-_";

double MeanOf(const std::vector<int>& values)
{
    return static_cast<double>(std::accumulate(values.begin(), values.end(), 0LL)) /
           static_cast<double>(values.size());
}

double MedianOf(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[middle];
    return (static_cast<double>(values[middle - 1]) + values[middle]) / 2.0;
}

// Where the segment (two symbols at least) splits into two words: the
// index of the tail's first symbol, or the segment's size for no split.
std::size_t SplitSegment(const TSegment& segment)
{
    std::vector<int> gaps;
    std::vector<int> widths;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const CRect& rect = segment[i].rect;
        // Thin letters count double so that they do not shrink the
        // reference width.
        widths.push_back(HasAnyOf(segment[i].Recognized, "ji1l") ? 2 * rect.Width() : rect.Width());
        if (i > 0)
            gaps.push_back(std::max(0, rect.left - segment[i - 1].rect.right));
    }
    const double reference = std::max(MeanOf(gaps), MedianOf(gaps));
    const double width = MeanOf(widths);
    std::size_t widest = 0;
    for (std::size_t i = 1; i < segment.size(); ++i) {
        const TOcrSymbol& current = segment[i];
        const TOcrSymbol& previous = segment[widest];
        const int gap = std::max(0, current.rect.left - previous.rect.right);
        if (gap > 0.8 * width)
            return i;
        if (gap >= 0.3 * width) {
            double factor = 1.9;
            if (BeginsWithAnyOf(current.Recognized, "-") || BeginsWithAnyOf(previous.Recognized, "-"))
                factor = 1.4;
            else if (HasAnyOf(current.Recognized, ":!"))
                factor = 2.8;
            if (gap > factor * reference)
                return i;
        }
        if (current.rect.right > previous.rect.right)
            widest = i;
    }
    return segment.size();
}

} // namespace

std::vector<std::vector<TOcrSymbol>> SplitWords(const std::vector<TOcrSymbol>& line)
{
    std::vector<TSegment> words;
    // Segments still to examine, the next one last.
    std::vector<TSegment> pending;
    pending.push_back(line);
    while (!pending.empty()) {
        TSegment segment = std::move(pending.back());
        pending.pop_back();
        if (segment.empty())
            continue;
        const std::size_t split = segment.size() < 2 ? segment.size() : SplitSegment(segment);
        if (split == segment.size()) {
            words.push_back(std::move(segment));
            continue;
        }
        const auto cut = segment.begin() + static_cast<std::ptrdiff_t>(split);
        pending.emplace_back(cut, segment.end());
        pending.emplace_back(segment.begin(), cut);
    }
    return words;
}

void AppendText(TOcrSymbol& word, const CString& text, const TOcrSymbol& symbol)
{
    word.Recognized += text;
    word.rect.right = symbol.rect.right;
    word.rect.top = std::min(word.rect.top, symbol.rect.top);
    word.rect.bottom = std::max(word.rect.bottom, symbol.rect.bottom);
    word.Alternative += symbol.Alternative;
    word.Group = std::max(word.Group, symbol.Group);
    word.iItalic += symbol.iItalic;
}

void AppendItem(TOcrSymbol& word, const TOcrSymbol& symbol)
{
    AppendText(word, symbol.Recognized, symbol);
}

TOcrSymbol COcrPostProcessor::JoinWord(const COcrLineStats& line, const std::vector<TOcrSymbol>& word, bool& kept)
{
    TOcrSymbol joined = word.front();
    for (std::size_t i = 1; i < word.size(); ++i) {
        const TOcrSymbol& symbol = word[i];
        const CRect& rect = symbol.rect;
        if (symbol.Group < 0) {
            // An unread low mark that the classifier nearly took for a
            // comma-like stroke ends the word as a comma.
            if (HasAnyOf(symbol.Alternative, "l19y5") && rect.right > joined.rect.right &&
                rect.Height() <= 0.8 * line.meanHeight &&
                rect.bottom > 0.3 * rect.Height() + line.BaselineAt(rect.CenterPoint().x))
                AppendText(joined, ",", symbol);
        } else if (rect.right > joined.rect.right) {
            AppendItem(joined, symbol);
        }
    }
    kept = joined.Group > 0;
    if (kept) {
        ApplyWordRules(joined);
        kept = HasWordCharacter(joined.Recognized) || HasAnyOf(joined.Recognized, kWordSigns);
    }
    return joined;
}

void COcrPostProcessor::BuildWords()
{
    std::vector<TOcrSymbol>& symbols = m_pResults->GetSymbols();
    std::vector<TOcrSymbol>& words = m_pResults->GetWords();
    m_nFirstWord = words.size();
    for (TOcrSymbol& symbol : symbols) {
        if (const COcrLineStats* line = FindLine(symbol.Line))
            CharRules(*line, symbol);
    }
    std::size_t start = 0;
    while (start < symbols.size()) {
        std::size_t end = start + 1;
        while (end < symbols.size() && symbols[end].Line == symbols[start].Line)
            ++end;
        const COcrLineStats* line = FindLine(symbols[start].Line);
        if (line != nullptr) {
            const std::vector<TOcrSymbol> group(symbols.begin() + static_cast<std::ptrdiff_t>(start),
                                                symbols.begin() + static_cast<std::ptrdiff_t>(end));
            for (const std::vector<TOcrSymbol>& word : SplitWords(group)) {
                bool kept = false;
                TOcrSymbol joined = JoinWord(*line, word, kept);
                if (kept)
                    words.push_back(joined);
            }
        }
        start = end;
    }
}

} // namespace ov
