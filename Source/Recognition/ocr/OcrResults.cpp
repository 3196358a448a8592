/*
 * Prints recognised items as text, measures lines and maintains the four lists of a result record.
 * Most of the list work relies on runs of neighbouring items with equal Line, so symbols need to
 * be in line order before BuildLineInfos and RemoveOverlaps, and words before BuildLineResults;
 * otherwise one line comes out as several. RemoveOverlaps walks the line infos beside the symbols
 * and does nothing until BuildLineInfos has filled them. Line infos and line results are computed
 * from copies, so later changes to symbols or words do not reach them.
 */
#include "Recognition/ocr/OcrResults.h"

#include "Recognition/ocr/OcrLineStats.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

void AppendField(std::string& text, int depth, const char* name, const std::string& value, char separator)
{
    // A negative depth counts as zero; without the clamp the cast would turn it into a huge
    // length.
    text.append(static_cast<std::size_t>(std::max(depth, 0)), '\t');
    text += name;
    text += value;
    text += separator;
}

// Writes left, top, width and height: a box from (10, 20) to (40, 50) becomes "[10 20 30 30]".
std::string BoxText(const CRect& rect)
{
    return "[" + std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.Width()) +
           " " + std::to_string(rect.Height()) + "]";
}

std::string PointText(const CPoint& point)
{
    return "[" + std::to_string(point.x) + " " + std::to_string(point.y) + "]";
}

bool LineBefore(const TOcrSymbol& a, const TOcrSymbol& b)
{
    return a.Line < b.Line;
}

} // namespace

CPoint TOcrLineInfo::GetAnchor() const
{
    return AnchorPoint.x < 0 ? rcLine.TopLeft() : AnchorPoint;
}

void AppendSymbolText(std::string& text, const TOcrSymbol& symbol, int depth, char separator)
{
    AppendField(text, depth, "Rect: ", BoxText(symbol.rect), separator);
    AppendField(text, depth, "Recognized: ", static_cast<const char*>(symbol.Recognized), separator);
    AppendField(text, depth, "Alternative: ", static_cast<const char*>(symbol.Alternative), separator);
    AppendField(text, depth, "Group: ", std::to_string(symbol.Group), separator);
    AppendField(text, depth, "Line: ", std::to_string(symbol.Line), separator);
    AppendField(text, depth, "sLine: ", std::to_string(symbol.sLine), separator);
    AppendField(text, depth, "iItalic: ", std::to_string(symbol.iItalic), separator);
    AppendField(text, depth, "countBlack: ", std::to_string(symbol.countBlack), separator);
    AppendField(text, depth, "Umlaut: ", std::to_string(symbol.Umlaut), separator);
    AppendField(text, depth, "bInserted: ", symbol.bInserted ? "true" : "false", separator);
}

void AppendLineInfoText(std::string& text, const TOcrLineInfo& info, int depth, char separator)
{
    AppendField(text, depth, "nLine: ", std::to_string(info.nLine), separator);
    AppendField(text, depth, "rcLine: ", BoxText(info.rcLine), separator);
    AppendField(text, depth, "nChar: ", std::to_string(info.nChar), separator);
    AppendField(text, depth, "group: ", std::to_string(info.group), separator);
    AppendField(text, depth, "lineHeight: ", std::to_string(info.lineHeight), separator);
    AppendField(text, depth, "AnchorPoint: ", PointText(info.AnchorPoint), separator);
}

void AppendLineText(std::string& text, const TOcrLine& line, int depth, char separator)
{
    text.append(static_cast<std::size_t>(std::max(depth, 0)), '\t');
    text += "Rect: " + BoxText(LineResultRect(line)) + "\n";
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Each item already ends with the separator, so with a line feed as separator this leaves
        // an empty line between items.
        if (i > 0)
            text += '\n';
        AppendSymbolText(text, line[i], depth + 1, separator);
    }
}

bool IsItalicWord(const TOcrSymbol& word)
{
    // Exactly half is not enough: 2 italic letters of 4 fail, 3 pass. An empty text with no italic
    // letters fails too.
    return word.iItalic > 0.5 * word.Recognized.GetLength();
}

bool IsItalicLine(const TOcrLine& line)
{
    const auto italic = std::count_if(line.begin(), line.end(), IsItalicWord);
    // Doubling the count avoids the rounding of a halved size: a line of 3 words needs 2 italic
    // ones, and an empty line is not italic.
    return 2 * static_cast<std::size_t>(italic) > line.size();
}

CRect LineResultRect(const TOcrLine& line)
{
    if (line.empty())
        return CRect();
    // Starts from the first item, because an empty box at (0, 0) would drag left and top to zero.
    CRect box = line.front().rect;
    for (const TOcrSymbol& item : line) {
        box.left = std::min(box.left, item.rect.left);
        box.top = std::min(box.top, item.rect.top);
        box.right = std::max(box.right, item.rect.right);
        box.bottom = std::max(box.bottom, item.rect.bottom);
    }
    return box;
}

std::vector<CRect> LineStretches(const TOcrLine& line, int gap)
{
    const long long reach = static_cast<long long>(gap) * LineResultRect(line).Height();
    std::vector<CRect> items;
    for (const TOcrSymbol& item : line) {
        if (!item.rect.IsRectEmpty())
            items.push_back(item.rect);
    }
    std::sort(items.begin(), items.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
    std::vector<CRect> stretches;
    for (const CRect& item : items) {
        // The distance is measured from the right edge of the whole stretch, so an item lying
        // inside an earlier, wider one gives a negative distance and joins it.
        if (!stretches.empty() && item.left - stretches.back().right <= reach)
            stretches.back().UnionRect(stretches.back(), item);
        else
            stretches.push_back(item);
    }
    return stretches;
}

void COcrResults::Append(const COcrResults& other)
{
    m_symbols.insert(m_symbols.end(), other.m_symbols.begin(), other.m_symbols.end());
    m_words.insert(m_words.end(), other.m_words.begin(), other.m_words.end());
    m_lines.insert(m_lines.end(), other.m_lines.begin(), other.m_lines.end());
    m_lineInfos.insert(m_lineInfos.end(), other.m_lineInfos.begin(), other.m_lineInfos.end());
}

int COcrResults::GetMaxLineNumber() const
{
    // Looks at line infos alone: symbols may carry line numbers while this still returns -1, which
    // as an offset would shift numbers down by one.
    int largest = -1;
    for (const TOcrLineInfo& info : m_lineInfos)
        largest = std::max(largest, info.nLine);
    return largest;
}

// Line and sLine move together, so the distance of 100 set by BuildLineInfos survives, and so does
// the match between items and their line infos.
void COcrResults::OffsetLineNumbers(int n)
{
    const auto offset = [n](TOcrSymbol& item) {
        item.Line += n;
        item.sLine += n;
    };
    std::for_each(m_symbols.begin(), m_symbols.end(), offset);
    std::for_each(m_words.begin(), m_words.end(), offset);
    for (TOcrLine& line : m_lines)
        std::for_each(line.begin(), line.end(), offset);
    for (TOcrLineInfo& info : m_lineInfos)
        info.nLine += n;
}

void COcrResults::RemoveEmptySymbols()
{
    m_symbols.erase(std::remove_if(m_symbols.begin(), m_symbols.end(),
                                   [](const TOcrSymbol& symbol) { return symbol.rect.IsRectEmpty(); }),
                    m_symbols.end());
}

// A symbol with an empty box still keeps its line's words alive, so the result depends on whether
// RemoveEmptySymbols ran before. Without any symbols, all words go.
void COcrResults::RemoveOrphanWords()
{
    m_words.erase(std::remove_if(m_words.begin(), m_words.end(),
                                 [this](const TOcrSymbol& word) {
                                     return std::none_of(m_symbols.begin(), m_symbols.end(),
                                                         [&word](const TOcrSymbol& s) { return s.Line == word.Line; });
                                 }),
                  m_words.end());
}

void COcrResults::SortSymbolsByLine()
{
    // Stability matters: symbols of one line keep the order they had, which RemoveOverlaps relies
    // on when it compares neighbours.
    std::stable_sort(m_symbols.begin(), m_symbols.end(), LineBefore);
}

void COcrResults::SortWordsByLine()
{
    std::stable_sort(m_words.begin(), m_words.end(), LineBefore);
}

void COcrResults::BuildLineInfos()
{
    m_lineInfos.clear();
    std::size_t start = 0;
    while (start < m_symbols.size()) {
        const int line = m_symbols[start].Line;
        std::size_t end = start + 1;
        while (end < m_symbols.size() && m_symbols[end].Line == line)
            ++end;
        // The first symbol of the run seeds the statistics, so the loop below starts one further
        // on.
        COcrLineStats stats(m_symbols[start]);
        stats.nLine = line;
        // The statistics work on copies: learning a line must not rewrite
        // what the engine read.
        for (std::size_t i = start + 1; i < end; ++i) {
            TOcrSymbol copy = m_symbols[i];
            stats.AddSymbol(copy);
        }
        // Set from the run itself, so the count covers rejected symbols too.
        stats.nChar = static_cast<std::int32_t>(end - start);
        for (std::size_t i = start; i < end; ++i)
            m_symbols[i].sLine = line + 100;
        m_lineInfos.push_back(MakeLineInfo(stats, stats.LineHeight()));
        start = end;
    }
}

// Unlike BuildLineInfos this does not clear its list first, so a second call adds the same lines
// again. The first word opens a new line result even if the list already ends with one of the same
// Line.
void COcrResults::BuildLineResults()
{
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        if (i == 0 || m_words[i].Line != m_words[i - 1].Line)
            m_lines.emplace_back();
        m_lines.back().push_back(m_words[i]);
    }
}

void COcrResults::RemoveOverlaps()
{
    if (m_lineInfos.empty())
        return;
    std::size_t info = 0;
    std::size_t i = 0;
    while (i + 1 < m_symbols.size()) {
        const TOcrSymbol& a = m_symbols[i];
        const TOcrSymbol& b = m_symbols[i + 1];
        // The line info moves on by at most one step per pass, and the walk ends when the infos
        // run out before the symbols do.
        if (a.Line != m_lineInfos[info].nLine && ++info == m_lineInfos.size())
            break;
        if (a.Line == b.Line && b.rect.left < a.rect.right) {
            const int overlap = a.rect.right - b.rect.left;
            // The neighbour goes when at least half its width is covered. If a ends at 50 and b
            // starts at 44 and is 10 wide, the overlap of 6 reaches 5 and b is dropped. With Group
            // 3 on both sides this test comes first, so the left one stays.
            if (a.Group == 3 && overlap >= b.rect.Width() / 2) {
                m_symbols.erase(m_symbols.begin() + static_cast<std::ptrdiff_t>(i + 1));
                // The index stays, so the survivor is compared with its new neighbour. The
                // references a and b are stale after the erase and must not be used again.
                continue;
            }
            if (b.Group == 3 && overlap >= a.rect.Width() / 2) {
                m_symbols.erase(m_symbols.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
}

// The pointers lead into m_symbols: adding or erasing symbols invalidates them, and sorting
// changes what they point at.
std::vector<const TOcrSymbol*> COcrResults::GetSymbolsOfLine(int n) const
{
    std::vector<const TOcrSymbol*> symbols;
    for (const TOcrSymbol& symbol : m_symbols) {
        if (symbol.Line == n)
            symbols.push_back(&symbol);
    }
    return symbols;
}

} // namespace ov
