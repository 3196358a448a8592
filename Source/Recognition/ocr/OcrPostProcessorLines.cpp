// The post-processor's lines: each symbol joins the line it lies on (the
// nearest to its left, preferring the one it overlaps most), or a line it
// hangs just beside, or opens a line of its own; the lines are then ordered
// by their baseline.

#include "Recognition/ocr/OcrPostProcessor.h"

#include "Recognition/ocr/OcrSymbolTests.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Distances at or beyond this mean "no candidate".
constexpr int kNoCandidate = 1000;
// Lines are sorted by this key: the first is 101.
constexpr int kFirstLineKey = 101;

int OverlapInHeight(const CRect& a, const CRect& b)
{
    return std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
}

} // namespace

bool IsOnLine(const TOcrSymbol& symbol, const CRect& line, int meanHeight, const TOcrSymbol& last)
{
    const CRect& rect = symbol.rect;
    if (line.right - rect.right > 2 && !HasAnyOf(symbol.Recognized, ",.") && IsRejectedSymbol(last))
        return false;
    const int height = rect.Height();
    if (height == 0)
        return false;
    int overlap = static_cast<int>(0.35 * std::min(height, line.Height()));
    const double ratio = static_cast<double>(meanHeight) / height;
    if ((ratio < 0.5 || ratio > 2) && rect.left - line.right > 40 && !HasAnyOf(symbol.Recognized, "-_,.") &&
        !HasAnyOf(last.Recognized, "-_,."))
        return false;
    if (HasAnyOf(last.Recognized, "-_,.\"") || HasAnyOf(symbol.Recognized, "-_,.\""))
        overlap -= 3;
    return line.bottom >= rect.top + overlap && line.top <= rect.bottom - overlap;
}

bool IsNearLine(const CRect& symbol, const CRect& line)
{
    return symbol.right > line.right && symbol.bottom >= line.top && line.top > symbol.top &&
           symbol.Height() < 0.75 * line.Height() &&
           (symbol.Height() < 20 || symbol.left - line.right < 2 * symbol.Width());
}

void COcrPostProcessor::AssignLines()
{
    std::vector<TOcrSymbol>& symbols = m_pResults->GetSymbols();
    m_lines.clear();
    for (TOcrSymbol& symbol : symbols) {
        // A line number left from an earlier reading means nothing here.
        symbol.Line = 0;
        const CRect& rect = symbol.rect;
        COcrLineStats* same = nullptr;
        int sameDistance = kNoCandidate;
        COcrLineStats* near = nullptr;
        int nearDistance = kNoCandidate;
        for (COcrLineStats& line : m_lines) {
            const int distance = rect.left - line.rcLine.right;
            if (!IsOnLine(symbol, line.rcLine, line.meanHeight, line.lastSymbol)) {
                if (IsNearLine(rect, line.rcLine) && distance < nearDistance) {
                    near = &line;
                    nearDistance = distance;
                }
                continue;
            }
            // A small mark is not taken by a line of big unread shapes.
            if (line.group == -1 && IsAcceptedSymbol(symbol) && line.lastSymbol.rect.Height() > 3 * rect.Height())
                continue;
            if (distance >= sameDistance)
                continue;
            if (same != nullptr && IsRejectedSymbol(same->lastSymbol)) {
                if (IsRejectedSymbol(line.lastSymbol))
                    continue;
                if (line.lastSymbol.Recognized == "l" && line.rcLine.Height() > 2 * rect.Height())
                    continue;
            }
            // A nearer line takes the symbol unless it overlaps it less than
            // half as much as the line found before.
            if (same == nullptr ||
                2 * OverlapInHeight(rect, line.rcLine) >= OverlapInHeight(rect, same->rcLine)) {
                same = &line;
                sameDistance = distance;
            }
        }
        if (same != nullptr) {
            same->AddSymbol(symbol);
        } else if (near != nullptr) {
            near->AddSymbol(symbol);
        } else if (IsAcceptedSymbol(symbol)) {
            COcrLineStats line(symbol);
            line.nLine = static_cast<int>(m_lines.size()) + 1;
            symbol.Line = line.nLine;
            m_lines.push_back(line);
        }
    }

    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const COcrLineStats& a, const COcrLineStats& b) { return a.p1.y < b.p1.y; });
    std::vector<TOcrSymbol> ordered;
    ordered.reserve(symbols.size());
    int key = kFirstLineKey;
    for (const COcrLineStats& line : m_lines) {
        for (const TOcrSymbol& symbol : symbols) {
            if (symbol.Line == line.nLine) {
                ordered.push_back(symbol);
                ordered.back().sLine = key;
            }
        }
        ++key;
    }
    symbols.swap(ordered);
}

} // namespace ov
