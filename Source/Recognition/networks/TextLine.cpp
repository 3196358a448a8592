/*
 * Gathers recognised characters into one line of text, using four heights: top, middle, base and
 * bottom, with y growing downwards. The first symbol sets the heights from its box and the kind of
 * its character; TryAdd then accepts symbols that fit and adjusts the heights to them. Symbols
 * stay sorted by x, which both the insertion and the neighbour search in RemoveContainedMarks rely
 * on.
 */
#include "Recognition/networks/TextLine.h"

#include "Recognition/networks/ClassCodes.h"
#include "Recognition/networks/TextSymbols.h"

#include <algorithm>

namespace ov::tarvix {

namespace {

// Whether the two boxes share columns.
bool OverlapHorizontally(const ComplexSymbolData& a, const ComplexSymbolData& b)
{
    // Boxes that only touch do not overlap: x 10 with width 5 ends where x 15 begins.
    return a.x < b.x + b.width && b.x < a.x + a.width;
}

} // namespace

TextLine::TextLine(Symbol symbol)
{
    const ComplexSymbolData& s = *symbol;
    const int code = Code(s);
    const int y = s.y;
    const int h = s.height;
    const int b = y + h;
    const bool tall = IsTallCharacter(code);
    const bool descending = HasDescender(code);
    // Each case works out the heights its box does not show. A tall box from 100 to 140, a tall
    // descending one from 100 to 160, a descending one from 120 to 160 and a small one from 120 to
    // 140 all give 100, 120, 140 and 160.
    if (tall && !descending) {
        m_top = y;
        m_middle = (y + b) / 2;
        m_base = b;
        m_bottom = 2 * b - m_middle;
    } else if (tall) {
        m_top = y;
        m_middle = y + h / 3;
        m_base = 2 * m_middle - y;
        m_bottom = b;
    } else if (descending) {
        m_middle = y;
        m_base = (y + b) / 2;
        m_top = 2 * y - m_base;
        m_bottom = b;
    } else {
        m_top = 2 * y - b;
        m_middle = y;
        m_base = b;
        m_bottom = 2 * b - y;
    }
    m_left = s.x;
    m_right = s.x + s.width;
    m_widest = s.width;
    m_symbols.push_back(std::move(symbol));
}

bool TextLine::TryAdd(const Symbol& symbol)
{
    const ComplexSymbolData& s = *symbol;
    const int code = Code(s);
    const bool tall = IsTallCharacter(code);
    const bool descending = HasDescender(code);
    const int y = s.y;
    const int d = s.y + s.height;
    // With heights 100, 120, 140 and 160, a small letter from 118 to 139 fits, and the middle then
    // becomes 119.
    const bool topFits = tall ? y < m_middle : m_top < y && y < m_base;
    const bool bottomFits = descending ? d > m_base : m_middle < d && d < m_bottom;
    if (!topFits || !bottomFits)
        return false;
    // Nothing is changed before this point, so a refused symbol can be tried on another line.
    Insert(symbol);
    if (tall)
        m_top = std::min(m_top, y);
    else if (y != m_middle)
        m_middle = (y + m_middle) / 2;
    // Top and bottom only move outwards, while middle and base move halfway to each new symbol.
    if (descending)
        m_bottom = std::max(m_bottom, d);
    else if (d != m_base)
        m_base = (d + m_base) / 2;
    m_widest = std::max(m_widest, s.width);
    return true;
}

void TextLine::Insert(const Symbol& symbol)
{
    // A symbol with an equal x goes after those already there.
    const auto at = std::upper_bound(m_symbols.begin(), m_symbols.end(), symbol->x,
                                     [](int x, const Symbol& existing) { return x < existing->x; });
    m_symbols.insert(at, symbol);
    Cover(*symbol);
}

void TextLine::Cover(const ComplexSymbolData& symbol)
{
    m_left = std::min(m_left, symbol.x);
    m_right = std::max(m_right, symbol.x + symbol.width);
}

void TextLine::RemoveContainedMarks()
{
    // The index stays put after an erase, because the next symbol has moved into its place.
    for (std::size_t i = 0; i < m_symbols.size();) {
        const int code = Code(*m_symbols[i]);
        if (!IsAlphanumericCode(code) && IsInsideNeighbour(i))
            m_symbols.erase(m_symbols.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

bool TextLine::IsInsideNeighbour(std::size_t index) const
{
    const ComplexSymbolData& s = *m_symbols[index];
    // The test comes before the decrement, so index 0 makes no pass and the unsigned counter does
    // not wrap.
    for (std::size_t j = index; j-- > 0;) {
        const ComplexSymbolData& neighbour = *m_symbols[j];
        // The search in this direction ends at the first neighbour that shares no column, even if
        // one further away would.
        if (!OverlapHorizontally(s, neighbour))
            break;
        if (Holds(neighbour, s))
            return true;
    }
    for (std::size_t j = index + 1; j < m_symbols.size(); ++j) {
        const ComplexSymbolData& neighbour = *m_symbols[j];
        if (!OverlapHorizontally(s, neighbour))
            break;
        if (Holds(neighbour, s))
            return true;
    }
    return false;
}

} // namespace ov::tarvix
